/*
 * Checks the reharmonisation's substitution tables. The parser reads colon-separated entries, each
 * an original id (or several joined by dashes), a comma and a substitute id, into rows that carry
 * the number passed as its second argument, and it adds one report per malformed entry to an
 * optional list. Lookup gives a row's substitute, or the id itself when no row has it as original.
 * The fixture tests check the engine's seven built-in tables against the loaded map's function
 * count, and every template and fixed pair against the catalogue.
 */
#include "ReharmSupport.h"

#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <set>

using namespace reharmtest;

namespace {

using Rows = std::vector<QRVReharmSubstitution>;

// The seven tables as first written for another map's numbering: the parser
// must read every one of them row for row.
TEST(ReharmParser, ReadsEveryRowOfTheTableStrings)
{
    struct Case {
        const char* text;
        size_t rows;
    };
    // Each dashed original counts as a row of its own: in the first string, 21-91, 30-94 and 4-12
    // give two rows each and the six other entries one each, 12 in all.
    const Case cases[] = {
        {"21-91,71:24,72:27,73:30-94,74:4-12,18:33,75:36,76:79,85:39,77", 12},
        {"21,20:91,86:24,93:30,29:94,88:4,3:12,9:33,32:36,35:79,78:39,38:71,41:72,42:74,44:18,89:73,43:75,97:76,45:"
         "85,81:77,46:27,26",
         21},
        {"21,64:24,65:30,66:4,17:33,67:36,68:79,84:39,69:27,70", 9},
        {"91,64:94,66:12,17", 3},
        {"2,21:10,91:3,24:14,27:4,30:12,94:15,33:1,36:7,79:11,39", 10},
        {"2,22:10,22:3,25:14,28:4,31:12,31:15,34:1,37:7,80:11,40", 10},
        {"21,91:20,86:10,14:30,94:4,12:93,23", 6},
    };
    for (const Case& c : cases) {
        QStringList problems;
        // The 3 only tags the rows; a table must give exactly its row count and leave the report
        // list empty.
        EXPECT_EQ(QRVReharmMaster::parseSubstitutions(QString::fromLatin1(c.text), 3, &problems).size(), c.rows)
            << c.text;
        EXPECT_TRUE(problems.isEmpty()) << c.text;
    }
}

TEST(ReharmParser, OriginalsJoinedByADashShareTheirSubstitute)
{
    EXPECT_EQ(QRVReharmMaster::parseSubstitutions(QStringLiteral("21-91,71"), 4), (Rows{{4, 21, 71}, {4, 91, 71}}));
    const Rows table = QRVReharmMaster::parseSubstitutions(QStringLiteral("2,22:10,22:4,31"), 4);
    // {5, 5} and {22, 22}: an id that is no row's original, even one that only appears as a
    // substitute, looks up as itself, while originals 2 and 10 share substitute 22.
    const std::pair<qint64, qint64> lookups[] = {{2, 22}, {10, 22}, {4, 31}, {5, 5}, {22, 22}};
    for (const auto& [id, expected] : lookups)
        EXPECT_EQ(QRVReharmMaster::lookup(id, table), expected) << id;
}

// Unknown ids read as the map's first function, so a malformed entry must
// give no row at all rather than a row to function 0.
TEST(ReharmParser, MalformedEntriesGiveNoRowAndAreReported)
{
    // Each text holds a single bad entry, so each must give no rows and exactly one report.
    const char* const texts[] = {"21", "x,5", "21,y", "21-,5", "1.5,3", "", "4,3,2"};
    for (const char* text : texts) {
        QStringList problems;
        EXPECT_TRUE(QRVReharmMaster::parseSubstitutions(QString::fromLatin1(text), 0, &problems).empty()) << text;
        EXPECT_EQ(problems.size(), 1) << text;
    }
    QStringList problems;
    // Good entries on either side of a bad one still parse: "bad" is dropped with one report, and
    // the signed numbers +8 and -6 read as 8 and -6.
    EXPECT_EQ(QRVReharmMaster::parseSubstitutions(QStringLiteral("3,1:bad:+8,-6"), 1, &problems),
              (Rows{{1, 3, 1}, {1, 8, -6}}));
    EXPECT_EQ(problems.size(), 1);
}

// The engine's own tables hold only functions of the shipped map, with no
// original twice in one table.
TEST_F(ReharmFixture, EngineTablesNameOnlyMapFunctions)
{
    const QRVReharmMaster& m = QRVReharmMaster::sharedReharmMaster();
    const std::vector<const Rows*> tables{&m.subVSubstitutes,
                                          &m.interpolationIISubstitues,
                                          &m.interpolationSus4Substitues,
                                          &m.interpolationMinorSus4Substitues,
                                          &m.secondaryVNormalSubstitutes,
                                          &m.secondaryVIIDimNormalSubstitutes,
                                          &m.modalInterchangeSubstitutes};
    // Valid function ids run from 0 to one less than the loaded map's simple-function count.
    const qint64 functionCount = qint64(map->simpleFunctionsArray.size());
    for (const Rows* table : tables) {
        EXPECT_FALSE(table->empty());
        std::set<qint64> originals;
        for (const auto& row : *table) {
            // The second member of insert's result is false when the original is already in the
            // set, so a repeated original fails here.
            EXPECT_TRUE(originals.insert(row.originalFunctionID).second) << row.originalFunctionID;
            EXPECT_GE(row.originalFunctionID, 0);
            EXPECT_LT(row.originalFunctionID, functionCount);
            EXPECT_GE(row.substituteFunctionID, 0);
            EXPECT_LT(row.substituteFunctionID, functionCount);
            EXPECT_NE(row.originalFunctionID, row.substituteFunctionID);
        }
    }
}

// Every template's scale and chord, and every fixed pair the engine writes,
// are a pair of the catalogue.
TEST_F(ReharmFixture, EveryTemplateAndFixedPairIsACataloguePair)
{
    auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    // Starts with the pairs the engine writes directly, then appends the scale and chord of each
    // template.
    std::vector<std::pair<qint64, qint64>> wanted{
        {QRVReharmMaster::minorSus4ScaleID, QRVReharmMaster::minorSus4ChordID},
        {137, 77},
        {15, 77},
        {101, 77}};
    for (const QString& t : QRVReharmMaster::allTemplates()) {
        const QStringList fields = t.split(QLatin1Char(','));
        // A template is 13 comma-separated fields, with the scale in field 1 and the chord in
        // field 2; the ASSERT stops before a shorter template could be indexed out of range.
        ASSERT_EQ(fields.size(), 13) << t.toStdString();
        wanted.push_back({fields[1].toLongLong(), fields[2].toLongLong()});
    }
    for (const auto& [scale, chordID] : wanted) {
        // A negative index means the catalogue has no such pair.
        EXPECT_GE(pairs.getPairIndex(scale, chordID), 0) << scale << "/" << chordID;
    }
}

} // namespace
