/*
 * Tests QRVStoredDegreeNoteSaver, which writes a QRVStoredDegreeNote as one comma-separated record
 * of nine fields, wraps it in an sdn element for XML, and reads records back. Writing and reading
 * are checked as a round trip. Reading is lenient: malformed fields fall back to defaults, while a
 * record with fewer than nine fields becomes the invalid note and logs a console line.
 * integerField is tested on its own for its strict decimal rules, and the cttension text is tested
 * for escaped commas and markup in both directions.
 */
#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Platform/foundation/Console.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Compares the nine stored fields; sMM is not compared.
void expectSameNote(const QRVStoredDegreeNote& a, const QRVStoredDegreeNote& b)
{
    EXPECT_EQ(a.catMID, b.catMID);
    EXPECT_EQ(a.isValid, b.isValid);
    EXPECT_EQ(a.degreeIndex, b.degreeIndex);
    EXPECT_EQ(a.outDegreeIndexFromAbove, b.outDegreeIndexFromAbove);
    EXPECT_EQ(a.cttension, b.cttension);
    EXPECT_EQ(a.isInStructure, b.isInStructure);
    EXPECT_EQ(a.isChordTone, b.isChordTone);
    EXPECT_EQ(a.isTension, b.isTension);
    EXPECT_EQ(a.isAvoid, b.isAvoid);
}

} // namespace

TEST(QRVStoredDegreeNoteSaver, encodesNineFields)
{
    const QRVStoredDegreeNoteSaver saver;
    const std::vector<std::pair<QRVStoredDegreeNote, QString>> cases{
        {KStoredMaster::invalidDegreeNote(), QStringLiteral("-1,0,0,0,,0,0,0,1")},
        {QRVStoredDegreeNote(5, true, 11, 11, QStringLiteral("b3"), true, true, false, false),
         QStringLiteral("5,1,11,11,b3,1,1,0,0")},
        {QRVStoredDegreeNote(13, true, 3, 6, QString(), false, false, true, true), QStringLiteral("13,1,3,6,,0,0,1,1")},
        {QRVStoredDegreeNote(0, true, 2, 2, QStringLiteral("<1>"), true, true, false, false),
         QStringLiteral("0,1,2,2,amp;lt;1amp;gt;,1,1,0,0")},
    };
    for (const auto& [note, record] : cases) {
        EXPECT_EQ(saver.encodeData(note), record);
        // The XML form is the same record wrapped in an sdn element and followed by a newline.
        EXPECT_EQ(saver.compressedXML(note).xmlString, QStringLiteral("<sdn>") + record + QStringLiteral("</sdn>\n"));
        expectSameNote(saver.loadEncodedData(record), note);
    }
}

TEST(QRVStoredDegreeNoteSaver, readsMalformedFieldsAsDefaults)
{
    const QRVStoredDegreeNoteSaver saver;
    struct Case {
        const char* record;
        int catMID, degreeIndex, fromAbove;
        bool isValid, isAvoid;
        const char* cttension;
    };
    const std::vector<Case> cases{
        {"7,1,x,12,3,1,1,0,0", 7, 2, 12, true, false, "3"},
        {"a,1,12,12,3,1,1,0,0", 0, 12, 12, true, false, "3"},
        {"+8,1,12,,3,1,1,0,0", 8, 12, 2, true, false, "3"},
        {"-2,true,12,12,3,1,1,0,yes", -2, 12, 12, false, false, "3"},
        {"1, 1,12,12,3,1,1,0, 1", 1, 12, 12, false, false, "3"},
        {"4,1,50,-1,b9,1,0,1,1", 4, 2, 2, true, true, "b9"}, // degree indexes outside the table
        {"4,1,49,0,x13,1,0,1,1,extra,fields", 4, 49, 0, true, true, "x13"},
        {" 4,1,12,12,3,1,1,0,0", 0, 12, 12, true, false, "3"},
    };
    for (const Case& c : cases) {
        const QRVStoredDegreeNote note = saver.loadEncodedData(QString::fromLatin1(c.record));
        EXPECT_EQ(note.catMID, c.catMID) << c.record;
        EXPECT_EQ(note.degreeIndex, c.degreeIndex) << c.record;
        EXPECT_EQ(note.outDegreeIndexFromAbove, c.fromAbove) << c.record;
        EXPECT_EQ(note.isValid, c.isValid) << c.record;
        EXPECT_EQ(note.isAvoid, c.isAvoid) << c.record;
        EXPECT_EQ(note.cttension, QString::fromLatin1(c.cttension)) << c.record;
        // Every note read back gets the shared stored music master, whatever the record held.
        EXPECT_EQ(note.sMM, QRVStoredMusicMaster::sharedStoredMM());
    }
}

