#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class FunctionsList : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
    }

    // A chord on the map function's default pair of the jazz style.
    std::shared_ptr<QRVStoredFunction> chord(qint64 id, qint64 beat, bool modulation = false)
    {
        const auto f = map->simpleFunction(id);
        const auto pair = f->currentPair();
        auto c = std::make_shared<QRVStoredFunction>(f, pair.stGlobalIndex, pair.chGlobalIndex, 2, 0, 2, false,
                                                     modulation, 960, beat);
        c->refreshDerivedValues(0, 0, false, false, false, false, false);
        return c;
    }

    // Every list a test builds is written, read back record by record and
    // written again: the two texts are the same to the byte.
    void TearDown() override
    {
        for (const QRVFunctionsList* list : built) {
            const QString written = list->xmlElement().xmlString;
            QRVFunctionsList reread;
            for (QString line : written.split('\n')) {
                if (!line.startsWith("<w>"))
                    continue;
                line.remove("<w>").remove("</w>");
                reread.list.push_back(saver.storedFunction(line));
            }
            EXPECT_EQ(reread.list.size(), list->list.size());
            EXPECT_EQ(reread.xmlElement().xmlString, written);
        }
    }

    QRVFunctionsList& newList()
    {
        lists.emplace_back(std::make_unique<QRVFunctionsList>());
        built.push_back(lists.back().get());
        return *lists.back();
    }

    QRVStoredFunctionSaver& saver = QRVStoredFunctionSaver::shared();
    std::shared_ptr<QRVMapaDataMaster> map;
    std::vector<std::unique_ptr<QRVFunctionsList>> lists;
    std::vector<const QRVFunctionsList*> built;
};

TEST_F(FunctionsList, TheRecordOfAChordWithoutPivotBothWays)
{
    const QString record = "12,3,7,-1,,,0,0,0,960,0,4,0";
    const auto f = saver.storedFunction(record);
    EXPECT_EQ(f->realf.get(), map->simpleFunction(12).get());
    EXPECT_EQ(f->realScaleID, 3);
    EXPECT_EQ(f->realChordID, 7);
    EXPECT_FALSE(f->realPivotF);
    EXPECT_EQ(f->realPivotScaleID, -1);
    EXPECT_EQ(f->realPivotChordID, -1);
    EXPECT_EQ(f->durationInTicks, 960);
    EXPECT_EQ(f->noteIndexFromProgressionXML, 4);
    EXPECT_FALSE(f->isMapInMinor);
    EXPECT_FALSE(f->isModulation);
    EXPECT_EQ(saver.encodedString(*f), record);

    const auto made = std::make_shared<QRVStoredFunction>(map->simpleFunction(12), 3, 7, 0, 0, 0, false, false, 960, 4);
    EXPECT_EQ(saver.encodedString(*made), record);
}

TEST_F(FunctionsList, RecordsOfTheWrongLengthGiveTheDefaultChord)
{
    for (const QString& record : {QString(), QString("12,3,7,-1,,,0,0,0,960,0,4"),
                                  QString("12,3,7,-1,,,0,0,0,960,0,4,0,5"), QString("garbage")}) {
        const auto f = saver.storedFunction(record);
        EXPECT_EQ(f->realf.get(), map->simpleFunction(0).get());
        EXPECT_EQ(f->realScaleID, 0);
        EXPECT_EQ(f->realChordID, 0);
        EXPECT_FALSE(f->realPivotF);
        EXPECT_EQ(f->durationInTicks, 0);
        EXPECT_EQ(f->noteIndexFromProgressionXML, 0);
        EXPECT_EQ(saver.encodedString(*f), "0,0,0,-1,,,0,0,0,0,0,0,0");
    }
}

