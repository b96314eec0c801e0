// Reading one typed chord symbol: the chord of the catalogue it reaches and
// its tensions, or the reason it is refused. The faults here were seen on
// charts as musicians type them.
#include "BookCharts.h"
#include "Brevant/input/QRVChordTypeReader.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/input/customChordWordsMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "brevant/input/SpellingTable.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <set>
#include <tuple>

namespace {

struct ReadCase {
    const char* token;
    const char* type;     // the catalogue chord reached, in the dictionary's spelling
    const char* tensions; // comma-separated, in any order
};

std::set<QString> tensionSet(const QString& commaSeparated)
{
    const QStringList list = commaSeparated.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return {list.begin(), list.end()};
}

// Each token reaches its chord in the dictionary with its tensions.
void expectReadings(const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases) {
        QRVTextNote note(QString::fromUtf8(c.token));
        SCOPED_TRACE(c.token);
        EXPECT_EQ(note.readingFault(), QString());
        EXPECT_EQ(note.chordTypeWithoutTensions(), QString::fromUtf8(c.type));
        EXPECT_EQ(tensionSet(note.tensionsString()), tensionSet(QString::fromUtf8(c.tensions)));
        EXPECT_FALSE(QRVTextHarmonyMaster::sharedTextHarmonyMaster().scoredSymbols(note).empty());
    }
}

// Each token is refused with a reason and reaches no chord.
void expectRefused(const std::vector<const char*>& tokens)
{
    for (const char* token : tokens) {
        QRVTextNote note(QString::fromUtf8(token));
        SCOPED_TRACE(token);
        EXPECT_FALSE(note.readingFault().isEmpty()) << "read as " << note.chordTypeWithTensions().toStdString();
        EXPECT_TRUE(QRVTextHarmonyMaster::sharedTextHarmonyMaster().scoredSymbols(note).empty());
        EXPECT_EQ(note.tensionsString(), QString());
    }
}

TEST(QRVChordTypeReader, RegressionAlteredFifthsInParenthesesAreKept)
{
    expectReadings({
        {"C7(#5)", "aug7", ""},
        {"Cmaj7(#5)", "augmaj7", ""},
        {"C7(#5,b9)", "aug7", "b9"},
        {"C7(b9,#5)", "aug7", "b9"},
        {"C7(#5#9)", "aug7", "#9"},
        {"C7(b5,#9)", "7b5", "#9"},
        {"C7(b5,b9)", "7b5", "b9"},
        // Spellings that were right stay right.
        {"C7(b5)", "7b5", ""},
        {"C7#5(b9)", "aug7", "b9"},
        {"C7+(b9)", "aug7", "b9"},
        {"C7b5(#9)", "7b5", "#9"},
    });
}

TEST(QRVChordTypeReader, RegressionAltInParenthesesIsTheAlteredDominant)
{
    expectReadings({
        {"C7(alt)", "7b5", "b9,#9,b13"},
        {"C7alt", "7b5", "b9,#9,b13"},
        {"C7(alt.)", "7b5", "b9,#9,b13"},
        {"Calt", "7b5", "b9,#9,b13"},
    });
}

TEST(QRVChordTypeReader, RegressionSpellingsOfCatalogueChordsAreRead)
{
    expectReadings({
        // Upper-case abbreviations.
        {"CMA7(b5)", "maj7b5", ""},
        {"CMA9", "maj7", "9"},
        {"CMA13", "maj7", "9,13"},
        {"CMI", "m", ""},
        {"CMI6", "m6", ""},
        {"CMI7", "m7", ""},
        {"CMI9", "m7", "9"},
        {"CMI11", "m7", "11"},
        {"CMI(MA7)", "mmaj7", ""},
        {"CSUS", "sus4", ""},
        {"C7SUS", "7sus4", ""},
        {"C9SUS", "7sus4", "9"},
        {"C13SUS", "7sus4", "9,13"},
        // Lower-case two-letter abbreviations.
        {"CmiMa7", "mmaj7", ""},
        {"CmiMa9", "mmaj7", "9"},
        {"Cma69", "6", "9"},
        {"Cmi69", "m6", "9"},
        {"Cmi(add9)", "madd9", ""},
        {"Cmi7(add11)", "m7", "11"},
        {"Cmi9(b5)", "m7b5", "9"},
        {"Cmi11(b5)", "m7b5", "11"},
        // Altered fifths after an extension.
        {"C9(b5)", "7b5", "9"},
        {"C9(#5)", "aug7", "9"},
        {"C13(b5)", "7b5", "13"},
        {"C9(add13)", "7", "9,13"},
        // Stacked alterations.
        {"C7b9#5", "aug7", "b9"},
        {"C7#9#5", "aug7", "#9"},
        {"C7#9#11", "7", "#9,#11"},
        {"C7b5#9", "7b5", "#9"},
        {"Cmb6", "m", "b13"},
        // Symbols.
        {"C-^9", "mmaj7", "9"},
        {"C^9#11", "maj7", "9,#11"},
        {"Cm9(maj7)", "mmaj7", "9"},
        {"C\u00B0(maj7)", "omaj7", ""},
        {"Cdim.", "o", ""},
        // The zero of many lead-sheet collections is the diminished sign.
        {"C07", "o7", ""},
        {"C0", "o", ""},
    });
}

