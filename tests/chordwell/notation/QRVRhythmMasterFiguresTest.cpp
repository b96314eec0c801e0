/*
 * Checks how the shared rhythm master writes a time line of notes and rests as notation figures.
 * It decides which single rhythm element, if any, may stand at a given start and length in a
 * meter. It also splits longer notes into several elements and across barlines, completes the last
 * bar with a rest, and takes one figure out of a repeated pattern string. The helpers build a
 * QRVPureNotesList from signed lengths and compare the describe() text of the figures; in the
 * cases, ';' separates figures, '+' joins elements on one side and '|' marks the split at a
 * barline. Every call follows the meter in the shared global rhythm settings, so each test sets it
 * first. The last test checks the invariants over random time lines in nine meters, with the
 * half-time metronome off and on.
 */
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Platform/foundation/RandomSource.h"

#include "RhythmTestSupport.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

namespace {

QRVRhythmMaster& master()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

void setMeter(qint64 id)
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(id);
}

// Each MIDI value becomes one exact note with a default note name; the helpers pass MIDI 0 to make
// a rest.
std::vector<QRVStoredExactNote> notes(std::initializer_list<int> midis)
{
    std::vector<QRVStoredExactNote> result;
    for (int midi : midis)
        result.push_back(QRVStoredExactNote(QRVStoredNoteName(), midi));
    return result;
}

// A time line from `start` of notes (MIDI 60) and rests (a negative length).
QRVPureNotesList timeline(qint64 start, std::initializer_list<qint64> lengths)
{
    QRVPureNotesList list(start);
    for (qint64 length : lengths)
        list.addEnotes(length < 0 ? notes({0}) : notes({60}), std::abs(length), 0, "", "", "", -1);
    return list;
}

std::string figuresOf(qint64 meter, qint64 start, std::initializer_list<qint64> lengths)
{
    setMeter(meter);
    return describe(master().getFiguraWSLArray(timeline(start, lengths)));
}

// Gives the name of the single element iCanBeOneFigure allows, or "none" when it returns null.
// next is passed through, -1 by default.
std::string oneFigure(qint64 start, qint64 length, bool rest = false, qint64 next = -1)
{
    const auto element = master().iCanBeOneFigure(start, length, rest, next);
    return element ? element->name.toStdString() : "none";
}

// Each meter with the half-time metronome off and on.
std::vector<std::pair<qint64, bool>> meterCases(const std::vector<qint64>& meters)
{
    std::vector<std::pair<qint64, bool>> cases;
    for (qint64 meter : meters)
        for (bool halfTime : {false, true})
            cases.emplace_back(meter, halfTime);
    return cases;
}

} // namespace

TEST(QRVRhythmMasterFigures, OneFigureIn44)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    struct Case {
        qint64 start, length;
        bool rest;
        const char* figure;
    };
    // In 4/4 (quarter 960, bar 3840) a half may start at 960 but not at 480, and a whole only at
    // 0. A dotted whole of 5760 is refused, although 12/8 accepts it in the next test.
    const Case cases[] = {
        {0, 960, false, "quarter"},        {720, 480, false, "none"}, // an eighth across the beat
        {960, 1920, false, "half"},                                   // syncopation inside the bar
        {960, 1920, true, "rhalf"},        {480, 1920, false, "none"},      {0, 2880, false, "dhalf"},
        {0, 2880, true, "rdhalf"},         {960, 2880, false, "dhalf"},     {0, 3840, false, "whole"},
        {1920, 3840, false, "none"},       {0, 1440, false, "dquarter"},    {480, 1440, false, "none"},
        {480, 480, false, "eighth"},       {240, 240, false, "sixteenth"},  {1200, 720, true, "rdeighth"},
        {0, 640, false, "quarterTriplet"}, {0, 320, true, "eighthTriplet"}, {1920, 1920, false, "half"},
        {0, 1920, false, "half"},          {0, 5760, false, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oneFigure(c.start, c.length, c.rest), c.figure) << c.start << " + " << c.length;
}

TEST(QRVRhythmMasterFigures, OneFigureInCompoundMeters)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature68);
    EXPECT_EQ(oneFigure(0, 2880), "dhalf");
    // In 6/8 a half from 0 depends on the next value passed: it is allowed with 960 and refused
    // with 480.
    EXPECT_EQ(oneFigure(0, 1920, false, 960), "half");
    EXPECT_EQ(oneFigure(0, 1920, false, 480), "none");
    EXPECT_EQ(oneFigure(960, 960, false, 960), "quarter");
    EXPECT_EQ(oneFigure(0, 1440), "dquarter");
    EXPECT_EQ(oneFigure(1440, 480), "eighth");
    setMeter(KRhythms::exTimeSignature128);
    // 12/8 accepts a dotted whole from 720 as well as from 0, but not as a rest.
    EXPECT_EQ(oneFigure(0, 5760), "dwhole");
    EXPECT_EQ(oneFigure(720, 5760), "dwhole");
    EXPECT_EQ(oneFigure(0, 5760, true), "none");
    EXPECT_EQ(oneFigure(2880, 2880, true), "rdhalf");
    // Vetoes of 9/8 and 12/8.
    EXPECT_EQ(oneFigure(1440, 1920), "none");
    EXPECT_EQ(oneFigure(960, 960), "none");
    EXPECT_EQ(oneFigure(1200, 480), "none");
    // In 2/4 the bar is 1920, so a half at 1920 fills a whole bar.
    setMeter(KRhythms::exTimeSignature24);
    EXPECT_EQ(oneFigure(0, 1440), "dquarter");
    EXPECT_EQ(oneFigure(1920, 1920), "half");
}

TEST(QRVRhythmMasterFigures, DurationsToFiguresAcrossBarlines)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Case {
        qint64 meter;
        qint64 start;
        std::initializer_list<qint64> lengths;
        const char* figures;
    };
    // Worked case, 720 + 480 in 4/4: the eighth crosses beat 2 at 960, so it is written as two
    // sixteenths of 240. The bar is then completed from 1200 with a dotted-eighth rest (720, up to
    // 1920) and a half rest (1920, up to 3840).
    const Case cases[] = {
        // 4/4.
        {KRhythms::exTimeSignature44, 0, {960}, "quarter; rdhalf"},
        {KRhythms::exTimeSignature44, 720, {480}, "sixteenth+sixteenth; rdeighth+rhalf"},
        {KRhythms::exTimeSignature44, 960, {1920}, "half; rquarter"},
        {KRhythms::exTimeSignature44, 480, {1920}, "eighth+quarter+eighth; reighth+rquarter"},
        {KRhythms::exTimeSignature44, 1920, {3840}, "half|half; rhalf"},
        {KRhythms::exTimeSignature44, 0, {1440, 480, 1920}, "dquarter; eighth; half"},
        {KRhythms::exTimeSignature44, 480, {1440}, "eighth+quarter; rhalf"},
        {KRhythms::exTimeSignature44, 0, {2880}, "dhalf; rquarter"},
        {KRhythms::exTimeSignature44, 0, {3840}, "whole"},
        {KRhythms::exTimeSignature44, 0, {-2880, 960}, "rdhalf; quarter"},
        {KRhythms::exTimeSignature44, 0, {640, 640, 640, 1920}, "quarterTriplet; quarterTriplet; quarterTriplet; half"},
        // The completing rest from beat 2 is one syncopated dotted half rest.
        {KRhythms::exTimeSignature44, 2880, {1920}, "quarter|quarter; rdhalf"},
        {KRhythms::exTimeSignature44, 0, {7680}, "whole|whole"},
        // 3/4.
        {KRhythms::exTimeSignature34, 0, {2880}, "dhalf"},
        {KRhythms::exTimeSignature34, 1920, {1920}, "quarter|quarter; rhalf"},
        {KRhythms::exTimeSignature34, 0, {960, 1920}, "quarter; half"},
        // 6/8.
        {KRhythms::exTimeSignature68, 0, {2880}, "dhalf"},
        {KRhythms::exTimeSignature68, 0, {1920, 960}, "half; quarter"},
        {KRhythms::exTimeSignature68, 0, {1440, 1440}, "dquarter; dquarter"},
        {KRhythms::exTimeSignature68, 0, {960, 480, 960, 480}, "quarter; eighth; quarter; eighth"},
        {KRhythms::exTimeSignature68, 1440, {2880}, "dquarter|dquarter; rdquarter"},
        // 12/8.
        {KRhythms::exTimeSignature128, 0, {5760}, "dwhole"},
        {KRhythms::exTimeSignature128, 0, {-5760}, "rdhalf+rdhalf"},
        {KRhythms::exTimeSignature128, 0, {2880}, "dhalf; rdhalf"},
        {KRhythms::exTimeSignature128, 4320, {2880}, "dquarter|dquarter; rdquarter+rdhalf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figuresOf(c.meter, c.start, c.lengths), c.figures) << "meter " << c.meter << " from " << c.start;
}

TEST(QRVRhythmMasterFigures, FiguresKeepStartsStyleAndBeams)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    // Four eighths with style 1, then a quarter with style 0 from 1920.
    QRVPureNotesList list(0);
    for (int i = 0; i < 4; ++i)
        list.addEnotes(notes({60}), 480, 1, "", "", "", -1);
    // The first note's (compressed) style counts for every figure.
    list.addEnotes(notes({62}), 960, 0, "", "", "", -1);
    const auto figures = master().getFiguraWSLArray(list);
    // Five notes plus one completing quarter rest from 2880.
    ASSERT_EQ(figures.size(), 6u);
    EXPECT_EQ(describe(figures), "eighth; eighth; eighth; eighth; quarter; rquarter");
    const qint64 starts[] = {0, 480, 960, 1440, 1920, 2880};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(figures[i]->startInTicks, starts[i]);
        EXPECT_EQ(figures[i]->staffStyleInt(), 1);
    }
    // Beamed in pairs, one pair per beat.
    EXPECT_TRUE(figures[0]->beamsToRight());
    EXPECT_TRUE(figures[1]->beamsToLeft());
    EXPECT_TRUE(figures[2]->beamsToRight());
    // The quarter at 1920 is not beamed.
    EXPECT_EQ(figures[4]->leftRE()->symbolBeam(), -99);
    // Every element is a copy.
    for (const auto& figure : figures)
        for (const auto& element : figure->lRElements)
            for (const auto& table : master().allElements())
                EXPECT_NE(element, table);
}

TEST(QRVRhythmMasterFigures, CompletingRest)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    // Three quarters end at 2880, so a quarter rest fills 2880 to 3840.
    auto figures = master().getFiguraWSLArray(timeline(0, {960, 960, 960}));
    EXPECT_EQ(describe(figures), "quarter; quarter; quarter; rquarter");
    EXPECT_EQ(figures.back()->startInTicks, 2880);
    // A time line that ends on a barline needs no completing rest; an empty figure list gives none
    // either.
    EXPECT_EQ(master().getRestThatCompletesLastMeasure(master().getFiguraWSLArray(timeline(0, {3840}))), nullptr);
    EXPECT_EQ(master().getRestThatCompletesLastMeasure({}), nullptr);
}

TEST(QRVRhythmMasterFigures, EmptyAndDegenerateTimelines)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    EXPECT_TRUE(master().getFiguraWSLArray(QRVPureNotesList(0)).empty());
    // A note without exact notes is written as a rest; a note of no length
    // gets a figure without elements, so that figures and notes still pair.
    QRVPureNotesList list(0);
    list.addEnotes({}, 960, 0, "", "", "", -1);
    list.addEnotes(notes({60}), 0, 0, "", "", "", -1);
    list.addEnotes(notes({60}), 960, 0, "", "", "", -1);
    const auto figures = master().getFiguraWSLArray(list);
    // The rest note covers 0 to 960, the zero-length note gives the empty part at 960, the quarter
    // covers 960 to 1920, and the half rest completes the bar.
    EXPECT_EQ(describe(figures), "rquarter; ; quarter; rhalf");
    // Pieces off the sixteenth grid do not stop the writing.
    const auto offGrid = master().getFiguraWSLArray(timeline(0, {100, 310, 3000}));
    // Only that some figures come out is checked here.
    EXPECT_FALSE(offGrid.empty());
}

