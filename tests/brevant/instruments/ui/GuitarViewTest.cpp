// The fretboard: its fret count, where a shape's dots land, their colours in
// each display mode, and the barre.
#include "Brevant/instruments/QRVDotColor.h"
#include "Brevant/instruments/QRVGlobalGuitarSettings.h"
#include "Brevant/instruments/ui/QRVGuitarView.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Platform/graphics/ShapeLayer.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Each test builds its own Neck: a 600×212 view set to 14 frets. The destructor resets the shared
// structures settings, so a display mode switched on inside a test does not carry into the next
// one.
struct Neck {
    QRVGuitarView view;
    Neck()
    {
        view.resize(600, 212); // string spacing 188 / 7
        view.setFretCount(14);
    }
    ~Neck() { QRVGlobalStructuresSettings::resetSharedGStructuresS(); }
    // string -> fret of every dot shown.
    std::map<qint64, qint64> dots() const
    {
        // Keyed by string, so a string keeps only the fret of the last dot shownNotes lists for
        // it. A string with no dot is simply absent from the map.
        std::map<qint64, qint64> shown;
        for (const auto& note : view.shownNotes())
            shown[note->stringNum] = note->fretNum;
        return shown;
    }
    // Returns the first dot on the string, or nullptr. Callers dereference the result directly, so
    // a missing dot ends the test there instead of failing an expectation.
    std::shared_ptr<QRVGuitarNote> dotOn(qint64 string) const
    {
        for (const auto& note : view.shownNotes())
            if (note->stringNum == string)
                return note;
        return nullptr;
    }
};

TEST(GuitarView, TheFretCountStaysBetween3And21AndEveryPositionIsKnown)
{
    Neck neck;
    size_t positions = 0;
    // Counts every fretboard position the view knows of. 132 matches six strings times 22
    // positions, frets 0 through 21.
    for (const auto& group : neck.view.guitarNotes.guitarNotesArray)
        positions += group.nameNotesArray.size();
    EXPECT_EQ(positions, 132u);
    // The view clamps the count to 3..21: 30 becomes 21, 1 and 2 become 3, and 14 stays. The value
    // is read back from the shared guitar settings, which is where setFretCount keeps it.
    for (const auto& [asked, kept] : std::vector<std::pair<qint64, qint64>>{{30, 21}, {1, 3}, {2, 3}, {14, 14}}) {
        neck.view.setFretCount(asked);
        EXPECT_EQ(QRVGlobalGuitarSettings::sharedGlobalGuitarSettings().fretCount, kept) << asked;
    }
}

TEST(GuitarView, TheDefaultShapeOnFMarksItsFretsWithSmallOptionalDotsAndTheBarre)
{
    Neck neck;
    // Root 5 is F. The expected map gives, for each string, the fret its dot sits on.
    neck.view.showChord(QRVGuitarChordData::defaultShape(), 5);
    neck.view.redraw();
    EXPECT_EQ(neck.dots(), (std::map<qint64, qint64>{{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 1}}));
    const double sp = neck.view.stringSpacing();
    // Small dots are 0.375 of the string spacing wide and full dots 0.75. Strings 1 and 5 carry
    // small dots; string 4 carries a full one.
    EXPECT_NEAR(neck.dotOn(1)->dot->path().boundingRect().width(), 0.375 * sp, 1e-9);
    EXPECT_NEAR(neck.dotOn(5)->dot->path().boundingRect().width(), 0.375 * sp, 1e-9);
    EXPECT_NEAR(neck.dotOn(4)->dot->path().boundingRect().width(), 0.75 * sp, 1e-9);
    // Centred on its string, in the middle of fret space 3.
    EXPECT_NEAR(neck.dotOn(4)->dot->path().boundingRect().center().y(), neck.view.stringY(4), 1e-9);
    EXPECT_NEAR(neck.dotOn(4)->dot->path().boundingRect().center().x(), (neck.view.fretX(2) + neck.view.fretX(3)) / 2,
                1e-9);
    // A crescent left of fret 1's middle from string 6 to string 1.
    ASSERT_FALSE(neck.view.barLayer->isHidden());
    const QRectF bar = neck.view.barLayer->path().boundingRect();
    // The barre's right edge sits 0.6 string spacings left of fret space 1's centre. It spans from
    // string 1's y down to string 6's y.
    EXPECT_NEAR(bar.right(), neck.view.fretSpaceCentre(1) - 0.6 * sp, 1e-9);
    EXPECT_NEAR(bar.top(), neck.view.stringY(1), 1e-9);
    EXPECT_NEAR(bar.bottom(), neck.view.stringY(6), 1e-9);
}

