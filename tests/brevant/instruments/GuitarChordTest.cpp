#include "Brevant/instruments/QRVGuitarChord.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <gtest/gtest.h>

namespace {

// The default shape (a barre chord with its root on string 6) placed on a
// diagram of height 80 (width 100) for a root.
struct Placed {
    QRVGuitarChord chord;
    explicit Placed(qint64 root)
    {
        chord.guitarDots.curRootMidi = root;
        chord.guitarDots.placeDots(100, 80);
    }
    // The row a string's mark is centred on.
    double row(qint64 string) const
    {
        const double r = 0.6 * 80 / 8;
        const double centre = chord.guitarDots.dotsArray[size_t(string - 1)].dotLayer->position().y() + r;
        return (centre / 10 + 1) / 2;
    }
};

TEST(QRVGuitarChord, DotsRowsAndFretNumberFollowTheRoot)
{
    struct Case {
        qint64 root;
        double rows[6]; // strings 6 down to 1
        bool fretShown;
        QString fretText;
    };
    const Case cases[] = {
        {0, {1, 3, 3, 2, 1, 1}, true, QStringLiteral("8 fr")}, // C: eighth fret
        {6, {2, 4, 4, 3, 2, 2}, false, QString()},             // F#: moved one row down
        {5, {1, 3, 3, 2, 1, 1}, false, QString()},             // F: at the nut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        Placed p(c.root);
        for (qint64 s = 6; s >= 1; --s)
            EXPECT_DOUBLE_EQ(p.row(s), c.rows[6 - s]) << "string " << s;
        const auto& dots = p.chord.guitarDots;
        EXPECT_EQ(!dots.rootLayer->isHidden(), c.fretShown);
        if (c.fretShown)
            EXPECT_EQ(dots.rootLayer->string(), c.fretText);
        EXPECT_FALSE(dots.barLayer->isHidden());
        // String 6 at x = 0, string 1 at the right edge.
        EXPECT_DOUBLE_EQ(dots.dotsArray[5].dotLayer->position().x(), -6.0);
        EXPECT_DOUBLE_EQ(dots.dotsArray[0].dotLayer->position().x(), 100 - 6.0);
    }
}

TEST(QRVGuitarChord, RootIsARingOptionalNotesSmallAndMutedStringsCrossed)
{
    QRVGuitarChord chord;
    // A shape with string 6 not played and no barre.
    chord.guitarDots.guitarChordData = QRVGuitarChordData("0,3,2,0,1,0,0,1,0,0,0,0,0,0", 1, "C");
    for (size_t k = 0; k < 6; ++k)
        chord.guitarDots.dotsArray[k].notaData = chord.guitarDots.guitarChordData.noteDataArray[k];
    chord.guitarDots.placeDots(100, 80);
    const auto& dots = chord.guitarDots.dotsArray;
    EXPECT_TRUE(chord.guitarDots.barLayer->isHidden());
    // String 6 (relative fret 0): a cross centred above the nut.
    EXPECT_DOUBLE_EQ(dots[5].dotLayer->position().y() + 6, -10);
    EXPECT_EQ(dots[5].dotLayer->path().elementCount(), 4);
    // String 5 is the root: a ring (no fill).
    EXPECT_EQ(dots[4].dotLayer->fillColor().alpha(), 0);
    EXPECT_NE(dots[3].dotLayer->fillColor().alpha(), 0);
    EXPECT_EQ(chord.guitarContainerLayer->sublayers().size(), 9u);
}

} // namespace
