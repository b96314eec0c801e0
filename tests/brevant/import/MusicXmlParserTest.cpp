// MusicXML import: chords by kind, degrees, inversion and bass; chords placed
// by their time position; the form marks; titles and style; what the chart
// cannot hold reported; files refused with a reason.
#include "Brevant/input/QRVMusicXmlKinds.h"
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVMusicXmlTag.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/playback/QRVSongStyle.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "MusicXmlScore.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace mxl;

namespace {

// One bar holding one chord for the whole bar.
QString whole(int number, const QString& root, const QString& kind, const QString& more = QString(),
              const QString& lead = QString())
{
    // The optional lead goes before the harmony and more goes inside it (degrees, an inversion or
    // a bass), with one whole note taking the bar; callers pass attributes or a start-of-bar sign
    // as lead.
    return bar(number, lead + harmony(root, kind, more) + note(4));
}

// Puts the default attributes ahead of a case's opening content, as each case's first bar does.
QString first(const QString& content)
{
    return attributes() + content;
}

// One parse to check: the chart must match the text exactly.
struct Case {
    const char* name;
    QString bars;
    const char* chart;
    const char* report; // a line of the report that must be there, or ""
};

// Cases for how a harmony's kind, text, degrees, inversion and bass become one chart token, and
// what is reported when the token cannot hold all of it.
std::vector<Case> chordCases()
{
    // Worked: minor-seventh with its fifth lowered is Dm7b5 though its text says m7. A text naming
    // the same chord as the kind, Maj7, is kept as written, while one naming another chord gives
    // way to the kind. Inversion 1 of C puts its third, E, in the bass, and inversion 3 of G7 puts
    // its seventh, F. In the transposing case a key of two sharps, D major, lowered a whole tone
    // gives C major, and the written D7 becomes C7.
    return {
        {"kind text with a flat-five degree",
         bar(1, first(harmony("D", "minor-seventh", degree(5, -1, "alter"), " text=\"m7\"") + note(4))),
         "| Dm7b5 - - - |", ""},
        {"kind without text", bar(1, first(harmony("G", "dominant") + note(4))), "| G7 - - - |", ""},
        {"dominant ninth without text", bar(1, first(harmony("G", "dominant-ninth") + note(4))), "| G7(9) - - - |", ""},
        {"major-minor", bar(1, first(harmony("C", "major-minor") + note(4))), "| Cmmaj7 - - - |", ""},
        {"kind text naming the same chord is kept",
         bar(1, first(harmony("C", "major-seventh", QString(), " text=\"Maj7\"") + note(4))), "| CMaj7 - - - |", ""},
        {"kind text naming another chord is not kept",
         bar(1, first(harmony("C", "dominant", QString(), " text=\"maj7\"") + note(4))), "| C7 - - - |", ""},
        {"added and altered degrees in order",
         bar(1, first(harmony("G", "dominant", degree(9, -1, "add") + degree(11, 1, "add")) + note(4))),
         "| G7(b9,#11) - - - |", ""},
        {"subtracted fifth", bar(1, first(harmony("G", "dominant", degree(5, 0, "subtract")) + note(4))),
         "| G7no5 - - - |", ""},
        {"suspended seventh without its fifth is the quartal chord",
         bar(1, first(harmony("D", "suspended-fourth", degree(7, 0, "add") + degree(5, 0, "subtract")) + note(4))),
         "| D47 - - - |", ""},
        {"added ninth on a triad", bar(1, first(harmony("F", "major", degree(9, 0, "add")) + note(4))),
         "| Fadd9 - - - |", ""},
        {"first inversion", bar(1, first(harmony("C", "major", "<inversion>1</inversion>") + note(4))), "| C/E - - - |",
         ""},
        {"third inversion of a dominant", bar(1, first(harmony("G", "dominant", "<inversion>3</inversion>") + note(4))),
         "| G7/F - - - |", ""},
        {"minor first inversion", bar(1, first(harmony("A", "minor-seventh", "<inversion>1</inversion>") + note(4))),
         "| Am7/C - - - |", ""},
        {"bass note", bar(1, first(harmony("D", "minor-seventh", "<bass><bass-step>C</bass-step></bass>") + note(4))),
         "| Dm7/C - - - |", ""},
        {"flat bass",
         bar(1,
             first(harmony("Bb", "dominant", "<bass><bass-step>A</bass-step><bass-alter>-1</bass-alter></bass>") +
                   note(4))),
         "| Bb7/Ab - - - |", ""},
        {"alter outside the accidentals",
         bar(1,
             first("<harmony><root><root-step>E</root-step><root-alter>7</root-alter></root><kind>major</kind>"
                   "</harmony>" +
                   note(4))),
         "| E - - - |", "Bar 1: the root alteration 7 is ignored"},
        {"quarter-tone alter",
         bar(1,
             first("<harmony><root><root-step>E</root-step><root-alter>-0.5</root-alter>"
                   "</root><kind>minor</kind></harmony>" +
                   note(4))),
         "| Em - - - |", "Bar 1: the quarter-tone root is read as natural"},
        {"power chord", bar(1, first(harmony("E", "power") + note(4))), "| E - - - |",
         "Bar 1: a power chord (root and fifth) is read as a major triad"},
        {"no chord lets the chord before go on",
         bar(1, first(harmony("C", "major") + note(2) + harmony("C", "none") + note(2))), "| C - - - |",
         "Bar 1: no chord (N.C.) is not kept: the chord before it goes on"},
        {"transposing part sounds a tone lower",
         bar(1,
             // The transposition follows the key, as notation programs write it.
             QStringLiteral("<attributes><divisions>1</divisions><key><fifths>2</fifths></key><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time><transpose><diatonic>-1</diatonic><chromatic>-2"
                            "</chromatic></transpose></attributes>") +
                 harmony("D", "dominant") + note(4)),
         "| C7 - - - |", "Key: C major"},
    };
}

// Cases for which slot of the bar a chord lands in, from its time position as notes, rests,
// backup, forward and offset move it.
std::vector<Case> timeCases()
{
    // Worked: an offset of 2 puts F two beats after C, in slot 3; forward 3 puts G7 in slot 4; the
    // one-beat pickup bar 0 is set against the end of its bar, so G7 takes the last slot. In the
    // divisions change, a note of 8 at 4 divisions is a half note, so G7 falls in slot 3. A 2/4
    // bar is stretched, each beat taking two of the four slots, and reported.
    return {
        {"offset places a chord later",
         bar(1, first(harmony("C", "major") + harmony("F", "major", "<offset>2</offset>") + note(4))), "| C - F - |",
         ""},
        {"two harmonies on one note share it", bar(1, first(harmony("C", "major") + harmony("G", "dominant") + note(4))),
         "| C - G7 - |", ""},
        {"chord notes take no time",
         bar(1, first(harmony("C", "major") + note(4) + note(4, "<chord/>") + note(4, "<chord/>"))) +
             whole(2, "F", "major"),
         "| C - - - | F - - - |", ""},
        // A chord note that moved on would put G7 on the third beat.
        {"a chord note leaves the next chord on its beat",
         bar(1, first(harmony("C", "major") + note(1) + note(1, "<chord/>") + harmony("G", "dominant") + note(3))),
         "| C G7 - - |", ""},
        {"backup and a second voice",
         bar(1,
             first(harmony("C", "major") + note(2) + harmony("G", "dominant") + note(2) +
                   "<backup><duration>4</duration></backup>" + note(4, "<voice>2</voice>"))) +
             whole(2, "C", "major"),
         "| C - G7 - | C - - - |", ""},
        {"forward moves the chord on",
         bar(1,
             first(harmony("C", "major") + "<forward><duration>3</duration></forward>" + harmony("G", "dominant") +
                   note(1))),
         "| C - - G7 |", ""},
        {"grace notes take no time",
         bar(1, first(harmony("C", "major") + note(1, "<grace/>") + note(2) + harmony("F", "major") + note(2))),
         "| C - F - |", ""},
        {"pickup bar ends on the bar line",
         bar(0, first(harmony("G", "dominant") + note(1)), " implicit=\"yes\"") + whole(1, "C", "major"),
         "| - - - G7 | C - - - |", ""},
        {"cut time",
         bar(1, attributes(2, "2/2") + harmony("C", "major") + note(4) + harmony("G", "dominant") + note(4)),
         "| C - G7 - |", ""},
        {"divisions change",
         whole(1, "C", "major", QString(), attributes()) +
             bar(2,
                 "<attributes><divisions>4</divisions></attributes>" + harmony("F", "major") + note(8) +
                     harmony("G", "dominant") + note(8)),
         "| C - - - | F - G7 - |", ""},
        {"two-four bars spread over four slots",
         whole(1, "C", "major", QString(), attributes()) +
             bar(2,
                 "<attributes><time><beats>2</beats><beat-type>4</beat-type></time></attributes>" +
                     harmony("F", "major") + note(1) + harmony("G", "dominant") + note(1)),
         "| C - - - | F - G7 - |", "Bar 2: bars of 2/4 are spread over the chart's 4 slots a bar"},
        {"key change listed",
         whole(1, "Eb", "major", QString(), attributes(1, "4/4", -3)) +
             bar(2,
                 "<attributes><key><fifths>0</fifths><mode>minor</mode></key></attributes>" + harmony("A", "minor") +
                     note(4)),
         "| Eb - - - | Am - - - |", "Bar 2: the key changes to A minor"},
        {"bars before the first chord", bar(1, first(note(4))) + whole(2, "C", "major"), "| C - - - |",
         "1 bar(s) before the first chord symbol are left out"},
    };
}

// Wraps raw XML in a barline on the given side, unescaped.
QString barline(const QString& location, const QString& inside)
{
    return QStringLiteral("<barline location=\"%1\">%2</barline>").arg(location, inside);
}

std::vector<Case> formCases()
{
    // Bare signs with no words: in the two-sign case the first coda sign is read as To Coda and
    // the second as the coda.
    const QString coda = QStringLiteral("<direction><direction-type><coda/></direction-type></direction>");
    const QString segno = QStringLiteral("<direction><direction-type><segno/></direction-type></direction>");
    // Worked: times="3" becomes {x3} at the end repeat; an ending "1, 2" with times 3 becomes the
    // chart's first ending with {x3}, and ending 3 follows with no mark. The chart writes a D.C.
    // al Fine as a segno on the first bar and a D.S. al Fine. Rehearsal marks keep only their
    // letter, so B' and A2 read as B and A; H, outside A to G, is left out and reported.
    return {
        {"repeat played three times",
         whole(1, "C", "major", QString(), first(barline("left", "<repeat direction=\"forward\"/>"))) +
             bar(2, harmony("F", "major") + note(4) + barline("right", "<repeat direction=\"backward\" times=\"3\"/>")),
         "|: C - - - | F - - - {x3} :|", ""},
        {"endings one to three",
         whole(1, "C", "major", QString(), first(barline("left", "<repeat direction=\"forward\"/>"))) +
             bar(2,
                 barline("left", "<ending number=\"1, 2\" type=\"start\"/>") + harmony("F", "major") + note(4) +
                     barline("right",
                             "<ending number=\"1, 2\" type=\"stop\"/><repeat direction=\"backward\" "
                             "times=\"3\"/>")) +
             bar(3, barline("left", "<ending number=\"3\" type=\"start\"/>") + harmony("G", "dominant") + note(4)),
         "|: C - - - | 1 F - - - {x3} :| G7 - - - |", ""},
        {"segno and coda by sound",
         whole(1, "C", "major", QString(), first(sound("segno=\"s\""))) +
             bar(2, harmony("F", "major") + note(4) + sound("tocoda=\"c\"")) +
             bar(3, harmony("G", "dominant") + note(4) + sound("dalsegno=\"s\"")) +
             bar(4, sound("coda=\"c\"") + harmony("C", "major") + note(4)),
         "| {segno} C - - - | F - - - {tocoda} | G7 - - - {ds-coda} | {coda} C - - - |", ""},
        {"segno and coda by words and signs",
         whole(1, "C", "major", QString(), first(segno)) +
             bar(2, harmony("F", "major") + note(4) + coda + words("To Coda")) +
             bar(3, harmony("G", "dominant") + note(4) + words("D.S. al Coda")) +
             bar(4, coda + harmony("C", "major") + note(4)),
         "| {segno} C - - - | F - - - {tocoda} | G7 - - - {ds-coda} | {coda} C - - - |", ""},
        {"two bare coda signs",
         whole(1, "C", "major", QString(), first(segno)) + bar(2, harmony("F", "major") + note(4) + coda) +
             bar(3, harmony("G", "dominant") + note(4) + words("D.S.")) +
             bar(4, coda + harmony("C", "major") + note(4)),
         "| {segno} C - - - | F - - - {tocoda} | G7 - - - {ds-coda} | {coda} C - - - |", ""},
        {"D.C. al Fine",
         whole(1, "C", "major", QString(), first(QString())) + bar(2, harmony("F", "major") + note(4) + words("Fine")) +
             bar(3, harmony("G", "dominant") + note(4) + words("D.C. al Fine")),
         "| {segno} C - - - | F - - - {fine} | G7 - - - {ds-fine} |", ""},
        {"D.C. by sound with a Fine by sound",
         whole(1, "C", "major", QString(), first(QString())) +
             bar(2, harmony("F", "major") + note(4) + sound("fine=\"yes\"")) +
             bar(3, harmony("G", "dominant") + note(4) + sound("dacapo=\"yes\"")),
         "| {segno} C - - - | F - - - {fine} | G7 - - - {ds-fine} |", ""},
        {"rehearsal marks",
         whole(1, "C", "major", QString(),
               first("<direction><direction-type><rehearsal>A</rehearsal></direction-type></direction>")) +
             whole(2, "F", "major", QString(),
                   "<direction><direction-type><rehearsal>B'</rehearsal></direction-type></direction>") +
             whole(3, "G", "major", QString(),
                   "<direction><direction-type><rehearsal>A2</rehearsal></direction-type></direction>") +
             whole(4, "C", "major", QString(),
                   "<direction><direction-type><rehearsal>H</rehearsal></direction-type></direction>"),
         "|RA C - - - |RB F - - - |RA G - - - | C - - - |",
         "Bar 4: the rehearsal mark \"H\" is no section A to G and is left out"},
        {"new system",
         whole(1, "C", "major", QString(), first(QString())) +
             whole(2, "F", "major", QString(), "<print new-system=\"yes\"/>"),
         "| C - - - |\n| F - - - |", ""},
        {"double bar line",
         bar(1, first(harmony("C", "major") + note(4) + barline("right", "<bar-style>light-light</bar-style>"))) +
             whole(2, "F", "major"),
         "| C - - - {double} | F - - - |", ""},
    };
}

// Runs each case through the shared parser and checks the chart, an optional report line, and that
// the chart reads back without a faulty bar.
void expectCases(const std::vector<Case>& cases)
{
    auto& parser = QRVMusicXmlParser::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = parser.parseData(score(c.bars));
        // A fatal check: a refused file ends the test, and the cases after it in the list are not
        // run.
        ASSERT_TRUE(result.has_value()) << parser.failureReason().toStdString();
        EXPECT_EQ(result->texto.toStdString(), std::string(c.chart));
        // The report is read before the next parse replaces it; contains needs a whole line to
        // match.
        if (*c.report)
            EXPECT_TRUE(parser.report().contains(QString::fromUtf8(c.report)))
                << parser.report().join(QLatin1Char('\n')).toStdString();
        // The chart reads back without a faulty bar.
        QRVTextStaff staff(result->texto, result->beatsPerMeasure);
        EXPECT_FALSE(staff.hasErrors()) << staff.decodedText().toStdString();
    }
}

