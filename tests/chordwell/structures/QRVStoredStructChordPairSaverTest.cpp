/*
 * Tests a saver that writes a stored structure-chord pair as seven comma-separated text records
 * (header, notas, ctt, cht, ten, gt, usts), wraps them in a pair XML element, and reads them back
 * against a catalogue list of degree notes. The helpers build a twelve-note catalogue and a
 * Mixolydian pair that points into it. textsOf encodes every record and read decodes them in the
 * same order, so most tests are round trips. On reading, ids are resolved against the catalogue
 * and the supplied invalid note fills unknown ones. isMajor and isMinorButNotDiminished are
 * derived from the minor flag and the fifth flag. Glyph symbols become plain text in the two
 * normal-text fields. Short, malformed and escaped fields are tolerated.
 */
#include "Chordwell/structures/QRVStoredStructChordPairSaver.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/KUST.h"
#include "Platform/foundation/Console.h"

#include <gtest/gtest.h>

namespace {

// A catalogue list of twelve degree notes, ids 0-11: a Mixolydian scale over a
// dominant seventh chord with its foreign slots.
std::vector<QRVStoredDegreeNote> degreeNotes()
{
    // One catalogue row: the degree spelling, its chord-tone or tension text (empty for the
    // foreign slots), and the four flags in the order the degree note constructor takes them.
    struct Row {
        const char* degree;
        const char* ctt;
        bool inStructure, chordTone, tension, avoid;
    };
    const std::vector<Row> rows{
        {"1", "1", true, true, false, false},   {"#1", "", false, false, true, true},
        {"2", "9", true, false, true, false},   {"#2", "", false, false, true, true},
        {"3", "3", true, true, false, false},   {"4", "11", true, false, true, true},
        {"#4", "", false, false, true, true},   {"5", "5", true, true, false, false},
        {"#5", "", false, false, true, true},   {"6", "13", true, false, true, false},
        {"b7", "b7", true, true, false, false}, {"7", "", false, false, true, true},
    };
    std::vector<QRVStoredDegreeNote> notes;
    for (const Row& r : rows) {
        // The degree spelling is turned into an index through KStoredMaster's dictionary, and that
        // index is passed twice to the constructor.
        const int index = KStoredMaster::degreesIndexDict().value(QString::fromLatin1(r.degree));
        // The id is the vector's current size, so ids run 0-11 in row order and each id equals its
        // note's position. The loader rejects ids outside 0-11 (see
        // idsOutsideTheListReadAsTheInvalidNote).
        notes.emplace_back(static_cast<int>(notes.size()), true, index, index, QString::fromLatin1(r.ctt),
                           r.inStructure, r.chordTone, r.tension, r.avoid);
    }
    return notes;
}

// A function-local static, so every call returns the same object: catMID -1, isValid false and
// every flag false. It fills the pair's empty named slots and is what the loader hands back for
// ids it cannot resolve.
const QRVStoredDegreeNote& invalidNote()
{
    static const QRVStoredDegreeNote note(-1, false, 0, 0, QString(), false, false, false, false);
    return note;
}

// The named-slot arguments run root, third, add9, chord seventh, scale seventh, tension seventh,
// ninth, eleventh, thirteenth, fifth, then the fifth-perfect flag. That is why the ctt record
// reads "0,4,-1,10,-1,-1,2,-1,9,7,1".
QRVStoredStructureChordPair mixolydianPair(const std::vector<QRVStoredDegreeNote>& n)
{
    // Each triad is written as root:dn2:dn3:ustID:tensionAmount. With the thirteenth (id 9) as
    // root, this one becomes "9:0:4:1:1" in the XML test.
    QRVUST aMinor;
    aMinor.rootDN = n[9];
    aMinor.dn2 = n[0];
    aMinor.dn3 = n[4];
    aMinor.ustID = KUST::minorTriadID;
    aMinor.tensionAmount = 1;
    QRVUST dQuartal;
    dQuartal.rootDN = n[2];
    dQuartal.dn2 = n[0];
    dQuartal.dn3 = n[7];
    dQuartal.ustID = KUST::perfectQuartalID;
    dQuartal.tensionAmount = 1;
    return QRVStoredStructureChordPair(3, 1, QStringLiteral("Mixolydian"), 77, false, false, true, true, false,
                                       QStringLiteral("7"), QStringLiteral("7(9 13)"), QStringLiteral("7"),
                                       QStringLiteral("7(9 13)"), n, n[0], n[4], invalidNote(), n[10], invalidNote(),
                                       invalidNote(), n[2], invalidNote(), n[9], n[7], true, {n[0], n[4], n[7], n[10]},
                                       {n[2], n[9]}, {n[4], n[10]}, {aMinor, dQuartal});
}

// Maps notes to their catalogue ids; invalid notes show up as -1, which lets whole slot lists be
// compared with one EXPECT_EQ.
std::vector<int> ids(const std::vector<QRVStoredDegreeNote>& notes)
{
    std::vector<int> result;
    for (const QRVStoredDegreeNote& n : notes)
        result.push_back(n.catMID);
    return result;
}

// The seven records, in the argument order loadEncodedData expects.
struct Texts {
    QString header, notas, ctt, cht, ten, gt, usts;
};

Texts textsOf(const QRVStoredStructChordPairSaver& saver, const QRVStoredStructureChordPair& pair)
{
    return {saver.encodeData(pair),           saver.encodeNotasData(pair),     saver.encodeCttData(pair),
            saver.encodeChordTonesData(pair), saver.encodeCTensionsData(pair), saver.encodeGuideTonesData(pair),
            saver.encodeUSTData(pair)};
}

QRVStoredStructureChordPair read(const QRVStoredStructChordPairSaver& saver, const Texts& t,
                                 const std::vector<QRVStoredDegreeNote>& notes)
{
    // The catalogue and the invalid note go last. Slots resolve to the catalogue's own notes, and
    // unresolved ids resolve to this invalid note.
    return saver.loadEncodedData(t.header, t.notas, t.ctt, t.cht, t.ten, t.gt, t.usts, notes, invalidNote());
}

} // namespace

