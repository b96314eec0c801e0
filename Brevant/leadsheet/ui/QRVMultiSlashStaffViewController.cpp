/*
 * Shows the loaded song as a multi-system slash staff in a vertically scrolling view, writes the
 * sheet back into the song when the screen disappears or before playing or exporting, and drives
 * play-along playback and MIDI export. A song is opened by id through loadCurrentProgression,
 * which stores it in the shared progressions, applies its map, meter and tempo through
 * applySongSettings, and then has the sheet lay it out. Playback starts in songReadyToPlay (stop
 * engine, reattach relay, clear highlights, save sheet), then the form's played order, then
 * buildSequence, then startBuiltSequence. The settings flags needsToRecalcFormBeforePlaying and
 * needsToRecreateMidiGrooves decide whether a start rebuilds the sequence; loading, stopping and
 * exporting set them again. Play-along reports arrive on the MIDI thread through a relay whose
 * pointer back to the screen is cleared under a mutex when the screen is destroyed.
 */
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVMainScreenAccess.h"
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVMultiStaffAnnouncementDelegate.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVProgressionSaveDelegate.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/Alert.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/ScrollView.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QVBoxLayout>
#include <algorithm>

// Hands the play-along master's reports (on its MIDI thread) to the screen
// while the screen exists.
class QRVMultiSlashStaffRelay : public QRVPlayAlongDelegate {
public:
    // The screen is not owned. The relay is held by a shared pointer and handed to the play-along
    // master as its delegate, so it can outlive the screen; the screen's destructor calls
    // forget().
    explicit QRVMultiSlashStaffRelay(QRVMultiSlashStaffViewController* screen)
        : screen(screen)
    {
    }
    // Takes the same mutex as the reports. A report already forwarding on the MIDI thread finishes
    // before the pointer is cleared, and every later report finds it null and does nothing.
    void forget()
    {
        QMutexLocker lock(&mutex);
        screen = nullptr;
    }
    void playAlongDidReachEnd() override
    {
        // The lock is held for the whole forwarded call, so the screen cannot be destroyed while
        // it runs.
        QMutexLocker lock(&mutex);
        if (screen)
            screen->playAlongDidReachEnd();
    }
    void playAlongDidAdvance() override
    {
        QMutexLocker lock(&mutex);
        if (screen)
            screen->playAlongDidAdvance();
    }
    void playAlongDidReachIndex(qint64 index) override
    {
        QMutexLocker lock(&mutex);
        if (screen)
            screen->playAlongDidReachIndex(index);
    }

private:
    // Guards `screen` between the main thread, which clears it, and the MIDI thread, which reads
    // it.
    QMutex mutex;
    QRVMultiSlashStaffViewController* screen;
};

namespace {

// The maps whose songs are written with jazz chord symbols.
bool mapUsesJazzSymbols(const QString& mapName)
{
    // Tests whether the map name is a member of the jazz maps; the result becomes gms->isJazzOn in
    // applySongSettings.
    return QRVMapaDataMaster::jazzMaps().contains(mapName);
}

plat::Screen* mainScreen()
{
    // Uses the manager only if it has already been created, so this never creates it; the result
    // is null otherwise, and every caller checks it.
    const QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated();
    return manager ? manager->createdMasterVC() : nullptr;
}

QRVMapScreenAccess* openMap()
{
    // Returns null unless the main screen exists and its map controller is open; callers skip the
    // map refresh then.
    QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreen());
    return main ? QRVMapScreenAccess::of(main->mapControllerIfOpen()) : nullptr;
}

// Null only in a program without the shell.
QRVControllerManagerAccess* manager()
{
    return QRVControllerManagerAccess::shared();
}

bool songIsComplete(const std::shared_ptr<QRVProgression>& song)
{
    // A song counts as complete only when it has a header, a form and a functions list. Every
    // method here that dereferences these checks this first.
    return song && song->progHeader && song->form && song->functionsList;
}

} // namespace