// Each of the three case lists runs under its own test, so a failure names which area broke.
TEST(QRVMusicXmlParser, ChordSymbolsFromKindDegreesInversionAndBass)
{
    expectCases(chordCases());
}

TEST(QRVMusicXmlParser, ChordsArePlacedByTheirTimeInTheBar)
{
    expectCases(timeCases());
}

TEST(QRVMusicXmlParser, RepeatsEndingsSectionsAndJumpsBecomeChartMarks)
{
    expectCases(formCases());
}

TEST(QRVMusicXmlParser, MarksReachTheChartReader)
{
    // Goes a step past the chart text: the chart reader must turn each written mark into the
    // matching flag or count on its bar.
    const QString segno = QStringLiteral("<direction><direction-type><segno/></direction-type></direction>");
    const auto result = QRVMusicXmlParser::shared().parseData(
        score(whole(1, "C", "major", QString(),
                    first("<barline location=\"left\"><repeat direction=\"forward\"/></barline>" + segno +
                          "<direction><direction-type><rehearsal>B</rehearsal></direction-type></direction>")) +
              bar(2,
                  harmony("F", "major") + note(4) + words("To Coda") +
                      "<barline location=\"right\"><repeat direction=\"backward\" times=\"4\"/></barline>") +
              bar(3, harmony("G", "dominant") + note(4) + words("D.S. al Coda")) +
              whole(4, "C", "major", QString(), words("Coda"))));
    ASSERT_TRUE(result.has_value());
    // Read with four slots a bar, as in the other four-slot cases.
    QRVTextStaff staff(result->texto, 4);
    ASSERT_EQ(staff.textBars.size(), 4u);
    EXPECT_TRUE(staff.textBars[0]->hasStartRepeatLeft);
    EXPECT_TRUE(staff.textBars[0]->hasSegnoLeft);
    // Rehearsal mark B reads as section id 1.
    EXPECT_EQ(staff.textBars[0]->sectionLetterID, 1);
    EXPECT_TRUE(staff.textBars[1]->hasToCodaRight);
    // times="4" reaches the bar as timesPlayed 4, and the bar also counts an end repeat.
    EXPECT_EQ(staff.textBars[1]->timesPlayed, 4);
    EXPECT_GT(staff.textBars[1]->endRepeatCount, 0);
    EXPECT_TRUE(staff.textBars[2]->hasDSalCodaRight);
    // The words "Coda" at the start of bar 4 become a coda on its left.
    EXPECT_TRUE(staff.textBars[3]->hasCodaLeft);
}

