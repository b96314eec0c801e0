#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/Transaction.h"

#include <QElapsedTimer>
#include <QPainterPath>
#include <QTest>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Runs the event loop until the condition holds or the time is up.
template <typename F>
bool waitFor(F condition, int milliseconds = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QTest::qWait(5);
    return condition();
}

} // namespace

// An animation moves the value through the range and stops at the final
// value, telling its callback that it finished.
TEST(LayerAnimation, DrivesPositionAndOpacityToTheirFinalValues)
{
    auto layer = std::make_shared<Layer>();
    layer->setPosition(QPointF(0, 0));
    int stops = 0;
    bool finished = false;
    Animation move{"position", QPointF(0, 0), QPointF(100, 50), 0.3, [&](bool f) { ++stops; finished = f; }};
    ASSERT_TRUE(layer->addAnimation("move", move));
    ASSERT_TRUE(layer->addAnimation("fade", Animation{"opacity", 1.0, 0.4, 0.2, {}}));
    EXPECT_EQ(layer->animationKeys().size(), 2u);

    // Part way: strictly between the ends, on the straight line.
    ASSERT_TRUE(waitFor([&] { return layer->position().x() > 10; }));
    QPointF mid = layer->position();
    if (mid.x() < 100) {
        EXPECT_NEAR(mid.y(), mid.x() / 2, 1e-6);
    }

    ASSERT_TRUE(waitFor([&] { return stops == 1; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(layer->position(), QPointF(100, 50));
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.4);
    EXPECT_TRUE(waitFor([&] { return layer->animationKeys().empty(); }));
}

TEST(LayerAnimation, MissingFromStartsAtCurrentValue)
{
    auto layer = std::make_shared<Layer>();
    layer->setOpacity(0.2);
    ASSERT_TRUE(layer->addAnimation("fade", Animation{"opacity", QVariant(), 1.0, 1.0, {}}));
    QTest::qWait(30);
    EXPECT_GE(layer->opacity(), 0.2);
    EXPECT_LT(layer->opacity(), 1.0);
    ASSERT_TRUE(waitFor([&] { return layer->animationKeys().empty(); }));
    EXPECT_DOUBLE_EQ(layer->opacity(), 1.0);
}

TEST(LayerAnimation, PathsOfTheSameShapeMovePointByPoint)
{
    auto shape = std::make_shared<ShapeLayer>();
    QPainterPath from, to, other;
    from.moveTo(0, 0);
    from.lineTo(10, 0);
    to.moveTo(0, 100);
    to.lineTo(10, 100);
    other.addEllipse(0, 0, 5, 5);

    ASSERT_TRUE(shape->addAnimation("path", Animation{"path", QVariant::fromValue(from), QVariant::fromValue(to), 0.4, {}}));
    ASSERT_TRUE(waitFor([&] { return shape->path().elementAt(0).y > 5; }));
    double y = shape->path().elementAt(0).y;
    if (y < 100) {
        EXPECT_EQ(shape->path().elementCount(), 2);
        EXPECT_DOUBLE_EQ(shape->path().elementAt(1).y, y);
    }
    ASSERT_TRUE(waitFor([&] { return shape->animationKeys().empty(); }));
    EXPECT_EQ(shape->path(), to);

    // Paths of different shapes cannot be blended: the final one shows.
    ASSERT_TRUE(shape->addAnimation("path", Animation{"path", QVariant::fromValue(to), QVariant::fromValue(other), 0.4, {}}));
    QTest::qWait(30);
    EXPECT_EQ(shape->path(), other);
}

// Stopping an animation leaves the value where it got to; a direct write
// wins over a running animation; unknown properties and wrong types are
// refused without changing anything.
TEST(LayerAnimation, RemovingReplacingAndRefusing)
{
    auto layer = std::make_shared<Layer>();
    std::vector<bool> stops;
    auto record = [&](bool f) { stops.push_back(f); };
    ASSERT_TRUE(layer->addAnimation("a", Animation{"position", QPointF(0, 0), QPointF(1000, 0), 2.0, record}));
    ASSERT_TRUE(waitFor([&] { return layer->position().x() > 0; }));
    layer->removeAllAnimations();
    double stoppedAt = layer->position().x();
    EXPECT_LT(stoppedAt, 1000);
    QTest::qWait(50);
    EXPECT_EQ(layer->position().x(), stoppedAt);
    EXPECT_EQ(stops, std::vector<bool>{false});

    // A second animation under the same key replaces the first.
    ASSERT_TRUE(layer->addAnimation("a", Animation{"opacity", 1.0, 0.0, 2.0, record}));
    ASSERT_TRUE(layer->addAnimation("a", Animation{"opacity", 1.0, 0.5, 0.05, record}));
    EXPECT_EQ(stops, (std::vector<bool>{false, false}));
    ASSERT_TRUE(waitFor([&] { return stops.size() == 3; }));
    EXPECT_TRUE(stops.back());
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.5);

    // Setting the property directly stops its animation.
    ASSERT_TRUE(layer->addAnimation("p", Animation{"position", QPointF(0, 0), QPointF(100, 0), 2.0, record}));
    layer->setPosition(QPointF(7, 7));
    EXPECT_TRUE(layer->animationKeys().empty());
    QTest::qWait(50);
    EXPECT_EQ(layer->position(), QPointF(7, 7));

    EXPECT_FALSE(layer->addAnimation("x", Animation{"path", QVariant(), QVariant::fromValue(QPainterPath()), 1.0, {}}));
    EXPECT_FALSE(layer->addAnimation("x", Animation{"bogus", 0.0, 1.0, 1.0, {}}));
    EXPECT_FALSE(layer->addAnimation("x", Animation{"position", QPointF(0, 0), QVariant(), 1.0, {}}));
    auto shape = std::make_shared<ShapeLayer>();
    EXPECT_FALSE(shape->addAnimation("x", Animation{"path", QVariant(), QPointF(1, 1), 1.0, {}}));
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_EQ(layer->position(), QPointF(7, 7));
}

// Inside a transaction with actions disabled an animation jumps to its end.
TEST(LayerAnimation, TransactionWithDisabledActionsAppliesAtOnce)
{
    auto layer = std::make_shared<Layer>();
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::begin();
    Transaction::setDisableActions(true);
    bool finished = false;
    ASSERT_TRUE(layer->addAnimation("move", Animation{"position", QPointF(0, 0), QPointF(40, 30), 1.0,
                                                      [&](bool f) { finished = f; }}));
    EXPECT_EQ(layer->position(), QPointF(40, 30));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(layer->animationKeys().empty());

    // Nested transactions inherit the setting and restore it on commit.
    Transaction::begin();
    EXPECT_TRUE(Transaction::disableActions());
    Transaction::setDisableActions(false);
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::commit();
    EXPECT_TRUE(Transaction::disableActions());
    Transaction::commit();
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::commit(); // unbalanced commit is harmless

    ASSERT_TRUE(layer->addAnimation("move", Animation{"position", QVariant(), QPointF(0, 0), 1.0, {}}));
    EXPECT_EQ(layer->animationKeys().size(), 1u);
    EXPECT_NE(layer->position(), QPointF(0, 0));
    layer->removeAllAnimations();
}

// A layer that dies during its animation stops it cleanly.
TEST(LayerAnimation, DestroyingAnAnimatedLayerStopsItsAnimations)
{
    bool stopped = false;
    bool finished = true;
    {
        auto layer = std::make_shared<Layer>();
        layer->addAnimation("move", Animation{"position", QPointF(0, 0), QPointF(1, 1), 0.5,
                                              [&](bool f) { stopped = true; finished = f; }});
        QTest::qWait(20);
    }
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(finished);
    QTest::qWait(30); // the driver is gone: nothing touches the freed layer
}
