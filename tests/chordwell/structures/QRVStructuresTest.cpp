// The structure catalogue loaded from the framework's structures file:
// loading and its messages, global indexes, the file read and written back,
// mode navigation and reset.
#include "Chordwell/structures/QRVStructures.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/StoragePaths.h"
#include "common/CataloguePairs.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Recorder : QRVStructuresDelegate {
    QStringList statuses;
    int finished = 0;
    void structuresLoadingStatus(const QString& status) override { statuses << status; }
    void structuresDidFinishLoading() override { ++finished; }
};

// A framework bundle of its own whose structures file is the given text.
class OwnStructuresFile {
public:
    explicit OwnStructuresFile(const QString& text)
        : resources("BREVANT_RESOURCES", dir.path().toUtf8())
    {
        QDir().mkpath(dir.path() + QStringLiteral("/Chordwell"));
        QFile file(dir.path() + QStringLiteral("/Chordwell/mcircleall.xml"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
    }

private:
    QTemporaryDir dir;
    testenv::ScopedEnvironmentVariable resources;
};

QString structureRecord(int n, const QStringList& names, int defaultSlot)
{
    QString text = QStringLiteral("<mStructure>\n<n>%1</n>\n<isFavorite>0</isFavorite>\n<names>\n").arg(n);
    for (int i = 0; i < names.size(); ++i)
        text += QStringLiteral("<name d='%1' >%2</name>\n").arg(i == defaultSlot ? 1 : 0).arg(names[i]);
    return text + QStringLiteral("</names>\n<isHexatonic>0</isHexatonic>\n</mStructure>\n");
}

} // namespace

// A catalogue of its own: the shared one may have been loaded by an earlier
// test of the process.
TEST(QRVStructures, loadingReportsEveryStepAndFinishesLater)
{
    const auto structures = std::make_shared<QRVStructures>();
    auto recorder = std::make_shared<Recorder>();
    structures->delegate = recorder;
    structures->parseXML();
    const QStringList& s = recorder->statuses;
    ASSERT_EQ(s.size(), 1 + 344 + 6);
    EXPECT_EQ(s.front(), QStringLiteral("Loading structures..."));
    // One text per family, with the family's id: the first family is the
    // major-scale family, 273 in the plain numbering.
    EXPECT_EQ(s[1], QStringLiteral("Loading Mode Structures...273 of 344"));
    for (int i = 1; i <= 344; ++i)
        EXPECT_TRUE(s[i].startsWith(QStringLiteral("Loading Mode Structures...")) &&
                    s[i].endsWith(QStringLiteral(" of 344")));
    EXPECT_EQ(s.mid(345),
              (QStringList{"Assigning Modes...", "Building Cross Indexes...", "Creating Triads and Sevenths Chords...",
                           "Creating collections...", "Loading Indexes...", "Almost Done..."}));
    EXPECT_EQ(recorder->finished, 0);       // delivered by the main queue
    EXPECT_EQ(structures->parser, nullptr); // the reading used a parser of its own
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->finished, 1);

    // Loading again reads nothing and keeps the families, their numbering
    // and their names and triad pairs (not appended a second time).
    const auto ionian = structures->structureByGlobalIndex(0);
    const std::size_t names = ionian->names.size();
    const std::size_t wholeTonePairs = structures->structureByGlobalIndex(25)->hexatonicPairsArray.size();
    recorder->statuses.clear();
    structures->parseXML();
    EXPECT_EQ(recorder->statuses.size(), 7);
    EXPECT_EQ(structures->structureModesArrays.size(), 344u);
    EXPECT_EQ(structures->structureByGlobalIndex(0), ionian);
    EXPECT_EQ(ionian->names.size(), names);
    EXPECT_EQ(structures->structureByGlobalIndex(25)->hexatonicPairsArray.size(), wholeTonePairs);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->finished, 2);
}

TEST(QRVStructures, loadingWithoutADelegateStillFinishes)
{
    QRVStructures structures;
    structures.parseXML();
    QCoreApplication::processEvents(); // the completion finds no delegate
    EXPECT_EQ(structures.allStructuresArrayByGlobalIndex.size(), 2036u);
}

TEST(QRVStructures, globalIndexesNumberEveryStructureInFileOrder)
{
    QRVStructures& s = testenv::loadedStructures();
    ASSERT_EQ(s.allStructuresArrayByGlobalIndex.size(), 2036u);
    int g = 0;
    for (std::size_t j = 0; j < s.structureModesArrays.size(); ++j) {
        const auto& family = s.structureModesArrays[j];
        EXPECT_EQ(family->indexInMainStructuresArray, int(j));
        for (std::size_t k = 0; k < family->structures.size(); ++k) {
            const auto& st = family->structures[k];
            EXPECT_EQ(st->globalIndex, g);
            EXPECT_EQ(st->indexInModes, int(k));
            EXPECT_EQ(st->modeIndexInStructures, int(j));
            EXPECT_EQ(st->modeCount, int(family->structures.size()));
            EXPECT_EQ(s.structureByGlobalIndex(g), st);
            ++g;
        }
    }
    // An index the catalogue does not hold gives the first structure.
    EXPECT_EQ(s.structureByGlobalIndex(-1)->globalIndex, 0);
    EXPECT_EQ(s.structureByGlobalIndex(2036)->globalIndex, 0);
}