// Keeps the shared singletons for the screen's lifetime and creates the relay pointing back at
// this screen.
QRVMultiSlashStaffViewController::QRVMultiSlashStaffViewController(QWidget* parent)
    : plat::Screen(parent)
    , sss(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , progressions(QRVProgressions::sharedProgressions())
    , chordMidiPlayer(QRVProgressionChordMidiPlayer::shared())
    , pam(QRVPlayAlongMaster::shared())
    , staffPrefrencesTemplates(QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates())
    , relay(std::make_shared<QRVMultiSlashStaffRelay>(this))
{
    // A margin-free column holds the scroll view, and the sheet is the scroll view's widget.
    // Horizontal scrolling is off because the sheet is sized to the viewport width when a song
    // loads.
    setObjectName(QStringLiteral("QRVMultiSlashStaffViewController"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scrollView = new plat::ScrollView(this);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    multiStaffView = new QRVSlashMultiStaffView;
    scrollView->setWidget(multiStaffView);
    column->addWidget(scrollView);
}

QRVMultiSlashStaffViewController::~QRVMultiSlashStaffViewController()
{
    // Runs first, so no play-along report reaches the screen while its members are being
    // destroyed.
    relay->forget();
    if (multiStaffView)
        QRVModulationMaster::sharedModulationMaster().removeDelegate(multiStaffView);
}

// MARK: life cycle

void QRVMultiSlashStaffViewController::viewDidLoad()
{
    plat::Screen::viewDidLoad();
    // Null when the main screen is not an announcement delegate; each use checks it.
    announcementDelegate = dynamic_cast<QRVMultiStaffAnnouncementDelegate*>(mainScreen());
    multiStaffView->scrollView = scrollView;
    QRVModulationMaster::sharedModulationMaster().modulationStaffDelegate = multiStaffView;
}

void QRVMultiSlashStaffViewController::viewWillAppear(bool animated)
{
    plat::Screen::viewWillAppear(animated);
    // The closures are stored on the sheet and may run after the screen is gone; the guarded
    // pointer then turns them into no-ops.
    QPointer<QRVMultiSlashStaffViewController> self(this);
    multiStaffView->gestures().onTap = [self](const QPointF& location) {
        if (self)
            self->handleTap(location);
    };
    multiStaffView->gestures().onLongPress = [self](plat::GestureHelper::State state, const QPointF& location) {
        if (self)
            self->handleLongTap(state == plat::GestureHelper::State::began, location);
    };
    // Finds the template whose id matches the saved one and skips null entries. For example, a
    // list [A, B, C] with the saved id of C selects 2; an unknown id falls back to 0.
    qint64 index = 0;
    for (size_t i = 0; i < staffPrefrencesTemplates.list.size(); ++i)
        if (staffPrefrencesTemplates.list[i] && staffPrefrencesTemplates.list[i]->id == sss.curTemplateID) {
            index = qint64(i);
            break;
        }
    staffPrefrencesTemplates.selectTemplate(index);
    if (QRVControllerManagerAccess* m = manager())
        m->setControllerOpen(6, true);
    applyColors();
    multiStaffView->delegate = this;
    QRVModulationMaster::sharedModulationMaster().modulationStaffDelegate = multiStaffView;
    // Only when the main screen asks for the initial load. The order is: mark saved, redraw the
    // title, clear modulation marks, load with the song's tempo, then reflow bars into systems.
    if (QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreen());
        main && main->initialProgressionLoadingRequested()) {
        const QString id = sss.curProgressionCatID;
        sss.progressionIsSaved = true;
        multiStaffView->updateTitleLayer();
        multiStaffView->clearModulationMarks(true);
        loadCurrentProgression(id, true);
        multiStaffView->reflowBarsIntoSystems();
    }
    // Installed on every appearance; songReadyToPlay installs it again before each start.
    pam->delegate = relay;
    setNeedsLayout();
}

void QRVMultiSlashStaffViewController::viewDidLayoutSubviews()
{
    plat::Screen::viewDidLayoutSubviews();
    const QRectF frame(geometry());
    // Only a width change redraws. A change in height alone returns before lastFrame is updated.
    if (frame.width() == lastFrame.width())
        return;
    lastFrame = frame;
    // After the scroll view took its new size.
    QPointer<QRVMultiSlashStaffViewController> self(this);
    // Deferred to a later turn of the main loop so the redraw sees the scroll view's new size. The
    // guard drops it if the screen is deleted first.
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->redrawForNewWidth();
    });
}

