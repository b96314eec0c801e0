// Typed charts analysed through the chord-symbol dictionary and turned into
// songs, checked as a musician reads them: the key of every chord, the
// functions of the cadences, the symbols kept.
#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

namespace roles = QRVAnalysisFunctionRoles;

// The chart analysed on a map and written into its tokens; false when the
// analysis found nothing.
bool analyseChart(QRVTextStaff& staff, qint64 map)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVAnalysisRunner runner;
    QRVAnalysisRunner::Request request;
    request.mapNumber = map;
    request.logs = false;
    request.styleMap = QRVAnalysisStyleMap::loadStyleMap(map);
    request.readings = std::make_shared<QRVChartReadingSource>(staff.chordNotes(), request.styleMap, map, false,
                                                               QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    return QRVAnalyzerActionViewController::applyAnalysis(runner.analyse(request), staff, *request.styleMap);
}

std::vector<qint64> keysOf(const QRVTextStaff& staff)
{
    std::vector<qint64> keys;
    for (const auto& n : staff.chordNotes())
        keys.push_back(n->mapKey + (n->isInMinor ? 12 : 0));
    return keys;
}

TEST(ChartAnalysisMusic, AJazzBluesInFStaysInFWithItsTwoFives)
{
    // F7 | Bb7 | F7 | Cm7 F7 | Bb7 | Bo7 | F7 | D7alt | Gm7 | C7 | F7 D7 | Gm7 C7
    QRVTextStaff staff(QStringLiteral("| F7 | Bb7 | F7 | Cm7 F7 |\n| Bb7 | Bo7 | F7 | D7alt |\n"
                                      "| Gm7 | C7 | F7 D7 | Gm7 C7 |"),
                       4);
    ASSERT_FALSE(staff.hasErrors());
    ASSERT_TRUE(analyseChart(staff, 2));
    const auto chords = staff.chordNotes();
    ASSERT_EQ(chords.size(), 15u);
    // Every chord heard in F major (key 5), the tonic first, C7 its dominant.
    for (size_t i = 0; i < chords.size(); ++i)
        EXPECT_EQ(chords[i]->pivotID >= 0 ? chords[i]->pivotMapKey : chords[i]->mapKey, 5)
            << i << " " << chords[i]->chordString.toStdString();
    EXPECT_EQ(chords[0]->originalID, roles::bluesTonic); // the blues map's own I7
    EXPECT_EQ(chords[10]->originalID, roles::majorDominant);
    // The altered D7 keeps its altered scale's chord.
    EXPECT_EQ(chords[8]->chordID, 99);

    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    songs.newProgression();
    songs.loadedProgression->progHeader->songName = QStringLiteral("Jazz Blues in F");
    const QRVMapKeySharpsMinor key = staff.textNotes.front()->mapKeySM();
    bool ok = false;
    staff.saveAsAnalysedSong(*songs.loadedProgression, *QRVMapaDataMaster::sharedMapaDataMaster(),
                             QStringLiteral("mapa2"), key.rootMod12, key.accID, key.mapIsInMinor, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(songs.loadedProgression->progHeader->originalMapKSM.rootMod12, 5);
    EXPECT_EQ(songs.loadedProgression->functionsList->list.size(), 15u);
}

TEST(ChartAnalysisMusic, AStandardModulatesThroughItsTwoFives)
{
    // A standard's A section: ii-V-I in Bb, ii-V-I in G minor, then back.
    QRVTextStaff staff(QStringLiteral("| Cm7 | F7 | Bbmaj7 | Ebmaj7 |\n| Am7b5 | D7b9 | Gm6 | Gm6 |\n"
                                      "| Cm7 F7 | Bbmaj7 |"),
                       4);
    ASSERT_FALSE(staff.hasErrors());
    ASSERT_TRUE(analyseChart(staff, 1));
    const std::vector<qint64> keys = keysOf(staff);
    ASSERT_EQ(keys.size(), 10u); // the repeated Gm6 is one chord held
    // Cm7 F7 Bbmaj7 Ebmaj7 in Bb major, Bbmaj7 its tonic; D7b9 the dominant
    // that leads to G minor: either as the pivot into G minor, Gm6 its tonic,
    // or, the chart closing on its two-five to Bbmaj7, the short visit heard
    // in Bb with D7b9 its V/vi; the last two-five and Bbmaj7 in Bb major or
    // heard from G minor, its relative.
    const auto chords = staff.chordNotes();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(keys[i], 10) << i;
    EXPECT_EQ(chords[2]->originalID, roles::majorTonic);
    if (keys[6] == 19) {
        EXPECT_EQ(chords[5]->pivotID >= 0 ? chords[5]->pivotMapKey + (chords[5]->pivotIsInMinor ? 12 : 0) : keys[5],
                  19);
        EXPECT_TRUE(roles::isDominant(chords[5]->pivotID >= 0 ? chords[5]->pivotID : chords[5]->originalID));
        EXPECT_TRUE(roles::isMinorTonic(chords[6]->originalID)) << chords[6]->originalID;
    } else {
        EXPECT_EQ(keys[5], 10);
        EXPECT_EQ(chords[5]->originalID, 27); // V/vi
        EXPECT_EQ(keys[6], 10);
    }
    for (size_t i = 7; i < 10; ++i)
        EXPECT_TRUE(keys[i] == 10 || keys[i] == 19) << i;
}

// A chord the map does not write is analysed as its nearest type, and the
// song made from the chart keeps the chord as typed: F and Bb on the jazz
// map, Cmaj7 on the Pop Rock map, C6 and Fm6 on the Baroque map.
TEST(ChartAnalysisMusic, RegressionTheSongKeepsTheChordAsTyped)
{
    const struct {
        const char* chart;
        qint64 map;
        std::vector<qint64> chords; // the dictionary's chord of each typed chord
    } cases[] = {
        {"| F | Bb | C7 | F |", 1, {53, 53, 77, 53}},
        {"| Cmaj7 | Am | Dm | G7 |", 6, {65, 56, 56, 77}},
        {"| C6 | Fm6 | G7 | C6 |", 3, {71, 75, 77, 71}},
        {"| Dm7 | G7 | Caug | F |", 2, {69, 77, 21, 53}},
    };
    for (const auto& c : cases) {
        QRVTextStaff staff(QString::fromUtf8(c.chart), 4);
        ASSERT_FALSE(staff.hasErrors()) << c.chart;
        ASSERT_TRUE(analyseChart(staff, c.map)) << c.chart;
        const auto chords = staff.chordNotes();
        ASSERT_EQ(chords.size(), c.chords.size());
        for (size_t i = 0; i < chords.size(); ++i)
            EXPECT_EQ(chords[i]->chordID, c.chords[i]) << c.chart << " chord " << i;

        QRVProgressions& songs = QRVProgressions::sharedProgressions();
        songs.newProgression();
        const QRVMapKeySharpsMinor key = staff.textNotes.front()->mapKeySM();
        bool ok = false;
        staff.saveAsAnalysedSong(*songs.loadedProgression, *QRVMapaDataMaster::sharedMapaDataMaster(),
                                 QStringLiteral("mapa%1").arg(c.map), key.rootMod12, key.accID, key.mapIsInMinor, &ok);
        ASSERT_TRUE(ok) << c.chart;
        const auto& list = songs.loadedProgression->functionsList->list;
        ASSERT_EQ(list.size(), c.chords.size()) << c.chart;
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i]->realChordID, c.chords[i]) << c.chart << " chord " << i;
    }
}