TEST(QRVChordTypeReader, RegressionChordsOutsideTheCatalogueAreRefused)
{
    expectRefused({"C(b5)", "C6(b5)", "C6(#5)", "C(omit3)", "C7(omit 3)", "C7(omit3)/E", "Cmaug", "C5"});
    // Without its third an add9 chord is root, ninth and fifth: the sus2
    // chord, which the catalogue has.
    expectReadings({{"Cadd9(no3)", "sus2", ""}});
}

TEST(QRVChordTypeReader, RegressionAnUnknownTailIsRefusedNotDropped)
{
    expectRefused({"Dm9sus2", "C7(b9)foo", "C7q", "Cmaj7(b10)", "C7(#13)", "C7(b9", "C7b9)", "Cm7/"});
    // A known sign after the parenthesis is read, not dropped.
    expectReadings({
        {"G7(b9)sus4", "7sus4", "b9"},
        {"G7b9sus", "7sus4", "b9"},
        {"C7b13sus", "7sus4", "b13"},
        {"A7b9#5", "aug7", "b9"},
        {"E7#9#11", "7", "#9,#11"},
    });
}

TEST(QRVChordTypeReader, RegressionABlankBeforeTheParenthesisKeepsTheTensions)
{
    expectReadings({
        {"C7 (b9, #11)", "7", "b9,#11"},
        {"C7 (b9)", "7", "b9"},
        {"Cmaj7 (#11)/E", "maj7", "#11"},
    });
}

// The faults name what is wrong, so that the chart can show it.
TEST(QRVChordTypeReader, FaultsSayWhatIsWrong)
{
    const std::pair<const char*, const char*> cases[] = {
        {"(b5)", "1 3 b5"},      {"7(omit3)", "1 5 b7"},   {"m9sus2", "suspended"},
        {"7(b9)foo", "\"foo\""}, {"7(b9", "never closed"}, {"maj7(b5,#5)", "b5 and #5"},
    };
    for (const auto& [typed, words] : cases) {
        const QRVChordTypeReader::Reading reading = QRVChordTypeReader::read(QString::fromUtf8(typed));
        EXPECT_TRUE(reading.fault.contains(QString::fromUtf8(words))) << typed << ": " << reading.fault.toStdString();
    }
}

// What the reader writes for a chord reads back as the same chord: a chart
// written from a song reads as that song.
TEST(QRVChordTypeReader, EveryReadingReadsBackAsItself)
{
    for (const spellingtable::Row& row : spellingtable::rows()) {
        const QRVChordTypeReader::Reading first = QRVChordTypeReader::read(row.typed);
        if (!first.isRead())
            continue;
        const QRVChordTypeReader::Reading again = QRVChordTypeReader::read(first.text());
        EXPECT_TRUE(again.isRead()) << row.typed.toStdString() << " -> " << first.text().toStdString();
        EXPECT_EQ(again.text(), first.text()) << row.typed.toStdString();
    }
}

// Every chord the preloaded book's charts hold is read: refusing what used
// to be read would lock songs of the book out of the analysis.
TEST(QRVChordTypeReader, EveryChordOfTheBookIsRead)
{
    const std::vector<BookChart> book = BookCharts::load();
    ASSERT_FALSE(book.empty());
    bool anyChord = false;
    for (const BookChart& song : book) {
        QRVTextStaff staff(song.chart, song.beats);
        for (const auto& note : staff.textNotes) {
            if (!note->isChordToken())
                continue;
            anyChord = true;
            SCOPED_TRACE(song.title.toStdString() + ": " + note->originalString.toStdString());
            EXPECT_EQ(note->readingFault(), QString());
            EXPECT_FALSE(QRVTextHarmonyMaster::sharedTextHarmonyMaster().scoredSymbols(*note).empty());
        }
    }
    EXPECT_TRUE(anyChord);
}

