#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"

#include <gtest/gtest.h>

using plat::Layer;

namespace {

std::shared_ptr<Layer> makeLayer(const QRectF& frame, const QPointF& anchor = QPointF(0.5, 0.5))
{
    auto layer = std::make_shared<Layer>();
    layer->setAnchorPoint(anchor);
    layer->setFrame(frame);
    return layer;
}

std::vector<Layer*> rawList(const Layer& layer)
{
    std::vector<Layer*> out;
    for (const auto& sub : layer.sublayers())
        out.push_back(sub.get());
    return out;
}

} // namespace

// Frame, bounds, position and anchor point stay in step whichever is set.
TEST(LayerGeometry, FrameFollowsBoundsPositionAndAnchor)
{
    struct Case {
        QRectF bounds;
        QPointF position;
        QPointF anchor;
        QRectF frame;
    };
    const Case cases[] = {
        {QRectF(0, 0, 100, 50), QPointF(200, 100), QPointF(0.5, 0.5), QRectF(150, 75, 100, 50)},
        {QRectF(0, 0, 100, 50), QPointF(200, 100), QPointF(0, 0), QRectF(200, 100, 100, 50)},
        {QRectF(0, 0, 100, 50), QPointF(200, 100), QPointF(1, 0), QRectF(100, 100, 100, 50)},
        {QRectF(10, 20, 40, 60), QPointF(0, 0), QPointF(0.25, 0.5), QRectF(-10, -30, 40, 60)},
        {QRectF(0, 0, 0, 0), QPointF(5, 7), QPointF(0.5, 0.5), QRectF(5, 7, 0, 0)},
    };
    for (const auto& c : cases) {
        Layer layer;
        layer.setBounds(c.bounds);
        layer.setAnchorPoint(c.anchor);
        layer.setPosition(c.position);
        EXPECT_EQ(layer.frame(), c.frame) << c.anchor.x() << "," << c.anchor.y();

        // Setting the frame back sets the same position, keeps the bounds origin.
        Layer other;
        other.setBounds(QRectF(c.bounds.topLeft(), QSizeF(1, 1)));
        other.setAnchorPoint(c.anchor);
        other.setFrame(c.frame);
        EXPECT_EQ(other.position(), c.position);
        EXPECT_EQ(other.bounds(), c.bounds);
    }
}

TEST(LayerGeometry, ChangingAnchorKeepsPositionAndMovesFrame)
{
    auto layer = makeLayer(QRectF(0, 0, 40, 20));
    EXPECT_EQ(layer->position(), QPointF(20, 10));
    layer->setAnchorPoint(QPointF(0, 0));
    EXPECT_EQ(layer->position(), QPointF(20, 10));
    EXPECT_EQ(layer->frame(), QRectF(20, 10, 40, 20));
}

// Points and rectangles move between layers of one tree through every
// frame offset and bounds origin on the way.
TEST(LayerGeometry, ConvertsPointsAndRectsBetweenLayers)
{
    auto root = makeLayer(QRectF(0, 0, 500, 500), QPointF(0, 0));
    auto a = makeLayer(QRectF(100, 50, 200, 200), QPointF(0, 0));
    auto b = makeLayer(QRectF(10, 20, 50, 50));
    auto c = makeLayer(QRectF(300, 300, 100, 100), QPointF(1, 1));
    root->addSublayer(a);
    a->addSublayer(b);
    root->addSublayer(c);
    // A scrolled container: its content origin is (30, 0).
    a->setBounds(QRectF(30, 0, 200, 200));

    // b's (0,0) lies at a's (10,20), which is root's (100-30+10, 50+20).
    EXPECT_EQ(b->convertPointTo(QPointF(0, 0), root.get()), QPointF(80, 70));
    EXPECT_EQ(root->convertPointTo(QPointF(80, 70), b.get()), QPointF(0, 0));
    EXPECT_EQ(b->convertPointFrom(QPointF(80, 70), root.get()), QPointF(0, 0));
    EXPECT_EQ(b->convertPointTo(QPointF(5, 5), nullptr), QPointF(85, 75));
    // Sideways across the tree: c's frame starts at (300,300).
    EXPECT_EQ(b->convertPointTo(QPointF(0, 0), c.get()), QPointF(-220, -230));
    EXPECT_EQ(c->convertPointFrom(QPointF(0, 0), b.get()), QPointF(-220, -230));
    EXPECT_EQ(b->convertRectTo(QRectF(1, 2, 3, 4), root.get()), QRectF(81, 72, 3, 4));
    EXPECT_EQ(root->convertRectTo(QRectF(81, 72, 3, 4), b.get()), QRectF(1, 2, 3, 4));
    // Round trip from any layer to any other is the identity.
    for (const auto& from : {root, a, b, c})
        for (const auto& to : {root, a, b, c})
            EXPECT_EQ(to->convertPointTo(from->convertPointTo(QPointF(3, 4), to.get()), from.get()), QPointF(3, 4));
}