TEST(QRVStructures, indexesThatOtherPartsWriteAsNumbers)
{
    QRVStructures& s = testenv::loadedStructures();
    EXPECT_EQ(s.majorscale()->defaultName(), QStringLiteral("Ionian"));
    EXPECT_EQ(s.aeolianMinorScale()->defaultName(), QStringLiteral("Aeolian"));
    EXPECT_EQ(s.harmonicMinorScale()->defaultName(), QStringLiteral("Harmonic Minor"));
    // Notes by semitone above the root, as the structures themselves read them.
    const struct {
        int index;
        const char* binaryCode;
    } cases[] = {
        {0, "101011010101"},   {3, "101101011010"},   {6, "101010110101"},   {11, "110110101010"},
        {13, "101010110110"},  {14, "101101011001"},  {15, "110011011010"},  {53, "100010010000"},
        {56, "100100010000"},  {65, "100010010001"},  {69, "100100010010"},  {71, "100010010100"},
        {75, "100100010100"},  {77, "100010010010"},  {81, "100010001010"},  {99, "100010100010"},
        {101, "110111011010"}, {124, "100001010010"}, {128, "100100010001"}, {137, "110110110110"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.structureByGlobalIndex(c.index)->binaryCode(), QString::fromLatin1(c.binaryCode)) << c.index;
    // Family 18: sus2, sus4 and the quartal trichord, all counted as triads.
    for (int g : {62, 63, 64}) {
        EXPECT_EQ(s.structureByGlobalIndex(g)->originalId, 18);
        EXPECT_TRUE(s.structureByGlobalIndex(g)->isTriad) << g;
    }
}

TEST(QRVStructures, indexMapHoldsNoStaleEntriesAfterRebuild)
{
    QRVStructures s;
    s.parseXML();
    const int dropped = s.structureModesArrays.back()->structures.front()->globalIndex;
    s.structureModesArrays.pop_back();
    s.loadAllStructuresArrayByGlobalIndex();
    EXPECT_EQ(s.globalIndexToSortedIndex.size(), int(s.allStructuresArrayByGlobalIndex.size()));
    EXPECT_FALSE(s.globalIndexToSortedIndex.contains(dropped));
    EXPECT_EQ(s.structureByGlobalIndex(dropped)->globalIndex, 0);
}

TEST(QRVStructures, writingTheLoadedCatalogueGivesTheFileBack)
{
    QRVStructures& s = testenv::loadedStructures();
    const std::optional<QString> path =
        QRVData::sharedQRVData().bundleURL(QStringLiteral("mcircleall"), QStringLiteral("xml"), true);
    ASSERT_TRUE(path.has_value());
    s.createStructuresXML(false, false);
    EXPECT_TRUE(s.mCircleXML.xmlString == testenv::fileText(*path)) << "the written text differs from the file";
    EXPECT_FALSE(QFile::exists(plat::StoragePaths::applicationSupportDir() + QStringLiteral("/mcircleall")));

    // Saving writes the same text under the resource name, without extension.
    plat::ConsoleCapture console;
    s.createStructuresXML(true, true);
    EXPECT_EQ(testenv::fileText(plat::StoragePaths::applicationSupportDir() + QStringLiteral("/mcircleall")),
              s.mCircleXML.xmlString);
    ASSERT_GE(console.lines().size(), 2);
    EXPECT_EQ(console.lines()[0], QStringLiteral("Circle All XML"));
}

TEST(QRVStructures, readerTakesRecordsAsTheyComeAndEscapesNamesOnWriting)
{
    // The second family has no "sourceN" (it keeps the first's), its second
    // record marks slot 2 as default, has a fifth name and an escaped name.
    const QString file =
        QStringLiteral("<mcircle>\n<mMode>\n<originalId>5</originalId>\n<vector>4,4,4</vector>\n<sourceN>1</sourceN>\n"
                       "<mStructures>\n") +
        structureRecord(1, {"Augmented", "", "", ""}, 0) +
        QStringLiteral("</mStructures>\n</mMode>\n<mMode>\n<originalId>7</originalId>\n<vector>1,3,8</vector>\n"
                       "<mStructures>\n") +
        structureRecord(1, {"Major", "", "", ""}, 0) +
        structureRecord(2, {"A &amp; B", "Second", "Third &lt;3&gt;", "", "Fifth"}, 2) +
        structureRecord(3, {"", "", "", ""}, 0) + QStringLiteral("</mStructures>\n</mMode>\n</mcircle>\n");
    OwnStructuresFile own(file);
    QRVStructures s;
    s.parseXML();
    ASSERT_EQ(s.structureModesArrays.size(), 2u);
    EXPECT_EQ(s.structureModesArrays[1]->sourceN, 1);
    const auto second = s.structureByGlobalIndex(2);
    EXPECT_EQ(second->names, (std::vector<QString>{"A & B", "Second", "Third <3>", ""}));
    EXPECT_EQ(second->defaulNameIndex, 2);
    EXPECT_EQ(s.structureByGlobalIndex(3)->isUnnamed(), true);

    s.createStructuresXML(false, false);
    EXPECT_TRUE(s.mCircleXML.xmlString.contains(QStringLiteral("<name d='0' >A &amp; B</name>\n")));
    EXPECT_TRUE(s.mCircleXML.xmlString.contains(QStringLiteral("<name d='1' >Third &lt;3&gt;</name>\n")));
    // Written and read again, the names come back unchanged.
    OwnStructuresFile again(s.mCircleXML.xmlString);
    QRVStructures reread;
    reread.parseXML();
    EXPECT_EQ(reread.structureByGlobalIndex(2)->names, second->names);
}

TEST(QRVStructures, hexatonicPairsReadTheirTriadsByGlobalIndex)
{
    QRVStructures& s = testenv::loadedStructures();
    const auto wholeTone = s.structureByGlobalIndex(25);
    ASSERT_TRUE(wholeTone->isHexatonic);
    ASSERT_EQ(wholeTone->hexatonicPairsArray.size(), 1u);
    EXPECT_EQ(wholeTone->hexatonicPairsArray[0]->triadA, s.structureByGlobalIndex(21));
    EXPECT_EQ(wholeTone->hexatonicPairsArray[0]->triadB, s.structureByGlobalIndex(21));
    for (const auto& st : s.allStructuresArrayByGlobalIndex)
        for (const auto& pair : st->hexatonicPairsArray)
            EXPECT_TRUE(pair->triadA && pair->triadB) << st->globalIndex;
}

TEST(QRVStructures, modeStepsWrapAroundTheFamily)
{
    QRVStructures& s = testenv::loadedStructures();
    const auto ionian = s.structureByGlobalIndex(0);
    const auto lydian = s.structureByGlobalIndex(6);
    EXPECT_EQ(s.getNextModeOverCircle(ionian), s.structureByGlobalIndex(1));
    EXPECT_EQ(s.getPrevModeOverCircle(ionian), lydian);
    EXPECT_EQ(s.getNextModeOverCircle(lydian), ionian);
    // By mode number (the pitch of each mode's first note): C Ionian, D Dorian...
    EXPECT_EQ(s.getNextModeByNumber(ionian), s.structureByGlobalIndex(2));
    EXPECT_EQ(s.getPrevModeByNumber(ionian), s.structureByGlobalIndex(5));
    // A family of one mode steps onto itself.
    const auto wholeTone = s.structureByGlobalIndex(25);
    EXPECT_EQ(s.getNextModeOverCircle(wholeTone), wholeTone);
    EXPECT_EQ(s.getPrevModeByNumber(wholeTone), wholeTone);
}

TEST(QRVStructures, changeModeByPatternKeepsTheNotesWhenLocked)
{
    QRVStructures& s = testenv::loadedStructures();
    const auto ionian = s.structureByGlobalIndex(0);
    ionian->setRoot(60);
    auto unlocked = s.changeModeByPattern(ionian, 1, false, true);
    EXPECT_EQ(unlocked.structure, s.structureByGlobalIndex(1));
    EXPECT_EQ(unlocked.root, 60);
    EXPECT_FALSE(unlocked.isSharps);
    // Round the circle forward: Mixolydian on G, the second member (a fifth up).
    auto circle = s.changeModeByPattern(ionian, 1, true, true);
    EXPECT_EQ(circle.structure, s.structureByGlobalIndex(1));
    EXPECT_EQ(circle.root % 12, 7);
    // By number backward: Locrian on the highest note, B.
    auto byNumber = s.changeModeByPattern(ionian, 0, true, false);
    EXPECT_EQ(byNumber.structure, s.structureByGlobalIndex(5));
    EXPECT_EQ(byNumber.root % 12, 11);
    EXPECT_FALSE(byNumber.isSharps);
    ionian->storeData();
}

TEST(QRVStructures, copiesByPositionAreNewObjects)
{
    QRVStructures& s = testenv::loadedStructures();
    const auto copies = s.structureGlobalIndexArrayToStructuresArray({3, 0, 5000});
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], s.structureByGlobalIndex(3));
    EXPECT_EQ(copies[0]->defaultName(), QStringLiteral("Aeolian"));
    EXPECT_EQ(copies[1]->globalIndex, 0);
}

TEST(QRVStructures, resetEmptiesTheFamiliesAndTheNextLoadingReadsAgain)
{
    QRVStructures& s = testenv::loadedStructures();
    s.resetToDefaults(true);
    EXPECT_TRUE(s.structureModesArrays.empty());
    ASSERT_TRUE(s.realCurCollection.has_value());
    EXPECT_TRUE(s.realCurCollection->sections.empty());
    EXPECT_FALSE(QFile::exists(plat::StoragePaths::applicationSupportDir() + QStringLiteral("/mcircleall.xml")));
    s.parseXML();
    EXPECT_EQ(s.structureModesArrays.size(), 344u);
    EXPECT_EQ(s.structureByGlobalIndex(0)->names.size(), 4u);
    // Without the user's file, the framework's file is copied into the storage.
    s.resetToDefaults(false);
    EXPECT_TRUE(QFile::exists(plat::StoragePaths::applicationSupportDir() + QStringLiteral("/mcircleall.xml")));
}

// A chord structure is a chord of itself: its chord list, its chord and its
// notes' chord point back at it, shared pointers in a cycle. A catalogue
// destroyed, or reset and read again, left every structure it had read
// alive (600 KB a reading).
TEST(QRVStructures, RegressionStructuresAreFreedWithTheirCatalogue)
{
    for (const bool resetAndReadAgain : {false, true}) {
        SCOPED_TRACE(resetAndReadAgain ? "reset and read again" : "destroyed");
        std::vector<std::weak_ptr<QRVStructure>> read;
        bool chordOfItself = false;
        {
            QRVStructures s;
            s.parseXML();
            for (const auto& family : s.structureModesArrays)
                for (const auto& st : family->structures) {
                    read.push_back(st);
                    const auto& chords = st->chordStructures;
                    chordOfItself = chordOfItself || std::find(chords.begin(), chords.end(), st) != chords.end();
                }
            if (resetAndReadAgain) {
                s.resetToDefaults(true);
                s.parseXML();
                EXPECT_FALSE(s.structureModesArrays.empty());
                EXPECT_EQ(std::count_if(read.begin(), read.end(), [](const auto& st) { return !st.expired(); }), 0);
            }
        }
        EXPECT_TRUE(chordOfItself);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(std::count_if(read.begin(), read.end(), [](const auto& st) { return !st.expired(); }), 0);
    }
}

TEST(QRVStructures, triadPairsAndShiftsAreReadAsWritten)
{
    // A pair listing triad B first takes the triad A of the pair before it; a
    // shift that is not a number reads as 0.
    const QString file = QStringLiteral(
        "<mcircle>\n<mMode>\n<originalId>1</originalId>\n<vector>2,2,2,2,2,2</vector>\n<sourceN>1</sourceN>\n"
        "<mStructures>\n<mStructure>\n<n>1</n>\n<isFavorite>1</isFavorite>\n<names>\n"
        "<name d='1' >Whole</name>\n</names>\n<isHexatonic>1</isHexatonic>\n<hpairs>\n"
        "<hpair>\n<triadA shiftA='1' >7</triadA>\n<triadB shiftB='x' >8</triadB>\n</hpair>\n"
        "<hpair>\n<triadB shiftB='3' >9</triadB>\n<triadA shiftA='5' >6</triadA>\n</hpair>\n"
        "</hpairs>\n</mStructure>\n</mStructures>\n</mMode>\n</mcircle>\n");
    OwnStructuresFile own(file);
    QRVStructures s;
    s.parseXML();
    const auto st = s.structureByGlobalIndex(0);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->isFavorite);
    ASSERT_EQ(st->hexatonicPairsArray.size(), 2u);
    EXPECT_EQ(st->hexatonicPairsArray[0]->triadAGlobalIndex, 7);
    EXPECT_EQ(st->hexatonicPairsArray[0]->triadANodeShift, 1);
    EXPECT_EQ(st->hexatonicPairsArray[0]->triadBNodeShift, 0);
    EXPECT_EQ(st->hexatonicPairsArray[1]->triadAGlobalIndex, 7);
    EXPECT_EQ(st->hexatonicPairsArray[1]->triadANodeShift, 1);
    EXPECT_EQ(st->hexatonicPairsArray[1]->triadBGlobalIndex, 9);
    EXPECT_EQ(st->hexatonicPairsArray[1]->triadBNodeShift, 3);
    // Four slots: the missing names are empty.
    EXPECT_EQ(st->names, (std::vector<QString>{"Whole", "", "", ""}));
}
