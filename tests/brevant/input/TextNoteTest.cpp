// Chord tokens: splitting, roots, chord types in the dictionary's spelling,
// tensions, bass accidentals and the typed spellings musicians use.
#include "Brevant/input/QRVChordSpellings.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/songs/QRVTextProgressionData.h"

#include <gtest/gtest.h>

namespace {

struct RowCase {
    const char* typed;
    const char* normalised;
};

// The replacement rows and whole-type rules, each row seen doing its work.
TEST(QRVTextNote, TheReplacementRowsNormaliseInTheirOrder)
{
    const RowCase cases[] = {
        {"7+5", "aug7"},
        {"m7", "m7"},
        {"-7", "m7"},
        {"^7", "maj7"},
        {"MAJ7", "maj7"},
        {"dim", "o"},
        {"dim7", "o7"},
        {"+", "aug"},
        {"7(b5)", "7b5"},
        {"#5", "aug"},
        {"maj9", "maj7(9)"},
        {"9sus4", "7sus4(9)"},
        {"7#11", "7(#11)"},
        {"69", "6(9)"},
        {"7b9b13", "7(b9,b13)"},
        {"7b9", "7(b9)"},
        {"7#9", "7(#9)"},
        {"713", "7(13)"},
        {"7b13", "7(b13)"},
        {"m9", "m7(9)"},
        {"m11", "m7(11)"},
        {"m13", "m7(13)"},
        {"79", "7(9)"},
        {"maj7aug", "augmaj7"},
        {"sus", "sus4"},
        {"sus4", "sus4"},
        {"^", "maj7"},
        {"7sus4", "7sus4"},
        {"7alt", "7b5(b9,#9,b13)"},
        {"7ALT", "7b5(b9,#9,b13)"},
        {"7Alt", "7b5(b9,#9,b13)"},
        {"7alt(b5,#9)", "7b5(b9,#9,b13)"},
        {"13", "7(13)"},
        {"9", "7(9)"},
        {"b9", "7(b9)"},
        {"#9", "7(#9)"},
        {"7aug", "aug7"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(QRVTextNote::normalizeChordType(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normalised))
            << c.typed;
}

struct TokenCase {
    const char* text;
    const char* chord;
    const char* bass;
    const char* root;
    const char* type;
    const char* tensions;
    const char* plainType;
};

TEST(QRVTextNote, TokensSplitIntoRootTypeTensionsAndBass)
{
    const TokenCase cases[] = {
        {"Bb7/D", "Bb7", "D", "Bb", "7", "", "7"},
        {"f#m7b5", "F#m7b5", "", "F#", "m7b5", "", "m7b5"},
        {"C7(b9,#11)", "C7(b9,#11)", "", "C", "7(b9,#11)", "b9,#11", "7"},
        {"C9", "C9", "", "C", "7(9)", "9", "7"},
        {"Csus", "Csus", "", "C", "sus4", "", "sus4"},
        {"C7alt", "C7alt", "", "C", "7b5(b9,#9,b13)", "b9,#9,b13", "7b5"},
        {"-", "-", "", "-", "", "", ""},
        // Only the leading root is stripped from the type.
        {"A7alt", "A7alt", "", "A", "7b5(b9,#9,b13)", "b9,#9,b13", "7b5"},
        {"AMAJ7", "AMAJ7", "", "A", "maj7", "", "maj7"},
        {"Eb7#9", "Eb7#9", "", "Eb", "7(#9)", "#9", "7"},
        // A "/" before something that is no note belongs to the type.
        {"C6/9", "C6/9", "", "C", "6(9)", "9", "6"},
        {"Cm/maj7", "Cm/maj7", "", "C", "mmaj7", "", "mmaj7"},
        {"C6/9/E", "C6/9", "E", "C", "6(9)", "9", "6"},
        {"C/Bb", "C", "Bb", "C", "", "", ""},
        {"Csus44", "Csus4", "", "C", "sus4", "", "sus4"},
        // Lower-case roots and basses, double flats and double sharps.
        {"bb7/ab", "Bb7", "Ab", "Bb", "7", "", "7"},
        {"c/e", "C", "E", "C", "", "", ""},
        {"Db/Ebb", "Db", "Ebb", "Db", "", "", ""},
        {"G7/Fx", "G7", "Fx", "G", "7", "", "7"},
    };
    for (const TokenCase& c : cases) {
        QRVTextNote note(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(note.chordString, QString::fromUtf8(c.chord));
        EXPECT_EQ(note.bassString, QString::fromUtf8(c.bass));
        EXPECT_EQ(note.rootString(), QString::fromUtf8(c.root));
        EXPECT_EQ(note.chordTypeWithTensions(), QString::fromUtf8(c.type));
        EXPECT_EQ(note.tensionsString(), QString::fromUtf8(c.tensions));
        EXPECT_EQ(note.chordTypeWithoutTensions(), QString::fromUtf8(c.plainType));
    }
}

TEST(QRVTextNote, BassAccidentalsFollowTheBassOrTheKey)
{
    const std::pair<const char*, int> cases[] = {{"C/Ebb", -2}, {"C/Bb", -1}, {"C/F#", 1}, {"C/Fx", 2}};
    for (const auto& [text, acc] : cases)
        EXPECT_EQ(QRVTextNote(QString::fromUtf8(text)).bassAccID(), acc) << text;
    QRVTextNote inAb(QStringLiteral("Bb7/D"));
    inAb.mapKey = 8;
    EXPECT_EQ(inAb.bassAccID(), -1); // D has no sign: the key of Ab's flat
    inAb.mapKey = 6;
    EXPECT_EQ(inAb.bassAccID(), 1);
}

// The bass's pitch class, every accidental and a letter typed in lower
// case; a bass that is no note name has none.
TEST(QRVTextNote, TheBassIsReadAsAPitchClass)
{
    const std::pair<const char*, int> cases[] = {{"C/E", 4},  {"C/Cb", 11}, {"C/B#", 0}, {"C/Ebb", 2},
                                                 {"C/Fx", 7}, {"C/ab", 8},  {"C/g", 7},  {"C", -1}};
    for (const auto& [text, pitchClass] : cases)
        EXPECT_EQ(QRVTextNote(QString::fromUtf8(text)).bassMidiMod12(), pitchClass) << text;
    QRVTextNote typedByHand(QStringLiteral("C"));
    typedByHand.bassString = QStringLiteral("f#");
    EXPECT_EQ(typedByHand.bassMidiMod12(), 6);
    typedByHand.bassString = QStringLiteral("H");
    EXPECT_EQ(typedByHand.bassMidiMod12(), -1);
}

TEST(QRVTextNote, KeysAreSpelledFromTheMajorAndMinorTables)
{
    const char* const major[] = {"0", "-1", "0", "-1", "0", "0", "1", "0", "-1", "0", "-1", "0"};
    const char* const minor[] = {"0", "1", "0", "-1", "0", "0", "1", "0", "1", "0", "-1", "0"};
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(QRVTextNote::keyAccID(r, false), QString::fromLatin1(major[r]).toInt()) << r;
        EXPECT_EQ(QRVTextNote::keyAccID(r, true), QString::fromLatin1(minor[r]).toInt()) << r;
    }
    QRVTextNote note(QStringLiteral("G#m7"));
    note.mapKey = 8;
    note.isInMinor = true;
    EXPECT_EQ(note.mapKeySM().accID, 1);
    EXPECT_TRUE(note.mapKeySM().mapIsInMinor);
}

// Spellings of fake books and lead sheets, checked by hand, on every root and
// over a bass: the type the dictionary reads and the tensions.
TEST(QRVTextNote, TypedSpellingsReadAsTheIntendedChordOnEveryRoot)
{
    ASSERT_GE(QRVChordSpellings::sharedChordSpellings().count(), 150);
    const std::tuple<const char*, const char*, const char*> spellings[] = {
        {"Δ7", "maj7", ""},
        {"Δ", "maj7", ""},
        {"M7", "maj7", ""},
        {"ma7", "maj7", ""},
        {"j7", "maj7", ""},
        {"^7", "maj7", ""},
        {"-7b5", "m7b5", ""},
        {"ø", "m7b5", ""},
        {"ø7", "m7b5", ""},
        {"mi7(b5)", "m7b5", ""},
        {"7alt", "7b5", "b9,#9,b13"},
        {"alt", "7b5", "b9,#9,b13"},
        {"13sus", "7sus4", "9,13"},
        {"9sus", "7sus4", "9"},
        {"7sus", "7sus4", ""},
        {"6/9", "6", "9"},
        {"69", "6", "9"},
        {"m6/9", "m6", "9"},
        {"m(maj7)", "mmaj7", ""},
        {"mM7", "mmaj7", ""},
        {"-Δ7", "mmaj7", ""},
        {"m/maj7", "mmaj7", ""},
        {"7+", "aug7", ""},
        {"+7", "aug7", ""},
        {"7#5", "aug7", ""},
        {"+", "aug", ""},
        {"°7", "o7", ""},
        {"dim7", "o7", ""},
        {"°", "o", ""},
        {"-7", "m7", ""},
        {"mi7", "m7", ""},
        {"min7", "m7", ""},
        {"7b9", "7", "b9"},
        {"7#9", "7", "#9"},
        {"7#11", "7", "#11"},
        {"13#11", "7", "#11,13"},
        {"13b9", "7", "b9,13"},
        {"sus2", "sus2", ""},
        {"2", "sus2", ""},
        {"add9", "add9", ""},
        {"sus", "sus4", ""},
        {"9", "7", "9"},
    };
    const char* const roots[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    for (const auto& [typed, type, tensions] : spellings)
        for (const char* root : roots)
            for (const char* bass : {"", "/D", "/Bb"}) {
                const QString text = QString::fromUtf8(root) + QString::fromUtf8(typed) + QString::fromUtf8(bass);
                QRVTextNote note(text);
                SCOPED_TRACE(text.toStdString());
                EXPECT_EQ(note.rootString(), QString::fromUtf8(root));
                EXPECT_EQ(note.chordTypeWithoutTensions(), QString::fromUtf8(type));
                EXPECT_EQ(note.tensionsString(), QString::fromUtf8(tensions));
                EXPECT_EQ(note.bassString, QString::fromUtf8(bass).mid(1));
            }
}

TEST(QRVTextNote, ASus2ChordStaysSus2)
{
    // The replacement rows alone turn "sus2" into "sus42", which no chord is.
    EXPECT_EQ(QRVTextNote(QStringLiteral("Dsus2")).chordTypeWithTensions(), QStringLiteral("sus2"));
}

TEST(QRVTextNote, TypedTensionsJoinTheSpellingsTensions)
{
    // The typed flat ninth takes the place of the ninth "13sus" implies.
    QRVTextNote note(QStringLiteral("C13sus(b9)"));
    EXPECT_EQ(note.chordTypeWithoutTensions(), QStringLiteral("7sus4"));
    EXPECT_EQ(note.tensionsString(), QStringLiteral("13,b9"));
    QRVTextNote sharp(QStringLiteral("C13sus(#11)"));
    EXPECT_EQ(sharp.tensionsString(), QStringLiteral("9,13,#11"));
}

// The chart writer puts each chord as root + chordTypeWithTensions(): that
// text must read back as the same chord. Stacked alterations and a sus after
// the tensions once came out as "7(b9)sus4", whose "sus4" the reader then
// dropped (a dominant with a third), or as "7(b9)aug", which no chord is.
TEST(QRVTextNote, RegressionTheWrittenTypeReadsBackAsItself)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"G7b9sus", "7sus4", "b9"},    {"G7(b9)sus4", "7sus4", "b9"},  {"A7b9#5", "aug7", "b9"},
        {"E7#9#11", "7", "#9,#11"},    {"C7b13sus", "7sus4", "b13"},   {"C7(b9)(#11)", "7", "b9,#11"},
        {"F7alt", "7b5", "b9,#9,b13"}, {"Bbmaj7(#11)", "maj7", "#11"},
    };
    for (const auto& [typed, type, tensions] : cases) {
        SCOPED_TRACE(typed);
        QRVTextNote note(QString::fromUtf8(typed));
        const QString written = note.rootString() + note.chordTypeWithTensions();
        EXPECT_EQ(note.chordTypeWithoutTensions(), QString::fromUtf8(type));
        EXPECT_EQ(note.tensionsString(), QString::fromUtf8(tensions));
        // The tensions close the written type: nothing follows them.
        if (!note.tensionsString().isEmpty())
            EXPECT_TRUE(written.endsWith(QLatin1Char(')'))) << written.toStdString();
        QRVTextNote again(written);
        EXPECT_EQ(again.chordTypeWithTensions(), note.chordTypeWithTensions()) << written.toStdString();
        EXPECT_EQ(again.chordTypeWithoutTensions(), QString::fromUtf8(type)) << written.toStdString();
        EXPECT_EQ(again.tensionsString(), QString::fromUtf8(tensions)) << written.toStdString();
    }
}

TEST(QRVTextProgressionData, BeatsPerMeasureCountTheSlotsOfEachBar)
{
    const std::pair<const char*, qint64> cases[] = {
        {"| C - - | F - - | G7 - - | C - - |", 3},
        {"|:RA C - - | F - G7 :| C - - - |", 3},
        {"| C - - - | F - - - | G - - |", 4},
        {"| C - - | F - - - |", 4},
        {"| C F | G C |", 4},
    };
    for (const auto& [text, beats] : cases) {
        QRVTextProgressionData data;
        data.texto = QString::fromUtf8(text);
        data.beatsPerMeasure = 0;
        data.guessBeatsPerMeasure();
        EXPECT_EQ(data.beatsPerMeasure, beats) << text;
    }
}

} // namespace
