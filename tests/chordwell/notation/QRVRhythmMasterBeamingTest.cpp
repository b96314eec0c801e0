/*
 * Checks how the shared rhythm master groups notes under beams by beat. Rhythm strings are turned
 * into glyph strings. Lists of one-element figures, laid end to end, get a beam value and
 * neighbour flags written onto their elements by loadBeaming. The grouping depends on the current
 * time signature, so each test sets the meter in the shared global rhythm settings while a
 * MusicSettingsGuard is held. Figures are built from clones of the master's table elements, so the
 * flags written during beaming land on the copies, as the first test checks.
 */
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

namespace {

QRVRhythmMaster& master()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

using Elements = QRVNotaFigureWithStartAndLength::Elements;
using Figure = std::shared_ptr<QRVNotaFigureWithStartAndLength>;

// Cloning keeps the beaming flags that loadBeaming writes away from the master's shared table
// elements, which other tests read.
std::shared_ptr<QRVRhythmElement> copyOf(const std::shared_ptr<QRVRhythmElement>& element)
{
    return QRVRhythmElement::makeByCloning(*element);
}

// Figures laid end to end from tick 0, one element each.
std::vector<Figure> figuresOf(const std::vector<std::shared_ptr<QRVRhythmElement>>& elements)
{
    std::vector<Figure> figures;
    // Each figure starts where the previous element's duration ends; with eighths of 480 ticks,
    // four eighths start at 0, 480, 960 and 1440.
    qint64 start = 0;
    for (const auto& element : elements) {
        auto copy = copyOf(element);
        // The empty second list leaves the figure with nothing on the right side, so its one
        // element is both its left and its right element.
        figures.push_back(std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{copy}, Elements{}, start, 0));
        start += copy->durationInTicks;
    }
    return figures;
}

// Only the left element is read, which is the only element figuresOf puts in each figure.
std::vector<int> beamsOf(const std::vector<Figure>& figures)
{
    std::vector<int> beams;
    for (const auto& figure : figures)
        beams.push_back(figure->leftRE()->symbolBeam());
    return beams;
}

} // namespace

TEST(QRVRhythmMasterBeaming, RhythmStringsBeamByBeat)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Case {
        qint64 meter;
        const char* rhythm;
        const char* glyphs;
    };
    // Cases with no beamed group, such as a quarter between eighths or any eighth in 5/8 and 7/8,
    // keep the spaced input form. The empty rhythm must give an empty glyph string.
    const Case cases[] = {
        {KRhythms::exTimeSignature44, "e e e e", "ryry"},
        {KRhythms::exTimeSignature44, "e s s", "rfg"},
        {KRhythms::exTimeSignature44, "s s s s", "dffg"},
        {KRhythms::exTimeSignature44, "q e e", "qry"},
        {KRhythms::exTimeSignature44, "e q e", "e q e"},
        {KRhythms::exTimeSignature44, "e E e", "e E e"},
        {KRhythms::exTimeSignature44, "de s q", "r.g q"},
        {KRhythms::exTimeSignature44, "et et et q", "rty q"},
        {KRhythms::exTimeSignature68, "e e e e e e", "rtyrty"},
        {KRhythms::exTimeSignature68, "q e dq", "q e q."},
        {KRhythms::exTimeSignature34, "e e e e e e", "ryryry"},
        {KRhythms::exTimeSignature128, "e e e e e e e e e e e e", "rtyrtyrtyrty"},
        // Every eighth is a beat of its own in 5/8 and 7/8.
        {KRhythms::exTimeSignature58, "e e e e e", "e e e e e"},
        {KRhythms::exTimeSignature78, "e e e e e e e", "e e e e e e e"},
        {KRhythms::exTimeSignature44, "", ""},
    };
    for (const Case& c : cases) {
        // The meter is set before each conversion because grouping by beat follows the shared
        // settings at the time of the call.
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(c.meter);
        EXPECT_EQ(master().getFigureStringForRhythmString(c.rhythm), c.glyphs) << c.rhythm << " in " << c.meter;
    }
    // The flags are written on the copies, never on the table elements.
    EXPECT_TRUE(master().eighth->isFirstInBeat);
    EXPECT_FALSE(master().eighth->isNextBeamable);
}

