// The history itself (adding, drawing, replaying a chord) and its playback.
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunctionWithInversion.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/slashstaff/ui/QRVHistoryStaffViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/notation/QRVStaffSignature.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Chordwell/ui/QRVStaffViewHost.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/foundation/Dispatch.h"

#include <QTimer>

// Hands the play-along master's reports to the screen while it exists; the
// master holds it weakly, the screen owns it.
class QRVHistoryStaffViewController::Relay : public QRVPlayAlongDelegate {
public:
    // Keeps the screen through a QPointer, so a report that arrives after the screen is destroyed
    // finds it null and is dropped.
    explicit Relay(QRVHistoryStaffViewController* screen)
        : screen(screen)
    {
    }
    // The master may report from the engine's thread. The report is posted to the main thread, and
    // the screen pointer is tested there, when it runs rather than when it was posted.
    void playAlongDidReachEnd() override
    {
        plat::Dispatch::mainAsync([s = screen] {
            if (s)
                s->playAlongDidReachEnd();
        });
    }
    // Ignored; the highlight follows reached indices only.
    void playAlongDidAdvance() override { }
    void playAlongDidReachIndex(qint64 index) override
    {
        plat::Dispatch::mainAsync([s = screen, index] {
            if (s)
                s->playAlongDidReachIndex(index);
        });
    }
    QPointer<QRVHistoryStaffViewController> screen;
};

// Shared so the master can hold it weakly while the screen's relay member owns it;
// checkPlaybackStillOurs compares the master's delegate against this same pointer.
std::shared_ptr<QRVHistoryStaffViewController::Relay>
QRVHistoryStaffViewController::makeRelay(QRVHistoryStaffViewController* screen)
{
    return std::make_shared<Relay>(screen);
}

// Keeps the two parallel lists, stored functions and voicings, the same length. Once eight are
// held, the oldest entry of each is dropped before the new chord is appended. With eight held, a
// ninth chord erases index 0 of both and lands at index 7. The whole history is then redrawn.
void QRVHistoryStaffViewController::addPlayedChordToHistory(
    const QRVEnhanceVoicingInfo& voicingInfo, const QString&,
    const std::shared_ptr<QRVSimpleFunctionWithInversion>& played)
{
    // A report without a function leaves the history unchanged.
    if (!played || !played->simplef)
        return;
    auto& list = functionsList->list;
    if (list.size() >= size_t(kMaxChords)) {
        list.erase(list.begin());
        voicingsList.erase(voicingsList.begin());
    }
    voicingsList.push_back(voicingInfo);
    const QRVStoredStructureChordPair pair = played->simplef->currentPair();
    const bool minor = gms->mapIsInMinor();
    // The pedal is stored as an interval above the map key, as the map's own
    // entry into a song stores it (the chord player reports its pitch class).
    const qint64 pedal = played->inversionID == 4
        ? QRVStoredMusicMaster::sharedStoredMM()->findIntervalIDGiven(int(played->pedalMidi), 0, gms->curMapKey(), 0)
        : 2;
    // Each chord is stored with the played chord-scale pair, inversion, pedal, the map's minor
    // flag and a whole-note duration.
    auto f = std::make_shared<QRVStoredFunction>(played->simplef, pair.stGlobalIndex, pair.chGlobalIndex, 2,
                                                 played->inversionID, pedal, minor, false, rm.whole->durationInTicks,
                                                 qint64(list.size()) - 1);
    list.push_back(f);
    drawHistory();
}

