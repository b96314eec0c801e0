/*
 * Hosts the lead sheet: a scroll view holding a QRVSlashMultiStaffView, linked to the modulation
 * master and, through a relay, to the play-along master. On appearing it marks controller 6 open,
 * reinstalls both links and loads the song named in the shared slash-staff settings. Most public
 * methods forward to the sheet view. Playback runs play → buildSequence, which writes the sheet
 * back to the song and recomputes the played order and MIDI sequence only when a settings flag or
 * the requested build has changed, before the player toggles play-along. Progress comes back
 * through the relay on the main queue.
 */
#include "Brevant/leadsheet/LeadSheetPanelPlaceholder.h"

#include "Brevant/leadsheet/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/shell/QRVMasterControllerManager.h"
#include "Brevant/shell/QRVMultiStaffAnnouncementDelegate.h"
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVMasterProgressionEditor.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/ScrollView.h"

#include <QResizeEvent>
#include <QVBoxLayout>

// Hands the play-along master's reports to the screen while it exists.
class LeadSheetRelay : public QRVPlayAlongDelegate {
public:
    explicit LeadSheetRelay(LeadSheetPanelPlaceholder* screen)
        : screen(screen)
    {
    }
    // Each report is posted to the main queue rather than handled inside the call.
    void playAlongDidReachEnd() override
    {
        plat::Dispatch::mainAsync([s = screen] {
            if (s)
                s->playAlongDidReachEnd();
        });
    }
    // Advance reports are ignored; only reached indexes and the end are passed on.
    void playAlongDidAdvance() override { }
    void playAlongDidReachIndex(qint64 index) override
    {
        plat::Dispatch::mainAsync([s = screen, index] {
            if (s)
                s->playAlongDidReachIndex(index);
        });
    }
    // The QPointer makes a report queued before the screen's destruction do nothing.
    QPointer<LeadSheetPanelPlaceholder> screen;
};

namespace {
QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}
} // namespace

LeadSheetPanelPlaceholder::LeadSheetPanelPlaceholder(QWidget* parent)
    : plat::Screen(parent)
    , relay(std::make_shared<LeadSheetRelay>(this))
{
    setObjectName(QStringLiteral("LeadSheetPanelPlaceholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scrollView = new plat::ScrollView(this);
    // Only vertical scrolling; the sheet takes the viewport's width when a song loads.
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    multiStaffView = new QRVSlashMultiStaffView;
    multiStaffView->scrollView = scrollView;
    scrollView->setWidget(multiStaffView);
    column->addWidget(scrollView);
    // The gesture handlers capture a QPointer, so a gesture after the sheet view is gone does
    // nothing.
    QPointer<QRVSlashMultiStaffView> view = multiStaffView;
    multiStaffView->gestures().onTap = [view](const QPointF& location) {
        if (view)
            view->handleTap(location);
    };
    multiStaffView->gestures().onLongPress = [view](plat::GestureHelper::State state, const QPointF& location) {
        if (view)
            view->handleLongPress(location, state == plat::GestureHelper::State::began);
    };
    // The sheet view becomes the modulation master's staff delegate, and the destructor removes it
    // again.
    QRVModulationMaster::sharedModulationMaster().modulationStaffDelegate = multiStaffView;
    multiStaffView->applyColors();
}

LeadSheetPanelPlaceholder::~LeadSheetPanelPlaceholder()
{
    if (multiStaffView)
        QRVModulationMaster::sharedModulationMaster().removeDelegate(multiStaffView);
}

void LeadSheetPanelPlaceholder::viewWillAppear(bool)
{
    QRVMasterControllerManager::sharedManager().setControllerOpen(6, true);
    // Both links are set again on every appearance, so the sheet gets these reports whatever was
    // assigned while it was hidden.
    QRVPlayAlongMaster::shared()->delegate = relay;
    QRVModulationMaster::sharedModulationMaster().modulationStaffDelegate = multiStaffView;
    loadCurrentSong();
}

void LeadSheetPanelPlaceholder::viewWillDisappear(bool)
{
    // The song as shown is kept when the sheet goes.
    if (multiStaffView)
        multiStaffView->saveNonEmptySong(false);
}

void LeadSheetPanelPlaceholder::resizeEvent(QResizeEvent* event)
{
    plat::Screen::resizeEvent(event);
    // Height-only changes skip the redraw; lastWidth records the width the score was last drawn
    // for.
    if (!multiStaffView || event->size().width() == lastWidth)
        return;
    lastWidth = event->size().width();
    QPointer<QRVSlashMultiStaffView> view = multiStaffView;
    // After the scroll view took its new size.
    plat::Dispatch::mainAsync([view] {
        if (view)
            view->redrawScore(true, false, true);
    });
}

void LeadSheetPanelPlaceholder::loadCurrentSong()
{
    const QString id = settings().curProgressionCatID;
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    // The song is reloaded only when the loaded song's ID differs from curProgressionCatID. An
    // empty ID or a failed load leaves the previous loadedProgression in place.
    if (!songs.loadedProgression || !songs.loadedProgression->progHeader ||
        songs.loadedProgression->progHeader->progID != id) {
        auto song = std::make_shared<QRVProgression>();
        if (!id.isEmpty() && song->load(id))
            songs.loadedProgression = song;
    }
    // Forgetting the last build forces the next play to rebuild the order and the sequence for
    // this song.
    lastBuild.reset();
    if (!songs.loadedProgression)
        return;
    // The sheet takes the scroll view's size before it lays out.
    multiStaffView->resize(scrollView->viewport()->width(), multiStaffView->height());
    multiStaffView->loadProgression();
    multiStaffView->applyColors();
    multiStaffView->updateLoopHighlight();
}

int LeadSheetPanelPlaceholder::barCount() const
{
    // Gives 0 once the sheet view is gone.
    return multiStaffView ? int(multiStaffView->barsArray.size()) : 0;
}

void LeadSheetPanelPlaceholder::updateLoopHighlight()
{
    if (multiStaffView)
        multiStaffView->updateLoopHighlight();
}

void LeadSheetPanelPlaceholder::clearScore()
{
    // The score is changing, so the next play must rebuild rather than reuse the last sequence.
    lastBuild.reset();
    if (multiStaffView)
        multiStaffView->clearScore();
}

void LeadSheetPanelPlaceholder::reflow()
{
    if (multiStaffView) {
        // Bars are regrouped into systems first, and the redraw then lays out the new grouping.
        multiStaffView->reflowBarsIntoSystems();
        multiStaffView->redrawScore(false, false, true);
    }
}

void LeadSheetPanelPlaceholder::refreshAppearance()
{
    if (!multiStaffView)
        return;
    multiStaffView->applyColors();
    multiStaffView->updateEditModeAppearance();
    multiStaffView->redrawScore(false, true, true);
    multiStaffView->updateLoopHighlight();
}

void LeadSheetPanelPlaceholder::recalculateArrows()
{
    if (multiStaffView) {
        multiStaffView->recalculateFunctionsAndArrows();
        multiStaffView->redrawScore(false, false, true);
    }
}

void LeadSheetPanelPlaceholder::writeBackToSong()
{
    if (multiStaffView)
        multiStaffView->saveToProgression();
}

void LeadSheetPanelPlaceholder::mapChordWasSelected(const std::shared_ptr<QRVStoredFunction>& chord)
{
    if (multiStaffView)
        multiStaffView->mapChordWasSelected(chord);
}

void LeadSheetPanelPlaceholder::mapFunctionChosenWhileEditing(const std::shared_ptr<QRVSimpleFunction>& function)
{
    // A null function is ignored; otherwise the sheet picks its own chord for the map function.
    if (multiStaffView && function)
        multiStaffView->mapChordWasSelected(multiStaffView->chordForMapFunction(function));
}

bool LeadSheetPanelPlaceholder::buildSequence(bool voicingPlayer, int fromBar, int toBar)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    // Without a song or any of its form, functions list or header, nothing is built and play does
    // nothing.
    if (!song || !song->form || !song->functionsList || !song->progHeader)
        return false;
    // The song plays as the sheet shows it.
    multiStaffView->saveToProgression();
    QRVSlashStaffViewSettigs& sss = settings();
    // A negative fromBar means the whole song; startPlayAlong passes −1, −1.
    const bool barRange = fromBar >= 0;
    const Build wanted{voicingPlayer, fromBar, toBar};
    const bool sameBuild = lastBuild && *lastBuild == wanted;
    // Example: a second play(false, 2, 5) with both settings flags clear skips the order and the
    // sequence, and reuses what is already built.
    if (sss.needsToRecalcFormBeforePlaying || !sameBuild) {
        const qint64 meter = song->progHeader->timeSignature;
        const bool ordered = barRange
            ? song->form->computeLoopPlayedOrder(fromBar, toBar, *song->functionsList, sss.repeatCount, meter)
            : song->form->computePlayedOrder(true, meter, *song->functionsList, sss.repeatCount);
        if (!ordered)
            return false;
    }
    if (sss.needsToRecalcFormBeforePlaying || sss.needsToRecreateMidiGrooves || !sameBuild) {
        auto& builder = QRVProgressionChordMidiPlayer::shared();
        const bool built = voicingPlayer ? builder.prepareChordSequence(*song)
                                         : builder.preparePlayAlongSequence(*song, sss.targetNoteID > 0, barRange);
        if (!built)
            return false;
        // lastBuild is recorded only after a successful build, so a failure is retried on the next
        // play.
        lastBuild = wanted;
    }
    // The flags are cleared only on success; any earlier return leaves them set.
    sss.needsToRecalcFormBeforePlaying = false;
    sss.needsToRecreateMidiGrooves = false;
    return true;
}

void LeadSheetPanelPlaceholder::play(bool voicingPlayer, int fromBar, int toBar)
{
    if (!buildSequence(voicingPlayer, fromBar, toBar))
        return;
    QRVPlayAlongMaster::shared()->delegate = relay;
    // The sheet is told that the next note it shows is the first of this play-along.
    multiStaffView->isFirstNoteBeingShowedByPlayAlong = true;
    QRVProgressionChordMidiPlayer::shared().togglePlayAlong(settings().realIsLoopOn);
}

void LeadSheetPanelPlaceholder::startPlayAlong(bool voicingPlayer)
{
    play(voicingPlayer, -1, -1);
}

void LeadSheetPanelPlaceholder::startLoopPlayAlong(int fromBar, int toBar)
{
    // A negative start or a range that runs backwards is refused; fromBar equal to toBar plays a
    // single bar.
    if (fromBar < 0 || toBar < fromBar)
        return;
    play(false, fromBar, toBar);
}

void LeadSheetPanelPlaceholder::stopPlayAlong()
{
    // Only an existing conductor is stopped; after the stop, the note and loop highlights are
    // redrawn.
    if (const auto conductor = QRVConductor::sharedIfCreated())
        conductor->stop();
    if (multiStaffView) {
        multiStaffView->highlightNote(-1, false, false, false);
        multiStaffView->updateLoopHighlight();
    }
}

void LeadSheetPanelPlaceholder::playAlongDidReachIndex(qint64 index)
{
    if (multiStaffView)
        multiStaffView->performOnMainQueue(index);
}

void LeadSheetPanelPlaceholder::playAlongDidReachEnd()
{
    if (settings().realIsLoopOn)
        return; // the engine loops by itself
    // Without a loop, the end of the song asks the announcement delegate to stop playback.
    if (announcementDelegate)
        announcementDelegate->stopPlaybackOnMainQueue();
}

QRVSlashMultiStaffView* LeadSheetPanelPlaceholder::sheetView()
{
    return multiStaffView.data();
}

bool LeadSheetPanelPlaceholder::loadCurrentProgression(const QString& id, bool applyTempo)
{
    auto song = std::make_shared<QRVProgression>();
    if (id.isEmpty() || !song->load(id))
        return false;
    // The loaded song and the settings ID now agree, so loadCurrentSong keeps this song unless its
    // header ID differs from id.
    QRVProgressions::sharedProgressions().loadedProgression = song;
    settings().curProgressionCatID = id;
    // Tempo is applied only when asked for and the song has a performance header.
    if (applyTempo && song->performanceHeader)
        song->performanceHeader->applyTempo();
    loadCurrentSong();
    return true;
}

void LeadSheetPanelPlaceholder::updateProgressionData(const QString& title, const QString& composer,
                                                      const std::shared_ptr<QRVFormLayout>& formLayout, int styleID,
                                                      int tempo, int timeSignature, int catID, bool comesWithApp,
                                                      const QString& notas, const QString& tags)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    // Without a loaded song, its header or the sheet view, nothing is written.
    if (!song || !song->progHeader || !multiStaffView)
        return;
    QRVProgressionHeader& header = *song->progHeader;
    header.songName = title;
    header.composerName = composer;
    header.styleID = styleID;
    header.timeSignature = timeSignature;
    header.catID = catID;
    header.tempo = tempo;
    header.comesWithApp = comesWithApp;
    header.notas = notas;
    header.tags = tags;
    header.mapXMLName = QRVStatusMaster::sharedStatusMaster().curMapaName();
    // The global rhythm settings take the new time signature at once, so later bar math uses it.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(timeSignature);
    if (song->performanceHeader) {
        song->performanceHeader->tempo = tempo;
        song->performanceHeader->applyTempo();
    }
    // The grooves flag makes the next buildSequence rebuild the MIDI sequence with the new tempo
    // and meter.
    settings().needsToRecreateMidiGrooves = true;
    // An empty title shows as "Untitled" on the sheet, while the header keeps it empty.
    multiStaffView->realTitleString = title.isEmpty() ? QStringLiteral("Untitled") : title;
    multiStaffView->realComposerString = composer;
    multiStaffView->updateTitleLayer();
    multiStaffView->updateComposerLayer();
    // A null formLayout keeps the current bars; otherwise the sheet takes the viewport's width
    // before it rebuilds, as in loadCurrentSong.
    if (formLayout) {
        multiStaffView->resize(scrollView->viewport()->width(), multiStaffView->height());
        multiStaffView->rebuildFromForm(*formLayout);
    }
    const qint64 beat = settings().curNoteIndex;
    multiStaffView->redrawScore(false, false, true);
    // The selected note is shown again only if its index is still inside the redrawn notes.
    if (beat >= 0 && beat < qint64(multiStaffView->notesArray.size()))
        multiStaffView->showSelectedNote(beat);
    // The edited song is saved through the shared progression editor after the display has been
    // updated.
    QRVMasterProgressionEditor::sharedMasterProgressionEditor().saveCurrentProgression();
}