TEST(QRVStoredStructChordPairSaver, writesThePairElementLineByLine)
{
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    // Created before compressedXML runs, so the saver's printed triad text is captured.
    plat::ConsoleCapture console;
    const QString xml = saver.compressedXML(mixolydianPair(notes)).xmlString;
    // Header field order: catMID, stGlobalIndex, name, chGlobalIndex, then the isMinor, isDominant
    // and isTriad flags as 0/1, then the four symbol texts. Empty named slots are written as -1,
    // and the ctt record ends with the fifth-perfect flag.
    EXPECT_EQ(xml,
              QStringLiteral("<pair>\n<header>\n"
                             "<data>3,1,Mixolydian,77,0,1,0,7,7(9 13),7,7(9 13)</data>\n"
                             "</header>\n"
                             "<notas>0,1,2,3,4,5,6,7,8,9,10,11</notas>\n"
                             "<ctt>0,4,-1,10,-1,-1,2,-1,9,7,1</ctt>\n"
                             "<cht>0,4,7,10</cht>\n"
                             "<ten>2,9</ten>\n"
                             "<gt>4,10</gt>\n"
                             "<usts>9:0:4:1:1,2:0:7:3:1</usts>\n"
                             "</pair>\n"));
    // The triad text is also printed, before escaping.
    EXPECT_TRUE(console.contains(QStringLiteral("9:0:4:1:1,2:0:7:3:1")));
}