// Recomputes every stored function's symbols for the current key, accidental style and tension,
// jazz and Berklee settings, then recomputes the marks between neighbours. It then builds a fresh
// note list, one whole note per voicing, and hands it to the staff.
void QRVHistoryStaffViewController::drawHistory()
{
    const int root = gms->rootMod12();
    const int acc = gms->rootAccID();
    const bool simple = gms->simpleAccidentals();
    for (const auto& f : functionsList->list)
        f->refreshDerivedValues(root, acc, simple, gms->showTensionsInChordSymbols, gms->isJazzOn, false,
                                gms->isBerkleeOn);
    functionsList->computeArrowsAndBrackets();

    auto list = std::make_shared<QRVPureNotesList>(0);
    const qint64 whole = rm.whole->durationInTicks;
    std::vector<QRVStoredExactNote> previous;
    // Walks only up to the shorter list; a voicing with no notes is skipped, and so are its
    // symbols.
    for (size_t i = 0; i < functionsList->list.size() && i < voicingsList.size(); ++i) {
        const QRVStoredFunction& f = *functionsList->list[i];
        std::vector<QRVStoredExactNote> notes = voicingsList[i].exactNotes();
        if (notes.empty())
            continue;
        // A pedal chord keeps the bass of the chord before it as drawn.
        if (f.inversionID == 4 && !previous.empty())
            notes[0] = previous[0];
        list->addEnotes(notes, whole, 1, f.chordSymbol, f.funcionalChordSymbol, f.scaleName, f.arrowBracketID);
        previous = notes;
    }
    staffView->drawPureNoteList(list);
    if (staffHost)
        staffHost->update();
}

// Unlike clearHistory, this also reloads the key signature from the map's current key and mode,
// major unless the map is in minor. It then redraws the staff at the scroll view's size.
void QRVHistoryStaffViewController::resetHistory()
{
    functionsList->list.clear();
    voicingsList.clear();
    staffView->clearStaff();
    rootMod12 = gms->curMapKey();
    keySignature->loadKeySignature(rootMod12, gms->rootAccID(), !gms->mapIsInMinor());
    if (staffView->staffKeySignature)
        staffView->staffKeySignature->loadKeySignature(keySignature, 0);
    redrawStaff();
}

// Keeps the current key signature and only repaints the host.
void QRVHistoryStaffViewController::clearHistory()
{
    functionsList->list.clear();
    voicingsList.clear();
    staffView->clearStaff();
    if (staffHost)
        staffHost->update();
}

// Indices outside either list are ignored. Otherwise the pivot pair is used when the function has
// both the pivot flag and a pivot pair, and that pair becomes the function's current one. The
// chord is lit on the map where possible, and the stored voicing is always played.
void QRVHistoryStaffViewController::playAndShowChord(int n)
{
    if (n < 0 || n >= int(functionsList->list.size()) || n >= int(voicingsList.size()))
        return;
    const QRVStoredFunction& f = *functionsList->list[size_t(n)];
    const std::shared_ptr<QRVSimpleFunction>& function = f.activeFunction();
    const QRVStoredStructureChordPair pair = f.realPivotF && f.realPivotPair ? *f.realPivotPair : f.realPair;
    if (function && function->storedFunction) {
        QRVStoredSimpleFunction& stored = *function->storedFunction;
        const auto found = stored.scPairs->isMapPairIncluded(pair.stGlobalIndex, pair.chGlobalIndex, stored.pairs);
        if (found.isIncluded) {
            function->curPairIndex = found.index;
        } else {
            // A pair the function lacks is added, and curPairIndex is then set to 0.
            stored.addPair(pair.stGlobalIndex, pair.chGlobalIndex, true, false);
            function->curPairIndex = 0;
        }
        // The map shows the chord only when its function is one of the map's
        // chords; any other chord is only played.
        const auto& ids = QRVMapaDataMaster::sharedMapaDataMaster()->functionOriginalIDToIndexInDataDict;
        const auto it = ids.constFind(stored.sMFunction.originalID);
        QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
        // Without a manager or a map screen nothing is shown, but the chord still plays.
        QRVMapScreenAccess* map = manager ? QRVMapScreenAccess::of(manager->panelController(5)) : nullptr;
        if (it != ids.constEnd() && map) {
            const qint64 col = it.value();
            // The sprite appears only if refreshChordLabel succeeds for that column.
            if (map->refreshChordLabel(col))
                map->showPlayingSprite(col, gms->curInversion);
        }
    }
    QRVAudioPlayer::shared()->playMidiString(voicingsList[size_t(n)].midiString());
}

// Sounding notes are silenced first. An empty staff turns the button off without toggling it.
// Otherwise the toggle decides: off stops playback.
void QRVHistoryStaffViewController::playStopAction()
{
    QRVAudioPlayer::shared()->allNotesOff();
    if (staffView->notesArray.empty()) {
        switchPlayButtonOff();
        return;
    }
    playButton->toggleOnOff();
    if (!playButton->isSelected()) {
        stopPlayback();
        return;
    }
    // The relay becomes the master's delegate before the staff starts, so index and end reports
    // reach this screen.
    QRVPlayAlongMaster::shared()->delegate = relay;
    staffView->playStaff();
    startPlayback();
}

void QRVHistoryStaffViewController::startPlayback()
{
    auto master = QRVPlayAlongMaster::shared();
    auto& conductor = *master->conductor;
    if (conductor.sequenceIsPlaying) {
        // Another player holds the engine: the press stops it and the history
        // does not play, so the tempo stays the song's.
        conductor.midi->removeAllListeners();
        conductor.stop();
        return;
    }
    QRVGlobalRhythmSettings& rhythm = rm.grms();
    // The tempo is saved before being replaced; historyIsPlaying marks the saved value as one to
    // give back.
    savedTempo = rhythm.tempo();
    rhythm.setTempo(kHistoryTempo);
    historyIsPlaying = true;
    master->play(false);
    // The watch timer is created once, parented to the screen, and restarted for each playback; it
    // checks every 100 ms.
    if (!playbackWatch) {
        playbackWatch = new QTimer(this);
        playbackWatch->setInterval(100);
        connect(playbackWatch, &QTimer::timeout, this, [this] { checkPlaybackStillOurs(); });
    }
    playbackWatch->start();
}

// Stops the watch in every case but restores the tempo at most once per playback. The flag is
// cleared first, so a second call, such as an end report after a stop, leaves the tempo alone.
void QRVHistoryStaffViewController::restoreTempo()
{
    if (playbackWatch)
        playbackWatch->stop();
    if (!historyIsPlaying)
        return;
    historyIsPlaying = false;
    rm.grms().setTempo(savedTempo);
}

// The tempo comes back before the conductor's listeners are removed and it is stopped.
void QRVHistoryStaffViewController::stopPlayback()
{
    restoreTempo();
    auto master = QRVPlayAlongMaster::shared();
    master->conductor->midi->removeAllListeners();
    master->conductor->stop();
    switchPlayButtonOff();
}

void QRVHistoryStaffViewController::switchPlayButtonOff()
{
    // The button is reached through a QPointer copy on the main queue, so a button destroyed
    // before the call runs is skipped.
    QPointer<QRVOnOffButtonTwoImages> button = playButton;
    plat::Dispatch::mainAsync([button] {
        if (!button)
            return;
        button->setSelected(false);
        button->updateTint();
    });
}

// Runs on each watch tick and does nothing unless a history playback is marked running.
void QRVHistoryStaffViewController::checkPlaybackStillOurs()
{
    if (!historyIsPlaying)
        return;
    auto master = QRVPlayAlongMaster::shared();
    const bool engineStopped = !master->conductor->sequenceIsPlaying;
    const bool takenOver = master->delegate.lock() != relay;
    if (!engineStopped && !takenOver)
        return;
    // The engine was stopped or given to another player elsewhere: the
    // history playback is over without its end reaching this screen.
    restoreTempo();
    switchPlayButtonOff();
    staffView->unhighlightAllNotesAndHarmony();
    if (staffHost)
        staffHost->update();
}

// Out-of-range indices are ignored. Otherwise every highlight is cleared before the reached chord
// is lit, so exactly one chord is lit; index 2 lights the third chord.
void QRVHistoryStaffViewController::playAlongDidReachIndex(qint64 index)
{
    if (index < 0 || index >= qint64(staffView->notesArray.size()))
        return;
    staffView->unhighlightAllNotesAndHarmony();
    staffView->notesArray[size_t(index)]->highlightAndHarmony(true, 0);
    if (staffHost)
        staffHost->update();
}

// Going through stopPlayback restores the tempo and turns the button off; the highlights are then
// cleared.
void QRVHistoryStaffViewController::playAlongDidReachEnd()
{
    stopPlayback();
    staffView->unhighlightAllNotesAndHarmony();
    if (staffHost)
        staffHost->update();
}