// Hit testing finds the deepest, topmost visible layer and honours hidden
// layers, z order, masking and containers without size.
TEST(LayerGeometry, HitTestFindsDeepestVisibleLayer)
{
    auto root = makeLayer(QRectF(0, 0, 400, 400), QPointF(0, 0));
    auto under = makeLayer(QRectF(0, 0, 100, 100), QPointF(0, 0));
    auto over = makeLayer(QRectF(50, 50, 100, 100), QPointF(0, 0));
    auto container = std::make_shared<Layer>(); // zero size, at the origin
    container->setPosition(QPointF(200, 200));
    auto leaf = makeLayer(QRectF(10, 10, 20, 20), QPointF(0, 0));
    root->addSublayer(under);
    root->addSublayer(over);
    root->addSublayer(container);
    container->addSublayer(leaf);

    EXPECT_EQ(root->hitTest(QPointF(60, 60)), over); // later sibling on top
    EXPECT_EQ(root->hitTest(QPointF(10, 10)), under);
    EXPECT_EQ(root->hitTest(QPointF(215, 215)), leaf); // inside a sizeless container
    EXPECT_EQ(root->hitTest(QPointF(300, 10)), root);
    EXPECT_EQ(root->hitTest(QPointF(500, 10)), nullptr);

    under->setZPosition(1); // now drawn above
    EXPECT_EQ(root->hitTest(QPointF(60, 60)), under);
    under->setHidden(true);
    EXPECT_EQ(root->hitTest(QPointF(60, 60)), over);
    EXPECT_EQ(root->hitTest(QPointF(10, 10)), root);

    container->setHidden(true); // hides its subtree
    EXPECT_EQ(root->hitTest(QPointF(215, 215)), root);
    container->setHidden(false);
    container->setMasksToBounds(true); // clips the leaf away
    EXPECT_EQ(root->hitTest(QPointF(215, 215)), root);
}

TEST(LayerTree, InsertionOperationsOrderSublayers)
{
    auto parent = std::make_shared<Layer>();
    auto a = std::make_shared<Layer>(), b = std::make_shared<Layer>(), c = std::make_shared<Layer>(),
         d = std::make_shared<Layer>(), e = std::make_shared<Layer>();
    EXPECT_TRUE(parent->addSublayer(a));
    EXPECT_TRUE(parent->addSublayer(b));
    EXPECT_TRUE(parent->insertSublayer(c, 0));
    EXPECT_EQ(rawList(*parent), (std::vector<Layer*>{c.get(), a.get(), b.get()}));
    EXPECT_TRUE(parent->insertSublayer(d, 99)); // clamped to the end
    EXPECT_TRUE(parent->insertSublayerBelow(e, b));
    EXPECT_EQ(rawList(*parent), (std::vector<Layer*>{c.get(), a.get(), e.get(), b.get(), d.get()}));
    // Moving a sublayer within its own superlayer.
    EXPECT_TRUE(parent->insertSublayerAbove(c, d));
    EXPECT_EQ(rawList(*parent), (std::vector<Layer*>{a.get(), e.get(), b.get(), d.get(), c.get()}));
    EXPECT_TRUE(parent->insertSublayerBelow(d, a));
    EXPECT_EQ(rawList(*parent), (std::vector<Layer*>{d.get(), a.get(), e.get(), b.get(), c.get()}));
    EXPECT_TRUE(parent->insertSublayer(a, -3));
    EXPECT_EQ(parent->sublayers().front(), a);
    // Null siblings mean bottom and top.
    EXPECT_TRUE(parent->insertSublayerAbove(d, nullptr));
    EXPECT_EQ(parent->sublayers().back(), d);
    EXPECT_TRUE(parent->insertSublayerBelow(d, nullptr));
    EXPECT_EQ(parent->sublayers().front(), d);
    EXPECT_EQ(parent->sublayers().size(), 5u);

    // A sibling from elsewhere is refused and nothing moves.
    auto stranger = std::make_shared<Layer>();
    auto newcomer = std::make_shared<Layer>();
    EXPECT_FALSE(parent->insertSublayerBelow(newcomer, stranger));
    EXPECT_EQ(newcomer->superlayer(), nullptr);
    EXPECT_EQ(parent->sublayers().size(), 5u);
}

