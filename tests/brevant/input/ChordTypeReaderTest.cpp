// Reading one typed chord symbol: the chord of the catalogue it reaches and
// its tensions, or the reason it is refused. The faults here were seen on
// charts as musicians type them.
#include "BookCharts.h"
#include "Brevant/input/QRVChordTypeReader.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/input/customChordWordsMaster.h"
#include "brevant/input/SpellingTable.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <set>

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
        {"(b5)", "1 3 b5"},      {"7(omit3)", "1 5 b7"}, {"m9sus2", "suspended"},
        {"7(b9)foo", "\"foo\""}, {"7(b9", "\"(\""},      {"maj7(b5,#5)", "b5 and #5"},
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