// The chart analysed on a map and saved as the loaded song, its chord texts
// refreshed in its key.
QRVProgression& analysedSong(QRVTextStaff& staff, qint64 map, const QString& name)
{
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    songs.newProgression();
    songs.loadedProgression->progHeader->songName = name;
    const QRVMapKeySharpsMinor key = staff.textNotes.front()->mapKeySM();
    staff.saveAsAnalysedSong(*songs.loadedProgression, *QRVMapaDataMaster::sharedMapaDataMaster(),
                             QStringLiteral("mapa%1").arg(map), key.rootMod12, key.accID, key.mapIsInMinor);
    songs.loadedProgression->refreshChordTexts(key.rootMod12, key.accID);
    return *songs.loadedProgression;
}

// Typed tensions are the chord as written: after Analyse the lead sheet and
// the song's chart show A7(b9) and C6/9, not the map's own symbol for the
// reading (A7#9, C6), the chord sounds a scale that holds them, and the
// function still comes from the map. A second Analyse of the song's chart
// gives the same song.
TEST(ChartAnalysisMusic, RegressionTypedTensionsSurviveTheAnalysis)
{
    QRVTextStaff staff(QStringLiteral("| Em7 A7(b9) | Dm7 G7 | C6/9 |"), 4);
    ASSERT_FALSE(staff.hasErrors());
    ASSERT_TRUE(analyseChart(staff, 1));
    const std::vector<qint64> functions = [&] {
        std::vector<qint64> ids;
        for (const auto& n : staff.chordNotes())
            ids.push_back(n->originalID);
        return ids;
    }();
    QRVProgression& song = analysedSong(staff, 1, QStringLiteral("Typed Tensions"));
    const auto& chords = song.functionsList->list;
    ASSERT_EQ(chords.size(), 5u);
    QStringList shown;
    for (const auto& f : chords)
        shown << f->displayChordSymbol();
    EXPECT_EQ(shown, (QStringList{"E-7", "A7(b9)", "D-7", "G7", "C6/9"}));
    for (size_t i = 0; i < chords.size(); ++i)
        EXPECT_EQ(chords[i]->realf->storedFunction->sMFunction.originalID, functions[i]) << i;
    EXPECT_EQ(roles::majorDominant, chords[3]->realf->storedFunction->sMFunction.originalID);
    // The scales sound the typed tensions: a flat ninth over A, a ninth over C.
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    EXPECT_TRUE(pairs.getPair(chords[1]->realScaleID, chords[1]->realChordID).notas.at(1).isValid);
    EXPECT_TRUE(pairs.getPair(chords[4]->realScaleID, chords[4]->realChordID).notas.at(2).isValid);

    // The song writes its own chords, not those of a song another test left
    // on screen.
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const auto onScreen = std::exchange(status.curFunctionList, nullptr);
    const QString text = song.textProgressionData().texto;
    status.curFunctionList = onScreen;
    EXPECT_EQ(text, QStringLiteral("| E-7 - A7(b9) - | D-7 - G7 - | C6/9 - - - |"));
    QRVTextStaff again(text, 4);
    ASSERT_TRUE(analyseChart(again, 1));
    QRVProgression& second = analysedSong(again, 1, QStringLiteral("Typed Tensions (A)"));
    QStringList shownAgain;
    for (const auto& f : second.functionsList->list)
        shownAgain << f->displayChordSymbol();
    EXPECT_EQ(shownAgain, shown);
}

} // namespace
