/*
 * Tests for QRVCustomMapPairMaster, which reads style-map files into the functions of a map built
 * by QRVMapaDataMaster::makeFromFile. Each test builds a map, points the reader's mapData at it,
 * loads a file, and then checks each touched function's pairs, default pair index and current pair
 * index. One test checks the titles that customMapNameParser collects. Two tests check files read
 * by path: a load by path must leave the map and the reader exactly as feeding the same bytes to
 * plat::XMLParser would. A file whose bytes change is read again, and a file that is gone fails to
 * load.
 */
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/customMapNameParser.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/XMLParser.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Each test gets a fresh map from edge-map.xml and a reader bound to it. Loading writes into the
// functions of the map held in mapData, so that field is set before any load.
class CustomMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called only for its side effect; the result is dropped. Every test in these files calls
        // it before building a map.
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/edge-map.xml"));
        reader.mapData = map;
    }

    // Gives the stored function behind array position index, with no bounds check. MapDataTest
    // asserts that edge-map has five functions, so index must be 0 to 4.
    QRVStoredSimpleFunction& stored(size_t index) { return *map->simpleFunctionsArray[index]->storedFunction; }

    std::shared_ptr<QRVMapaDataMaster> map;
    QRVCustomMapPairMaster reader;
};

TEST_F(CustomMap, ThreePairsWithTheSecondDefaultMakeTheSecondDefaultAndCurrent)
{
    // Function 1 gets three pairs and the second is marked default. Loading sets both the stored
    // default index and the function's curPairIndex to 1.
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/three-ccs.xml")));
    const QRVStoredSimpleFunction& f = stored(1);
    ASSERT_EQ(f.pairs.size(), 3u);
    ASSERT_EQ(f.pairFunctionalSymbols.size(), 3u);
    EXPECT_EQ(f.defaultPairIndexInMyPairs, 1);
    EXPECT_EQ(map->simpleFunctionsArray[1]->curPairIndex, 1);
    // The first pair in file order stays first: scale global index 1 and chord global index 77.
    EXPECT_EQ(f.pairs[0].pair().stGlobalIndex, 1);
    EXPECT_EQ(f.pairs[0].pair().chGlobalIndex, 77);
    EXPECT_TRUE(f.pairs[1].isDefault);
    EXPECT_FALSE(f.pairs[2].isDefault); // "0" after "1"
    // The third pair's include is read as false.
    EXPECT_FALSE(f.pairs[2].include);
}

TEST_F(CustomMap, APairThatLeavesOutItsFlagsTakesThoseOfThePairBefore)
{
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/three-ccs.xml")));
    // Function 0 has two pairs. The second pair leaves out its include and isDefault elements and
    // takes the true values of the first pair.
    const QRVStoredSimpleFunction& tonic = stored(0);
    ASSERT_EQ(tonic.pairs.size(), 2u);
    EXPECT_TRUE(tonic.pairs[1].isDefault);
    EXPECT_TRUE(tonic.pairs[1].include);
    // The later default is the one kept.
    EXPECT_EQ(tonic.defaultPairIndexInMyPairs, 1);
}

TEST_F(CustomMap, ASecondEntryForOneFunctionReplacesThePairsOfTheFirst)
{
    // This file names function 1 twice. Only the second entry's single pair, chord 69, remains,
    // and it becomes the default at index 0.
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/duplicate-function.xml")));
    const QRVStoredSimpleFunction& f = stored(1);
    ASSERT_EQ(f.pairs.size(), 1u);
    EXPECT_EQ(f.pairs[0].pair().chGlobalIndex, 69);
    EXPECT_EQ(f.defaultPairIndexInMyPairs, 0);
}

TEST_F(CustomMap, AnIdNotOnTheMapFillsTheFirstFunctionAndBadNumbersReadAsZero)
{
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/duplicate-function.xml")));
    // The pair under an id the edge map lacks lands on function 0, the same fallback
    // simpleFunction gives for unknown ids in MapDataTest.
    ASSERT_EQ(stored(0).pairs.size(), 1u);
    EXPECT_EQ(stored(0).pairs[0].pair().chGlobalIndex, 65);
    // Scale "x" and an empty chord read as 0: the database's first pair stands in.
    ASSERT_EQ(stored(3).pairs.size(), 1u);
}

TEST_F(CustomMap, FunctionsTheFileDoesNotNameKeepTheirPairs)
{
    // Function 4 is given a pair before the load. Three-ccs.xml does not name function 4, so that
    // pair must survive the load.
    stored(4).addPair(1, 77, true, true);
    ASSERT_TRUE(reader.loadMapFile(testenv::fixturePath("map/three-ccs.xml")));
    EXPECT_EQ(stored(4).pairs.size(), 1u);
}

TEST(CustomMapNames, TheNameReaderGivesOneEntryPerDescription)
{
    // The parser starts with an empty list. Each readFile appends one title entry per file, in the
    // order the files are read. The shared instance holds ten, one per style map.
    customMapNameParser names({});
    names.readFile(testenv::fixturePath("map/three-ccs.xml"));
    names.readFile(testenv::fixturePath("map/duplicate-function.xml"));
    ASSERT_EQ(names.mapTitles.size(), 2u);
    EXPECT_EQ(names.mapTitles[0].title, "Three pairs");
    EXPECT_EQ(names.mapTitles[1].descripcion, "The same function twice.");
    EXPECT_EQ(customMapNameParser::shared().mapTitles.size(), 10u);
}

// Everything loading a style map may change: each function's pairs and
// current pair, and what the reader holds.
QString mapState(const QRVMapaDataMaster& map, const QRVCustomMapPairMaster& reader)
{
    // The reader's current function is printed as its position in the map's array, not as a
    // pointer. The two maps compared below are distinct objects, so only a position can match. If
    // the function is not in the array, std::find gives end and the position equals the array
    // size.
    QString text = QString("reader %1 %2 %3 %4 %5 %6 '%7'\n")
                       .arg(reader.curSimpleFunctionID)
                       .arg(reader.curScaleId)
                       .arg(reader.curChordId)
                       .arg(reader.curInclude)
                       .arg(reader.curIsDefault)
                       .arg(reader.curSimpleFunction ? QString::number(std::find(map.simpleFunctionsArray.begin(),
                                                                                 map.simpleFunctionsArray.end(),
                                                                                 reader.curSimpleFunction) -
                                                                       map.simpleFunctionsArray.begin())
                                                     : QString("none"))
                       .arg(reader.currentContent);
    // One line per function gives its symbol, current pair index, default index, symbol count, and
    // then each pair as scale/chord/include/isDefault.
    for (const auto& function : map.simpleFunctionsArray) {
        const QRVStoredSimpleFunction& f = *function->storedFunction;
        text += QString("%1 current %2 default %3 symbols %4:").arg(f.sMFunction.f).arg(function->curPairIndex)
                    .arg(f.defaultPairIndexInMyPairs).arg(f.pairFunctionalSymbols.size());
        for (const auto& pair : f.pairs)
            text += QString(" %1/%2/%3/%4").arg(pair.pair().stGlobalIndex).arg(pair.pair().chGlobalIndex)
                        .arg(pair.include).arg(pair.isDefault);
        text += "\n";
    }
    return text;
}

// A style map is parsed once per file's bytes and replayed at later loads;
// every load leaves map and reader as parsing the file would. Over random
// sequences of files (whole ones, and ones that lean on what the reader
// holds: a pair before its values, pairs before any function, a broken end,
// text after the last pair, no element at all) one reader loads each file
// from its path again and again, the other parses the same bytes each time.
TEST(CustomMapKept, LoadingTheSameBytesAgainLeavesWhatParsingLeaves)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    // Reads a fixture's bytes, or returns an empty array when the open fails. The assertion below
    // turns that silent empty result into a failure for every file except "no element".
    auto fixture = [](const char* name) {
        QFile file(testenv::fixturePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The hand-written files leave the reader mid-state. One has an empty ccs before the one with
    // values. One has ccs with no enclosing function. One stops inside an element. One has text
    // after the last pair. One is empty.
    const std::pair<const char*, QByteArray> files[] = {
        {"three pairs", fixture("map/three-ccs.xml")},
        {"a function twice", fixture("map/duplicate-function.xml")},
        {"a pair before its values", "<custommap><mapa><function><id>2</id><ccs></ccs><ccs><scale>1</scale>"
                                     "<chord>77</chord></ccs></function></mapa></custommap>"},
        {"pairs before any function", "<custommap><mapa><ccs><scale>2</scale><chord>69</chord><include>0</include>"
                                      "</ccs></mapa></custommap>"},
        {"a broken end", "<custommap><mapa><function><id>3</id><ccs><scale>1</scale><chord>77</chord>"
                         "<isDefault>1</isDefault></ccs><ccs><scale>6"},
        {"text after the last pair", "<custommap><function><id>0</id><ccs><scale>1</scale><chord>77</chord></ccs>"
                                     "left</function></custommap>"},
        {"no element", ""},
    };
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(std::string(name) == "no element" || !bytes.isEmpty()) << name;
    // Each file is written as mapa<i>.xml, where i is its position in the list, so that the loaded
    // reader reads it by path.
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    for (std::size_t i = 0; i < std::size(files); ++i) {
        QFile file(dir.filePath(QString("mapa%1.xml").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(files[i].second);
    }
    // The fixed seed makes the 12 sequences of 10 steps repeat from run to run. Each step picks
    // random() % 7, one of the seven files.
    std::mt19937 random(917);
    for (int sequence = 0; sequence < 12; ++sequence) {
        // Two separate maps from the same fixture, so that neither reader's writes reach the
        // other's map.
        const auto loadedMap = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/edge-map.xml"));
        const auto parsedMap = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/edge-map.xml"));
        ASSERT_TRUE(loadedMap && parsedMap);
        QRVCustomMapPairMaster loaded;
        loaded.mapData = loadedMap;
        QRVCustomMapPairMaster parsed;
        parsed.mapData = parsedMap;
        // The readers live across all ten steps, so whatever one file leaves behind feeds the next
        // file. A replayed load that drops or restores that state differently shows up in the
        // comparison.
        for (int step = 0; step < 10; ++step) {
            const std::size_t i = random() % std::size(files);
            SCOPED_TRACE(QString("sequence %1 step %2: %3").arg(sequence).arg(step).arg(files[i].first).toStdString());
            ASSERT_TRUE(loaded.loadMapFile(dir.filePath(QString("mapa%1.xml").arg(i))));
            // This reader gets the bytes directly, with itself as the parser's delegate, and never
            // goes through loadMapFile.
            plat::XMLParser parser(files[i].second);
            parser.setDelegate(&parsed);
            parser.parse();
            ASSERT_EQ(mapState(*loadedMap, loaded), mapState(*parsedMap, parsed));
        }
    }
}

// A file whose bytes change is read anew; a file that is gone is not read.
TEST(CustomMapKept, AChangedFileIsReadAgain)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/edge-map.xml"));
    ASSERT_TRUE(map);
    QRVCustomMapPairMaster reader;
    reader.mapData = map;
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath("mapa.xml");
    // Each version pairs file bytes with the chord expected on function 1. The third version's
    // bytes equal the first's, so after the second version the load must give 77 again rather than
    // keep 69.
    const std::pair<QByteArray, qint64> versions[] = {
        {"<custommap><function><id>1</id><ccs><scale>1</scale><chord>77</chord></ccs></function></custommap>", 77},
        {"<custommap><function><id>1</id><ccs><scale>2</scale><chord>69</chord></ccs></function></custommap>", 69},
        {"<custommap><function><id>1</id><ccs><scale>1</scale><chord>77</chord></ccs></function></custommap>", 77},
    };
    for (const auto& [bytes, chord] : versions) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // The file is closed before loading so that the written bytes are on disk when loadMapFile
        // reads the path.
        file.close();
        // Each version is loaded twice, so the second load reads bytes it has already seen.
        for (int again = 0; again < 2; ++again) {
            ASSERT_TRUE(reader.loadMapFile(path));
            const auto& pairs = map->simpleFunctionsArray[1]->storedFunction->pairs;
            ASSERT_EQ(pairs.size(), 1u);
            EXPECT_EQ(pairs[0].pair().chGlobalIndex, chord);
        }
    }
    ASSERT_TRUE(QFile::remove(path));
    // Once the file is removed, loading returns false and function 1 keeps the single pair from
    // the last successful load.
    EXPECT_FALSE(reader.loadMapFile(path));
    EXPECT_EQ(map->simpleFunctionsArray[1]->storedFunction->pairs.size(), 1u);
}

} // namespace