// The meter alone sets how many slots a bar has, returned as beatsPerMeasure.
TEST(QRVMusicXmlParser, MeterDecidesTheSlotsOfABar)
{
    struct MeterCase {
        QString meter;
        int divisions;
        QString notes; // one bar after its harmony
        qint64 beats;
        const char* chart;
    };
    // Each case writes two bars of one chord. Worked: 6/8 at 2 divisions a quarter makes a bar of
    // 6 divisions, a note of 6 fills it, and the bar gets three slots, as 3/4 does; 2/2 gets four,
    // as 4/4 does.
    const MeterCase cases[] = {
        {"3/4", 1, note(3), 3, "| C - - | C - - |"},
        {"4/4", 1, note(4), 4, "| C - - - | C - - - |"},
        {"6/8", 2, note(6), 3, "| C - - | C - - |"},
        {"2/2", 1, note(4), 4, "| C - - - | C - - - |"},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.meter.toStdString());
        const auto result = QRVMusicXmlParser::shared().parseData(
            score(bar(1, attributes(c.divisions, c.meter) + harmony("C", "major") + c.notes) +
                  bar(2, harmony("C", "major") + c.notes)));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->beatsPerMeasure, c.beats);
        EXPECT_EQ(result->texto.toStdString(), c.chart);
    }
    // Six-eight: the chord on the second dotted beat takes the middle slot.
    const auto sixEight = QRVMusicXmlParser::shared().parseData(
        score(bar(1, attributes(2, "6/8") + harmony("C", "major") + note(3) + harmony("G", "dominant") + note(3))));
    ASSERT_TRUE(sixEight.has_value());
    EXPECT_EQ(sixEight->texto.toStdString(), "| C G7 - |");
}

