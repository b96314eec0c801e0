#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"
#include "common/CataloguePairs.h"
#include "common/FreshCatalogue.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace {

QRVStoredStructureChordPairs& database()
{
    return QRVStoredStructureChordPairs::sharedStoredStChordPairs();
}

std::vector<int> ids(const std::vector<QRVStoredDegreeNote>& notes)
{
    std::vector<int> result;
    for (const QRVStoredDegreeNote& n : notes)
        result.push_back(n.catMID);
    return result;
}

// A framework bundle of its own for one test: the catalogue reads its
// "cucamonga.xml" from here.
class OwnBundle {
public:
    OwnBundle()
        : resources("BREVANT_RESOURCES", dir.path().toUtf8())
    {
        QDir().mkpath(dir.path() + QStringLiteral("/Chordwell"));
    }
    void write(const QString& text, const QString& name = QStringLiteral("cucamonga"))
    {
        QFile file(dir.path() + QStringLiteral("/Chordwell/") + name + QStringLiteral(".xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

private:
    QTemporaryDir dir;
    testenv::ScopedEnvironmentVariable resources;
};

// Three degree notes (ids 0-2) and pair elements built from them.
const QString kNotes = QStringLiteral("<dns>\n<sdn>0,1,2,2,1,1,1,0,0</sdn>\n<sdn>1,1,12,12,3,1,1,0,0</sdn>\n"
                                      "<sdn>2,1,7,7,9,1,0,1,0</sdn>\n</dns>\n");

QString pairElement(int id, const QString& name, bool withGT = true, bool withUSTs = true)
{
    return QStringLiteral("<pair>\n<header>\n<data>%1,0,%2,53,0,0,1,,,,</data>\n</header>\n"
                          "<notas>0,1,2</notas>\n<ctt>0,1,-1,-1,-1,-1,2,-1,-1,-1,0</ctt>\n<cht>0,1</cht>\n"
                          "<ten>2</ten>\n")
               .arg(id)
               .arg(name) +
        (withGT ? QStringLiteral("<gt>%1</gt>\n").arg(id % 2 ? 0 : 1) : QString()) +
        (withUSTs ? QStringLiteral("<usts>2:0:1:%1:1</usts>\n").arg(id) : QString()) + QStringLiteral("</pair>\n");
}

} // namespace

TEST(QRVNotesCatalogueMaster, frameworkCatalogueLoadsFromTheBundle)
{
    const testenv::FreshCatalogue fresh;
    const auto catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& pairs = database().pairs;
    std::cout << "Stored-notes catalogue: " << catalogue->allDegreeNotes.size() << " degree notes, " << pairs.size()
              << " chord-scale pairs" << std::endl;
    ::testing::Test::RecordProperty("pairCount", static_cast<int>(pairs.size()));
    // Twelve degree notes per pair, one per semitone above the root.
    ASSERT_FALSE(pairs.empty());
    ASSERT_EQ(catalogue->allDegreeNotes.size(), 12 * pairs.size());
    // Ids are positions: the pair reader depends on it.
    for (std::size_t i = 0; i < catalogue->allDegreeNotes.size(); ++i)
        EXPECT_EQ(catalogue->allDegreeNotes[i].catMID, static_cast<int>(i));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].catMID, static_cast<qint64>(i));
        EXPECT_EQ(pairs[i].notas.size(), 12u);
    }
    ASSERT_TRUE(database().majorScalePair.has_value());
    EXPECT_EQ(database().majorScalePair->catMID, 0);
    EXPECT_EQ(database().majorScalePair->chGlobalIndex, 53);
    // The same instance until disposed.
    EXPECT_EQ(catalogue, QRVNotesCatalogueMaster::sharedCatalogMaster());
}

TEST(QRVNotesCatalogueMaster, writingTheReadCatalogueGivesTheSameBytes)
{
    const testenv::FreshCatalogue fresh;
    // The framework's catalogue and the hand-written fixture both come back
    // byte for byte.
    const std::optional<QString> bundled =
        QRVData::sharedQRVData().bundleURL(QStringLiteral("cucamonga"), QStringLiteral("xml"), true);
    ASSERT_TRUE(bundled.has_value());
    plat::ConsoleCapture console; // the writer prints each pair's triads
    EXPECT_EQ(QRVNotesCatalogueMaster::sharedCatalogMaster()->compressedXMLString(), testenv::fileText(*bundled));

    const QString fixture = testenv::fileText(testenv::fixturePath(QStringLiteral("catalogue/cucamonga.xml")));
    OwnBundle bundle;
    bundle.write(fixture);
    QRVNotesCatalogueMaster fromFixture;
    EXPECT_EQ(fromFixture.compressedXMLString(), fixture);
}

TEST(QRVNotesCatalogueMaster, fixturePairsSpellLikeTheirChords)
{
    const testenv::FreshCatalogue fresh;
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    using namespace testenv;
    struct Case {
        PairIds pair;
        int root, acc;
        QStringList chordTones, tensions, guideTones, triads;
        const char* withTensions;
    };
    const std::vector<Case> cases{
        {kDorianMin7,
         2,
         0,
         {"D", "F", "A", "C"},
         {"E", "G", "B"},
         {"F", "C"},
         {"E7\u201C4", "A7\u201C4", "G", "D7\u201C4", "F^7#4", "E.", "C", "B7\u201C4", "A.", "G7\u201C4", "C^74"},
         "m7(9 11 13)"},
        {kMixolydianDom7,
         7,
         0,
         {"G", "B", "D", "F"},
         {"A", "E"},
         {"B", "F"},
         {"A7\u201C4", "E.", "B7\u201C4", "E7\u201C4", "D.", "F^7#4"},
         "7(9 13)"},
        // Without a perfect fifth in the scale, the tension a tritone above
        // the root is spelled "b5", not "#11"; it is still an available
        // tension (the sharp eleventh), listed and shown as "b5".
        {kAlteredAug7,
         7,
         0,
         {"G", "B", "D#", "F"},
         {"Ab", "A#", "Db"},
         {"B", "D#", "F"},
         {"Ab^74", "D#", "A#7\u201C4", "Ab.", "D#7\u201C4", "Db", "B^7#4", "A#.", "F7\u201C4"},
         "aug7(b9 #9 b5)"},
        {kWholeToneAug7, 7, 0, {"G", "B", "D#", "F"}, {"A", "Db"}, {"B", "D#", "F"}, {"A+"}, "aug7(9 b5)"},
        {kLocrianHalfDim,
         11,
         0,
         {"B", "D", "F", "A"},
         {"E", "G"},
         {"D", "F", "A"},
         {"G", "F^7#4", "E.", "B7\u201C4", "E7\u201C4", "A7\u201C4"},
         "m7b5(11 b13)"},
        {kIonianTriad,
         5,
         0,
         {"F", "A", "C"},
         {"G", "D"},
         {"A"},
         {"G7\u201C4", "D.", "A7\u201C4", "D7\u201C4", "C", "A.", "E7\u201C4"},
         "(9 13)"},
        {kMelodicMinorMinMaj7,
         3,
         -1,
         {"Eb", "Gb", "Bb", "D"},
         {"F", "Ab", "C"},
         {"Gb", "D"},
         {"Gb^7#4", "F.", "C7\u201C4", "Bb"},
         "mmaj7(9 11 13)"},
    };
    for (const Case& c : cases) {
        const QRVStoredStructureChordPair& pair = cataloguePair(c.pair);
        auto names = [](const std::vector<QRVStoredNoteName>& list) {
            QStringList result;
            for (const QRVStoredNoteName& n : list)
                result << n.letterSAcc;
            return result;
        };
        EXPECT_EQ(names(pair.chordTonesNoteNames(c.root, c.acc)), c.chordTones) << pair.name.toStdString();
        EXPECT_EQ(names(pair.nonAvoidTensionsNoteNames(c.root, c.acc)), c.tensions) << pair.name.toStdString();
        EXPECT_EQ(names(pair.guideTonesNoteNames(c.root, c.acc)), c.guideTones) << pair.name.toStdString();
        QStringList triads;
        for (const QRVUST& ust : pair.usts)
            triads << ust.ustChordSymbol(c.root, c.acc, false);
        EXPECT_EQ(triads, c.triads) << pair.name.toStdString();
        EXPECT_EQ(pair.chordSymbolTensionsNormalText, QString::fromUtf8(c.withTensions));
    }
}

TEST(QRVNotesCatalogueMaster, fixturePairsAgreeWithTheirDegreeNotes)
{
    const testenv::FreshCatalogue fresh;
    // What a pair lists must agree with the flags of its own degree notes: the
    // available tensions are the non-avoid ninth, eleventh and thirteenth
    // (and the tritone, "b5", of a scale without a perfect fifth);
    // the guide tones are the third (or suspension), the seventh (or sixth)
    // and an altered fifth; every triad is built of non-avoid scale notes,
    // holds at least one tension, counts its tensions right and sounds the
    // intervals of its kind.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const std::map<qint64, std::vector<int>> kindIntervals{
        {0, {0, 4, 7}}, {1, {0, 3, 7}}, {2, {0, 4, 8}}, {3, {0, 5, 10}}, {4, {0, 6, 11}}, {5, {0, 5, 11}},
    };
    for (const QRVStoredStructureChordPair& pair : database().pairs) {
        SCOPED_TRACE(pair.name.toStdString() + " " + pair.chordSymbolNormalText.toStdString());
        std::vector<int> tensions;
        for (const QRVStoredDegreeNote& n : pair.notas) {
            if (n.isInStructure && n.isTension && !n.isAvoid &&
                (n.cttension.contains(QLatin1Char('9')) || n.cttension.contains(QStringLiteral("11")) ||
                 n.cttension.contains(QStringLiteral("13")) || n.cttension == QStringLiteral("b5")))
                tensions.push_back(n.catMID);
        }
        std::vector<int> guideTones;
        for (const QRVStoredDegreeNote& n : pair.chordTones) {
            const bool alteredFifth = n.isCtFifth() && n.cttension != QStringLiteral("5");
            if (!n.isRoot() && (n.isCtThirdOrSus() || n.isCtSeventhOrSixth() || alteredFifth))
                guideTones.push_back(n.catMID);
        }
        if (tensions.empty())
            tensions.push_back(-1); // an empty list is written as one invalid note
        EXPECT_EQ(ids(pair.nonAvoidTensions), tensions);
        EXPECT_EQ(ids(pair.guideTones), guideTones);
        EXPECT_EQ(pair.isCtFifthPerfect, pair.ctFifth.cttension == QStringLiteral("5"));
        for (const QRVStoredDegreeNote& n : pair.chordTones) {
            EXPECT_TRUE(n.isChordTone && n.isInStructure && !n.isTension) << n.cttension.toStdString();
            EXPECT_FALSE(n.isAvoid && !n.isRoot()) << n.cttension.toStdString();
        }
        for (const QRVUST& ust : pair.usts) {
            int tensionCount = 0;
            std::vector<int> intervals;
            for (const QRVStoredDegreeNote& n : ust.ustDegreeNotes(0)) {
                EXPECT_TRUE(n.isInStructure && !n.isAvoid) << ust.xmlString().toStdString();
                tensionCount += n.isTension ? 1 : 0;
                intervals.push_back((n.midiMod12(0) - ust.rootDN.midiMod12(0) + 12) % 12);
            }
            std::sort(intervals.begin(), intervals.end());
            EXPECT_GE(tensionCount, 1) << ust.xmlString().toStdString();
            EXPECT_EQ(ust.tensionAmount, tensionCount) << ust.xmlString().toStdString();
            ASSERT_TRUE(kindIntervals.count(ust.ustID)) << ust.xmlString().toStdString();
            EXPECT_EQ(intervals, kindIntervals.at(ust.ustID)) << ust.xmlString().toStdString();
        }
    }
}

TEST(QRVNotesCatalogueMaster, newIdsStartAfterReading)
{
    const testenv::FreshCatalogue fresh;
    const auto catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    EXPECT_EQ(catalogue->getNewDegreeNoteID(), 0);
    EXPECT_EQ(catalogue->getNewDegreeNoteID(), 1);
    EXPECT_EQ(catalogue->getNewSCPairID(), 0);
    EXPECT_EQ(catalogue->getNewSCPairID(), 1);
}

TEST(QRVNotesCatalogueMaster, disposeLetsTheNextUseReadAgain)
{
    const testenv::FreshCatalogue fresh;
    const auto first = QRVNotesCatalogueMaster::sharedCatalogMaster();
    const std::size_t count = database().pairs.size();
    first->getNewSCPairID();
    database().pairs.clear();
    QRVNotesCatalogueMaster::dispose();
    const auto second = QRVNotesCatalogueMaster::sharedCatalogMaster();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getNewSCPairID(), 0);
    EXPECT_EQ(database().pairs.size(), count);
}

TEST(QRVNotesCatalogueMaster, missingCatalogueLeavesAnEmptyUsableDatabase)
{
    const testenv::FreshCatalogue fresh;
    OwnBundle bundle;
    plat::ConsoleCapture console;
    const auto catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    EXPECT_TRUE(catalogue->allDegreeNotes.empty());
    EXPECT_TRUE(database().pairs.empty());
    EXPECT_FALSE(database().majorScalePair.has_value());
    EXPECT_EQ(console.lines().size(), 1);
    EXPECT_EQ(database().getPair(0, 53).catMID, -1);
    EXPECT_EQ(database().getPairByCatMID(3).catMID, -1);
    EXPECT_EQ(catalogue->compressedXMLString(),
              QStringLiteral("<nCatalogue>\n<dns>\n</dns>\n<pairs>\n</pairs>\n</nCatalogue>\n"));
}

TEST(QRVNotesCatalogueMaster, damagedCatalogueKeepsWhatWasReadBeforeTheDamage)
{
    const testenv::FreshCatalogue fresh;
    OwnBundle bundle;
    bundle.write(QStringLiteral("<nCatalogue>\n") + kNotes + QStringLiteral("<pairs>\n") +
                 pairElement(0, QStringLiteral("Ionian")) + pairElement(1, QStringLiteral("Dorian")) +
                 QStringLiteral("<pair>\n<header>\n<data>2,0,Broken"));
    plat::ConsoleCapture console;
    QRVNotesCatalogueMaster catalogue;
    EXPECT_EQ(catalogue.allDegreeNotes.size(), 3u);
    ASSERT_EQ(database().pairs.size(), 2u);
    EXPECT_EQ(database().pairs[1].name, QStringLiteral("Dorian"));
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines().front().contains(QStringLiteral("2 pairs")));
    ASSERT_TRUE(database().majorScalePair.has_value());
}

TEST(QRVNotesCatalogueMaster, sectionsAndElementsAsTheReaderMeetsThem)
{
    const testenv::FreshCatalogue fresh;
    OwnBundle bundle;
    // Pairs before the degree notes find none of them; a second "dns" restarts
    // the list; a second "pairs" restarts the pairs; a pair without "gt" or
    // "usts" reads them as empty texts; "header" is not needed; an unknown
    // element is ignored but wipes the text read before it.
    bundle.write(QStringLiteral("<nCatalogue>\n<pairs>\n") + pairElement(0, QStringLiteral("Early"), false, false) +
                 QStringLiteral("</pairs>\n") + kNotes +
                 QStringLiteral("<dns>\n<sdn>0,1,2,2,1,1,1,0,0</sdn>\n<sdn>1,1,11,11,b3,1,1,0,0</sdn>\n"
                                "<sdn>2,1,7,7,9,1,0,1,0</sdn>\n</dns>\n<pairs>\n") +
                 pairElement(1, QStringLiteral("First"), false, false) + pairElement(2, QStringLiteral("Second")) +
                 pairElement(3, QStringLiteral("Third"), false, false) +
                 QStringLiteral("<pair>\n<data>4,0,NoHeader,53,0,0,1,,,,</data>\n"
                                "<notas>0,1<comment>ignored</comment>2</notas>\n<odd>x</odd>\n</pair>\n"
                                "</pairs>\n</nCatalogue>\n"));
    QRVNotesCatalogueMaster catalogue;
    const auto& pairs = database().pairs;
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].name, QStringLiteral("First"));
    // The list of the second "dns": the third is now "b3".
    EXPECT_EQ(pairs[0].ctThirdOrSus4.cttension, QStringLiteral("b3"));
    // No "gt" and no "usts" yet for the first pair: empty texts.
    EXPECT_EQ(ids(pairs[0].guideTones), ids(std::vector<QRVStoredDegreeNote>{catalogue.invalidDegreeNote}));
    EXPECT_TRUE(pairs[0].usts.empty());
    EXPECT_EQ(ids(pairs[1].guideTones), (std::vector<int>{1}));
    // The third pair does not take the second's guide tones and triads.
    EXPECT_EQ(ids(pairs[2].guideTones), ids(std::vector<QRVStoredDegreeNote>{catalogue.invalidDegreeNote}));
    EXPECT_TRUE(pairs[2].usts.empty());
    // Without "header"; its "notas" lost "0,1" to the inner element; it has no
    // "cht" of its own.
    EXPECT_EQ(pairs[3].name, QStringLiteral("NoHeader"));
    EXPECT_EQ(ids(pairs[3].notas), (std::vector<int>{2}));
    EXPECT_EQ(ids(pairs[3].chordTones), (std::vector<int>{-1}));
    EXPECT_EQ(catalogue.allDegreeNotes.size(), 3u);
    EXPECT_FALSE(database().majorScalePair.has_value());
}

// The reader kept each element's text from one pair to the next, so a pair
// missing an element (a damaged or hand-edited catalogue) took the previous
// pair's value.
TEST(QRVNotesCatalogueMaster, elementMissingFromAPairReadsAsEmptyNotAsThePreviousPairs)
{
    const testenv::FreshCatalogue fresh;
    OwnBundle bundle;
    bundle.write(QStringLiteral("<nCatalogue>\n") + kNotes + QStringLiteral("<pairs>\n") +
                 pairElement(5, QStringLiteral("Lydian")) +
                 QStringLiteral("<pair>\n<ten>1</ten>\n</pair>\n</pairs>\n</nCatalogue>\n"));
    QRVNotesCatalogueMaster catalogue;
    const auto& pairs = database().pairs;
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].name, QStringLiteral("Lydian"));
    EXPECT_EQ(ids(pairs[0].notas), (std::vector<int>{0, 1, 2}));

    const QRVStoredStructureChordPair& bare = pairs[1];
    const std::vector<int> nothing{-1};
    EXPECT_EQ(bare.catMID, 0);
    EXPECT_TRUE(bare.name.isEmpty());
    EXPECT_EQ(bare.chGlobalIndex, 0);
    EXPECT_EQ(ids(bare.notas), nothing);
    EXPECT_FALSE(bare.ctRoot.isValid);
    EXPECT_FALSE(bare.ninth.isValid);
    EXPECT_EQ(ids(bare.chordTones), nothing);
    EXPECT_EQ(ids(bare.guideTones), nothing);
    EXPECT_TRUE(bare.usts.empty());
    // Its own element is read.
    EXPECT_EQ(ids(bare.nonAvoidTensions), (std::vector<int>{1}));
}

TEST(QRVNotesCatalogueMaster, pairsBeforeDegreeNotesReferToNothing)
{
    const testenv::FreshCatalogue fresh;
    OwnBundle bundle;
    bundle.write(QStringLiteral("<nCatalogue>\n<pairs>\n") + pairElement(0, QStringLiteral("Ionian")) +
                 QStringLiteral("</pairs>\n") + kNotes + QStringLiteral("</nCatalogue>\n"));
    QRVNotesCatalogueMaster catalogue;
    ASSERT_EQ(database().pairs.size(), 1u);
    const QRVStoredStructureChordPair& pair = database().pairs.front();
    EXPECT_EQ(ids(pair.notas), (std::vector<int>{-1, -1, -1}));
    EXPECT_FALSE(pair.ctRoot.isValid);
    EXPECT_FALSE(pair.ctRoot.isAvoid); // the catalogue's own invalid degree note
    EXPECT_EQ(ids(pair.usts.front().ustDegreeNotes(0)), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(catalogue.allDegreeNotes.size(), 3u);
    ASSERT_TRUE(database().majorScalePair.has_value());
}

TEST(QRVNotesCatalogueMaster, printsOnePairElementPerPair)
{
    const testenv::FreshCatalogue fresh;
    const auto catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    plat::ConsoleCapture console;
    catalogue->printPairsXML();
    int pairLines = 0;
    for (const QString& line : console.lines())
        pairLines += line.startsWith(QStringLiteral("<pair>\n<header>\n")) ? 1 : 0;
    EXPECT_EQ(pairLines, static_cast<int>(catalogue->mmPairs->pairs.size()));
}

TEST(QRVNotesCatalogueMaster, fixtureStructureIdsAreRegistered)
{
    const testenv::FreshCatalogue fresh;
    // Every global index the catalogue uses is recorded, with its notes, in the
    // register that a generator of the full structures file must follow.
    struct Structure {
        QString kind, name;
        std::vector<int> semitones;
    };
    std::map<qint64, Structure> registry;
    const QStringList lines =
        testenv::fileText(testenv::fixturePath(QStringLiteral("../../tools/catalogue/structure-ids.tsv")))
            .split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() < 4)
            continue;
        Structure s{cells[1], cells[2], {}};
        for (const QString& n : cells[3].split(QLatin1Char(' ')))
            s.semitones.push_back(n.toInt());
        EXPECT_TRUE(registry.emplace(cells[0].toLongLong(), s).second)
            << "id registered twice: " << cells[0].toStdString();
    }
    // Every pair agrees with the register where it names the structure; the
    // fixture's pairs name only registered structures.
    auto check = [&](const std::vector<QRVStoredStructureChordPair>& pairs, bool allRegistered) {
        for (const QRVStoredStructureChordPair& pair : pairs) {
            if (allRegistered) {
                EXPECT_TRUE(registry.count(pair.stGlobalIndex)) << pair.stGlobalIndex;
                EXPECT_TRUE(registry.count(pair.chGlobalIndex)) << pair.chGlobalIndex;
            }
            if (registry.count(pair.stGlobalIndex)) {
                const Structure& scale = registry[pair.stGlobalIndex];
                EXPECT_EQ(scale.kind, QStringLiteral("scale"));
                EXPECT_EQ(scale.name, pair.name);
                EXPECT_EQ(scale.semitones, pair.relativeMidisMod12InScale()) << pair.name.toStdString();
            }
            if (registry.count(pair.chGlobalIndex)) {
                const Structure& chord = registry[pair.chGlobalIndex];
                EXPECT_EQ(chord.kind, QStringLiteral("chord"));
                std::vector<int> chordTones;
                for (const QRVStoredDegreeNote& n : pair.chordTones)
                    chordTones.push_back(n.midiMod12(0));
                EXPECT_EQ(chord.semitones, chordTones) << pair.name.toStdString() << " " << pair.chGlobalIndex;
            }
        }
    };
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    check(database().pairs, false);
    OwnBundle bundle;
    bundle.write(testenv::fileText(testenv::fixturePath(QStringLiteral("catalogue/cucamonga.xml"))));
    QRVNotesCatalogueMaster fixture;
    ASSERT_EQ(database().pairs.size(), 12u);
    check(database().pairs, true);
}

// Reading the catalogue again (after dispose()) refilled the shared database
// only where the new file said so: a missing file left every pair of the old
// catalogue, and a file without the major-scale pair left the old one, so a
// key signature still spelled through a pair no longer in the database.
TEST(QRVNotesCatalogueMaster, readingAgainReplacesTheWholeDatabase)
{
    const testenv::FreshCatalogue fresh;
    struct Case {
        const char* what;
        QString catalogue; // empty: no catalogue file at all
        QStringList names;
    };
    const Case cases[] = {
        {"missing catalogue", QString(), {}},
        {"catalogue without the major scale",
         QStringLiteral("<nCatalogue>\n") + kNotes + QStringLiteral("<pairs>\n") +
             pairElement(1, QStringLiteral("Dorian")) + QStringLiteral("</pairs>\n</nCatalogue>\n"),
         {QStringLiteral("Dorian")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRVNotesCatalogueMaster::dispose();
        QRVNotesCatalogueMaster::sharedCatalogMaster(); // the framework's catalogue
        ASSERT_TRUE(database().majorScalePair.has_value());
        ASSERT_GT(database().pairs.size(), 12u);

        OwnBundle bundle;
        if (!c.catalogue.isEmpty())
            bundle.write(c.catalogue);
        plat::ConsoleCapture console;
        QRVNotesCatalogueMaster::dispose();
        const auto reread = QRVNotesCatalogueMaster::sharedCatalogMaster();
        QStringList names;
        for (const QRVStoredStructureChordPair& pair : database().pairs)
            names << pair.name;
        EXPECT_EQ(names, c.names);
        EXPECT_FALSE(database().majorScalePair.has_value());
        EXPECT_EQ(QRVKeySignature::majorScaleNotesLink()(), nullptr);
        QRVNotesCatalogueMaster::dispose();
    }
}