void QRVMultiSlashStaffViewController::redrawForNewWidth()
{
    if (multiStaffView)
        multiStaffView->redrawScore(true, false, true);
}

void QRVMultiSlashStaffViewController::viewWillDisappear(bool animated)
{
    plat::Screen::viewWillDisappear(animated);
    // The sheet is written back only for a complete song whose sheet has notes. For example, a
    // song opened with no chords, still saved and still chordless, is left alone. A song opened
    // with three chords whose chords were all erased is saved, because songHadChordsWhenLoaded is
    // true.
    const auto song = progressions.loadedProgression;
    if (songIsComplete(song) && multiStaffView && !multiStaffView->notesArray.empty()) {
        const bool sheetHasChord = std::any_of(multiStaffView->notesArray.begin(), multiStaffView->notesArray.end(),
                                               [](const auto& note) { return bool(note->functionWI); });
        // A sheet whose chords were all erased (the song had chords when it
        // was opened) or that holds unsaved changes is written back too; a
        // chordless song never touched is left alone.
        const bool changed = songHadChordsWhenLoaded || !song->functionsList->list.empty() || !sss.progressionIsSaved;
        if (sheetHasChord || changed) {
            multiStaffView->saveToProgression();
            song->save(true, false);
            // This is the id viewWillAppear reloads from when the main screen requests the initial
            // load.
            sss.curProgressionCatID = song->progHeader->progID;
        }
    }
    if (multiStaffView) {
        // Gestures are cleared while the screen is hidden and installed again in viewWillAppear.
        multiStaffView->gestures().onTap = {};
        multiStaffView->gestures().onLongPress = {};
    }
    if (QRVControllerManagerAccess* m = manager())
        m->setControllerOpen(6, false);
}

void QRVMultiSlashStaffViewController::viewDidDisappear(bool animated)
{
    plat::Screen::viewDidDisappear(animated);
    // A screen presented from this one is dismissed without animation.
    if (presentedScreen())
        presentedScreen()->dismiss(false);
}

// MARK: loading

bool QRVMultiSlashStaffViewController::loadCurrentProgression(const QString& id, bool applyTempo)
{
    // The id held on entry, written back when a failed load keeps the song already shown.
    const QString previousID = sss.curProgressionCatID;
    std::shared_ptr<QRVProgression> song;
    QString failure;
    // The id is checked before any file is touched. An invalid id is quoted in the message cut to
    // 80 characters.
    if (!QRVProgressionHeader::isSafeID(id)) {
        failure = QStringLiteral("\"%1\" is not a song id.").arg(id.left(80));
    } else {
        song = std::make_shared<QRVProgression>();
        if (!song->load(id)) {
            failure = QStringLiteral("The song file of \"%1\" is missing or cannot be read.").arg(id);
            // A failed read leaves `song` null, so the next step decides between keeping the old
            // song and going on empty.
            song.reset();
        }
    }
    // Only with a song already shown does a failure return early: an alert, no flag changes,
    // false. With nothing shown, the code goes on with a null song, logs the failure, applies the
    // defaults of applySongSettings, leaves the sheet unloaded and returns false.
    if (!song && progressions.loadedProgression) {
        // The song shown stays, under its own id.
        sss.curProgressionCatID = previousID;
        tellUser(QStringLiteral("The song could not be opened"), failure);
        return false;
    }
    // Set on every path past the early return, so the next start rebuilds the played order and the
    // sequence.
    sss.needsToRecalcFormBeforePlaying = true;
    sss.needsToRecreateMidiGrooves = true;
    if (song) {
        sss.curProgressionCatID = id;
        progressions.loadedProgression = song;
        // Read in viewWillDisappear, so a sheet whose chords were all erased is still saved.
        songHadChordsWhenLoaded = !song->functionsList->list.empty();
    } else {
        plat::Console::error(failure);
    }
    applySongSettings(song, applyTempo);
    if (multiStaffView && song) {
        // The sheet takes the scroll view's width before it lays out.
        if (scrollView)
            multiStaffView->resize(scrollView->viewport()->width(), multiStaffView->height());
        multiStaffView->loadProgression();
        multiStaffView->applyColors();
        multiStaffView->updateLoopHighlight();
    }
    return bool(song);
}

void QRVMultiSlashStaffViewController::applySongSettings(const std::shared_ptr<QRVProgression>& song, bool applyTempo)
{
    // Without a song or header the map, voicing and tempo steps are skipped, and the defaults are
    // meter 0, jazz symbols on and map level 6.
    const std::shared_ptr<QRVProgressionHeader> header = song ? song->progHeader : nullptr;
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    if (header) {
        const qint64 m = status.indexOfMapa(header->mapXMLName);
        if (QRVMapScreenAccess* map = openMap())
            map->selectMap(m);
        QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreen());
        if (const auto voicings = main ? main->voicingPlayers() : nullptr) {
            const auto& players = voicings->curPlayersIndexes;
            // The voicing player is chosen only when the map index lies inside the list. For
            // example, m = 2 with three entries selects players[2]; m = -1 or 3 selects nothing.
            if (m >= 0 && m < qint64(players.size()))
                main->selectVoicingPlayer(players[size_t(m)]);
        }
    }
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.setTimeSignatureInt(header ? header->timeSignature : 0);
    if (applyTempo) {
        // A tempo the user stored with the song's performance wins over the
        // header's.
        qint64 tempo = header ? header->tempo : 120;
        if (header && song->performanceHeader && song->performanceHeader->tempo > 0)
            tempo = song->performanceHeader->tempo;
        rhythm.setTempo(double(tempo));
    }
    gms->isJazzOn = header ? mapUsesJazzSymbols(header->mapXMLName) : true;
    gms->curMapLevel = header ? header->minMapLevel : 6;
    if (QRVMapScreenAccess* map = openMap())
        map->refreshMap();
}

void QRVMultiSlashStaffViewController::refreshAfterProgressionChange()
{
    // Reloads the loaded song by its own id without applying tempo, so the tempo in use is kept;
    // it follows the same steps as the initial load in viewWillAppear.
    const auto song = progressions.loadedProgression;
    if (!songIsComplete(song))
        return;
    const QString id = song->progHeader->progID;
    sss.progressionIsSaved = true;
    multiStaffView->updateTitleLayer();
    multiStaffView->clearModulationMarks(true);
    loadCurrentProgression(id, false);
    multiStaffView->reflowBarsIntoSystems();
}

// MARK: header

void QRVMultiSlashStaffViewController::updateProgressionData(const QString& title, const QString& composer,
                                                             const std::shared_ptr<QRVFormLayout>& formLayout,
                                                             int styleID, int tempo, int timeSignature, int catID,
                                                             bool comesWithApp, const QString& notas,
                                                             const QString& tags)
{
    // Forwards every argument unchanged.
    updateProgressionHeader(title, composer, formLayout, styleID, tempo, timeSignature, catID, comesWithApp, notas,
                            tags);
}

void QRVMultiSlashStaffViewController::updateProgressionHeader(const QString& songName, const QString& composerName,
                                                               const std::shared_ptr<QRVFormLayout>& formLayout,
                                                               int styleID, int tempo, int timeSignature, int catID,
                                                               bool comesWithApp, const QString& notas,
                                                               const QString& tags)
{
    const auto song = progressions.loadedProgression;
    // Without a complete song nothing is changed, refreshed or saved.
    if (!songIsComplete(song))
        return;
    QRVProgressionHeader& header = *song->progHeader;
    header.songName = songName;
    header.composerName = composerName;
    header.styleID = styleID;
    header.timeSignature = timeSignature;
    header.catID = catID;
    header.tempo = tempo;
    header.comesWithApp = comesWithApp;
    header.notas = notas;
    header.tags = tags;
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // The map name comes from the status's current map index. An index with no entry keeps the
    // header's old name as the default.
    header.mapXMLName = status.mapas.value(int(status.curMapaInt), header.mapXMLName);
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.setTempo(double(tempo));
    rhythm.setTimeSignatureInt(timeSignature);
    // The catalogue receives the same shared header object that was just edited.
    QRVProgressionsCatalogue::sharedProgressionsCatalogue().updateHeader(song->progHeader);
    QRVGroovesMaster& grooves = QRVGroovesMaster::sharedGroovesMaster();
    // The groove follows the header's style id.
    grooves.curGrooveIndex = grooves.grooveIndex(header.styleID);
    refreshFromHeader(formLayout);
    if (announcementDelegate)
        announcementDelegate->songHeaderChanged();
    // The header changed: the whole song is written.
    if (QRVControllerManagerAccess* m = manager())
        m->songSaving().saveCurrentProgression(true);
}

void QRVMultiSlashStaffViewController::refreshFromHeader(const std::shared_ptr<QRVFormLayout>& formLayout)
{
    if (!multiStaffView)
        return;
    const auto song = progressions.loadedProgression;
    const auto header = song ? song->progHeader : nullptr;
    // Falls back to "Untitled" when there is no header or the name is empty. The composer is empty
    // without a header.
    multiStaffView->realTitleString =
        header && !header->songName.isEmpty() ? header->songName : QStringLiteral("Untitled");
    multiStaffView->realComposerString = header ? header->composerName : QString();
    // The sheet is rebuilt from a form layout only when one is given. The current note is
    // highlighted and scrolled to either way.
    if (formLayout) {
        multiStaffView->rebuildFromForm(*formLayout);
        multiStaffView->updateTitleLayer();
        multiStaffView->updateComposerLayer();
    }
    const qint64 n = sss.curNoteIndex;
    multiStaffView->highlightNote(n, true, false, false);
    if (!multiStaffView->isNoteVisible(n))
        multiStaffView->scrollToNote(n);
    multiStaffView->redrawScore(false, false, true);
}

// MARK: playback

void QRVMultiSlashStaffViewController::stopEngine()
{
    // Uses the play-along master's conductor when it has one; otherwise uses the shared conductor
    // only if it was already created. With neither, there is nothing to stop.
    const auto conductor = pam && pam->conductor ? pam->conductor : QRVConductor::sharedIfCreated();
    if (!conductor)
        return;
    // MIDI listeners are detached before the conductor stops.
    if (conductor->midi)
        conductor->midi->removeAllListeners();
    conductor->stop();
}

void QRVMultiSlashStaffViewController::clearHighlights()
{
    if (!multiStaffView)
        return;
    const QColor clear = Qt::transparent;
    // Every note's highlight is cleared. The loop highlight is then drawn again, so an active loop
    // stays marked.
    for (const auto& note : multiStaffView->notesArray)
        note->highlightLayer->setBackgroundColor(clear);
    multiStaffView->updateLoopHighlight();
}

bool QRVMultiSlashStaffViewController::buildSequence(QRVProgression& song, bool voicingOnly, bool targetNotes,
                                                     bool loop)
{
    // voicingOnly builds only the chord sequence and ignores targetNotes and loop. Otherwise the
    // full play-along sequence is built with those flags.
    return voicingOnly ? chordMidiPlayer.prepareChordSequence(song)
                       : chordMidiPlayer.preparePlayAlongSequence(song, targetNotes, loop);
}

void QRVMultiSlashStaffViewController::togglePlayAlong(bool looping)
{
    chordMidiPlayer.togglePlayAlong(looping);
}

std::shared_ptr<QRVProgression> QRVMultiSlashStaffViewController::songReadyToPlay()
{
    // Returns null, and stops nothing, without a complete song or a sheet.
    const auto song = progressions.loadedProgression;
    if (!songIsComplete(song) || !multiStaffView)
        return nullptr;
    // Order matters: the engine stops before the relay is reattached and before the sheet's form
    // and chords are copied into the song to be played.
    stopEngine();
    pam->delegate = relay;
    clearHighlights();
    // The form and chords played are those on screen (a sheet not built
    // yet leaves the song as it is).
    if (!multiStaffView->notesArray.empty())
        multiStaffView->saveToProgression();
    return song;
}

bool QRVMultiSlashStaffViewController::startBuiltSequence()
{
    // Cleared so the next start reuses this sequence, until a load, stop or export sets them
    // again. Always returns true.
    sss.needsToRecalcFormBeforePlaying = false;
    sss.needsToRecreateMidiGrooves = false;
    togglePlayAlong(sss.realIsLoopOn);
    return true;
}

bool QRVMultiSlashStaffViewController::refuseWithFormError()
{
    // Shows the form error and returns false, so callers can return its result directly.
    showFormErrorAlert();
    return false;
}

bool QRVMultiSlashStaffViewController::startPlayAlong(bool voicingOnly)
{
    // Before every start, a repeat count above 20 is reset to 5, with a recover count of 3.
    if (sss.repeatCount > 20) {
        sss.repeatCount = 5;
        sss.recoverRepeatCount = 3;
    }
    // Set before the song is checked, so it stays set even when the start fails.
    if (multiStaffView)
        multiStaffView->isFirstNoteBeingShowedByPlayAlong = true;
    const auto song = songReadyToPlay();
    if (!song)
        return false;
    if (sss.needsToRecalcFormBeforePlaying) {
        // The repeat count is passed only when repeating is on; otherwise the form is computed
        // with 1.
        const qint64 r = sss.isRepeatOn ? sss.repeatCount : 1;
        if (!song->form->computePlayedOrder(true, song->progHeader->timeSignature, *song->functionsList, r))
            return refuseWithFormError();
        song->form->buildBarNumbersStrings(1);
    }
    // Rebuilt when either flag is set. With both clear, the sequence built last is toggled again,
    // so consecutive plain starts skip the form and sequence work.
    if ((sss.needsToRecalcFormBeforePlaying || sss.needsToRecreateMidiGrooves) &&
        !buildSequence(*song, voicingOnly, sss.targetNoteID > 0, false))
        return refuseWithFormError();
    return startBuiltSequence();
}

bool QRVMultiSlashStaffViewController::startLoopPlayAlong(int fromBar, int toBar)
{
    // Accepts spans from 1 to 16 bars. For example, bars 4 to 8 give 4 and are accepted; 5 to 5
    // gives 0 and 1 to 18 gives 17, which are refused with no alert and no engine stop.
    if (toBar - fromBar < 1 || toBar - fromBar > 16)
        return false;
    const auto song = songReadyToPlay();
    if (!song)
        return false;
    // The loop's played order is computed at every start.
    if (!song->form->computeLoopPlayedOrder(fromBar, toBar, *song->functionsList, sss.repeatCount,
                                            song->progHeader->timeSignature))
        return refuseWithFormError();
    song->form->buildBarNumbersStrings(1);
    // A loop is always rebuilt with loop set, whatever the flags say.
    if (!buildSequence(*song, false, sss.targetNoteID > 0, true))
        return refuseWithFormError();
    return startBuiltSequence();
}

void QRVMultiSlashStaffViewController::stopPlayAlong()
{
    // Only the groove flag is set, so the next plain start rebuilds the sequence but keeps the
    // played order when it is already computed.
    sss.needsToRecreateMidiGrooves = true;
    stopEngine();
    clearHighlights();
}

void QRVMultiSlashStaffViewController::updateLoopOrAnnounce()
{
    // While looping, the end of the sequence rewinds it instead of stopping. The closure captures
    // nothing from the screen, so it still runs after the screen is gone; it creates the sequencer
    // if needed, applies the current tempo and sets the time back to 0.
    if (sss.realIsLoopOn) {
        // The sequencer belongs to the main thread: the rewind waits there.
        plat::Dispatch::mainAsync([] {
            const auto conductor = QRVPlayAlongMaster::shared()->conductor ? QRVPlayAlongMaster::shared()->conductor
                                                                           : QRVConductor::shared();
            if (!conductor->realSequencer)
                conductor->createSequencer();
            conductor->realSequencer->setTempo(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempo());
            conductor->realSequencer->setTime(0.0);
        });
        return;
    }
    // Without a loop, the announcement delegate, if any, is asked to stop playback.
    if (announcementDelegate)
        announcementDelegate->stopPlaybackOnMainQueue();
}

void QRVMultiSlashStaffViewController::playAlongDidReachEnd()
{
    updateLoopOrAnnounce();
}

void QRVMultiSlashStaffViewController::playAlongDidReachIndex(qint64 index)
{
    // The played index goes to the sheet, which highlights from it.
    if (multiStaffView)
        multiStaffView->performOnMainQueue(index);
}

void QRVMultiSlashStaffViewController::showFormErrorAlert()
{
    plat::Alert alert(formErrorTitle, formErrorMessage);
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert, this);
}

void QRVMultiSlashStaffViewController::tellUser(const QString& title, const QString& message)
{
    plat::Console::error(title + QStringLiteral(": ") + message);
    plat::Alert alert(title, message);
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert, this);
}

// MARK: export

QString QRVMultiSlashStaffViewController::unusedExportName(const QString& title, const QString& folder)
{
    // Returns the first free name without its extension. For example, with "Blue.mid" and "Blue
    // 2.mid" in the folder, the result is "Blue 3".
    const QString base = QRVProgression::sanitizedFileName(title);
    const QDir dir(folder);
    QString name = base;
    for (int n = 2; dir.exists(name + QStringLiteral(".mid")); ++n)
        name = base + QLatin1Char(' ') + QString::number(n);
    return name;
}

std::optional<QString> QRVMultiSlashStaffViewController::exportMidiFile(bool withAccompaniment, const QString& name)
{
    // Cleared so the text stays empty after a successful export; after a failure, callers read it
    // next to the empty result.
    lastExportError.clear();
    const auto song = progressions.loadedProgression;
    if (!songIsComplete(song)) {
        lastExportError = QStringLiteral("There is no song to export.");
        return std::nullopt;
    }
    if (multiStaffView && !multiStaffView->notesArray.empty()) {
        multiStaffView->saveToProgression();
        clearHighlights();
    }
    // An export is the song as written: a loop being practised does not
    // lengthen it.
    const qint64 r = sss.isRepeatOn ? sss.songRepeatCount() : 1;
    const qint64 meter = song->progHeader->timeSignature;
    if (!song->form->computePlayedOrder(true, meter, *song->functionsList, r)) {
        lastExportError = formErrorTitle;
        showFormErrorAlert();
        return std::nullopt;
    }
    song->form->buildBarNumbersStrings(1);
    // Without accompaniment, only the chord sequence is built.
    const bool built = buildSequence(*song, !withAccompaniment, sss.targetNoteID > 0, false);
    // Whatever plays next builds its own sequence again.
    sss.needsToRecalcFormBeforePlaying = true;
    sss.needsToRecreateMidiGrooves = true;
    if (!built) {
        lastExportError = formErrorTitle;
        showFormErrorAlert();
        return std::nullopt;
    }
    // Only the folder of this path is used, as the export folder.
    const auto probe =
        QRVData::sharedQRVData().urlForDocumentsDirectory(QStringLiteral("probe.mid"), QStringLiteral("Midi"));
    const QString folder = probe ? QFileInfo(*probe).absolutePath() : QString();
    const QString fileName = unusedExportName(name, folder);
    auto conductor = QRVConductor::shared();
    // The message names one cause: no folder, a writable folder that refused the file, or a
    // read-only folder. The cause is also logged and shown through tellUser.
    if (folder.isEmpty() || !conductor->exportMidiFile(meter == 2, fileName)) {
        const bool writable = !folder.isEmpty() && QFileInfo(folder).isWritable();
        lastExportError = QStringLiteral("The MIDI file \"%1.mid\" could not be written: %2")
                              .arg(fileName,
                                   folder.isEmpty() ? QStringLiteral("the folder \"Midi\" is not there")
                                       : writable   ? QStringLiteral("the disk refused the file")
                                                    : QStringLiteral("the folder %1 is read-only").arg(folder));
        tellUser(QStringLiteral("MIDI export failed"), lastExportError);
        return std::nullopt;
    }
    // The path the conductor reports for the file it wrote.
    return conductor->lastExportPath;
}

// MARK: colours, taps and the shell's requests

void QRVMultiSlashStaffViewController::applyColors()
{
    // White only while colour is on and stage mode is off; otherwise the app's score background.
    const QColor background = sss.colorIsOn && !sss.stageModeIsOn
        ? QColor::fromRgbF(1, 1, 1, 1)
        : QRVAppColors::sharedAppColors().scoreBackgroundCGColor();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    // Needed so the palette's window colour actually paints the screen's background.
    setAutoFillBackground(true);
    if (multiStaffView)
        multiStaffView->applyColors();
    update();
}

void QRVMultiSlashStaffViewController::handleTap(const QPointF& location)
{
    if (multiStaffView)
        multiStaffView->handleTap(location);
}

void QRVMultiSlashStaffViewController::handleLongTap(bool began, const QPointF& location)
{
    if (multiStaffView)
        multiStaffView->handleLongPress(location, began);
}

int QRVMultiSlashStaffViewController::barCount() const
{
    // 0 without a sheet.
    return multiStaffView ? int(multiStaffView->barsArray.size()) : 0;
}

void QRVMultiSlashStaffViewController::updateLoopHighlight()
{
    if (multiStaffView)
        multiStaffView->updateLoopHighlight();
}

void QRVMultiSlashStaffViewController::clearScore()
{
    if (multiStaffView)
        multiStaffView->clearScore();
}

void QRVMultiSlashStaffViewController::reflow()
{
    if (multiStaffView) {
        // The bars are reflowed into systems before the redraw so it draws the new layout.
        multiStaffView->reflowBarsIntoSystems();
        multiStaffView->redrawScore(false, false, true);
    }
}

void QRVMultiSlashStaffViewController::refreshAppearance()
{
    if (!multiStaffView)
        return;
    applyColors();
    multiStaffView->updateEditModeAppearance();
    multiStaffView->redrawScore(false, true, true);
    multiStaffView->updateLoopHighlight();
}

void QRVMultiSlashStaffViewController::recalculateArrows()
{
    if (multiStaffView) {
        // Recomputes functions and arrows, then redraws so the new marks appear.
        multiStaffView->recalculateFunctionsAndArrows();
        multiStaffView->redrawScore(false, false, true);
    }
}

void QRVMultiSlashStaffViewController::writeBackToSong()
{
    if (multiStaffView)
        multiStaffView->saveToProgression();
}

void QRVMultiSlashStaffViewController::mapChordWasSelected(const std::shared_ptr<QRVStoredFunction>& chord)
{
    if (multiStaffView)
        multiStaffView->mapChordWasSelected(chord);
}

void QRVMultiSlashStaffViewController::mapFunctionChosenWhileEditing(const std::shared_ptr<QRVSimpleFunction>& function)
{
    if (!multiStaffView || !function)
        return;
    // The map function becomes a chord through the sheet, then follows the same path as a chord
    // picked on the map.
    multiStaffView->mapChordWasSelected(multiStaffView->chordForMapFunction(function));
    // A chord written is a change that SAVE keeps and DON'T SAVE drops: the
    // title shows the unsaved mark again, also after the header was saved.
    if (sss.editModeIsOn)
        if (QRVControllerManagerAccess* m = manager())
            m->songSaving().updateSavedState(false);
}