TEST(QRVMusicXmlParser, TitleComposerAndStyleAreReadAndResetForEveryFile)
{
    // Starts from an empty list, so only the three styles below can match.
    QRVSongStyles styles{QRVSongStyles::Empty{}};
    const struct {
        qint64 id;
        const char* name;
        qint64 map;
    } list[] = {{10, "Swing", 2}, {20, "Bossa Nova", 5}, {30, "Jazz Waltz", 7}};
    for (const auto& s : list) {
        auto style = std::make_shared<QRVSongStyle>();
        style->styleID = s.id;
        style->name = QString::fromUtf8(s.name);
        style->bestMapInt = s.map;
        styles.list.push_back(style);
    }
    auto& parser = QRVMusicXmlParser::shared();
    // The styles go in as a pointer to this local list; since the parser is shared, the setting is
    // undone at the end, before the list goes out of scope.
    parser.setSongStyles(&styles);
    // A work title and a movement title, plus a composer and a lyricist whose text names a style
    // in another letter case than the list's.
    const QString head = QStringLiteral(
        "<work><work-title>Blue Bossa</work-title></work><movement-title>Movement</movement-title>"
        "<identification><creator type=\"composer\">Kenny Dorham</creator><creator type=\"lyricist\">bossa "
        "nova</creator></identification>");
    // Worked: the work title wins over the movement title, the composer creator fills composer,
    // and the lyricist text matches Bossa Nova, giving id 20 and map 5.
    const auto full = parser.parseData(score(whole(1, "C", "minor", QString(), first(QString())), head));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->songname, "Blue Bossa");
    EXPECT_EQ(full->composer, "Kenny Dorham");
    EXPECT_EQ(full->styleID, 20);
    EXPECT_EQ(full->suggestedMapInt1, 5);

    // The next file has only a movement title and an unknown style: nothing
    // of the file before carries over; no style scores, so the first wins.
    const auto bare = parser.parseData(
        score(whole(1, "C", "minor", QString(), first(QString())), "<movement-title>Only Movement</movement-title>"));
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->songname, "Only Movement");
    EXPECT_TRUE(bare->composer.isEmpty());
    EXPECT_EQ(bare->styleID, 0);
    EXPECT_EQ(bare->suggestedMapInt1, 1);
    // A style text that matches none of the list gives the first style, id 10, unlike the file
    // with no creator.
    const auto unknownStyle =
        parser.parseData(score(whole(1, "C", "minor", QString(), first(QString())),
                               "<identification><creator type=\"lyricist\">Polka</creator></identification>"));
    ASSERT_TRUE(unknownStyle.has_value());
    EXPECT_EQ(unknownStyle->styleID, 10);
    parser.setSongStyles(nullptr);
}