TEST(QRVStoredStructChordPairSaver, readsBackWhatItWrote)
{
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    QRVStoredStructureChordPair written = mixolydianPair(notes);
    // The two derived flags are not written: they come back derived.
    written.isMajor = false;
    written.isMinorButNotDiminished = true;
    const QRVStoredStructureChordPair pair = read(saver, textsOf(saver, written), notes);

    EXPECT_EQ(pair.catMID, 3);
    EXPECT_EQ(pair.stGlobalIndex, 1);
    EXPECT_EQ(pair.name, QStringLiteral("Mixolydian"));
    EXPECT_EQ(pair.chGlobalIndex, 77);
    EXPECT_FALSE(pair.isMinor);
    EXPECT_TRUE(pair.isDominant);
    EXPECT_FALSE(pair.isTriad);
    EXPECT_TRUE(pair.isMajor);
    EXPECT_FALSE(pair.isMinorButNotDiminished);
    EXPECT_EQ(pair.chordSymbol, written.chordSymbol);
    EXPECT_EQ(pair.chordSymbolWithTensions, written.chordSymbolWithTensions);
    EXPECT_EQ(pair.chordSymbolNormalText, written.chordSymbolNormalText);
    EXPECT_EQ(pair.chordSymbolTensionsNormalText, written.chordSymbolTensionsNormalText);
    EXPECT_EQ(ids(pair.notas), ids(written.notas));
    EXPECT_EQ(ids({pair.ctRoot, pair.ctThirdOrSus4, pair.add9, pair.ctSeventhOrSixth, pair.scaleDegreeSeventhOrSixth,
                   pair.tension7Th, pair.ninth, pair.eleventh, pair.thirteenth, pair.ctFifth}),
              (std::vector<int>{0, 4, -1, 10, -1, -1, 2, -1, 9, 7}));
    EXPECT_FALSE(pair.add9.isAvoid); // the catalogue's invalid note, not KStoredMaster's
    EXPECT_TRUE(pair.isCtFifthPerfect);
    EXPECT_EQ(ids(pair.chordTones), ids(written.chordTones));
    EXPECT_EQ(ids(pair.nonAvoidTensions), ids(written.nonAvoidTensions));
    EXPECT_EQ(ids(pair.guideTones), ids(written.guideTones));
    ASSERT_EQ(pair.usts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(pair.usts[i].xmlString(), written.usts[i].xmlString());
    // The slots are the catalogue's notes themselves.
    EXPECT_EQ(pair.ninth.cttension, QStringLiteral("9"));
    // Slot 5 is the "4"/"11" row, flagged avoid in the catalogue; only a note taken from the
    // catalogue itself carries that flag.
    EXPECT_TRUE(pair.notas[5].isAvoid);
}

TEST(QRVStoredStructChordPairSaver, minorFlagsAreDerivedFromTheFifth)
{
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    struct Case {
        const char* isMinor;
        const char* fifthPerfect;
        bool minorNotDiminished, major;
    };
    // Worked cases: minor "1" with a perfect fifth gives minor-not-diminished. Minor with a
    // non-perfect fifth gives neither flag. Non-minor with a perfect fifth gives major. "true" is
    // not read as minor, so with a perfect fifth it gives major.
    const std::vector<Case> cases{{"1", "1", true, false},
                                  {"1", "0", false, false},
                                  {"0", "1", false, true},
                                  {"0", "0", false, false},
                                  {"true", "1", false, true}};
    for (const Case& c : cases) {
        // Only the minor flag varies in the header; the symbol fields are fixed at ".7".
        const QString header = QStringLiteral("0,2,Dorian,69,%1,0,0,.7,.7,.7,.7").arg(QString::fromLatin1(c.isMinor));
        // Only the trailing fifth-perfect flag varies; the other records are empty.
        const QString ctt = QStringLiteral("0,4,-1,10,-1,-1,2,-1,9,7,%1").arg(QString::fromLatin1(c.fifthPerfect));
        const auto pair = saver.loadEncodedData(header, {}, ctt, {}, {}, {}, {}, notes, invalidNote());
        EXPECT_EQ(pair.isMinorButNotDiminished, c.minorNotDiminished) << c.isMinor << c.fifthPerfect;
        EXPECT_EQ(pair.isMajor, c.major) << c.isMinor << c.fifthPerfect;
    }
}

TEST(QRVStoredStructChordPairSaver, headerFieldsReadWithDefaults)
{
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    auto header = [&](const QString& text) {
        // Fixed notas and ctt records (every named slot empty, fifth flag 1), so only the header
        // text changes between the calls below.
        return saver.loadEncodedData(text, QStringLiteral("0"), QStringLiteral("0,,,,,,,,,,1"), {}, {}, {}, {}, notes,
                                     invalidNote());
    };
    // A twelfth field is ignored, and the tensions normal text comes back with ".7(9)" converted
    // to "m7(9)".
    const auto twelve = header(QStringLiteral("4,2,Dorian,69,1,0,0,.7,.7(9),.7,.7(9),extra"));
    EXPECT_EQ(twelve.catMID, 4);
    EXPECT_EQ(twelve.chordSymbolTensionsNormalText, QStringLiteral("m7(9)"));

    // Traced: "x" reads 0, "+7" reads 7, and " Lydian " keeps its spaces. "0x4D" is not read as
    // hex, so it gives 0. "yes" is not a true flag, while "1" is. The glyph "t7" stays in
    // chordSymbol but becomes "o7" in the normal text.
    const auto badNumbers = header(QStringLiteral("x,+7, Lydian ,0x4D,1,yes,1,t7,t7,t7,t7"));
    EXPECT_EQ(badNumbers.catMID, 0);
    EXPECT_EQ(badNumbers.stGlobalIndex, 7);
    EXPECT_EQ(badNumbers.name, QStringLiteral(" Lydian "));
    EXPECT_EQ(badNumbers.chGlobalIndex, 0);
    EXPECT_FALSE(badNumbers.isDominant);
    EXPECT_TRUE(badNumbers.isTriad);
    EXPECT_EQ(badNumbers.chordSymbol, QStringLiteral("t7"));
    EXPECT_EQ(badNumbers.chordSymbolNormalText, QStringLiteral("o7"));

    // A twenty-digit id does not fit and reads 0; negative numbers are accepted, as "-12" shows.
    const auto overflow = header(QStringLiteral("99999999999999999999,-12,a,3,0,0,0,,,,"));
    EXPECT_EQ(overflow.catMID, 0);
    EXPECT_EQ(overflow.stGlobalIndex, -12);

    // A header shorter than eleven fields must not stop the reading.
    const auto shortHeader = header(QStringLiteral("6,0,Ionian"));
    EXPECT_EQ(shortHeader.catMID, 6);
    EXPECT_EQ(shortHeader.name, QStringLiteral("Ionian"));
    EXPECT_EQ(shortHeader.chGlobalIndex, 0);
    EXPECT_TRUE(shortHeader.chordSymbolTensionsNormalText.isEmpty());
    // With every record empty and an empty catalogue, all ids fall back to the invalid note and
    // the fifth flag reads false.
    const auto empty = saver.loadEncodedData({}, {}, {}, {}, {}, {}, {}, {}, invalidNote());
    EXPECT_EQ(empty.catMID, 0);
    EXPECT_FALSE(empty.ctFifth.isValid);
    EXPECT_FALSE(empty.isCtFifthPerfect);
}

TEST(QRVStoredStructChordPairSaver, glyphConversionTouchesOnlyThePlainTextSymbols)
{
    // Each glyph text paired with the plain text chordSymbolGlyphsToText must give. The last row
    // shows text that is already plain passing through unchanged.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral(".7"), QStringLiteral("m7")},
        {QStringLiteral("^"), QStringLiteral("maj7")},
        {QStringLiteral(".^"), QStringLiteral("mmaj7")},
        {QStringLiteral("t7"), QStringLiteral("o7")},
        {QStringLiteral("&7"), QStringLiteral("aug7")},
        {QStringLiteral("@9"), QStringLiteral("add9")},
        {QString(QChar(0x201C)) + QStringLiteral("4"), QStringLiteral("sus4")},
        {QStringLiteral("7alt"), QStringLiteral("7alo")}, // every "t", also inside words
        {QStringLiteral("m7"), QStringLiteral("m7")},
    };
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    for (const auto& [glyphs, text] : cases) {
        EXPECT_EQ(QRVStoredStructChordPairSaver::chordSymbolGlyphsToText(glyphs), text) << glyphs.toStdString();
        // All four symbol fields get the same glyph text. The round trip then shows the conversion
        // is applied only to the two normal-text fields.
        QRVStoredStructureChordPair pair;
        pair.chordSymbol = glyphs;
        pair.chordSymbolWithTensions = glyphs;
        pair.chordSymbolNormalText = glyphs;
        pair.chordSymbolTensionsNormalText = glyphs;
        const auto back = read(saver, textsOf(saver, pair), notes);
        EXPECT_EQ(back.chordSymbol, glyphs);
        EXPECT_EQ(back.chordSymbolWithTensions, glyphs);
        EXPECT_EQ(back.chordSymbolNormalText, text);
        EXPECT_EQ(back.chordSymbolTensionsNormalText, text);
    }
}