// The chord kinds the scanner looks for on a printed chart are all chords
// the reader reads, on every root the scanner builds them with.
TEST(QRVChordTypeReader, EveryKindTheScannerLooksForIsRead)
{
    const auto words = customChordWordsMaster::shared();
    for (const QString& kind : words->tipos + words->simpleTipos)
        for (const QString& root : words->rootWords()) {
            QRVTextNote note(root + kind);
            SCOPED_TRACE((root + kind).toStdString());
            EXPECT_EQ(note.readingFault(), QString());
            EXPECT_FALSE(QRVTextHarmonyMaster::sharedTextHarmonyMaster().scoredSymbols(note).empty());
        }
}

// A chord typed with music signs reads as the same chord typed on a
// keyboard; "B♭7" once read as B7 and "F♯7" as Fmaj7.
TEST(QRVTextNote, RegressionMusicSignsReadAsTheirKeyboardSpelling)
{
    const std::pair<const char*, const char*> cases[] = {
        {"B\u266D7", "Bb7"},
        {"A\u266D7", "Ab7"},
        {"F\u266F7", "F#7"},
        {"C\u266F7", "C#7"},
        {"D\u266D13", "Db13"},
        {"E\u266D6", "Eb6"},
        {"F\u266F7\u266F9", "F#7#9"},
        {"E\u266Dmaj7", "Ebmaj7"},
        {"F\u266Fm7", "F#m7"},
        {"C/E\u266D", "C/Eb"},
        {"B\U0001D12B7", "Bbb7"},
        {"C\U0001D12A7", "Cx7"},
        {"D\u266E7", "D7"},
        {"C7/B\u266E", "C7/B"},
        {"G\u266D\u03949", "Gbmaj9"},
        {"C\u03947", "Cmaj7"},
        {"C\u00B07", "Co7"},
        {"C\u00F87", "Cm7b5"},
        {"C7(\u266D9,\u266F11)", "C7(b9,#11)"},
        {"C7(\u266E9)", "C7(9)"},
        {"e\u266Dm7", "Ebm7"},
        {"A\u266D7(\u266D13)/G\u266D", "Ab7(b13)/Gb"},
        {"C7\u266D5", "C7b5"},
        {"Cm\u266D6", "Cmb6"},
    };
    QRVMusicMaster& music = *QRVMusicMaster::sharedMusicMaster();
    for (const auto& [signs, keyboard] : cases) {
        QRVTextNote typed(QString::fromUtf8(signs));
        QRVTextNote plain(QString::fromUtf8(keyboard));
        SCOPED_TRACE(signs);
        EXPECT_EQ(typed.readingFault(), QString());
        EXPECT_EQ(plain.readingFault(), QString());
        EXPECT_EQ(music.letterWithSAccToNoteMod12(typed.rootString(), false),
                  music.letterWithSAccToNoteMod12(plain.rootString(), false));
        EXPECT_EQ(typed.rootString(), plain.rootString());
        EXPECT_EQ(typed.chordTypeWithTensions(), plain.chordTypeWithTensions());
        EXPECT_EQ(typed.bassMidiMod12(), plain.bassMidiMod12());
        EXPECT_EQ(typed.bassString, plain.bassString);
        EXPECT_FALSE(QRVTextHarmonyMaster::sharedTextHarmonyMaster().scoredSymbols(typed).empty());
    }
}

// A refused chord typed with music signs is refused in the user's words:
// "E♭maj7q" once quoted "bmaj7q", which nobody typed.
TEST(QRVTextNote, RegressionReasonsQuoteTheTypedText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"E\u266Dmaj7q", "\"q\""},
        {"F\u266F7\u266F99", "\"\u266F99\""},
        {"C7\u266D9)", "\"7\u266D9)\""},
        {"B\u266DADD", "\"ADD\""},
        {"C/E/G", "\"/G\""},
        {"C7maj7", "\"maj7\""},
        {"C77", "\"77\""},
    };
    for (const auto& [typed, quote] : cases) {
        QRVTextNote note(QString::fromUtf8(typed));
        EXPECT_TRUE(note.readingFault().contains(QString::fromUtf8(quote)))
            << typed << ": " << note.readingFault().toStdString();
    }
}

// "C11(b9)" once read as C7sus4(9,b9): the ninth the eleventh or the
// thirteenth sus chord only implies gives way to the flat or sharp ninth
// typed with it. A ninth typed beside it stays.
TEST(QRVChordTypeReader, RegressionAnAlteredNinthTakesTheImpliedNinthsPlace)
{
    expectReadings({
        {"C11(b9)", "7sus4", "b9"},
        {"C13SUS(b9)", "7sus4", "b9,13"},
        {"C11b9", "7sus4", "b9"},
        {"C13b9sus", "7sus4", "b9,13"},
        {"C13sus4(b9)", "7sus4", "b9,13"},
        {"C13sus(#9)", "7sus4", "#9,13"},
        {"C11(9,b9)", "7sus4", "9,b9"},
        // Without an altered ninth the implied one stays.
        {"C11", "7sus4", "9"},
        {"C13sus", "7sus4", "9,13"},
        {"C13sus4", "7sus4", "9,13"},
    });
}

