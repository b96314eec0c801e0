// MusicXML as other notation programs write it: chord symbols side by side
// over one note or rest, altered and added degrees, double flats, and the
// repeats, endings and jumps of real lead sheets. Every form either plays as
// musicians play it or what could not be kept is reported with its bar.
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/songs/QRVForm.h"
#include "MusicXmlScore.h"

#include <gtest/gtest.h>

using namespace mxl;

namespace {

// Builds a rest whose duration is in the same divisions as the notes, so chord symbols written
// before it are timed as they would be over a sounding note; the first side-by-side case sits two
// harmonies on a whole rest.
QString rest(int duration)
{
    return QStringLiteral("<note><rest/><duration>%1</duration></note>").arg(duration);
}

// A bar of one major chord on a whole note, with what goes before the
// harmony and after the note.
QString chordBar(int number, const QString& root, const QString& lead = QString(), const QString& tail = QString())
{
    // The lead text lands before the harmony, so attributes, left barlines and start-of-bar signs
    // open the bar; the tail lands after the note, where right barlines and end-of-bar words
    // belong. Each case's opening bar passes the default attributes as its lead.
    return bar(number, lead + harmony(root, "major") + note(4) + tail);
}

// Wraps raw XML in a barline on the given side; neither argument is escaped, and callers pass
// "left" or "right".
QString barline(const QString& location, const QString& inside)
{
    return QStringLiteral("<barline location=\"%1\">%2</barline>").arg(location, inside);
}

// Start repeats sit on a left barline and end repeats on a right one; the case with a forward
// repeat on a right barline builds its own instead of using these.
const QString forward = barline("left", "<repeat direction=\"forward\"/>");
const QString backward = barline("right", "<repeat direction=\"backward\"/>");
// Bare signs with no words and no sound attribute, so the parser has to tell from where a coda
// sign stands whether it is a To Coda or the coda itself.
const QString codaSign = QStringLiteral("<direction><direction-type><coda/></direction-type></direction>");
const QString segnoSign = QStringLiteral("<direction><direction-type><segno/></direction-type></direction>");

// The numbers go in as written, so a list such as "1, 2, 3" keeps its commas and spaces.
QString endingStart(const QString& numbers)
{
    return barline("left", QStringLiteral("<ending number=\"%1\" type=\"start\"/>").arg(numbers));
}

// With repeat true the end repeat shares the barline with the ending's stop, closing a first
// ending; false leaves the ending open, as a last ending is written.
QString endingStop(const QString& numbers, bool repeat)
{
    return barline("right", QStringLiteral("<ending number=\"%1\" type=\"stop\"/>").arg(numbers) +
                                (repeat ? QStringLiteral("<repeat direction=\"backward\"/>") : QString()));
}

// What one import yields: the chart text, the parser's report lines and the unrolled play order.
struct Imported {
    QString chart;
    QStringList report;
    // The written bars in the order they are played (1 = the first), empty
    // when the form cannot be played or leaves a bar out.
    std::vector<int> played;
};

Imported import(const QString& bars)
{
    // One shared parser serves every case; its report belongs to the latest parse, so it is copied
    // right after parseData.
    auto& parser = QRVMusicXmlParser::shared();
    const auto result = parser.parseData(score(bars));
    // EXPECT rather than ASSERT: a fatal gtest assertion needs a function returning void, and this
    // one returns Imported.
    EXPECT_TRUE(result.has_value()) << parser.failureReason().toStdString();
    // A refused file yields an empty chart and play order, which fails the caller's comparisons,
    // with the failure reason already logged.
    if (!result)
        return {};
    Imported imported{result->texto, parser.report(), {}};
    // The chart must read back without a faulty bar before its form is trusted.
    const QRVTextStaff staff(result->texto, result->beatsPerMeasure);
    EXPECT_FALSE(staff.hasErrors()) << staff.decodedText().toStdString();
    const auto form = staff.buildForm();
    // The repeat state is reset before unrolling; unroll then leaves in barIndexArray the
    // zero-based index into list of each bar, in play order, as the loop below reads it.
    form->resetRepeatState(false);
    form->unroll(true, 1);
    // A form with an error leaves played empty; no case expects an empty order, so the error fails
    // the case.
    if (form->formHasAnError)
        return imported;
    // One flag per written bar, set as each is played.
    std::vector<bool> reached(form->list.size(), false);
    for (const qint64 b : form->barIndexArray) {
        reached[size_t(b)] = true;
        // Stored one-based to match the bar numbers the cases are written with.
        imported.played.push_back(int(b) + 1);
    }
    // A bar never reached empties the order: with bars 1 to 4 and a play order of 1 2 4, bar 3
    // stays false, so a form that drops a bar cannot pass by matching a shorter list.
    if (std::find(reached.begin(), reached.end(), false) != reached.end())
        imported.played.clear();
    return imported;
}

// Renders a play order as "1 2 3 " (trailing space kept; an empty order gives an empty string) so
// a failed EXPECT_EQ prints both orders readably.
std::string joined(const std::vector<int>& bars)
{
    std::string text;
    for (int b : bars)
        text += std::to_string(b) + " ";
    return text;
}

// One import to check: the whole chart text must match exactly.
struct ChartCase {
    const char* name;
    QString bars;
    const char* chart;
    const char* report; // a line the report must hold, or ""
};

// Runs each chart case: the imported chart must equal the expected text and, when one is given,
// the report must hold the line.
void expectCharts(const std::vector<ChartCase>& cases)
{
    for (const ChartCase& c : cases) {
        // Names the case in any failure below, since all cases run inside one test.
        SCOPED_TRACE(c.name);
        const Imported imported = import(c.bars);
        EXPECT_EQ(imported.chart.toStdString(), std::string(c.chart));
        // An empty report string skips the check; otherwise QStringList::contains needs one report
        // line equal to the whole expected text, not just holding it.
        if (*c.report)
            EXPECT_TRUE(imported.report.contains(QString::fromUtf8(c.report)))
                << imported.report.join('\n').toStdString();
    }
}

TEST(MusicXmlFromOtherPrograms, RegressionHarmoniesSideBySideShareTheNoteTheySitOn)
{
    // With four slots a bar, chords written over one note share its slots in file order. Worked:
    // two chords over a whole rest take two slots each, giving Dm7 - G7 -; three over a whole note
    // take one slot each and the last holds on. With five chords in four slots, C and Dm meet in
    // the first slot, C is kept and Dm reported, and Em, F and G fill the rest.
    expectCharts({
        {"Dm7 G7 over a whole rest keep two beats each",
         bar(1, attributes() + harmony("D", "minor-seventh") + harmony("G", "dominant") + rest(4)) +
             bar(2, harmony("C", "major-seventh") + note(4)),
         "| Dm7 - G7 - | Cmaj7 - - - |", ""},
        {"three over a whole note, in file order",
         bar(1, attributes() + harmony("C", "major") + harmony("A", "minor") + harmony("G", "dominant") + note(4)),
         "| C Am G7 - |", ""},
        {"two over a half note, then a harmony of its own",
         bar(1, attributes() + harmony("C", "major") + harmony("F", "major") + note(2) + harmony("G", "dominant") +
                    note(2)),
         "| C F G7 - |", ""},
        {"two over a half note, then a note with no harmony",
         bar(1, attributes() + harmony("C", "major") + harmony("F", "major") + note(2) + note(2)), "| C F - - |", ""},
        {"two over a dotted half in three-four",
         bar(1, attributes(1, "3/4") + harmony("C", "major") + harmony("F", "major") + note(3)), "| C F - |", ""},
        {"the same chord written twice is one chord",
         bar(1, attributes() + harmony("C", "major") + harmony("C", "major") + note(4)), "| C - - - |", ""},
        {"more chords than beats: the ones with no beat are reported",
         bar(1, attributes() + harmony("C", "major") + harmony("D", "minor") + harmony("E", "minor") +
                    harmony("F", "major") + harmony("G", "major") + note(4)),
         "| C Em F G |", "Bar 1: two chords in one slot: C is kept, Dm left out"},
    });
}

// The chord a chart token reads as, in the dictionary's spelling.
std::string readAs(const QString& token)
{
    // Reads a chart token back through the chord reader and rebuilds it as root, chord type with
    // tensions and an optional slash bass, so two spellings of one chord compare equal.
    QRVTextNote note(token);
    return (note.rootString() + note.chordTypeWithTensions() +
            (note.bassString.isEmpty() ? QString() : "/" + note.bassString))
        .toStdString();
}

TEST(MusicXmlFromOtherPrograms, RegressionChordsReadAsTheChordsTheyAre)
{
    // The expected chord goes through readAs just as the imported token does. For the root
    // alterations, replace inserts a root-alter after root-step: F lowered two semitones is
    // written Eb, and C raised two is written D.
    const struct {
        const char* name;
        QString harmony;
        const char* chord; // as the chart reads it
        const char* report;
    } cases[] = {
        {"13b9: the flat nine replaces the nine", harmony("F", "dominant-13th", degree(9, -1, "alter"), " text=\"13b9\""),
         "F7(b9,13)", ""},
        {"13b9 without a text", harmony("F", "dominant-13th", degree(9, -1, "alter")), "F7(b9,13)", ""},
        {"ninth with a raised nine", harmony("G", "dominant-ninth", degree(9, 1, "alter")), "G7(#9)", ""},
        {"m#5 holds the notes of Ab over C", harmony("C", "minor", degree(5, 1, "alter"), " text=\"m#5\""), "Ab/C",
         "Bar 1: Cm#5 is read as Ab/C (the same notes)"},
        {"m+", harmony("C", "minor", degree(5, 1, "alter"), " text=\"m+\""), "Ab/C",
         "Bar 1: Cm#5 is read as Ab/C (the same notes)"},
        {"9+ is the augmented ninth", harmony("C", "augmented-ninth", QString(), " text=\"9+\""), "Caug7(9)", ""},
        {"double-flat root", harmony("F", "major").replace("</root-step>", "</root-step><root-alter>-2</root-alter>"),
         "Eb", "Bar 1: the note Fbb is written Eb"},
        {"double-sharp root",
         harmony("C", "dominant").replace("</root-step>", "</root-step><root-alter>2</root-alter>"), "D7",
         "Bar 1: the note Cx is written D"},
        {"added seventh is the minor seventh", harmony("C", "major", degree(7, 0, "add")), "C7", ""},
        {"added raised seventh is the major seventh", harmony("C", "major", degree(7, 1, "add")), "Cmaj7", ""},
        {"added seventh on a minor triad", harmony("D", "minor", degree(7, 0, "add")), "Dm7", ""},
        {"added seventh on a diminished triad", harmony("B", "diminished", degree(7, 0, "add")), "Bm7b5", ""},
        {"a sixth chord with a raised fifth is reported", harmony("C", "major-sixth", degree(5, 1, "alter")), "C6",
         "Bar 1: C6 with its fifth raised is read without it"},
        {"an added sixth on a triad is the sixth chord", harmony("C", "major", degree(6, 0, "add")), "C6", ""},
        {"an added sixth on a minor triad", harmony("C", "minor", degree(6, 0, "add")), "Cm6", ""},
        {"an added sixth on a seventh chord is its thirteenth", harmony("C", "dominant", degree(6, 0, "add")),
         "C7(13)", ""},
        {"an added second is the ninth", harmony("C", "dominant", degree(2, -1, "add")), "C7(b9)", ""},
        {"a lowered eleventh is reported", harmony("C", "dominant", degree(11, -1, "add")), "C7",
         "Bar 1: C7 with the added b11 is read without it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is one bar with the harmony over a whole note.
        const Imported imported = import(bar(1, attributes() + c.harmony + note(4)));
        // Split on spaces with empties dropped, the opening bar line is token 0 and the chord
        // token 1.
        const QStringList tokens = imported.chart.split(' ', Qt::SkipEmptyParts);
        // A fatal check here ends the whole test, not just this case, so later cases are not run
        // when a chart holds no chord.
        ASSERT_GE(tokens.size(), 2) << imported.chart.toStdString();
        EXPECT_EQ(readAs(tokens[1]), readAs(QString::fromUtf8(c.chord))) << imported.chart.toStdString();
        if (*c.report)
            EXPECT_TRUE(imported.report.contains(QString::fromUtf8(c.report)))
                << imported.report.join('\n').toStdString();
    }
}

// One import whose unrolled play order, in one-based bar numbers, must match exactly.
struct FormCase {
    const char* name;
    QString bars;
    std::vector<int> played;
    const char* report; // a line the report must hold, or ""
};

// Runs each form case through import and compares play orders, then the optional report line.
void expectForms(const std::vector<FormCase>& cases)
{
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported imported = import(c.bars);
        // Compared as joined strings so a mismatch prints both orders; the chart and report follow
        // to explain it.
        EXPECT_EQ(joined(imported.played), joined(c.played))
            << imported.chart.toStdString() << "\n"
            << imported.report.join('\n').toStdString();
        if (*c.report)
            EXPECT_TRUE(imported.report.contains(QString::fromUtf8(c.report)))
                << imported.report.join('\n').toStdString();
    }
}

TEST(MusicXmlFromOtherPrograms, RegressionJumpsPlayAsMusiciansPlayThem)
{
    // Worked through the first case: bars 1 to 3 play, the D.C. at bar 3 returns to bar 1, and the
    // coda sign at bar 2, read as To Coda, sends the second pass from bar 2 to bar 4. In the D.S.
    // al Fine case the first ending at bar 3 repeats to bar 1, the second pass takes bar 4, and
    // the D.S. at bar 6 returns to the segno at bar 2, skips the first ending and stops at the
    // Fine in bar 4.
    expectForms({
        {"D.C. al Coda with one coda sign where the jump is taken",
         chordBar(1, "C", attributes()) + chordBar(2, "F", codaSign) + chordBar(3, "G", QString(), words("D.C. al Coda")) +
             chordBar(4, "A"),
         {1, 2, 3, 1, 2, 4}, "Bar 2: the coda sign before the D.S. or D.C. at bar 3 is read as To Coda"},
        {"D.C. al Coda with one coda sign on the coda",
         chordBar(1, "C", attributes()) + chordBar(2, "F") + chordBar(3, "G", QString(), words("D.C. al Coda")) +
             chordBar(4, "A", codaSign),
         {1, 2, 3, 1, 2, 3, 4},
         "Bar 3: the D.S. or D.C. al Coda has no To Coda; the second time round the coda follows this bar"},
        {"a second writer's sound coda on both coda signs",
         chordBar(1, "C", attributes() + segnoSign) +
             chordBar(2, "D", "<direction><direction-type><coda/></direction-type><sound coda=\"coda\"/></direction>") +
             chordBar(3, "E", QString(), words("D.S. al Coda")) +
             chordBar(4, "F", "<direction><direction-type><coda/></direction-type><sound coda=\"coda\"/></direction>"),
         {1, 2, 3, 1, 2, 4}, ""},
        {"D.S. al Fine with the Fine in the second ending",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", segnoSign) +
             chordBar(3, "E", endingStart("1"), endingStop("1", true)) +
             chordBar(4, "F", endingStart("2"), words("Fine") + endingStop("2", false)) + chordBar(5, "G") +
             chordBar(6, "A", QString(), words("D.S. al Fine")),
         {1, 2, 3, 1, 2, 4, 5, 6, 2, 4}, ""},
        {"(fine) in brackets is the Fine",
         chordBar(1, "C", attributes()) + chordBar(2, "F", QString(), words("(fine)")) +
             chordBar(3, "G", QString(), words("D.C. al Fine")),
         {1, 2, 3, 1, 2}, ""},
        {"a Fine in the first ending is taken after the D.C.",
         chordBar(1, "C", attributes() + forward) +
             chordBar(2, "E", endingStart("1"), words("Fine") + endingStop("1", true)) +
             chordBar(3, "F", endingStart("2"), endingStop("2", false)) +
             chordBar(4, "G", QString(), words("D.C. al Fine")),
         {1, 2, 1, 3, 4, 1, 2}, ""},
        {"forward repeats on two bars in a row go back to the later",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", forward) + chordBar(3, "E", QString(), backward) +
             chordBar(4, "F"),
         {1, 2, 3, 2, 3, 4}, "Bar 1: a start repeat with no end repeat of its own is left out"},
        {"a start repeat written on the bar line before",
         chordBar(1, "C", attributes(), barline("right", "<repeat direction=\"forward\"/>")) +
             chordBar(2, "D", QString(), backward) + chordBar(3, "E"),
         {1, 2, 2, 3}, ""},
    });
}

TEST(MusicXmlFromOtherPrograms, RegressionCountsAndEndingsAreKeptOrReported)
{
    // Worked: "4x" with the end repeat at bar 2 plays bars 1 and 2 four times, then bar 3. "3
    // repeats then D.C." plays bars 3 and 4 three times, returns to bar 1 and stops at the Fine in
    // bar 2. An ending "1, 2, 3" with no count is taken three times before the fourth ending at
    // bar 3.
    expectForms({
        {"4x over the repeat",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "F", QString(), words("4x Fine") + backward) +
             chordBar(3, "G"),
         {1, 2, 1, 2, 1, 2, 1, 2, 3}, ""},
        {"3 repeats then D.C. at the start of the repeat",
         chordBar(1, "C", attributes()) + chordBar(2, "F", QString(), words("Fine")) +
             chordBar(3, "G", forward + words("3 repeats then D.C.")) + chordBar(4, "A", QString(), backward),
         {1, 2, 3, 4, 3, 4, 3, 4, 1, 2}, ""},
        {"a count with no repeat is reported",
         chordBar(1, "C", attributes(), words("2x")) + chordBar(2, "F"), {1, 2},
         "Bar 1: the count \"2x\" belongs to no repeat and is left out"},
        {"endings 1, 2, 3 and 4 without a count",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "E", endingStart("1, 2, 3"), endingStop("1, 2, 3", true)) +
             chordBar(3, "F", endingStart("4"), endingStop("4", false)),
         {1, 2, 1, 2, 1, 2, 1, 3}, ""},
        {"endings 1, 2, 3 (5, 7) and 8",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", endingStart("1"), endingStop("1", true)) +
             chordBar(3, "E", endingStart("2"), endingStop("2", true)) +
             chordBar(4, "F", endingStart("3, 5, 7"), endingStop("3, 5, 7", true)) + chordBar(5, "G", endingStart("8")),
         {1, 2, 1, 3, 1, 4, 5},
         "Bar 4: the ending \"3, 5, 7\" is more than the chart holds (a first ending and the bars after its repeat); "
         "its bars are played once, in order, and the end repeat at bar 4 is left out"},
        {"endings 4, 6 with no first ending",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", endingStart("4, 6"), endingStop("4, 6", true)) +
             chordBar(3, "E"),
         {1, 2, 3},
         "Bar 2: the ending \"4, 6\" is more than the chart holds (a first ending and the bars after its repeat); its "
         "bars are played once, in order, and the end repeat at bar 2 is left out"},
        {"an unclosed first ending",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", endingStart("1")) + chordBar(3, "E"), {1, 2, 3},
         "Bar 2: the first ending has no end repeat; its bars are played once, in order"},
    });
}