TEST(GuitarView, DotColoursFollowTheDisplayMode)
{
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    struct Case {
        const char* mode;
        void (*set)();
    };
    const Case cases[] = {
        {"note names", [] { QRVGlobalStructuresSettings::sharedGStructuresS().setIsNoteNamesOn(true); }},
        {"tensions", [] { QRVGlobalStructuresSettings::sharedGStructuresS().setIsTensionsOn(true); }},
        {"degrees", [] { QRVGlobalStructuresSettings::sharedGStructuresS().setIsDegreesOn(true); }},
    };
    // A fresh Neck per mode: its destructor resets the settings, so modes never stack. The mode is
    // set after the Neck exists and before the chord is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Neck neck;
        c.set();
        neck.view.showChord(QRVGuitarChordData::defaultShape(), 5);
        neck.view.redraw();
        const bool degrees = QRVGlobalStructuresSettings::sharedGStructuresS().isDegreesOn();
        for (const auto& note : neck.view.shownNotes()) {
            // Semitones above F. The +12 keeps the result non-negative: MIDI 60 (C) gives (0 − 5 +
            // 12) % 12 = 7, and MIDI 65 (F) gives 0.
            const qint64 interval = (note->midiNote % 12 - 5 + 12) % 12;
            QColor expected = interval == 0 ? colors.GrootCGColor() : colors.GnormalCGColor();
            // Only degree mode colours each dot by its interval. Note names and tensions both
            // expect the root colour on F and the normal colour elsewhere.
            if (degrees)
                expected = QRVColor::sharedQRVColor().KdegreeCGColor(interval, colors.GrootCGColor());
            EXPECT_EQ(note->dot->fillColor(), expected) << "string " << note->stringNum;
        }
    }
}

TEST(GuitarView, DotsPastTheLastFretLieBeyondItAndNoneAfterFret21)
{
    Neck neck;
    // A string-6 shape on E sits at fret 12: its top frets reach 14 and 15.
    neck.view.showChord(QRVGuitarChordData::defaultShape(), 4);
    neck.view.redraw();
    EXPECT_EQ(neck.dots().at(5), 14);
    EXPECT_EQ(neck.dots().at(4), 14);
    const QRVGuitarChordData high("1,0,0,0,0,11,1,0,0,0,0,0,0,0", 9, "reach");
    neck.view.showChord(high, 4); // string 1 at fret 22
    neck.view.redraw();
    // The string-1 dot would land past fret 21 and is dropped, leaving only string 6 at fret 12.
    EXPECT_EQ(neck.dots(), (std::map<qint64, qint64>{{6, 12}}));
    const QRVGuitarChordData fifteen("1,0,0,0,0,4,1,0,0,0,0,0,0,0", 9, "fifteen");
    neck.view.showChord(fifteen, 4);
    neck.view.redraw();
    EXPECT_EQ(neck.dots().at(1), 15);
    // Fret 15 lies beyond the 14-fret count yet is still drawn, placed right of fret 14's line.
    EXPECT_GT(neck.dotOn(1)->dot->path().boundingRect().left(), neck.view.fretX(14));
    // Clearing takes the dots and the barre away.
    neck.view.clearChord();
    neck.view.redraw();
    EXPECT_TRUE(neck.view.shownNotes().empty());
    EXPECT_TRUE(neck.view.barLayer->isHidden());
}

} // namespace