TEST(QRVRhythmMasterFigures, PatternFigures)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    auto& settings = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // Index 4 of the repeated pattern q e e (960, 480, 480): q at 0, e at 960, e at 1440, q at
    // 1920 and e at 2880. The third argument comes back as the staff style.
    auto figure = master().getNotaStaffFigureAndStartAndLength("q e e", 4, 1);
    EXPECT_EQ(figure->startInTicks, 2880);
    EXPECT_EQ(describe(*figure), "eighth");
    // The pattern figure holds the table element itself.
    EXPECT_EQ(figure->leftRE(), master().eighth);
    EXPECT_EQ(figure->staffStyleInt(), 1);
    settings.shiftRhythmString = "-e";
    // The shift "-e" moves every start 480 earlier: 2880 - 480 = 2400.
    EXPECT_EQ(master().getNotaStaffFigureAndStartAndLength("q e e", 4, 0)->startInTicks, 2400);
    // Index 0 of "-q e" lies at 0 before the shift, so it starts at -480.
    EXPECT_EQ(master().getNotaStaffFigureAndStartAndLength("-q e", 0, 0)->startInTicks, -480);
    settings.shiftRhythmString.clear();
    // The unknown token x counts as a quarter: q at 0, x at 960, q at 1920, x at 2880.
    EXPECT_EQ(master().getNotaStaffFigureAndStartAndLength("q x", 3, 0)->startInTicks, 2880);

    const auto rest = master().getRestNotaStaffFigureAndStartAndLength("-dQ", 2);
    EXPECT_EQ(describe(*rest), "rdquarter");
    EXPECT_EQ(rest->startInTicks, 0);
    // An unknown token given to the rest variant comes back as an eighth rest.
    EXPECT_EQ(describe(*master().getRestNotaStaffFigureAndStartAndLength("zz", 0)), "reighth");
}

// Whatever the meter and metronome, the figures of a time line on the
// sixteenth grid write exactly each note's length from its start, split at
// the barline it crosses, and the last bar is completed up to a barline.
TEST(QRVRhythmMasterFigures, FiguresWriteEveryLengthExactly)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Seeding the shared random source makes every run draw the same lengths each time the test
    // runs.
    plat::RandomSource::seed(11);
    const std::vector<qint64> meters = {
        KRhythms::exTimeSignature44, KRhythms::exTimeSignature24,  KRhythms::exTimeSignature34,
        KRhythms::exTimeSignature68, KRhythms::exTimeSignature128, KRhythms::exTimeSignature98,
        KRhythms::exTimeSignature54, KRhythms::exTimeSignature58,  KRhythms::exTimeSignature78};
    for (const auto& [meter, halfTime] : meterCases(meters)) {
        setMeter(meter);
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().metronomeIsInHalfTime = halfTime;
        const qint64 bar = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().barInTicks();
        for (int run = 0; run < 20; ++run) {
            QRVPureNotesList list(0);
            for (int i = 0; i < 12; ++i) {
                // Every length is a whole number of sixteenths (240 ticks), so the notes stay on
                // the sixteenth grid.
                const qint64 length = 240 * qint64(1 + plat::RandomSource::uniform(24));
                list.addEnotes(plat::RandomSource::uniform(4) == 0 ? notes({0}) : notes({60}), length, 0, "", "", "",
                               -1);
            }
            const auto figures = master().getFiguraWSLArray(list);
            // One figure per note, plus at most one completing rest, so figures[i] pairs with note
            // i.
            ASSERT_GE(figures.size(), list.list.size());
            ASSERT_LE(figures.size(), list.list.size() + 1);
            for (std::size_t i = 0; i < list.list.size(); ++i) {
                const auto& note = *list.list[i];
                const auto& figure = *figures[i];
                SCOPED_TRACE(testing::Message()
                             << "meter " << meter << (halfTime ? " half time" : "") << " note at " << note.startInTicks
                             << " of " << note.durationInTicks << ": " << describe(figure));
                EXPECT_EQ(figure.startInTicks, note.startInTicks);
                EXPECT_EQ(figure.lengthInTicks(), note.durationInTicks);
                EXPECT_EQ(figure.isRest(), note.isRestNote());
                // For example, in 4/4 a note at 3000 has its next barline at (3000 / 3840 + 1) ·
                // 3840 = 3840.
                const qint64 nextBarline = (note.startInTicks / bar + 1) * bar;
                EXPECT_LE(figure.leftEndInTicks(), nextBarline);
                // A figure has right-side elements exactly when its note runs past that barline.
                EXPECT_EQ(!figure.rRElements.empty(), note.startInTicks + note.durationInTicks > nextBarline);
                for (qint64 e = 0; e < figure.totalElementsCount(); ++e)
                    EXPECT_EQ(figure.rhythmElement(e)->isRest(), note.isRestNote());
            }
            EXPECT_EQ(figures.back()->endInTicks() % bar, 0) << "meter " << meter;
            if (figures.size() > list.list.size()) {
                EXPECT_TRUE(figures.back()->isRest());
            }
        }
    }
}