TEST(QRVRhythmMasterBeaming, FigureListsGroupByBeat)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    const auto& m = master();
    struct Case {
        std::vector<std::shared_ptr<QRVRhythmElement>> elements;
        std::vector<int> beams;
    };
    // Beam values in these cases: -1 at the first element of a group, 1 at its last, 0 in its
    // middle, and -99 on an element beamed to nothing, such as a quarter or an eighth cut off by a
    // rest.
    const Case cases[] = {
        {{m.eighth, m.eighth, m.eighth, m.eighth}, {-1, 1, -1, 1}},
        {{m.sixteenth, m.sixteenth, m.sixteenth, m.sixteenth}, {-1, 0, 0, 1}},
        {{m.eighth, m.sixteenth, m.sixteenth, m.quarter}, {-1, 0, 1, -99}},
        {{m.eighth, m.reighth, m.eighth, m.quarter}, {-99, -99, -99, -99}},
        {{m.quarter, m.eighth, m.eighth}, {-99, -1, 1}},
        {{m.deighth, m.sixteenth}, {-1, 1}},
    };
    for (const Case& c : cases) {
        const auto figures = figuresOf(c.elements);
        // loadBeaming writes through the shared pointers, so the same figures vector is read back
        // afterwards.
        m.loadBeaming(figures);
        EXPECT_EQ(beamsOf(figures), c.beams);
    }
    // Neighbour flags: the sixteenth after an eighth knows it.
    const auto figures = figuresOf({m.eighth, m.sixteenth, m.sixteenth});
    m.loadBeaming(figures);
    EXPECT_TRUE(figures[0]->leftRE()->isNextSixteenth);
    // The first sixteenth follows an eighth, not a sixteenth, so its previous-sixteenth flag stays
    // false.
    EXPECT_FALSE(figures[1]->leftRE()->isPreviousSixteenth);
    EXPECT_TRUE(figures[2]->leftRE()->isPreviousSixteenth);
    EXPECT_TRUE(figures[0]->beamsToRight());
    EXPECT_TRUE(figures[1]->beamsMiddle());
    EXPECT_TRUE(figures[2]->beamsToLeft());
}

// A figure tied over the barline is never beamed from its first element to
// its last, though its ends may beam to their neighbours.
TEST(QRVRhythmMasterBeaming, TiedChainIsNotBeamedInside)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    const auto& m = master();
    // lead fills ticks 0 to 3360: a dotted half (2880) plus an eighth (480).
    auto lead = std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{copyOf(m.dhalf), copyOf(m.eighth)},
                                                                  Elements{}, 0, 0);
    // tied starts at 3360 with an eighth before the 3840 barline and a second eighth after it, so
    // it ends at 4320, where after begins.
    auto tied = std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{copyOf(m.eighth)},
                                                                  Elements{copyOf(m.eighth)}, 3360, 0);
    auto after = std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{copyOf(m.eighth)}, Elements{}, 4320, 0);
    const std::vector<Figure> figures{lead, tied, after};
    m.loadBeaming(figures);
    // The tied eighths are beamed to their neighbours, not to each other.
    EXPECT_EQ(lead->rightRE()->symbolBeam(), -1);
    EXPECT_EQ(tied->leftRE()->symbolBeam(), 1);
    // The eighth after the barline opens a new beam with after's eighth instead of joining its
    // tied partner.
    EXPECT_FALSE(tied->rightRE()->isPreviousBeamable);
    EXPECT_EQ(tied->rightRE()->symbolBeam(), -1);
    EXPECT_EQ(after->leftRE()->symbolBeam(), 1);
}

TEST(QRVRhythmMasterBeaming, EmptyListsAndFiguresAreLeftAlone)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& m = master();
    // An empty list must be accepted without effect.
    m.loadBeaming({});
    auto empty = std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{}, Elements{}, 0, 0);
    auto eighth = std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{copyOf(m.eighth)}, Elements{}, 0, 0);
    // With empty figures on both sides, the lone eighth has no beam partner, so it gets -99.
    m.loadBeaming({empty, eighth, empty});
    EXPECT_EQ(eighth->leftRE()->symbolBeam(), -99);
    EXPECT_FALSE(empty->beamsToRight());
}
