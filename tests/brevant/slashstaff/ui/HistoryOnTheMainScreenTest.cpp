// The history panel in the running program: opened from row 4 of the panels
// menu into the top half, filled by chords touched on the real map, played
// back (each chord lit in turn, exported as MIDI while it plays) and ending
// with the song's tempo back.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"
#include "Brevant/menus/ui/QRVKeyboardTableViewCell.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/slashstaff/ui/QRVHistoryStaffViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"
#include "brevant/shell/ui/ProgramWithMap.h"

#include "Brevant/map/QRVChordInMap.h"
#include "Platform/graphics/TextLayer.h"
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

class HistoryInTheProgram : public launched::ProgramWithMap {
protected:
    void SetUp() override
    {
        launched::ProgramWithMap::SetUp();
        auto& status = QRVStatusMaster::sharedStatusMaster();
        statusMap = status.curMapaInt;
        voicingsMax = status.nonTransposedVoicingsMaxMidi;
        voicingsMin = status.nonTransposedVoicingsMinMidi;
        players = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayersIndexes;
    }
    // The launched program voices the map's chords with its style map's
    // player and range: they go back for the tests after, whose voicings
    // (and reference pictures) are those of the status's map.
    void TearDown() override
    {
        auto& status = QRVStatusMaster::sharedStatusMaster();
        auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
        status.curMapaInt = statusMap;
        voicings->curPlayersIndexes = players;
        const std::size_t map = statusMap >= 0 && std::size_t(statusMap) < players.size() ? std::size_t(statusMap) : 0;
        if (map < players.size())
            voicings->setPlayer(qint64(map), players[map]);
        status.nonTransposedVoicingsMaxMidi = voicingsMax;
        status.nonTransposedVoicingsMinMidi = voicingsMin;
        launched::ProgramWithMap::TearDown();
    }
    qint64 statusMap = 0, voicingsMax = 0, voicingsMin = 0;
    std::vector<qint64> players;

    // The map chords a user can touch now (shown, inside the map's view).
    std::vector<size_t> touchableChords() const
    {
        std::vector<size_t> chords;
        for (size_t i = 0; i < mapView->mapChordLayersArray.size(); ++i) {
            const QRVChordInMap& label = mapView->mapChordLayersArray[i];
            const QPointF at = label.labelFrameInImage().center() * mapView->zoomScale();
            if (!label.containerLayer->isHidden() && mapView->rect().contains(at.toPoint()))
                chords.push_back(i);
        }
        return chords;
    }
    static qint64 originalIDOf(size_t mapChord)
    {
        const auto& ids = QRVMapaDataMaster::sharedMapaDataMaster()->functionOriginalIDToIndexInDataDict;
        return ids.key(qint64(mapChord), -1);
    }
    static QRVHistoryStaffViewController* history()
    {
        return qobject_cast<QRVHistoryStaffViewController*>(
            QRVMasterControllerManager::sharedManager().realHistoryVC.data());
    }
    static int litNote(QRVHistoryStaffViewController* h)
    {
        const auto& notes = h->staffView->notesArray;
        for (size_t i = 0; i < notes.size(); ++i)
            if (notes[i]->reportInt == 0)
                return int(i);
        return -1;
    }
};

TEST_F(HistoryInTheProgram, MapChordsFillTheHistoryAndPlayLightsThemInTurn)
{
    ASSERT_TRUE(start());
    // Row 4 of the panels menu hosts the history; its button puts it on top.
    QRVInstrumentsPanelMenuContentViewController* menu = openPanelsMenu();
    ASSERT_NE(menu, nullptr);
    auto* row = qobject_cast<QRVKeyboardTableViewCell*>(menu->tabla->cellForRow(4));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleLabel->text(), "History Staff");
    row->loadOnMainTopButton->click();
    pumpUntil([] { return true; });
    EXPECT_EQ(main->splitController->whoisOnTopID, 8);
    QRVHistoryStaffViewController* h = history();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(pumpUntil([h] { return h->isVisible() && QRVAudioPlayer::shared()->historyPanelDelegate == h; }));
    EXPECT_TRUE(QRVMasterControllerManager::sharedManager().openControllerIDs[8]);

    // Eight chords touched on the map, in order, then a ninth.
    const std::vector<size_t> chords = touchableChords();
    ASSERT_GE(chords.size(), 5u);
    std::vector<size_t> touched;
    for (size_t k = 0; k < 9; ++k)
        touched.push_back(chords[(k * 3) % chords.size()]);
    for (size_t k = 0; k < 8; ++k) {
        touchChord(touched[k]);
        ASSERT_TRUE(pumpUntil([h, k] { return h->functionsList->list.size() == k + 1; })) << "chord " << k;
    }
    ASSERT_EQ(h->staffView->notesArray.size(), 8u);
    const auto idAt = [h](size_t k) { return h->functionsList->list[k]->realf->storedFunction->sMFunction.originalID; };
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(idAt(k), originalIDOf(touched[k])) << "chord " << k;
        EXPECT_FALSE(h->staffView->notesArray[k]->chordSymbol.isEmpty());
    }
    // A ninth pushes the first out.
    touchChord(touched[8]);
    ASSERT_TRUE(pumpUntil([h, &idAt, &touched] { return idAt(7) == originalIDOf(touched[8]); }));
    EXPECT_EQ(h->functionsList->list.size(), 8u);
    EXPECT_EQ(idAt(0), originalIDOf(touched[1]));

    // Play: one chord a second at 240, each lit in turn; the MIDI export made
    // while it plays carries the history at that tempo.
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    const double songTempo = rhythm.tempo();
    ASSERT_NE(songTempo, 240.0);
    h->playButton->click();
    ASSERT_TRUE(h->playButton->isSelected());
    conductor->soundEngine().stop(); // offline from here: the test drives time
    EXPECT_DOUBLE_EQ(rhythm.tempo(), 240.0);
    ASSERT_TRUE(conductor->exportMidiFile(false, QStringLiteral("history-eight")));
    playbacktest::keepArtifact(conductor->lastExportPath);
    const auto file = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(file);
    EXPECT_NEAR(file->tempo, 240.0, 0.01);
    std::map<double, int> onsets; // chord starts in quarter notes
    for (const auto& track : file->tracks)
        for (const auto& n : track.notes)
            ++onsets[n.position.beats];
    ASSERT_EQ(onsets.size(), 8u);
    // Whole notes one after another (after the count-in the engine puts first).
    double previous = onsets.begin()->first - 4.0;
    for (const auto& [beat, count] : onsets) {
        EXPECT_DOUBLE_EQ(beat - previous, 4.0);
        EXPECT_GE(count, 3) << "a chord of at least three notes";
        previous = beat;
    }

    std::vector<int> lit;
    for (int step = 0; step < 60 && h->playButton->isSelected(); ++step) {
        render(0.25);
        pumpUntil([] { return true; });
        const int n = litNote(h);
        if (n >= 0 && (lit.empty() || lit.back() != n))
            lit.push_back(n);
    }
    EXPECT_EQ(lit, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(pumpUntil([h] { return !h->playButton->isSelected(); })) << "the end turns the button off";
    EXPECT_DOUBLE_EQ(rhythm.tempo(), songTempo) << "the song's tempo is back";
    EXPECT_EQ(litNote(h), -1);
    EXPECT_FALSE(conductor->sequenceIsPlaying);
}

} // namespace