TEST(QRVMusicXmlParser, TheFirstPartWithChordsIsRead)
{
    // Part P1 holds a note but no harmony and P2 the only chord, so the chart comes from P2.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"/><score-part id=\"P2\"/></part-list>"
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions></attributes><note><duration>4"
        "</duration></note></measure></part><part id=\"P2\"><measure number=\"1\"><attributes><divisions>1"
        "</divisions></attributes><harmony><root><root-step>A</root-step></root><kind>minor</kind></harmony><note>"
        "<duration>4</duration></note></measure></part></score-partwise>";
    const auto result = QRVMusicXmlParser::shared().parseData(xml);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->texto.toStdString(), "| Am - - - |");
}

// The chart comes from the first part with chords: the parts after it
// change nothing in the chart or its report, but their bars still count
// towards the limit and their XML must still be whole.
TEST(QRVMusicXmlParser, PartsAfterTheChartsPartChangeNothingButTheirLimitsHold)
{
    // The chart's part: Cmaj7, then G7 with a D.C. al Fine.
    const QString chartPart = bar(1, first(harmony("C", "major-seventh") + note(4)), "") +
        bar(2, harmony("G", "dominant") + note(4) + words("D.C. al Fine"));
    // Bars that would each change the chart or its report if they were read: another meter and
    // key, a Fine, a direction that gets reported, a segno and an added degree.
    const QString laterBars = bar(1, attributes(1, "3/4", 3) + harmony("F", "minor") + note(3) + words("Fine") +
                                         words("GO TO B") + "<direction><direction-type><segno/></direction-type>"
                                                            "</direction>") +
        bar(2, harmony("B", "dominant", degree(9, 3, "add")) + note(3));
    // Splices later parts in just before the closing score tag, with ids L0, L1 and so on in
    // order.
    auto withParts = [](const QString& first, const QStringList& later) {
        QByteArray xml = score(first);
        QByteArray parts;
        for (qsizetype k = 0; k < later.size(); ++k)
            parts += QStringLiteral("<part id=\"L%1\">%2</part>").arg(k).arg(later[k]).toUtf8();
        return xml.replace("</score-partwise>", parts + "</score-partwise>");
    };
    QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
    // The chart's part alone gives the chart and report that the parse with later parts must
    // match; the report is copied at once because the next parse replaces it.
    const auto alone = parser.parseData(score(chartPart));
    ASSERT_TRUE(alone.has_value());
    const QStringList aloneReport = parser.report();
    const auto withLater = parser.parseData(withParts(chartPart, {laterBars, laterBars}));
    ASSERT_TRUE(withLater.has_value());
    EXPECT_EQ(withLater->texto, alone->texto);
    EXPECT_EQ(parser.report(), aloneReport);

    QString tooLong;
    // 2,001 bars in a later part: the bar limit counts the whole file, not only the chart's part,
    // and the reason names it.
    for (int i = 1; i <= 2001; ++i)
        tooLong += bar(i, note(4));
    EXPECT_FALSE(parser.parseData(withParts(chartPart, {laterBars, tooLong})).has_value());
    EXPECT_TRUE(parser.failureReason().contains(QStringLiteral("2,000 bars"))) << parser.failureReason().toStdString();
    // The duration is never closed before the note's end tag, a mismatch the XML reader refuses.
    EXPECT_FALSE(parser.parseData(withParts(chartPart, {bar(1, "<note><duration>4</note>")})).has_value());
    EXPECT_TRUE(parser.failureReason().contains(QStringLiteral("error"))) << parser.failureReason().toStdString();
    // An undefined entity reference inside a duration.
    EXPECT_FALSE(parser.parseData(withParts(chartPart, {bar(1, "<note><duration>4&x;</duration></note>")}))
                     .has_value());
    EXPECT_TRUE(parser.failureReason().contains(QStringLiteral("not allowed"))) << parser.failureReason().toStdString();
    // The note wrapped in 130 levels of notations, deeper than the parser allows.
    QString deep = note(4);
    for (int i = 0; i < 130; ++i)
        deep = "<notations>" + deep + "</notations>";
    EXPECT_FALSE(parser.parseData(withParts(chartPart, {laterBars, bar(1, deep)})).has_value());
    EXPECT_TRUE(parser.failureReason().contains(QStringLiteral("too deeply"))) << parser.failureReason().toStdString();
}

