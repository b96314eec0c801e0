// Reading a typed chord chart into bars and cells and writing it back.
#include "Brevant/input/QRVTextStaff.h"
#include "common/QtPrinters.h"

#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

namespace {

// The cells of every bar as text, bars separated by "|".
QString slotsOf(const QRVTextStaff& staff)
{
    // Each bar's cells are joined with blanks and the bars with " | ", so a held slot shows as
    // "-". A chord carried over from the bar before also shows as "-", as the repeated-chord cases
    // below expect.
    QStringList bars;
    for (const auto& bar : staff.textBars) {
        QStringList cells;
        for (const auto& note : bar->textNotes)
            cells << note->chordString;
        bars << cells.join(QLatin1Char(' '));
    }
    return bars.join(QStringLiteral(" | "));
}

// The cases show the fill rule. One chord takes every slot. Two chords split the bar in half, so
// "X Y" gives "X - Y -" on 4 slots and "X - - Y - -" on 6. Three chords on 4 slots leave their one
// dash after the first chord.
TEST(QRVTextBar, FillingPutsTheFirstDashSecond)
{
    const std::tuple<int, const char*, const char*> cases[] = {
        {4, "", "- - - -"}, {4, "X", "X - - -"}, {4, "X Y", "X - Y -"},     {4, "X Y Z", "X - Y Z"},
        {3, "X", "X - -"},  {3, "X Y", "X - Y"}, {6, "X Y", "X - - Y - -"},
    };
    for (const auto& [n, text, filled] : cases) {
        // A bar is built from its own text and its slot count alone. Empty text fills every slot
        // with dashes.
        QRVTextBar bar(QString::fromUtf8(text), n);
        QStringList cells;
        for (const auto& note : bar.textNotes)
            cells << note->chordString;
        EXPECT_EQ(cells.join(QLatin1Char(' ')), QString::fromUtf8(filled)) << n << " " << text;
    }
}

TEST(QRVTextStaff, TheNotationExampleIsTheWritersOutput)
{
    // "|:" is the start repeat, "RA" is section letter 0 and ":|" is one end repeat. The written
    // text must match this input character for character.
    const QString example = QStringLiteral("|:RA C - F - | G7 - - - :|");
    QRVTextStaff staff(example, 4);
    ASSERT_EQ(staff.textBars.size(), 2u);
    const QRVTextBar& first = *staff.textBars[0];
    EXPECT_TRUE(first.hasStartRepeatLeft);
    EXPECT_EQ(first.sectionLetterID, 0);
    EXPECT_EQ(staff.textBars[1]->endRepeatCount, 1);
    EXPECT_EQ(slotsOf(staff), QStringLiteral("C - F - | G7 - - -"));
    EXPECT_EQ(staff.decodedText(), example);
}

// name labels the trace. cells is what slotsOf shows after reading, and written is what
// decodedText gives back.
struct ChartCase {
    const char* name;
    const char* text;
    int notesPerBar;
    const char* cells;
    const char* written;
};

TEST(QRVTextStaff, ChartsReadAndWriteBack)
{
    // The cells keep the typed spelling ("D-7"), while the written chart uses the dictionary's
    // spelling ("Dm7"). A faulty bar is written with its typed text behind the error mark, with no
    // dashes added. A chord repeated in the next bar becomes a dash, and a repeated slash chord is
    // written as "-/E".
    const ChartCase cases[] = {
        {"two chords share a bar", "| C F |", 4, "C - F -", "| C - F - |"},
        {"Maj reads as maj, - as m, ^7 as maj7", "| CMaj7 D-7 E^7 F |", 4, "Cmaj7 D-7 E^7 F", "| Cmaj7 Dm7 Emaj7 F |"},
        {"a lower-case root is upper-cased", "| c7 |", 4, "C7 - - -", "| C7 - - - |"},
        {"H is no chord", "| H7 |", 4, "H7 - - -", "| *ERROR IN THIS MEASURE*H7 |"},
        {"five chords are too many", "| C D E F G |", 4, "C D E F G", "| *ERROR IN THIS MEASURE*C D E F G |"},
        {"a separate : keeps the chord", "| : C - F - |", 4, "C - F -", "|: C - F - |"},
        {"a : glued to a chord keeps the chord", "| :C - F - |", 4, "C - F -", "|: C - F - |"},
        {"an end repeat glued to the last chord keeps it", "| C - F G7: |", 4, "C - F G7", "| C - F G7 :|"},
        {"C - - - | C - - - is one chord held", "| C - - - | C - - - |", 4, "C - - - | - - - -",
         "| C - - - | - - - - |"},
        {"a repeated slash chord keeps its bass", "| C/E - - - | C/E - - - |", 4, "C - - - | - - - -",
         "| C/E - - - | -/E - - - |"},
        {"a chord after another chord is not merged", "| C F C F |", 4, "C F C F", "| C F C F |"},
        {"a chord spelled anew is one chord held", "| Eb-7 - - - | D#-7 - - - |", 4, "Eb-7 - - - | - - - -",
         "| Ebm7 - - - | - - - - |"},
        {"spaced tensions stay one token", "| C7(b9 #11) - - - |", 4, "C7(b9,#11) - - -", "| C7(b9,#11) - - - |"},
        {"every group of spaced tensions is joined", "| C7(b9 #11) - F7(9 13) - |", 4, "C7(b9,#11) - F7(9,13) -",
         "| C7(b9,#11) - F7(9,13) - |"},
        {"44 reads as 4", "| Csus44 |", 4, "Csus4 - - -", "| Csus4 - - - |"},
        {"a 3/4 chart", "| C - - | G7 - - |", 3, "C - - | G7 - -", "| C - - | G7 - - |"},
        {"alt is read as the altered dominant", "| C7alt |", 4, "C7alt - - -", "| C7b5(b9,#9,b13) - - - |"},
    };
    // Each case is read with its own slot count, so the 3/4 chart fills three slots per bar.
    for (const ChartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QRVTextStaff staff(QString::fromUtf8(c.text), c.notesPerBar);
        EXPECT_EQ(slotsOf(staff), QString::fromUtf8(c.cells));
        EXPECT_EQ(staff.decodedText(), QString::fromUtf8(c.written));
    }
}

// The three texts put the repeat, the ending and the section letter in different orders and
// spacings. All must give the same bar and the same written order "|:RB 1".
TEST(QRVTextStaff, AllLeadingMarksOfABarAreRead)
{
    // The song writer's ":1RA" and the chart writer's ":RA 1" alike.
    for (const char* text : {"|:1RB C - - - |", "| :RB 1 C - - - |", "| : 1 RB C |"}) {
        QRVTextStaff staff(QString::fromUtf8(text), 4);
        ASSERT_EQ(staff.textBars.size(), 1u) << text;
        const QRVTextBar& bar = *staff.textBars[0];
        EXPECT_TRUE(bar.hasStartRepeatLeft) << text;
        EXPECT_TRUE(bar.hasFirstEndingLeft) << text;
        // RB is 1 because RA is 0.
        EXPECT_EQ(bar.sectionLetterID, 1) << text;
        EXPECT_FALSE(bar.hasError()) << text;
        EXPECT_EQ(staff.decodedText(), QStringLiteral("|:RB 1 C - - - |")) << text;
    }
}

TEST(QRVTextStaff, SectionLettersAreThoseOfTheSongForm)
{
    // Letters count from A as 0, so D is 3 and G is 6.
    const std::pair<const char*, qint64> good[] = {{"RA", 0}, {"RD", 3}, {"RG", 6}};
    for (const auto& [mark, id] : good) {
        QRVTextStaff staff(QStringLiteral("| %1 C |").arg(QString::fromUtf8(mark)), 4);
        EXPECT_EQ(staff.textBars[0]->sectionLetterID, id) << mark;
        EXPECT_FALSE(staff.textBars[0]->hasError()) << mark;
    }
    // RH lies past the last accepted letter G. The others are lower case, have no letter, have a
    // digit, or are unknown brace marks, and each must fault its bar.
    for (const char* mark : {"RH", "Ra", "R", "R1", "{bogus}", "{x1}"}) {
        QRVTextStaff staff(QStringLiteral("| %1 C |").arg(QString::fromUtf8(mark)), 4);
        EXPECT_TRUE(staff.textBars[0]->hasError()) << mark;
    }
}

TEST(QRVTextStaff, LineBreaksMarkTheBarsAroundThem)
{
    // The line break sets rightBreaksSystem on bar 1 and leftBreakSystem on bar 2 (counted from
    // 0). The last bar has no break after it.
    QRVTextStaff staff(QStringLiteral("| C - - - | F - - - |\n| G7 - - - | C - - - |"), 4);
    ASSERT_EQ(staff.textBars.size(), 4u);
    EXPECT_TRUE(staff.textBars[1]->rightBreaksSystem);
    EXPECT_TRUE(staff.textBars[2]->leftBreakSystem);
    EXPECT_FALSE(staff.textBars[3]->rightBreaksSystem);
    EXPECT_EQ(slotsOf(staff), QStringLiteral("C - - - | F - - - | G7 - - - | C - - -"));
    // A blank line between bars adds no bar and is written back as a single line break.
    QRVTextStaff twoBars(QStringLiteral("| C - - - |\n\n| F - - - |"), 4);
    ASSERT_EQ(twoBars.textBars.size(), 2u);
    EXPECT_EQ(twoBars.decodedText(), QStringLiteral("| C - - - |\n| F - - - |"));
}

TEST(QRVTextStaff, FormMarksTakeNoSlotAndWriteBack)
{
    // The brace marks take no slot, so every bar keeps its four cells. Here "{x3} :|" counts 2,
    // where a plain ":|" counts 1.
    const QString text = QStringLiteral("|:RA {segno} C - F - | G7 - - - {tocoda} {x3} :|\n"
                                        "| {coda} C - - - {ds-coda} | F - - - {ds-fine} {double} | C - - - {fine} |");
    QRVTextStaff staff(text, 4);
    ASSERT_EQ(staff.textBars.size(), 5u);
    EXPECT_FALSE(staff.hasErrors());
    EXPECT_TRUE(staff.textBars[0]->hasSegnoLeft);
    EXPECT_TRUE(staff.textBars[1]->hasToCodaRight);
    EXPECT_EQ(staff.textBars[1]->endRepeatCount, 2);
    EXPECT_TRUE(staff.textBars[2]->hasCodaLeft);
    EXPECT_TRUE(staff.textBars[2]->hasDSalCodaRight);
    EXPECT_TRUE(staff.textBars[3]->hasDSalFineRight);
    EXPECT_TRUE(staff.textBars[3]->hasDoubleBarlineRight);
    EXPECT_TRUE(staff.textBars[4]->hasFineRight);
    EXPECT_EQ(slotsOf(staff), QStringLiteral("C - F - | G7 - - - | C - - - | F - - - | C - - -"));
    EXPECT_EQ(staff.decodedText(), text);
    // Writing, reading and writing again must give the same text, so the writer's output is stable
    // input.
    EXPECT_EQ(QRVTextStaff(staff.decodedText(), 4).decodedText(), text);
}

TEST(QRVTextStaff, AFaultyBarWrittenBackStaysFaulty)
{
    // The error mark in the written text must not turn the bar into a sound one when it is read
    // again.
    QRVTextStaff staff(QStringLiteral("| C D E F G |"), 4);
    QRVTextStaff again(staff.decodedText(), 4);
    EXPECT_TRUE(again.hasErrors());
}

// A ":" against a bar's only chord: the chord stays, the repeat is read.
TEST(QRVTextStaff, RegressionARepeatMarkAgainstABarsOnlyChordKeepsTheChord)
{
    // startRepeats and endRepeats hold one entry per bar, in chart order, compared whole.
    struct Case {
        const char* text;
        const char* cells;
        std::vector<bool> startRepeats;
        std::vector<qint64> endRepeats;
        const char* written;
    };
    // A colon glued before or after a bar's only chord is read as a repeat mark, not as part of
    // the chord. In the written form the colon sits apart from the chord, next to its barline, and
    // the dashes are filled in.
    const Case cases[] = {
        {"| C7: |", "C7 - - -", {false}, {1}, "| C7 - - - :|"},
        {"|:C7 | F7:|", "C7 - - - | F7 - - -", {true, false}, {0, 1}, "|: C7 - - - | F7 - - - :|"},
        {"| :C7: |", "C7 - - -", {true}, {1}, "|: C7 - - - :|"},
        {"|: C7 :|", "C7 - - -", {true}, {1}, "|: C7 - - - :|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QRVTextStaff staff(QString::fromUtf8(c.text), 4);
        EXPECT_FALSE(staff.hasErrors());
        EXPECT_EQ(slotsOf(staff), QString::fromUtf8(c.cells));
        std::vector<bool> starts;
        std::vector<qint64> ends;
        for (const auto& bar : staff.textBars) {
            starts.push_back(bar->hasStartRepeatLeft);
            ends.push_back(bar->endRepeatCount);
        }
        EXPECT_EQ(starts, c.startRepeats);
        EXPECT_EQ(ends, c.endRepeats);
        EXPECT_EQ(staff.decodedText(), QString::fromUtf8(c.written));
    }
}

// Tensions typed with a blank before their parenthesis belong to the chord
// before them; the group once became a token of its own and a faulty bar.
TEST(QRVTextStaff, RegressionABlankBeforeTheTensionsKeepsThemOnTheirChord)
{
    // A blank before "(" joins the group to the chord before it, even with two blanks. Blanks
    // after commas inside the group are dropped, giving "(b9,#11)".
    const std::pair<const char*, const char*> cases[] = {
        {"| C7 (b9, #11) |", "C7(b9,#11) - - -"},
        {"| C7 (b9) F7 (#9) |", "C7(b9) - F7(#9) -"},
        {"| Dm7  (9) G7 |", "Dm7(9) - G7 -"},
    };
    for (const auto& [text, cells] : cases) {
        SCOPED_TRACE(text);
        QRVTextStaff staff(QString::fromUtf8(text), 4);
        EXPECT_FALSE(staff.hasErrors());
        EXPECT_EQ(slotsOf(staff), QString::fromUtf8(cells));
    }
}

// The writer's fault mark is no chord: a chart written back with it reads
// the bar's own tokens, so a corrected bar is sound again and a faulty one
// is marked once.
TEST(QRVTextStaff, RegressionTheErrorMarkIsNotReadAsChords)
{
    // The error mark is dropped when read. Four chords on four slots are a sound bar, so the
    // written chart loses the mark.
    QRVTextStaff corrected(QStringLiteral("| *ERROR IN THIS MEASURE*C D E F |"), 4);
    EXPECT_FALSE(corrected.hasErrors());
    EXPECT_EQ(slotsOf(corrected), QStringLiteral("C D E F"));
    EXPECT_EQ(corrected.decodedText(), QStringLiteral("| C D E F |"));

    // Only the five-chord bar is faulty. After reading back, the mark stays on that bar alone and
    // the sound C7 bar is not touched.
    const QString faulty = QRVTextStaff(QStringLiteral("| C D E F G | C7 |"), 4).decodedText();
    QRVTextStaff again(faulty, 4);
    EXPECT_EQ(slotsOf(again), QStringLiteral("C D E F G | C7 - - -"));
    EXPECT_TRUE(again.textBars[0]->hasError());
    EXPECT_FALSE(again.textBars[1]->hasError());
    EXPECT_EQ(again.decodedText(), faulty);
}

// A chord whose type no dictionary chord spells is marked in its bar when
// the chart is checked, with the chord named, instead of failing the whole
// analysis later.
TEST(QRVTextStaff, RegressionAnUnknownChordTypeIsMarkedInItsBar)
{
    // "Cmaj7#q" spells no dictionary type, so its bar faults while "C6/9" reads and is written as
    // "C6(9)". faultDescriptions gives one entry naming the bar counted from 1 and the typed
    // chord.
    QRVTextStaff staff(QStringLiteral("| Dm7 - G7 - | Cmaj7#q - - - | C6/9 |"), 4);
    ASSERT_EQ(staff.textBars.size(), 3u);
    EXPECT_FALSE(staff.textBars[0]->hasError());
    EXPECT_TRUE(staff.textBars[1]->hasError());
    EXPECT_FALSE(staff.textBars[2]->hasError());
    EXPECT_EQ(staff.decodedText(),
              QStringLiteral("| Dm7 - G7 - | *ERROR IN THIS MEASURE*Cmaj7#q - - - | C6(9) - - - |"));
    const QStringList faults = staff.faultDescriptions();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Bar 2"))) << faults[0].toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Cmaj7#q"))) << faults[0].toStdString();
}

// A chart ending in a line break (a .txt file, Return after the last line)
// once gained an empty bar that became part of the song. Blanks and line
// breaks alone between barlines are no bar; a line break there starts the
// next bar's line.
TEST(QRVTextStaff, RegressionATrailingLineBreakAddsNoBar)
{
    const QString chart = QStringLiteral("| C - - - | F - - - |\n| G7 - - - | C - - - |");
    const QString expected = QRVTextStaff(chart, 4).decodedText();
    // Each ending is a run of line breaks and blanks after the last barline. The 16 tokens are 4
    // bars of 4 slots, so no empty bar or extra slot may appear.
    for (const QString& ending : {QStringLiteral("\n"), QStringLiteral("\n\n"), QStringLiteral(" \n"),
                                  QStringLiteral("\n "), QStringLiteral("\n \n")}) {
        QRVTextStaff staff(chart + ending, 4);
        SCOPED_TRACE((chart + ending).toStdString());
        EXPECT_EQ(staff.textBars.size(), 4u);
        EXPECT_EQ(staff.textNotes.size(), 16u);
        EXPECT_FALSE(staff.hasErrors());
        EXPECT_EQ(staff.decodedText(), expected);
    }
    // A blank after the line break does not hide it: the break still marks both bars, and the
    // trailing line break adds no third bar.
    QRVTextStaff spaced(QStringLiteral("| C - - - |\n | F - - - |\n"), 4);
    ASSERT_EQ(spaced.textBars.size(), 2u);
    EXPECT_TRUE(spaced.textBars[0]->rightBreaksSystem);
    EXPECT_TRUE(spaced.textBars[1]->leftBreakSystem);
    EXPECT_EQ(spaced.decodedText(), QStringLiteral("| C - - - |\n| F - - - |"));
}