TEST(LayerTree, ReparentingRemovingAndCycles)
{
    auto first = std::make_shared<Layer>();
    auto second = std::make_shared<Layer>();
    auto child = std::make_shared<Layer>();
    auto grandchild = std::make_shared<Layer>();
    first->addSublayer(child);
    child->addSublayer(grandchild);
    EXPECT_EQ(child->superlayer(), first);

    // Adding elsewhere moves the layer.
    second->addSublayer(child);
    EXPECT_TRUE(first->sublayers().empty());
    EXPECT_EQ(child->superlayer(), second);

    // No layer may contain itself.
    EXPECT_FALSE(child->addSublayer(child));
    EXPECT_FALSE(grandchild->addSublayer(second));
    EXPECT_FALSE(grandchild->insertSublayer(child, 0));
    EXPECT_EQ(child->superlayer(), second);
    EXPECT_EQ(grandchild->sublayers().size(), 0u);

    // A layer removed from its superlayer stays alive while someone holds it.
    std::weak_ptr<Layer> weakChild = child;
    child->removeFromSuperlayer();
    EXPECT_TRUE(second->sublayers().empty());
    EXPECT_EQ(child->superlayer(), nullptr);
    EXPECT_EQ(grandchild->superlayer(), child);
    child.reset();
    EXPECT_TRUE(weakChild.expired());
    EXPECT_EQ(grandchild->superlayer(), nullptr); // the back pointer is weak

    // The superlayer is weak: a dropped parent leaves its sublayers orphaned.
    auto parent = std::make_shared<Layer>();
    auto kid = std::make_shared<Layer>();
    parent->addSublayer(kid);
    parent.reset();
    EXPECT_EQ(kid->superlayer(), nullptr);

    auto holder = std::make_shared<Layer>();
    holder->addSublayer(std::make_shared<Layer>());
    holder->addSublayer(kid);
    holder->removeAllSublayers();
    EXPECT_TRUE(holder->sublayers().empty());
    EXPECT_EQ(kid->superlayer(), nullptr);
}

TEST(LayerTree, DrawingOrderSortsByZPositionStably)
{
    auto parent = std::make_shared<Layer>();
    std::vector<std::shared_ptr<Layer>> layers;
    const double z[] = {0, 2, -1, 0, 2};
    for (double value : z) {
        layers.push_back(std::make_shared<Layer>());
        layers.back()->setZPosition(value);
        parent->addSublayer(layers.back());
    }
    auto order = parent->sublayersInDrawingOrder();
    std::vector<Layer*> got;
    for (const auto& l : order)
        got.push_back(l.get());
    EXPECT_EQ(
        got,
        (std::vector<Layer*>{layers[2].get(), layers[0].get(), layers[3].get(), layers[1].get(), layers[4].get()}));
    // The list itself keeps insertion order.
    EXPECT_EQ(parent->sublayers()[0], layers[0]);
}

TEST(LayerTree, KeyValueStoreAndDisplayRequests)
{
    auto root = std::make_shared<Layer>();
    auto text = std::make_shared<plat::ShapeLayer>();
    root->addSublayer(text);
    text->setValue("index", 7);
    text->setValue("sizeWidth", 12.5);
    EXPECT_EQ(text->value("index").toInt(), 7);
    EXPECT_DOUBLE_EQ(text->value("sizeWidth").toDouble(), 12.5);
    EXPECT_FALSE(text->value("sizeHeight").isValid());
    text->setValue("index", QVariant());
    EXPECT_FALSE(text->value("index").isValid());

    // Changes deep in the tree reach the root's display handler.
    int requests = 0;
    root->setDisplayHandler([&requests]() { ++requests; });
    text->setFillColor(Qt::red);
    text->setPosition(QPointF(3, 3));
    EXPECT_EQ(requests, 2);
    text->removeFromSuperlayer();
    EXPECT_EQ(requests, 3);
    text->setHidden(true); // detached: no longer reaches the root
    EXPECT_EQ(requests, 3);
}