// A chord typed in a chart keeps its symbol as typed: the record of such a
// chord has one more field with the typed tensions (none, one or several),
// and the symbol shows them instead of the alteration its scale names
// (G7b9 for a dominant on the half-whole diminished scale, C6 for a sixth
// chord).
TEST_F(FunctionsList, ATypedChordKeepsItsTensionsInItsRecordAndItsSymbol)
{
    struct Case {
        qint64 function, scale, chord;
        bool written;
        const char* tensions;
        const char* record;
        const char* shown;
    };
    const Case cases[] = {
        {3, 137, 77, false, "", "3,137,77,-1,,,2,0,2,960,0,4,0", "G7b9"},
        {3, 137, 77, true, "", "3,137,77,-1,,,2,0,2,960,0,4,0,", "G7"},
        {3, 137, 77, true, "b9", "3,137,77,-1,,,2,0,2,960,0,4,0,b9", "G7(b9)"},
        {3, 137, 77, true, "b9,#11", "3,137,77,-1,,,2,0,2,960,0,4,0,b9 #11", "G7(b9,#11)"},
        {0, 0, 71, false, "", "0,0,71,-1,,,2,0,2,960,0,4,0", "C6"},
        {0, 0, 71, true, "9", "0,0,71,-1,,,2,0,2,960,0,4,0,9", "C6/9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto f = std::make_shared<QRVStoredFunction>(map->simpleFunction(c.function), c.scale, c.chord, 2, 0, 2, false,
                                                     false, 960, 4);
        f->isWritten = c.written;
        f->writtenTensions = QString::fromUtf8(c.tensions);
        EXPECT_EQ(saver.encodedString(*f), QString::fromUtf8(c.record));
        for (const auto& chord : {f, saver.storedFunction(QString::fromUtf8(c.record)), f->copy()}) {
            EXPECT_EQ(chord->isWritten, c.written);
            EXPECT_EQ(chord->writtenTensions, QString::fromUtf8(c.tensions));
            chord->refreshDerivedValues(0, 0, false, false, true, false, false);
            EXPECT_EQ(chord->displayChordSymbol(), QString::fromUtf8(c.shown));
        }
    }
    // A last field that is no list of tensions makes the record unreadable.
    for (const char* record : {"3,137,77,-1,,,2,0,2,960,0,4,0,b9 b9", "3,137,77,-1,,,2,0,2,960,0,4,0,alt",
                               "3,137,77,-1,,,2,0,2,960,0,4,0,b9,#11"})
        EXPECT_EQ(saver.storedFunction(QString::fromUtf8(record))->realChordID, 0) << record;
}

TEST_F(FunctionsList, FieldsThatAreNotNumbersTakeTheirDefaults)
{
    struct Case {
        QString record;
        bool hasPivot;
        QString written;
    };
    const Case cases[] = {
        {"12,3,7,,,,0,0,0,960,0,4,0", false, "12,3,7,-1,,,0,0,0,960,0,4,0"},
        {"12,3,7,x,,,0,0,0,960,0,4,0", false, "12,3,7,-1,,,0,0,0,960,0,4,0"},
        {"12,3,7,-1,,,0,0,0,960,0,4,0", false, "12,3,7,-1,,,0,0,0,960,0,4,0"},
        {"x,3 ,7,13,2,69,5,1,0,960,true,4,1", true, "0,0,7,13,2,69,5,1,0,960,0,4,1"},
        {"99999,3,7,+13,2,69,-5,1,0,960,1,4,1", true, "0,3,7,13,2,69,-5,1,0,960,1,4,1"},
    };
    for (const Case& c : cases) {
        const auto f = saver.storedFunction(c.record);
        EXPECT_EQ(bool(f->realPivotF), c.hasPivot) << c.record.toStdString();
        EXPECT_EQ(saver.encodedString(*f), c.written);
    }
}