// The chart's own part skips what it does not read (pitches, lyrics,
// notations; page layout, credits and the list of parts before it), yet a
// fault inside them still refuses the file, and what sits beside them is read.
TEST(QRVMusicXmlParser, WhatTheChartDoesNotReadIsSkippedButStillChecked)
{
    const QString lyric = QStringLiteral("<lyric number=\"1\"><syllabic>single</syllabic><text>love</text></lyric>");
    // A sung note carries a pitch and a lyric, neither of which the chart reads.
    auto sung = [&](const QString& inside) {
        return QStringLiteral("<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>%1</note>")
            .arg(inside);
    };
    const QString chartPart = bar(1, first(harmony("C", "major-seventh") + sung(lyric)), "") +
        bar(2, harmony("G", "dominant") + sung(lyric) + words("D.C. al Fine"));
    QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
    // The same bars with plain notes are the baseline: pitches and lyrics must leave the chart
    // unchanged.
    const auto plain = parser.parseData(score(bar(1, first(harmony("C", "major-seventh") + note(4)), "") +
                                              bar(2, harmony("G", "dominant") + note(4) + words("D.C. al Fine"))));
    ASSERT_TRUE(plain.has_value());
    const auto withLyrics = parser.parseData(score(chartPart));
    ASSERT_TRUE(withLyrics.has_value());
    EXPECT_EQ(withLyrics->texto, plain->texto);

    // 130 levels of elision, to nest inside a lyric.
    QString deep = "<text>x</text>";
    for (int i = 0; i < 130; ++i)
        deep = "<elision>" + deep + "</elision>";
    struct Case {
        const char* what;
        QString part;
        const char* reason;
    } faults[] = {
        {"a mismatched end in a lyric", bar(1, first(harmony("C", "major") + sung("<lyric><text>a</lyric>")), ""),
         "error"},
        {"an entity in a pitch", bar(1, first(harmony("C", "major") + sung("<pitch><step>&x;</step></pitch>")), ""),
         "not allowed"},
        {"nesting in a lyric", bar(1, first(harmony("C", "major") + sung("<lyric>" + deep + "</lyric>")), ""),
         "too deeply"},
    };
    // Each fault sits in the chart's own part, inside elements the chart skips, yet must refuse
    // the file with its reason.
    for (const Case& c : faults) {
        EXPECT_FALSE(parser.parseData(score(c.part)).has_value()) << c.what;
        EXPECT_TRUE(parser.failureReason().contains(QLatin1StringView(c.reason)))
            << c.what << ": " << parser.failureReason().toStdString();
    }
}

