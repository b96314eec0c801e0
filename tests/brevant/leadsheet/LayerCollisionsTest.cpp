// The collision walk itself: the ink it records for texts and strokes, and
// where it draws the line between touching and colliding.
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include "LayerCollisions.h"

#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

using collisions::Row;

// A sheet with one text ("HI" in the system font, 20 units, black) and one
// horizontal stroke 2 units wide, each in a container of its own.
struct Sheet {
    std::shared_ptr<plat::Layer> root = std::make_shared<plat::Layer>();
    std::shared_ptr<plat::Layer> box = std::make_shared<plat::Layer>();
    std::shared_ptr<plat::TextLayer> text = std::make_shared<plat::TextLayer>();
    std::shared_ptr<plat::ShapeLayer> stroke = std::make_shared<plat::ShapeLayer>();

    Sheet()
    {
        root->setFrame(QRectF(0, 0, 400, 200));
        box->setFrame(QRectF(50, 40, 200, 100));
        root->addSublayer(box);
        text->setString(QStringLiteral("HI"));
        text->setFontSize(20);
        text->setForegroundColor(Qt::black);
        text->setFrame(QRectF(10, 10, 100, 40));
        box->addSublayer(text);
        stroke->setFrame(root->bounds());
        stroke->setFillColor(Qt::transparent);
        stroke->setStrokeColor(Qt::black);
        stroke->setLineWidth(2);
        root->addSublayer(stroke);
    }
    collisions::Classifier rows() const
    {
        return [this](const plat::Layer& l) -> std::optional<Row> {
            if (&l == text.get())
                return Row{QStringLiteral("text")};
            if (&l == stroke.get())
                return Row{QStringLiteral("stroke")};
            return std::nullopt;
        };
    }
    std::vector<collisions::Ink> ink() const { return collisions::inkOf(*root, rows(), 2); }
    QRectF textInk() const
    {
        for (const auto& i : ink())
            if (i.row.name == QLatin1String("text"))
                return i.box;
        return QRectF();
    }
    void strokeAt(double y, double x0 = 0, double x1 = 400)
    {
        QPainterPath path;
        path.moveTo(x0, y);
        path.lineTo(x1, y);
        stroke->setPath(path);
    }
};

TEST(LayerCollisions, TextInkIsItsGlyphsInTheSheet)
{
    Sheet sheet;
    const QRectF ink = sheet.textInk();
    ASSERT_FALSE(ink.isEmpty());
    // Inside the text layer's frame in the sheet (60, 50, 100, 40), narrower
    // and lower than it: the glyphs, not the layer.
    const QRectF frame(60, 50, 100, 40);
    EXPECT_TRUE(frame.contains(ink)) << ink.x() << " " << ink.y() << " " << ink.width() << " " << ink.height();
    EXPECT_LT(ink.width(), 40);
    EXPECT_GT(ink.top(), frame.top());
    EXPECT_GT(ink.height(), 10);
}

TEST(LayerCollisions, AStrokeCollidesWhenItsPenReachesTheGlyphs)
{
    struct Case {
        const char* what;
        double fromTop; // the stroke's y, from the glyphs' top
        bool collides;
    };
    // The pen is 2 wide: a stroke 1 above the glyphs touches them.
    const Case cases[] = {
        {"through the middle", 8, true},    {"half the pen into the top", 0, true},
        {"touching the top", -1, false},    {"well above", -5, false},
        {"just inside the top", -0.9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet sheet;
        const double top = sheet.textInk().top();
        sheet.strokeAt(top + c.fromTop);
        EXPECT_EQ(!collisions::collisionsOf(sheet.ink()).empty(), c.collides);
    }
}

TEST(LayerCollisions, OnlyRowsThatAreDrawnAndDifferCount)
{
    Sheet sheet;
    const QRectF glyphs = sheet.textInk();
    sheet.strokeAt(glyphs.center().y());
    ASSERT_FALSE(collisions::collisionsOf(sheet.ink()).empty());
    {
        SCOPED_TRACE("a stroke beside the glyphs, level with them");
        sheet.strokeAt(glyphs.center().y(), glyphs.right() + 2, 400);
        EXPECT_TRUE(collisions::collisionsOf(sheet.ink()).empty());
        sheet.strokeAt(glyphs.center().y());
    }
    {
        SCOPED_TRACE("a hidden container hides what it holds");
        sheet.box->setHidden(true);
        EXPECT_TRUE(collisions::collisionsOf(sheet.ink()).empty());
        sheet.box->setHidden(false);
    }
    {
        SCOPED_TRACE("a container that masks to its bounds clips the ink");
        // The text below its container's bounds (100 tall): drawn while the
        // container does not mask, cut away when it does.
        sheet.text->setFrame(QRectF(10, 110, 100, 40));
        sheet.strokeAt(sheet.textInk().center().y());
        EXPECT_FALSE(collisions::collisionsOf(sheet.ink()).empty());
        sheet.box->setMasksToBounds(true);
        EXPECT_TRUE(collisions::collisionsOf(sheet.ink()).empty());
    }
    {
        SCOPED_TRACE("the same row never collides with itself");
        const auto same = [&sheet](const plat::Layer& l) -> std::optional<Row> {
            if (&l == sheet.text.get() || &l == sheet.stroke.get())
                return Row{QStringLiteral("one row")};
            return std::nullopt;
        };
        EXPECT_TRUE(collisions::collisionsOf(collisions::inkOf(*sheet.root, same, 2)).empty());
    }
}

TEST(LayerCollisions, NeighboursOfOneRowCollideWhenTheirGlyphsOverlap)
{
    // Two texts of one row side by side: well apart, apart by less than the
    // smallest gap asked for (4), then overlapping.
    struct Case {
        const char* what;
        double gap; // from the first text's ink to the second text's frame
        bool collides;
        bool closerThanTheGap;
    };
    const Case cases[] = {
        {"well apart", 10, false, false}, {"close", 2, false, true}, {"overlapping", -6, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet sheet;
        auto second = std::make_shared<plat::TextLayer>();
        second->setString(QStringLiteral("HI"));
        second->setFontSize(20);
        second->setForegroundColor(Qt::black);
        sheet.box->addSublayer(second);
        const auto sameRow = [&](const plat::Layer& l) -> std::optional<Row> {
            if (&l == sheet.text.get() || &l == second.get())
                return Row{QStringLiteral("scale name")};
            return std::nullopt;
        };
        second->setFrame(QRectF(0, 0, 100, 40));
        const auto alone = collisions::inkOf(*sheet.root, sameRow, 2);
        ASSERT_EQ(alone.size(), 2u);
        // The second text's ink starts this far right of its frame.
        const double lead = std::max_element(alone.begin(), alone.end(), [&](const auto& a, const auto& b) {
                                return (a.layer == second.get()) < (b.layer == second.get());
                            })->box.left() - 50;
        const QRectF first = sheet.textInk();
        second->setFrame(QRectF(first.right() - 50 + c.gap - lead, 10, 100, 40));
        const auto ink = collisions::inkOf(*sheet.root, sameRow, 2);
        EXPECT_EQ(!collisions::neighbourCollisionsOf(ink, QStringLiteral("scale name")).empty(), c.collides);
        EXPECT_EQ(!collisions::neighbourGapsOf(ink, QStringLiteral("scale name"), 4).empty(), c.closerThanTheGap);
        EXPECT_TRUE(collisions::neighbourGapsOf(ink, QStringLiteral("function"), 4).empty());
        // Rows compared apart from each other never see it.
        EXPECT_TRUE(collisions::collisionsOf(ink).empty());
    }
}

} // namespace