// "Csus24" once read as Csus4 and "Csus4(2)" as Csus2: both suspensions
// sound, the fourth in the third's place and the second as the ninth.
TEST(QRVChordTypeReader, RegressionBothSuspensionsAreKept)
{
    const char* tokens[] = {"Csus24", "Csus2/4", "Csus2(4)", "Csus2sus4", "Csus4(2)", "Csus4sus2", "Csus(2)(4)"};
    for (const char* token : tokens) {
        QRVTextNote note(QString::fromUtf8(token));
        SCOPED_TRACE(token);
        EXPECT_EQ(note.readingFault(), QString());
        EXPECT_EQ(note.chordTypeWithoutTensions(), QStringLiteral("sus4"));
        EXPECT_EQ(note.tensionsString(), QStringLiteral("9"));
    }
    // One suspension stays one.
    expectReadings({{"Csus2", "sus2", ""}, {"Csus4", "sus4", ""}, {"Csus(2)", "sus2", ""}, {"C7sus4", "7sus4", ""}});
}

// "Ebb7" once read as Eb7: a double flat belongs to the root (D7).
TEST(QRVTextNote, RegressionADoubleFlatRootIsTheRoot)
{
    const std::tuple<const char*, const char*, int, const char*> cases[] = {
        {"Ebb7", "Ebb", 2, "7"},    {"Abb7", "Abb", 7, "7"}, {"Bbbmaj7", "Bbb", 9, "maj7"},
        {"Cbbm7", "Cbb", 10, "m7"}, {"Fx7", "Fx", 7, "7"},   {"Dbb", "Dbb", 0, ""},
    };
    for (const auto& [token, root, pitch, type] : cases) {
        QRVTextNote note(QString::fromUtf8(token));
        SCOPED_TRACE(token);
        EXPECT_EQ(note.readingFault(), QString());
        EXPECT_EQ(note.rootString(), QString::fromUtf8(root));
        EXPECT_EQ(QRVMusicMaster::sharedMusicMaster()->letterWithSAccToNoteMod12(note.rootString(), false), pitch);
        EXPECT_EQ(note.chordTypeWithTensions(), QString::fromUtf8(type));
    }
}

// "C/E/G" once read as C/E, the G dropped: a chord has one bass, and what
// follows it is refused, never dropped.
TEST(QRVTextNote, RegressionASecondSlashPartIsRefusedNotDropped)
{
    expectRefused({"C/E/G", "C/E/", "Dm7/G/B", "C7/Bb/Ab", "C6/9/E/G"});
    // A "/" inside the chord type is no bass.
    expectReadings({{"C6/9/E", "6", "9"}, {"Cm/maj7", "mmaj7", ""}});
}

// Text no musician writes was read as a chord: "C77" as C7, "C136" as
// C7(13), "C7+99" as C7(#9,9), "C/7" as C7, "C/o" as Co, "C()" as C,
// "C7maj7" as Cmaj7.
TEST(QRVChordTypeReader, RegressionJunkIsRefused)
{
    expectRefused({"C77", "C136", "C7+99", "C/7", "C/o", "C()", "C7maj7", "C99", "C1313", "C7(7)", "Cmaj7()", "C7()",
                   "C7(b9)()", "Cm7M7", "C7\u03947", "C/Cm", "C/H"});
    // Numbers that do run together in chord symbols stay read.
    expectReadings({{"C69", "6", "9"},
                    {"C79", "7", "9"},
                    {"C713", "7", "13"},
                    {"C7M", "maj7", ""},
                    {"C7b9", "7", "b9"},
                    {"C13#11", "7", "#11,13"}});
}

// Typed text is bounded: a long or tangled type is refused at once.
TEST(QRVChordTypeReader, LongAndTangledTypesAreRefusedQuickly)
{
    QRVChordTypeReader::read(QStringLiteral("7")); // loads the spellings table
    QElapsedTimer timer;
    timer.start();
    for (const QString& typed :
         {QStringLiteral("(b9)").repeated(30), QStringLiteral("majmajmajmajmajmajmajmajmajmajmajmajx"),
          QStringLiteral("susususususususususususususususususuq"), QStringLiteral("m").repeated(39),
          QString(39, QLatin1Char('('))})
        EXPECT_FALSE(QRVChordTypeReader::read(typed).isRead()) << typed.toStdString();
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace
