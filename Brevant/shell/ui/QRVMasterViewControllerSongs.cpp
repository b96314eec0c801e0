// The main screen's song opening, playback, performance storing and
// catalogue rebuild.
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVLivePerformance.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVProgressRelay.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QPointer>

namespace {

bool songFileExists(const QString& id)
{
    return QRVProgressionHeader::isSafeID(id) &&
        QRVData::sharedQRVData().fileExistsInDataStorage(id + QStringLiteral(".xml"), QRVProgression::songsFolder());
}

// The first song of the catalogue whose file is there (empty when none is).
QString firstSongID()
{
    for (const auto& header : QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList)
        if (header && songFileExists(header->progID))
            return header->progID;
    return {};
}

QRVLeadSheetAccess* leadSheet()
{
    return QRVLeadSheetAccess::current();
}

} // namespace

void QRVMasterViewController::openCurrentSong()
{
    // A current song whose file is gone gives way to the first song there is;
    // the current song is chosen also when a waiting file is taken instead.
    QString& current = sss.curProgressionCatID;
    if (current.isEmpty() || !songFileExists(current))
        current = firstSongID();
    initialProgressionLoadingWasRequested = true;
    if (QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport) {
        startMusicXMLImport();
        return;
    }
    showEmptyState(current.isEmpty());
    if (!current.isEmpty())
        loadProgression(current);
}

void QRVMasterViewController::loadProgression(const QString& id)
{
    if (id != lastProgIDLoaded)
        sss.userHasSelectedPlaybackKey = false;
    lastProgIDLoaded = id;
    // A loop belongs to the bars of the song it was set on: the next song
    // starts without it and with the song's own repeat count.
    sss.setLoopOn(false);
    splitController->removePanel(true);
    splitController->removePanel(false);
    QRVMasterControllerManager& manager = QRVMasterControllerManager::sharedManager();
    QPointer<QRVMasterViewController> self(this);
    auto afterMap = [self, id] {
        if (!self)
            return;
        QRVMasterControllerManager& m = QRVMasterControllerManager::sharedManager();
        // The song gets a new map; the one taken out of its half goes.
        m.releasePanel(5);
        self->splitController->showPanel(5, false);
        auto afterLeadSheet = [self, id] {
            if (self)
                self->continueOpening(id);
        };
        if (plat::Screen* sheet = m.realMultiStaffController) {
            if (auto* access = dynamic_cast<QRVLeadSheetAccess*>(sheet))
                access->clearScore();
            sheet->dismiss(false, afterLeadSheet);
        } else {
            afterLeadSheet();
        }
    };
    if (plat::Screen* map = manager.realMapController)
        map->dismiss(false, afterMap);
    else
        afterMap();
}

void QRVMasterViewController::continueOpening(const QString& id)
{
    // The song is loaded first, so that the performance settings applied are
    // the opened song's.
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    auto song = std::make_shared<QRVProgression>();
    if (song->load(id))
        songs.loadedProgression = song;
    if (const auto loaded = songs.loadedProgression) {
        QRVLivePerformance::applySongPerformance(*loaded);
        refreshGlobalButtons();
    }
    sss.curProgressionCatID = id;
    sss.save();
    // And a new lead sheet; the one taken out of its half goes.
    QRVMasterControllerManager::sharedManager().releasePanel(6);
    loadPanelOnTop(6);
    if (QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::currentIfCreated())
        sheet->setAnnouncementDelegate(this);
    // The lead sheet set the map key to the song's: the key button shows it.
    refreshGlobalButtons();
    editButton->setHidden(!sss.editModeIsOn);
    editButton->setSelected(sss.editModeIsOn);
    editButton->updateTint();
    showEmptyState(false);
}

void QRVMasterViewController::openDeletedSongsSuccessor()
{
    editButton->setSelected(false);
    editButton->setHidden(true);
    editButton->updateTint();
    if (!firstSongID().isEmpty()) {
        openCurrentSong();
        return;
    }
    // Nothing left to open: the sheet is emptied and the empty state shown.
    if (QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::currentIfCreated())
        sheet->clearScore();
    showEmptyState(true);
}

void QRVMasterViewController::askDeleteProgression(const QString& id)
{
    plat::Alert alert(QStringLiteral("Delete Progression?"), QStringLiteral("The progression will be gone forever."));
    alert.addAction(QStringLiteral("DELETE"), plat::AlertAction::Style::Default, [id] {
        QRVProgressionsCatalogue::sharedProgressionsCatalogue().removeHeader(id);
        if (QRVProgressionHeader::isSafeID(id))
            QRVData::sharedQRVData().removeFileFromdataStorage(id + QStringLiteral(".xml"),
                                                               QRVProgression::songsFolder());
        // The open song deleted leaves neither its sheet nor its edit mode
        // behind: the first song there is opens in its place.
        const bool wasOpen = QRVMasterProgressionEditor::sharedMasterProgressionEditor().forgetDeletedSong(id);
        plat::Dispatch::mainAsync([wasOpen] {
            QRVMasterControllerManager& manager = QRVMasterControllerManager::sharedManager();
            auto* main = qobject_cast<QRVMasterViewController*>(manager.masterVC());
            if (!main)
                return;
            if (auto* list = qobject_cast<QRVSongListTableViewController*>(main->menuController(1)))
                list->applyFilters();
            if (wasOpen)
                main->openDeletedSongsSuccessor();
        });
    });
    alert.addAction(QStringLiteral("CANCEL"), plat::AlertAction::Style::Cancel);
    plat::AlertPresenter::present(alert, QRVMasterControllerManager::sharedManager().masterVC());
}

namespace {

// The song's map style when it differs from the current one and is a known
// map (a style missing from the map names keeps the current map and player).
std::optional<qint64> songMapIndex()
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song)
        return std::nullopt;
    const std::optional<qint64> map = QRVLivePerformance::mapIndexOfSong(*song);
    if (map == QRVStatusMaster::sharedStatusMaster().curMapaInt)
        return std::nullopt;
    return map;
}

QString curPlayerName()
{
    const auto master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    return master->curPlayer ? master->curPlayer->name : QString();
}

} // namespace

void QRVMasterViewController::switchMapAndPlayerForSong()
{
    const std::optional<qint64> map = songMapIndex();
    if (!map)
        return;
    // The open map switches to the song's map (its chords and jazz flag);
    // without an open map only the current map index follows.
    if (auto* mapScreen = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen()))
        mapScreen->selectMap(*map);
    else
        QRVStatusMaster::sharedStatusMaster().curMapaInt = *map;
    const auto& indexes = voicingsPairMaster->curPlayersIndexes;
    selectVoicingPlayer(*map < qint64(indexes.size()) ? indexes[size_t(*map)] : 0);
}

void QRVMasterViewController::playStopAction()
{
    if (playButton->isSelected()) {
        togglePlayback();
        return;
    }
    if (!songMapIndex()) {
        togglePlayback();
        return;
    }
    plat::Alert alert(curPlayerName() + QStringLiteral(" says:"),
                      QStringLiteral("Map style was changed. I am not sure I can play the chords in this progression. "
                                     "Another player will be loaded"));
    QPointer<QRVMasterViewController> self(this);
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default, [self] {
        if (self)
            self->togglePlayback();
    });
    plat::AlertPresenter::present(alert, this);
}

void QRVMasterViewController::closeOpenMenu()
{
    if (menuIsOpen && curOnButton)
        toggleOpenClose(curOnButton);
}

void QRVMasterViewController::togglePlayback()
{
    playButton->setSelected(!playButton->isSelected());
    playButton->updateTint();
    if (!playButton->isSelected()) {
        showShortcutsBarIfEnabled();
        if (QRVLeadSheetAccess* sheet = leadSheet())
            sheet->stopPlayAlong();
        inversionsPanelVC->resetToRootPosition();
        return;
    }
    closeOpenMenu();
    switchMapAndPlayerForSong();
    inversionsPanelVC->resetToRootPosition();
    bool started = false;
    if (QRVLeadSheetAccess* sheet = leadSheet()) {
        started = sss.realIsLoopOn
            ? sheet->startLoopPlayAlong(int(sss.loopStartingBar), int(sss.loopStartingBar + sss.loopBarLength - 1))
            : sheet->startPlayAlong(false);
    }
    if (!started) {
        // A refused start (form error, loop length, no song) leaves the
        // button off.
        playButton->setSelected(false);
        playButton->updateTint();
        showShortcutsBarIfEnabled();
        return;
    }
    globalButtonsContainer->hide();
}

void QRVMasterViewController::togglePlaybackFromMenu()
{
    if (playButton->isSelected() || !songMapIndex()) {
        togglePlaybackFromMenuConfirmed();
        return;
    }
    const QString name = curPlayerName();
    plat::Alert alert(name + QStringLiteral(" says:"),
                      QStringLiteral("The Map Style was changed. I am not sure I can play the chords in this "
                                     "progression. Another player will be loaded."));
    QPointer<QRVMasterViewController> self(this);
    alert.addAction(QStringLiteral("THAT'S OK ") + name, plat::AlertAction::Style::Default, [self] {
        if (self)
            self->togglePlaybackFromMenuConfirmed();
    });
    plat::AlertPresenter::present(alert, this);
}

void QRVMasterViewController::togglePlaybackFromMenuConfirmed()
{
    playButton->setSelected(!playButton->isSelected());
    playButton->updateTint();
    if (!playButton->isSelected()) {
        // The menu's play button stops a playing song as well.
        if (QRVLeadSheetAccess* sheet = leadSheet())
            sheet->stopPlayAlong();
        return;
    }
    closeOpenMenu();
    switchMapAndPlayerForSong();
    QRVLeadSheetAccess* sheet = leadSheet();
    if (!sheet || !sheet->startPlayAlong(true)) {
        playButton->setSelected(false);
        playButton->updateTint();
    }
}

void QRVMasterViewController::songHeaderChanged()
{
    // The new style's groove and the new tempo show on the global bar now,
    // not when the menu next closes.
    refreshGlobalButtons();
}

void QRVMasterViewController::stopPlaybackOnMainQueue()
{
    QPointer<QRVMasterViewController> self(this);
    plat::Dispatch::mainAsync([self] {
        if (!self)
            return;
        self->playButton->setSelected(false);
        self->playButton->updateTint();
        if (QRVLeadSheetAccess* sheet = leadSheet())
            sheet->stopPlayAlong();
        self->inversionsPanelVC->resetToRootPosition();
        self->showShortcutsBarIfEnabled();
    });
}

void QRVMasterViewController::selectVoicingPlayer(qint64 playerIndex)
{
    voicingsPairMaster->setPlayer(QRVStatusMaster::sharedStatusMaster().curMapaInt, playerIndex);
    if (auto* menu = qobject_cast<QRVToolMenuViewController*>(menuController(0))) {
        if (menu->tabla)
            if (auto* cell = dynamic_cast<QRVPlayerTableViewCell*>(menu->tabla->cellForRow(5))) {
                cell->updateUI();
                cell->update();
            }
    }
    sss.needsToRecreateMidiGrooves = true;
    sss.needsToRecalcFormBeforePlaying = true;
}

void QRVMasterViewController::savePerformanceAction()
{
    plat::Alert alert(QStringLiteral("SAVE PERFORMANCE SETTINGS"),
                      QStringLiteral("Do you want to save all current perofmance settings for this song? (Tempo, A.I. "
                                     "player, Groove Style, Volumes, etc.) The next time you open this song it will "
                                     "play using the exact same performance data"));
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default, [] {
        plat::Dispatch::mainAsync([] {
            QRVLeadSheetAccess* sheet = leadSheet();
            const auto song = QRVProgressions::sharedProgressions().loadedProgression;
            // A lead sheet without chords stores nothing.
            if (!sheet || sheet->barCount() == 0 || !song || !song->functionsList)
                return;
            // What was entered on the sheet goes into the song first.
            sheet->writeBackToSong();
            if (song->functionsList->list.empty())
                return;
            song->save(true, false);
            if (song->progHeader)
                QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID = song->progHeader->progID;
        });
    });
    alert.addAction(QStringLiteral("CANCEL"), plat::AlertAction::Style::Cancel);
    plat::AlertPresenter::present(alert, this);
}

void QRVMasterViewController::loadProgressionsCatalogue()
{
    progressIndicator->setText(QStringLiteral("Rebuilding..."));
    progressIndicator->show();
    closeOpenMenu();
    QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    catalogue.delegate = progressRelay;
    plat::Dispatch::appQueueAsync(
        [] { QRVProgressionsCatalogue::sharedProgressionsCatalogue().rebuildCatalogue(true); });
}

void QRVMasterViewController::progressStage(qint64)
{
    QPointer<QRVMasterViewController> self(this);
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->progressIndicator->hide();
    });
}

void QRVMasterViewController::startMusicXMLImport()
{
    QPointer<QRVMasterViewController> self(this);
    plat::Dispatch::mainAsync([self] {
        // A waiting chord chart text or MusicXML score opens in the chart
        // input, which reads it.
        if (self && QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport)
            self->openInputKeyboard();
    });
}

void QRVMasterViewController::openInputKeyboard()
{
    closeOpenMenu();
    QRVStatusMaster::sharedStatusMaster().finalDecodedText.clear();
    auto* input = new QRVBRVInputKeyboardViewController;
    input->songOpener = this;
    input->setModalPresentationStyle(plat::Screen::PresentationStyle::PageSheet);
    present(input, true);
}

void QRVMasterViewController::openInputKeyboardToScan()
{
    openInputKeyboard();
    QPointer<QRVBRVInputKeyboardViewController> input =
        qobject_cast<QRVBRVInputKeyboardViewController*>(presentedScreen());
    // Once the chart input is up, the scanner covers it.
    plat::Dispatch::mainAsync([input] {
        if (input)
            input->openScanner();
    });
}