// A faulty bar once came back with text nobody typed: "| Cmaj7 #11 |" with
// "#7sus4(9)", "C7 alt" with "Alt". A faulty bar is written as typed, with
// no dashes added, and reads back as the same faulty bar.
TEST(QRVTextStaff, RegressionAFaultyBarShowsOnlyTheTypedText)
{
    // A tension set apart by a blank without a parenthesis is a token of its own, so "Cmaj7 #11"
    // faults, unlike "C7 (b9)" above. The typed text is written back as it stands, including the
    // flat sign and the double slash.
    const std::pair<const char*, const char*> cases[] = {
        {"| Cmaj7 #11 |", "| *ERROR IN THIS MEASURE*Cmaj7 #11 |"},
        {"| C7 alt |", "| *ERROR IN THIS MEASURE*C7 alt |"},
        {"| Dm7 | C7 alt | F |", "| Dm7 - - - | *ERROR IN THIS MEASURE*C7 alt | F - - - |"},
        {"| Cmaj7 9 - - |", "| *ERROR IN THIS MEASURE*Cmaj7 9 - - |"},
        {"| B\u266D7 H7 |", "| *ERROR IN THIS MEASURE*B\u266D7 H7 |"},
        {"| C/E/G |", "| *ERROR IN THIS MEASURE*C/E/G |"},
        {"| C D E F G |", "| *ERROR IN THIS MEASURE*C D E F G |"},
    };
    for (const auto& [typed, written] : cases) {
        QRVTextStaff staff(QString::fromUtf8(typed), 4);
        SCOPED_TRACE(typed);
        EXPECT_TRUE(staff.hasErrors());
        EXPECT_EQ(staff.decodedText(), QString::fromUtf8(written));
        QRVTextStaff again(staff.decodedText(), 4);
        EXPECT_EQ(again.decodedText(), staff.decodedText());
    }
}

TEST(QRVTextStaff, TokensAreNumberedInChartOrder)
{
    // Every slot is a token, dashes included, and all three indices count from 0. G7 is token 4 in
    // the song, slot 0 of its bar and in bar 1.
    QRVTextStaff staff(QStringLiteral("| C - F - | G7 - - - |"), 4);
    ASSERT_EQ(staff.textNotes.size(), 8u);
    const QRVTextNote& g7 = *staff.textNotes[4];
    EXPECT_EQ(g7.chordString, QStringLiteral("G7"));
    EXPECT_EQ(g7.myIndexInSong, 4);
    EXPECT_EQ(g7.myIndexInMyBar, 0);
    EXPECT_EQ(g7.indexOfMyBar, 1);
    // chordNotes leaves out the dashes, keeping only C, F and G7.
    EXPECT_EQ(staff.chordNotes().size(), 3u);
    // Text with no barline still makes one bar, while empty text makes none.
    EXPECT_TRUE(QRVTextStaff(QStringLiteral("no barline at all"), 4).textBars.size() == 1);
    EXPECT_TRUE(QRVTextStaff(QString(), 4).textBars.empty());
}

} // namespace