TEST(QRVStoredDegreeNoteSaver, shortRecordGivesTheInvalidNote)
{
    const QRVStoredDegreeNoteSaver saver;
    plat::ConsoleCapture console;
    // An empty record, one with eight fields and one with a single field all come back as the
    // invalid note, and each logs one console line.
    for (const char* record : {"", "5,1,11,11,b3,1,1,0", "5"}) {
        const QRVStoredDegreeNote note = saver.loadEncodedData(QString::fromLatin1(record));
        EXPECT_FALSE(note.isValid) << record;
        EXPECT_EQ(note.catMID, -1) << record;
    }
    EXPECT_EQ(console.lines().size(), 3);
}

TEST(QRVStoredDegreeNoteSaver, integerFields)
{
    // integerField accepts only ASCII digits after at most one sign, with leading zeros allowed.
    // It returns nullopt for empty text, a bare sign, whitespace on either side, decimal points,
    // hex prefixes and values outside qint64; the largest value plus one is already refused.
    const std::vector<std::pair<const char*, std::optional<qint64>>> cases{
        {"0", 0},
        {"-1", -1},
        {"+42", 42},
        {"007", 7},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit is no decimal digit here
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(QRVStoredDegreeNoteSaver::integerField(QString::fromUtf8(text)), value) << text;
}

// The lowest 64-bit value was recognised only as exactly
// "-9223372036854775808": with leading zeros it was refused, although leading
// zeros are accepted everywhere else.
TEST(QRVStoredDegreeNoteSaver, lowestIntegerWithLeadingZerosIsAccepted)
{
    // The qint64 extremes still parse when padded with zeros, and "-00" reads as 0. An overflow
    // hidden behind a zero is refused, as is an extra significant digit.
    const std::vector<std::pair<const char*, std::optional<qint64>>> cases{
        {"-09223372036854775808", std::numeric_limits<qint64>::min()},
        {"-0009223372036854775808", std::numeric_limits<qint64>::min()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"+09223372036854775807", std::numeric_limits<qint64>::max()},
        {"-00", 0},
        {"000", 0},
        {"09223372036854775808", std::nullopt},
        {"-09223372036854775809", std::nullopt},
        {"-019223372036854775808", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(QRVStoredDegreeNoteSaver::integerField(QString::fromLatin1(text)), value) << text;
}

// The record used to be decoded as a whole before it was split at its commas,
// so an escaped comma inside a field became a separator and shifted every
// later field.
TEST(QRVStoredDegreeNoteSaver, escapedCommaStaysInsideItsField)
{
    const QRVStoredDegreeNoteSaver saver;
    // Both the bare and the amp-prefixed comma entity decode to a comma inside the cttension
    // field, and the fields after it stay in their places.
    const std::pair<const char*, const char*> cases[] = {
        {"5,1,11,12,b3&coma;b9,1,0,1,0", "b3,b9"},
        {"5,1,11,12,b3amp;coma;b9,1,0,1,0", "b3,b9"}, // the comma entity as the writer escapes it
        {"5,1,11,12,&coma;,1,0,1,0", ","},
        {"5,1,11,12,amp;lt;9amp;gt;,1,0,1,0", "<9>"},
    };
    for (const auto& [record, cttension] : cases) {
        const QRVStoredDegreeNote note = saver.loadEncodedData(QString::fromLatin1(record));
        expectSameNote(note,
                       QRVStoredDegreeNote(5, true, 11, 12, QString::fromLatin1(cttension), true, false, true, false));
    }
}

// The reader keeps an escaped comma inside its field, but the writer put a
// comma of the name in as it stood: a note named "b3,b9" came back split,
// every later field shifted. The writer escapes the name's commas now, as the
// reader expects.
TEST(QRVStoredDegreeNoteSaver, RegressionCommaInTheNameIsEscapedWhenWritten)
{
    const QRVStoredDegreeNoteSaver saver;
    // Reads a stored record from the source tree, decodes it, and re-encodes it, expecting the
    // same text back, so the writer's escaping matches that file's form.
    QFile regression(QStringLiteral(BREVANT_SOURCE_DIR "/fuzz/regressions/degree_notes/escaped_comma_split.txt"));
    ASSERT_TRUE(regression.open(QIODevice::ReadOnly));
    const QString record = QString::fromUtf8(regression.readAll()).trimmed();
    const QRVStoredDegreeNote read = saver.loadEncodedData(record);
    expectSameNote(read, QRVStoredDegreeNote(5, true, 11, 12, QStringLiteral("b3,b9"), true, false, true, false));
    EXPECT_EQ(saver.encodeData(read), record);

    for (const char* name : {"b3,b9", ",", ",,", "<9>,&", "6/9", "#11", ""}) {
        SCOPED_TRACE(name);
        const QRVStoredDegreeNote note(3, true, 4, 5, QString::fromUtf8(name), false, true, false, true);
        const QString written = saver.encodeData(note);
        // Nine fields leave exactly eight separating commas, so any comma in the name must be
        // written escaped; reading the record back must then restore the name and every other
        // field.
        EXPECT_EQ(written.count(QLatin1Char(',')), 8) << written.toStdString();
        expectSameNote(saver.loadEncodedData(written), note);
    }
}