TEST(MusicXmlFromOtherPrograms, RegressionAJumpThatLoopsOrHasNoSegnoIsReportedWithItsBar)
{
    // Both cases keep every bar: the looping form falls back to written order, and the D.S. with
    // no segno returns to bar 1 and ends at the Fine in bar 2.
    expectForms({
        // The Fine comes before the segno: the jump could only come back to
        // itself. The chart plays the bars in order and says why.
        {"D.S. al Fine with its Fine before the segno",
         chordBar(1, "C", attributes()) + chordBar(2, "F", QString(), words("Fine")) + chordBar(3, "G", segnoSign) +
             chordBar(4, "A", QString(), words("D.S. al Fine")) + chordBar(5, "B"),
         {1, 2, 3, 4, 5},
         "Bar 4: the jumps loop and cannot be played; the D.S., D.C., To Coda, coda and Fine marks are left out"},
        {"D.S. with no segno in the score",
         chordBar(1, "C", attributes()) + chordBar(2, "F", QString(), words("Fine")) +
             chordBar(3, "G", QString(), words("D.S. al Fine")),
         {1, 2, 3, 1, 2}, "Bar 3: the D.S. has no segno to go back to; it goes back to the first bar"},
    });
}

} // namespace

namespace {

TEST(MusicXmlFromOtherPrograms, RegressionRoadMapsOfRealChartsPlayWithEveryMark)
{
    // Traced through the first road map: bars 1 to 6 play with the first ending, the repeat
    // returns to bar 1, the second pass leaves bar 4 for the second ending at bar 7 and runs to
    // bar 12, the D.S. returns to the segno at bar 2, and only then is the To Coda at bar 4 taken,
    // ending on bars 13 and 14.
    expectForms({
        {"segno inside a repeat, To Coda before the first ending, D.S. al Coda at the end",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", segnoSign) + chordBar(3, "E") +
             chordBar(4, "F", QString(), words("To Coda")) + chordBar(5, "G", endingStart("1")) +
             chordBar(6, "A", QString(), endingStop("1", true)) + chordBar(7, "B", endingStart("2")) +
             chordBar(8, "C") + chordBar(9, "D") + chordBar(10, "E") + chordBar(11, "F") +
             chordBar(12, "G", QString(), words("D.S. al Coda")) + chordBar(13, "A", codaSign) + chordBar(14, "B"),
         {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 2, 3, 4, 13, 14}, ""},
        {"D.C. al Coda on the left barline of the coda",
         chordBar(1, "C", attributes()) + chordBar(2, "D", QString(), words("To Coda")) + chordBar(3, "E") +
             chordBar(4, "F", codaSign + words("D.C. al Coda")) + chordBar(5, "G"),
         {1, 2, 3, 1, 2, 4, 5}, ""},
        {"endings 1, 2 and 3 each with its end repeat",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", endingStart("1"), endingStop("1", true)) +
             chordBar(3, "E", endingStart("2"), endingStop("2", true)) +
             chordBar(4, "F", endingStart("3"), barline("right", "<ending number=\"3\" type=\"discontinue\"/>")),
         {1, 2, 1, 3, 1, 4}, ""},
        {"D.S. al Fine in the first ending, its Fine in the second",
         chordBar(1, "C", attributes()) + chordBar(2, "D", segnoSign) + chordBar(3, "E", endingStart("1")) +
             chordBar(4, "F", QString(), words("D.S. al Fine") + endingStop("1", false)) +
             chordBar(5, "G", endingStart("2"), words("Fine") + endingStop("2", false)),
         {1, 2, 3, 4, 2, 5}, ""},
        {"Fine before the repeat, D.C. after it",
         chordBar(1, "C", attributes()) + chordBar(2, "D", QString(), words("Fine")) + chordBar(3, "E", forward) +
             chordBar(4, "F", QString(), words("D.C. al Fine") + backward),
         {1, 2, 3, 4, 3, 4, 1, 2}, ""},
        {"Fine on the bar that ends the repeat, D.C. after it",
         chordBar(1, "C", attributes() + forward) + chordBar(2, "D", QString(), words("Fine") + backward) +
             chordBar(3, "E", QString(), words("D.C. al Fine")),
         {1, 2, 1, 2, 3, 1, 2}, ""},
    });
}

TEST(MusicXmlFromOtherPrograms, RegressionDirectionsThatSendThePlayersElsewhereAreReported)
{
    // The first four texts send the players somewhere the chart cannot show and must be reported;
    // a style name and a dynamic with an expression must not be.
    const struct {
        const char* text;
        bool reported;
    } cases[] = {{"GO TO B", true},      {"Back to the top", true}, {"last time only", true},
                 {"Vamp till cue", true}, {"Swing", false},          {"mp espressivo", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each direction sits at the end of bar 2 of three plain bars.
        const Imported imported =
            import(chordBar(1, "C", attributes()) + chordBar(2, "F", QString(), words(c.text)) + chordBar(3, "G"));
        // The exact report line, built from the text as written.
        const QString line = QStringLiteral("Bar 2: the direction \"%1\" is not read").arg(QString::fromUtf8(c.text));
        EXPECT_EQ(imported.report.contains(line), c.reported) << imported.report.join('\n').toStdString();
        // For each of these texts, reported or not, the play order stays 1 2 3.
        EXPECT_EQ(imported.played, (std::vector<int>{1, 2, 3}));
    }
}

} // namespace