// Pivots, minor keys, inversions and pedals in one list (the fixture checks
// that it reads back byte-identical).
TEST_F(FunctionsList, AListIsOneCElementWithAWRecordPerChord)
{
    QRVFunctionsList& list = newList();
    list.list = {chord(1, 0), chord(3, 2), chord(0, 4)};
    auto pivot = chord(13, 8, true);
    pivot->setPivot(map->simpleFunction(1), 2, 69, 5, true);
    list.list.push_back(pivot);
    list.list.push_back(
        std::make_shared<QRVStoredFunction>(map->simpleFunction(74), 13, 77, 7, 4, 9, true, false, 1440, 12));
    const QString written = list.xmlElement().xmlString;
    EXPECT_TRUE(written.startsWith("<c>\n<w>"));
    EXPECT_TRUE(written.endsWith("</w>\n</c>\n"));
    EXPECT_EQ(written.count("<w>"), 5);
    // The pivot chord: vi (Am7 in the jazz map) that is ii (Dorian m7) in the new key.
    EXPECT_TRUE(written.contains(
        QStringLiteral("<w>13,%1,%2,1,2,69,5,0,2,960,1,8,1</w>").arg(pivot->realScaleID).arg(pivot->realChordID)))
        << written.toStdString();
    EXPECT_TRUE(written.contains("<w>74,13,77,-1,,,7,4,9,1440,1,12,0</w>"));
    EXPECT_EQ(QRVFunctionsList().xmlElement().xmlString, "<c>\n</c>\n");
}

TEST_F(FunctionsList, RemovingAtAModulationChangesNothing)
{
    QRVFunctionsList& list = newList();
    list.list = {chord(1, 0), chord(3, 2, true), chord(0, 4)};
    list.removeFunction(2);
    ASSERT_EQ(list.list.size(), 3u);
    EXPECT_EQ(list.list[1]->noteIndexFromProgressionXML, 2);
    EXPECT_EQ(list.list[2]->noteIndexFromProgressionXML, 4);
}

TEST_F(FunctionsList, RemovingTakesOutTheChordOrMovesLaterChordsEarlier)
{
    QRVFunctionsList& list = newList();
    list.list = {chord(1, 0), chord(3, 2), chord(0, 4)};
    list.removeFunction(3); // no chord starts on beat 3
    ASSERT_EQ(list.list.size(), 3u);
    EXPECT_EQ(list.list[1]->noteIndexFromProgressionXML, 2);
    EXPECT_EQ(list.list[2]->noteIndexFromProgressionXML, 3);
    list.removeFunction(2);
    ASSERT_EQ(list.list.size(), 2u);
    EXPECT_EQ(list.list[1]->realf.get(), map->simpleFunction(0).get());
    EXPECT_EQ(list.list[1]->noteIndexFromProgressionXML, 2);
    list.removeFunction(9); // after the last chord
    EXPECT_EQ(list.list[1]->noteIndexFromProgressionXML, 2);
}

TEST_F(FunctionsList, ArrowsBetweenChords)
{
    QRVFunctionsList& one = newList();
    one.list = {chord(3, 0)};
    one.computeArrowsAndBrackets();
    EXPECT_EQ(one.list[0]->arrowBracketID, -1);

    QRVFunctionsList& two = newList();
    two.list = {chord(3, 0), chord(0, 4)}; // G7 -> Cmaj7
    two.computeArrowsAndBrackets();
    EXPECT_EQ(two.list[1]->arrowBracketID, 0);
    EXPECT_EQ(two.list[1]->skipArrowBracketID, -1);
    EXPECT_EQ(two.list[1]->indexInFunctionList, 1);

    struct Case {
        qint64 from, to, code;
    };
    const Case cases[] = {
        {25, 3, 0},  // D7 -> G7: a dominant falling a fifth, even to a dominant
        {1, 3, 2},   // Dm7 -> G7
        {15, 0, 1},  // Db7 -> C: a half step down
        {1, 15, 3},  // Dm7 -> Db7
        {26, 19, 5}, // Am7 -> A7 on the same root
        {0, 5, 4},   // Cmaj7 -> Cm7
        {12, 13, 6}, // Em7 -> Am7
        {0, 2, 8},   // Cmaj7 -> Fmaj7
        {0, 13, -1}, // Cmaj7 -> Am7: no arrow
    };
    for (const Case& c : cases) {
        const auto a = chord(c.from, 0);
        const auto b = chord(c.to, 1);
        EXPECT_EQ(two.arrowBracketID(*a, *b), c.code) << c.from << " -> " << c.to;
    }
}