TEST(QRVStoredStructChordPairSaver, idsOutsideTheListReadAsTheInvalidNote)
{
    const auto notes = degreeNotes();
    // Each text with the catalogue id it must resolve to. "12" is just past the list; "+3" is
    // accepted, but " 3", with its leading space, is not. Negatives, letters and the empty text
    // all give the invalid note's -1.
    const std::vector<std::pair<QString, int>> cases{
        {QStringLiteral("0"), 0},   {QStringLiteral("11"), 11}, {QStringLiteral("+3"), 3}, {QStringLiteral("12"), -1},
        {QStringLiteral("-1"), -1}, {QStringLiteral("-7"), -1}, {QStringLiteral("x"), -1}, {QString(), -1},
        {QStringLiteral(" 3"), -1},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(QRVStoredStructChordPairSaver::degreeNote(text, notes, invalidNote()).catMID, id)
            << text.toStdString();
}

TEST(QRVStoredStructChordPairSaver, emptyListsAndTriads)
{
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    const auto pair =
        saver.loadEncodedData(QStringLiteral("0,0,Ionian,53,0,0,1,,,,"), QStringLiteral("0,1,2"),
                              QStringLiteral("0,4,-1,-1,-1,-1,-1,-1,-1,7"), {}, {}, {}, {}, notes, invalidNote());
    // An empty list text reads as one invalid degree note; empty triads as none.
    EXPECT_EQ(ids(pair.chordTones), (std::vector<int>{-1}));
    EXPECT_EQ(ids(pair.nonAvoidTensions), (std::vector<int>{-1}));
    EXPECT_EQ(ids(pair.guideTones), (std::vector<int>{-1}));
    EXPECT_TRUE(pair.usts.empty());
    // As many slots as fields; a named-slot record of ten fields reads a false fifth flag.
    EXPECT_EQ(pair.notas.size(), 3u);
    EXPECT_EQ(pair.ctFifth.catMID, 7);
    EXPECT_FALSE(pair.isCtFifthPerfect);
}

TEST(QRVStoredStructChordPairSaver, triadItemsReadWithDefaults)
{
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    const auto pair = saver.loadEncodedData({}, {}, {}, {}, {}, {},
                                            QStringLiteral("9:0:4:x:2,2:0:7:3:,2:0:99:5:3:extra,1:2:3:4,,7:9:2:0:1"),
                                            notes, invalidNote());
    ASSERT_EQ(pair.usts.size(), 4u); // the item of four parts and the empty item are left out
    EXPECT_EQ(pair.usts[0].ustID, -1);
    EXPECT_EQ(pair.usts[0].tensionAmount, 2);
    EXPECT_EQ(pair.usts[1].ustID, 3);
    EXPECT_EQ(pair.usts[1].tensionAmount, 1);
    EXPECT_EQ(pair.usts[2].dn3.catMID, -1);
    EXPECT_EQ(pair.usts[2].ustID, 5);
    EXPECT_EQ(pair.usts[2].tensionAmount, 3);
    // The last item's root and dn2 (ids 7 and 9) are the catalogue's own notes, so their
    // chord-tone texts come through.
    EXPECT_EQ(pair.usts[3].rootDN.cttension, QStringLiteral("5"));
    EXPECT_EQ(pair.usts[3].dn2.cttension, QStringLiteral("13"));
}

TEST(QRVStoredStructChordPairSaver, textsWithReservedCharactersSurvive)
{
    const QRVStoredStructChordPairSaver saver;
    QRVStoredStructureChordPair pair;
    // Contains every character the XML text has to escape, plus quotes and a slash.
    pair.name = QStringLiteral("Bebop <dominant> & 'friends'/\"8\"");
    pair.chordSymbol = QStringLiteral("&7");
    const Texts t = textsOf(saver, pair);
    // The escaping is applied per field before the header is joined, so none of the raw characters
    // reach the record.
    EXPECT_FALSE(t.header.contains(QLatin1Char('<')));
    EXPECT_FALSE(t.header.contains(QLatin1Char('&')));
    EXPECT_FALSE(t.header.contains(QLatin1Char('/')));
    const auto back = read(saver, t, degreeNotes());
    EXPECT_EQ(back.name, pair.name);
    EXPECT_EQ(back.chordSymbol, pair.chordSymbol);
}

// The records used to be decoded as a whole before they were split at their
// commas, so an escaped comma inside a field became a separator and shifted
// every later field.
TEST(QRVStoredStructChordPairSaver, escapedCommaStaysInsideItsField)
{
    const QRVStoredStructChordPairSaver saver;
    const auto notes = degreeNotes();
    // Both spellings of the escaped comma must be read as a comma inside its field.
    for (const QString& comma : {QStringLiteral("&coma;"), QStringLiteral("amp;coma;")}) {
        SCOPED_TRACE(comma.toStdString());
        // Three header fields hold an escaped comma. If that comma split them, catMID would still
        // match, but the name and every later field would shift.
        const QString header = QStringLiteral("4,2,Bebop%1 dominant,69,0,1,0,7,7(9%1 13),7,7(9%1 13)").arg(comma);
        const QString ctt = QStringLiteral("0,4,-1,10,-1,-1,2%12,-1,9,7,1").arg(comma);
        // The notas text's second field, "4" escape "7", holds a comma. The single triad item
        // spans the escape, and a second plain item follows.
        const auto pair = saver.loadEncodedData(header, QStringLiteral("0,4%17"), ctt, QStringLiteral("0,4"), {}, {},
                                                QStringLiteral("9:0:4:3:1%12:0:7:4:1,2:0:7:4:1"), notes, invalidNote());
        EXPECT_EQ(pair.catMID, 4);
        EXPECT_EQ(pair.name, QStringLiteral("Bebop, dominant"));
        EXPECT_EQ(pair.chGlobalIndex, 69);
        EXPECT_FALSE(pair.isMinor);
        EXPECT_TRUE(pair.isDominant);
        EXPECT_FALSE(pair.isTriad);
        EXPECT_EQ(pair.chordSymbolWithTensions, QStringLiteral("7(9, 13)"));
        EXPECT_EQ(pair.chordSymbolTensionsNormalText, QStringLiteral("7(9, 13)"));
        // The field holding a comma is no id; the fields after it keep their places.
        EXPECT_EQ(ids(pair.notas), (std::vector<int>{0, -1}));
        EXPECT_EQ(pair.ninth.catMID, -1);
        EXPECT_EQ(pair.thirteenth.catMID, 9);
        EXPECT_EQ(pair.ctFifth.catMID, 7);
        EXPECT_TRUE(pair.isCtFifthPerfect);
        // A triad item holding a comma is one item: its last part reads "1,2", no number.
        ASSERT_EQ(pair.usts.size(), 2u);
        // The first item's amount part reads "1,2", which is no number, so the amount falls back
        // to 1, as with an empty amount.
        EXPECT_EQ(pair.usts[0].tensionAmount, 1);
        // The second item keeps its own place, root id 2, which shows the escaped comma did not
        // split the first item in two.
        EXPECT_EQ(pair.usts[1].rootDN.catMID, 2);
    }
}