// Element names are found whatever their first letter and length; names the
// importer does not act on, and names spelled otherwise, are others.
TEST(QRVMusicXmlTag, EveryNameActedOnIsFoundAndNoOther)
{
    // The 48 names the importer acts on, in alphabetical order.
    const std::pair<const char16_t*, QRVMusicXmlTag::Tag> names[] = {
        {u"attributes", QRVMusicXmlTag::Attributes}, {u"backup", QRVMusicXmlTag::Backup},
        {u"bar-style", QRVMusicXmlTag::BarStyle}, {u"barline", QRVMusicXmlTag::Barline},
        {u"bass-alter", QRVMusicXmlTag::BassAlter}, {u"bass-step", QRVMusicXmlTag::BassStep},
        {u"beat-type", QRVMusicXmlTag::BeatType}, {u"beats", QRVMusicXmlTag::Beats},
        {u"chord", QRVMusicXmlTag::Chord}, {u"chromatic", QRVMusicXmlTag::Chromatic},
        {u"coda", QRVMusicXmlTag::Coda}, {u"creator", QRVMusicXmlTag::Creator},
        {u"degree", QRVMusicXmlTag::Degree}, {u"degree-alter", QRVMusicXmlTag::DegreeAlter},
        {u"degree-type", QRVMusicXmlTag::DegreeType}, {u"degree-value", QRVMusicXmlTag::DegreeValue},
        {u"diatonic", QRVMusicXmlTag::Diatonic}, {u"direction", QRVMusicXmlTag::Direction},
        {u"divisions", QRVMusicXmlTag::Divisions}, {u"duration", QRVMusicXmlTag::Duration},
        {u"ending", QRVMusicXmlTag::Ending}, {u"fifths", QRVMusicXmlTag::Fifths},
        {u"forward", QRVMusicXmlTag::Forward}, {u"grace", QRVMusicXmlTag::Grace},
        {u"harmony", QRVMusicXmlTag::Harmony}, {u"identification", QRVMusicXmlTag::Identification},
        {u"inversion", QRVMusicXmlTag::Inversion},
        {u"key", QRVMusicXmlTag::Key}, {u"kind", QRVMusicXmlTag::Kind},
        {u"measure", QRVMusicXmlTag::Measure}, {u"mode", QRVMusicXmlTag::Mode},
        {u"movement-title", QRVMusicXmlTag::MovementTitle}, {u"note", QRVMusicXmlTag::Note},
        {u"offset", QRVMusicXmlTag::Offset}, {u"part", QRVMusicXmlTag::Part},
        {u"print", QRVMusicXmlTag::Print}, {u"rehearsal", QRVMusicXmlTag::Rehearsal},
        {u"repeat", QRVMusicXmlTag::Repeat}, {u"root-alter", QRVMusicXmlTag::RootAlter},
        {u"root-step", QRVMusicXmlTag::RootStep}, {u"score-partwise", QRVMusicXmlTag::ScorePartwise},
        {u"segno", QRVMusicXmlTag::Segno}, {u"sound", QRVMusicXmlTag::Sound},
        {u"time", QRVMusicXmlTag::Time}, {u"transpose", QRVMusicXmlTag::Transpose},
        {u"words", QRVMusicXmlTag::Words}, {u"work", QRVMusicXmlTag::Work},
        {u"work-title", QRVMusicXmlTag::WorkTitle},
    };
    QSet<int> seen;
    for (const auto& [name, tag] : names) {
        const QStringView view(name);
        EXPECT_EQ(QRVMusicXmlTag::of(view), tag) << view.toString().toStdString();
        // Collects the tags reached, so two names sharing a tag show up in the count below.
        seen.insert(tag);
        // One letter less or more, or another case, is another element.
        EXPECT_EQ(QRVMusicXmlTag::of(view.chopped(1)), QRVMusicXmlTag::Other) << view.toString().toStdString();
        EXPECT_EQ(QRVMusicXmlTag::of(view.toString() + "s"), QRVMusicXmlTag::Other) << view.toString().toStdString();
        EXPECT_EQ(QRVMusicXmlTag::of(view.toString().toUpper()), QRVMusicXmlTag::Other);
    }
    // The 48 names must give 48 distinct tags, and that count must equal WorkTitle's value.
    EXPECT_EQ(seen.size(), QRVMusicXmlTag::WorkTitle);
    // Names the importer does not act on, the empty name, a non-ASCII letter and a lone hyphen all
    // fall to Other.
    for (const char16_t* other : {u"", u"pitch", u"lyric", u"step", u"octave", u"text", u"zz", u"\u00e9l", u"-"})
        EXPECT_EQ(QRVMusicXmlTag::of(QStringView(other)), QRVMusicXmlTag::Other);
}

// Every kind value reaches a chord of the dictionary.
TEST(QRVMusicXmlKinds, EveryKindReachesADictionaryChord)
{
    QSet<QString> types;
    // Gathers every chord type the dictionary knows, as simple chord strings.
    for (const auto& chord : QRVTextHarmonyMaster::sharedTextHarmonyMaster().chords)
        types.insert(chord.simpleChordString);
    ASSERT_FALSE(types.isEmpty());
    const QStringList kinds = QRVMusicXmlKinds::knownValues();
    EXPECT_GE(kinds.size(), 33 + 5);
    for (const QString& kind : kinds) {
        const auto spelling = QRVMusicXmlKinds::spelling(kind);
        // Kinds that mean no chord give nothing to look up and are skipped.
        if (spelling.noChord)
            continue;
        // The spelling is put after a root of C to make a token the chord reader can parse; its
        // type without tensions must be a dictionary type.
        QRVTextNote chord(QStringLiteral("C") + spelling.chart);
        EXPECT_TRUE(types.contains(chord.chordTypeWithoutTensions()))
            << kind.toStdString() << " -> " << spelling.chart.toStdString() << " -> "
            << chord.chordTypeWithoutTensions().toStdString();
    }
    struct Expected {
        const char* kind;
        const char* type;
    };
    // Worked: dominant-ninth reads as 7 once its ninth, a tension, is dropped; maj69 reads as 6;
    // the short forms min and dim read as m and o.
    for (const Expected& e :
         {Expected{"dominant-ninth", "7"}, Expected{"major-minor", "mmaj7"}, Expected{"French", "7b5"},
          Expected{"Tristan", "m7b5"}, Expected{"half-diminished", "m7b5"}, Expected{"diminished-seventh", "o7"},
          Expected{"maj69", "6"}, Expected{"7sus", "7sus4"}, Expected{"min", "m"}, Expected{"dim", "o"}}) {
        QRVTextNote chord(QStringLiteral("C") + QRVMusicXmlKinds::spelling(QString::fromUtf8(e.kind)).chart);
        EXPECT_EQ(chord.chordTypeWithoutTensions().toStdString(), e.type) << e.kind;
    }
    // Kinds the chart cannot hold as written, an unknown kind among them, each carry a loss text
    // for the report.
    for (const char* reported : {"power", "pedal", "none", "weird-kind"})
        EXPECT_FALSE(QRVMusicXmlKinds::spelling(QString::fromUtf8(reported)).loss.isEmpty()) << reported;
}

} // namespace

// A number is read however the file spells it: whole numbers directly, the
// rest (signs, decimals, exponents) as decimals; what is no number is none.
TEST(QRVMusicXmlParser, NumbersAreReadHoweverTheFileSpellsThem)
{
    // One bar: C, a note whose duration is the text under test, then G on a half note. When the
    // text reads as 2, the first note fills two beats and G lands in slot 3, giving the plain
    // chart.
    auto twoThenG = [](const QString& duration) {
        return score(bar(1, first(harmony("C", "major") +
                                  QStringLiteral("<note><pitch><step>C</step><octave>5</octave></pitch><duration>%1"
                                                 "</duration></note>")
                                      .arg(duration)) +
                                harmony("G", "major") + note(2)));
    };
    QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
    const auto plain = parser.parseData(twoThenG("2"));
    ASSERT_TRUE(plain.has_value());
    // Spaces around it, a plus sign, leading zeros, a decimal point and exponents all read as 2.
    for (const char* two : {" 2 ", "\n2\t", "+2", "002", "2.0", "2e0", "20e-1", "-0002e-0"}) {
        const auto read = parser.parseData(twoThenG(QString::fromLatin1(two)));
        ASSERT_TRUE(read.has_value()) << two;
        // Only "-0002e-0" is negative: it reads as -2, which takes no time, so G shares the first
        // slot with C and the chart differs.
        if (QByteArray(two).startsWith('-'))
            EXPECT_NE(read->texto, plain->texto) << two; // no time: G stands with C
        else
            EXPECT_EQ(read->texto, plain->texto) << two;
    }
    // No number: the note takes no time, as a negative one does.
    for (const char* notTwo : {"", "-", "2x", "- 2", "2 2", "0x2", "-2", "1234567890123"}) {
        // Trailing or inner text, a lone sign, a hex prefix and a thirteen-digit value all read as
        // no number here.
        const auto read = parser.parseData(twoThenG(QString::fromLatin1(notTwo)));
        ASSERT_TRUE(read.has_value()) << notTwo;
        EXPECT_NE(read->texto, plain->texto) << notTwo;
    }
}