TEST_F(FunctionsList, SkipArrowsOverAChord)
{
    // D7 (V/V) over Dm7 (ii) to G7: the dominant's arrow skips the two chord
    // (the dominant is a major chord: a bracket to the minor chord on its root).
    QRVFunctionsList& list = newList();
    list.list = {chord(25, 0), chord(1, 2), chord(3, 4)};
    list.computeArrowsAndBrackets();
    EXPECT_EQ(list.list[1]->arrowBracketID, 4);
    EXPECT_EQ(list.list[2]->arrowBracketID, 2);
    EXPECT_EQ(list.list[2]->skipArrowBracketID, 0);
    EXPECT_EQ(list.list[2]->indexInFunctionList, 2);
    // With a dominant arrow already into the middle chord there is no skip.
    QRVFunctionsList& direct = newList();
    direct.list = {chord(25, 0), chord(3, 2), chord(0, 4)};
    direct.computeArrowsAndBrackets();
    EXPECT_EQ(direct.list[2]->skipArrowBracketID, -1);
}

TEST_F(FunctionsList, AppendingTakesTheMapFunctionsCurrentPair)
{
    QRVFunctionsList& list = newList();
    list.appendFunction(map->simpleFunction(3), 1, 960, 0, 0, nullptr, false, false, 0);
    list.appendFunction(map->simpleFunction(1), 0, 480, 0, 0, map->simpleFunction(13), false, true, 4);
    ASSERT_EQ(list.list.size(), 2u);
    const auto pair = map->simpleFunction(3)->currentPair();
    EXPECT_EQ(list.list[0]->realScaleID, pair.stGlobalIndex);
    EXPECT_EQ(list.list[0]->realChordID, pair.chGlobalIndex);
    EXPECT_FALSE(list.list[0]->realPivotF);
    EXPECT_EQ(list.list[1]->realPivotF.get(), map->simpleFunction(13).get());
    EXPECT_EQ(list.list[1]->realPivotChordID, map->simpleFunction(13)->currentPair().chGlobalIndex);
    EXPECT_TRUE(list.list[1]->isModulation);
    EXPECT_EQ(QRVStoredFunctionSaver::sectionLetters().value(3), "D");
}

} // namespace

#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStoredFunctionSaver.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// A song file whose chord lasted billions of ticks made writing its chart text
// run for minutes (found by fuzzing the song reader). A chord read from a file
// lasts at most as long as the longest form the program plays.
TEST_F(FunctionsList, RegressionAChordOfBillionsOfTicksIsReadAsTheLongestChord)
{
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/fuzz/regressions/song_file/chord_of_billions_of_ticks.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QRVProgression song;
    ASSERT_TRUE(song.loadFromData(file.readAll()));
    const qint64 longest = QRVForm::maxPlayedBars * 3840 * 2;
    bool sawLongest = false;
    for (const auto& f : song.functionsList->list) {
        EXPECT_LE(f->durationInTicks, longest);
        sawLongest = sawLongest || f->durationInTicks == longest;
    }
    EXPECT_TRUE(sawLongest);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(song.textProgressionData().texto.isEmpty());
    EXPECT_LT(clock.elapsed(), 10000);
    // An ordinary length reads as written.
    const QRVStoredFunctionSaver& saver = QRVStoredFunctionSaver::shared();
    EXPECT_EQ(saver.storedFunction(QStringLiteral("0,0,65,-1,,,2,0,2,3840,0,0,0"))->durationInTicks, 3840);
}

} // namespace
