// How the user and the playback act on the lead sheet: taps and long
// presses, selection and the chord shown on the map and the inversions
// panel, following the playing chord, and the editor's bar and note tools.
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVInversionsPanelAccess.h"
#include "Brevant/controls/ui/QRVMainScreenAccess.h"
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionSaveDelegate.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/Alert.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <algorithm>

namespace {

// Null only in a program without the shell.
QRVControllerManagerAccess* manager()
{
    return QRVControllerManagerAccess::shared();
}

// The shell's master screen, or null when there is no manager. Alerts and panels are presented on
// it.
plat::Screen* mainScreen()
{
    QRVControllerManagerAccess* m = manager();
    return m ? m->masterVC() : nullptr;
}

bool mapPanelIsOpen()
{
    // Controller 5 counts as the map panel here; mapController reads its created panel as the map
    // screen.
    QRVControllerManagerAccess* m = manager();
    return m && m->isControllerOpen(5);
}

QRVMapScreenAccess* mapController()
{
    QRVControllerManagerAccess* m = manager();
    // Unlike mapPanelIsOpen, this does not check that the controller is open. showPlayingNote
    // checks both; showSelectedNote checks only this one.
    return m ? QRVMapScreenAccess::of(m->createdPanel(5)) : nullptr;
}

QRVInversionsPanelAccess* inversionsPanel()
{
    return QRVInversionsPanelAccess::ofMainScreen();
}

// The map index of a chord's effective function (0 when the map has none).
qint64 mapIndexOf(const QRVStoredFunction& f)
{
    const auto& function = f.activeFunction();
    if (!function || !function->storedFunction)
        return 0;
    return QRVMapaDataMaster::sharedMapaDataMaster()->indexOfOriginalID(
        function->storedFunction->sMFunction.originalID);
}

bool layerContains(const std::shared_ptr<plat::Layer>& layer, const std::shared_ptr<plat::Layer>& from,
                   const QPointF& point)
{
    // point is given in from's coordinates and is converted into layer's coordinates before the
    // hit test.
    return layer->containsPoint(layer->convertPointFrom(point, from.get()));
}

} // namespace

// Writes the sheet into the loaded song and saves it, but only when at least one note holds a
// chord, so an empty sheet never overwrites the song. captureLivePerformance is passed to the save
// as its first flag. Afterwards the song's progID becomes the current progression category ID.
void QRVSlashMultiStaffView::saveNonEmptySong(bool captureLivePerformance)
{
    const bool hasChord =
        std::any_of(notesArray.begin(), notesArray.end(), [](const auto& note) { return bool(note->functionWI); });
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!hasChord || !song)
        return;
    saveToProgression();
    song->save(captureLivePerformance, false);
    if (song->progHeader)
        sss.curProgressionCatID = song->progHeader->progID;
}

// A tap ends any pending long press, and taps on the title do nothing. Only the first system under
// the point acts. Tools 0, 12, 19 and 20 work on the note hit, through selectNote and then the
// switch in showSelectedNote. Every other tool works on the bar hit and the half of it that was
// hit. A tap inside a system that hits no note or bar does nothing.
void QRVSlashMultiStaffView::handleTap(const QPointF& point)
{
    heldPress.reset();
    if (layerContains(titleLayer, rootLayer(), point))
        return;
    for (const auto& system : staffsArray) {
        const auto layer = system->layer();
        const QPointF inSystem = layer->convertPointFrom(point, rootLayer().get());
        if (!layer->containsPoint(inSystem))
            continue;
        const qint64 tool = sss.curToolID;
        if (tool == 0 || tool == 12 || tool == 19 || tool == 20) {
            for (const auto& bar : system->barArray)
                for (const auto& note : bar->slashNotesArray)
                    if (layerContains(note->containerLayer, layer, inSystem)) {
                        selectNote(note->globalIndex);
                        return;
                    }
        } else if (const auto hit = system->barIndex(inSystem)) {
            applyCurrentTool(hit->first, hit->second);
        }
        return;
    }
}

// Records what lies under a point without acting on it: the system, the first note whose layer
// contains the point, and the bar with the half that was hit. On the title, or outside every
// system, the target keeps its defaults.
QRVSlashMultiStaffView::PressTarget QRVSlashMultiStaffView::pressTargetAt(const QPointF& point) const
{
    PressTarget target;
    if (layerContains(titleLayer, rootLayer(), point))
        return target;
    for (size_t s = 0; s < staffsArray.size(); ++s) {
        const auto layer = staffsArray[s]->layer();
        const QPointF inSystem = layer->convertPointFrom(point, rootLayer().get());
        if (!layer->containsPoint(inSystem))
            continue;
        target.system = qint64(s);
        for (const auto& bar : staffsArray[s]->barArray)
            for (const auto& note : bar->slashNotesArray)
                if (!target.click.noteIndex && layerContains(note->containerLayer, layer, inSystem))
                    target.click.noteIndex = note->globalIndex;
        if (const auto bar = staffsArray[s]->barIndex(inSystem)) {
            target.click.bar = bar->first;
            target.click.left = bar->second;
        }
        break;
    }
    return target;
}

void QRVSlashMultiStaffView::notePress(const QPointF& point)
{
    // The target is kept together with the layout count, so a long press can tell whether the
    // sheet was laid out again after the press went down.
    heldPress = HeldPress{pressTargetAt(point), layoutCount};
}

void QRVSlashMultiStaffView::handleLongPress(const QPointF& point, bool began)
{
    // One press acts once: at its start.
    if (!began)
        return;
    // Laid out anew since the press went down: what was pressed is what
    // lay under the press then.
    const PressTarget target =
        heldPress && heldPress->layout != layoutCount ? heldPress->target : pressTargetAt(point);
    heldPress.reset();
    // Before acting, the song is saved with the live performance captured. The last click is
    // recorded even when no system was hit.
    saveNonEmptySong(true);
    lastClickedStaff = nullptr;
    lastClickResultado = target.click;
    if (target.system < 0 || target.system >= qint64(staffsArray.size()))
        return;
    lastClickedStaff = staffsArray[size_t(target.system)].get();
    lastClickedPoint = point;
    const std::optional<qint64> noteIndex = target.click.noteIndex;
    const std::optional<qint64> bar = target.click.bar;
    // The actions run later on the main queue, and the guarded pointer makes them do nothing if
    // the view is gone by then.
    QPointer<QRVSlashMultiStaffView> self(this);
    const auto presentToolBar = [] {
        // The editor tool bar comes with song editing; until its screen
        // is registered nothing opens.
        QRVControllerManagerAccess* m = manager();
        const QString name = QStringLiteral("QRVProgressionEditorToolBarController");
        // Nothing opens when there is no manager, when the tool bar is already open, or when its
        // screen is not registered.
        if (!m || m->toolBarOpen() || !QRVInterfaceFiles::isRegistered(name))
            return;
        plat::Screen* toolBar = QRVInterfaceFiles::instantiate(name);
        if (!toolBar)
            return;
        if (plat::Screen* main = m->masterVC()) {
            main->present(toolBar, true);
            m->setToolBarOpen(true);
        }
    };
    // A pressed note is selected. In edit mode that opens the tool bar. Otherwise the loop starts
    // one below the note's indexOfMyBar, and the loop panel opens if it is not open already.
    if (noteIndex) {
        const qint64 n = *noteIndex;
        plat::Dispatch::mainAsync([self, n, presentToolBar] {
            if (!self)
                return;
            self->selectNote(n);
            if (self->sss.editModeIsOn) {
                presentToolBar();
                return;
            }
            if (n < 0 || n >= qint64(self->notesArray.size()))
                return;
            self->sss.loopStartingBar = self->notesArray[size_t(n)]->indexOfMyBar - 1;
            QRVControllerManagerAccess* m = manager();
            if (m && !m->loopPanelOpen()) {
                if (plat::Screen* panel = QRVInterfaceFiles::instantiate(QStringLiteral("QRVLoopPanel"))) {
                    // The panel keeps its box clear of the systems that hold
                    // the loop's bars.
                    QWidget* content = self->scrollView ? self->scrollView->widget() : nullptr;
                    QRectF systems;
                    const qint64 first = self->sss.loopStartingBar;
                    // The loop covers at least two bars: starting at bar 4 with a length of 1,
                    // bars 4 and 5 count. The frames of their systems are joined and mapped into
                    // window coordinates.
                    const qint64 last = first + std::max<qint64>(self->sss.loopBarLength, 2) - 1;
                    for (qint64 b = first; b <= last && b < qint64(self->barsArray.size()); ++b) {
                        const qint64 s = self->barsArray[size_t(b)]->staffIndexInProgression;
                        if (s >= 0 && s < qint64(self->staffsArray.size()))
                            systems |= self->staffsArray[size_t(s)]->frame();
                    }
                    if (content && !systems.isEmpty()) {
                        const QPoint topLeft = content->mapTo(content->window(), systems.topLeft().toPoint());
                        panel->setProperty("keepClearRect", QRect(topLeft, systems.size().toSize()));
                    }
                    if (plat::Screen* main = m->masterVC()) {
                        main->present(panel, true);
                        m->setLoopPanelOpen(true);
                    }
                }
            }
            self->updateLoopHighlight();
        });
    } else if (bar && sss.editModeIsOn && *bar < qint64(barsArray.size())) {
        const auto& hitBar = barsArray[size_t(*bar)];
        const qint64 n = target.click.left ? hitBar->slashNotesArray.front()->globalIndex
                                           : hitBar->slashNotesArray.back()->globalIndex;
        plat::Dispatch::mainAsync([self, n, presentToolBar] {
            if (!self)
                return;
            self->selectNote(n);
            presentToolBar();
        });
    }
}

// Selects note n, switching to the song's map first when another map is current. When the song's
// map is already current, or is not among the known maps, the note is shown at once. Otherwise the
// map change runs later on the main queue: the map panel selects the map, and the main screen
// picks the voicing player stored for that map index. An alert is shown, and the note is shown
// only after OK.
void QRVSlashMultiStaffView::selectNote(qint64 n)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->progHeader)
        return;
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    if (status.curMapaName() == song->progHeader->mapXMLName || !status.mapas.contains(song->progHeader->mapXMLName)) {
        showSelectedNote(n);
        return;
    }
    const QString mapName = song->progHeader->mapXMLName;
    plat::Dispatch::mainAsync([mapName] {
        const qint64 m = QRVStatusMaster::sharedStatusMaster().indexOfMapa(mapName);
        if (mapPanelIsOpen())
            if (auto* map = mapController())
                map->selectMap(m);
        if (QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreen())) {
            const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
            if (m >= 0 && m < qint64(voicings->curPlayersIndexes.size()))
                main->selectVoicingPlayer(voicings->curPlayersIndexes[size_t(m)]);
        }
    });
    const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    // The player's name is read now, before the queued switch has run.
    plat::Alert alert((voicings->curPlayer ? voicings->curPlayer->name : QString()) + QStringLiteral(" says:"),
                      QStringLiteral("Map style was changed. I am not sure I can play the chords in this progression. "
                                     "Another player will be loaded"));
    QPointer<QRVSlashMultiStaffView> self(this);
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default, [self, n] {
        if (self)
            self->showSelectedNote(n);
    });
    plat::AlertPresenter::present(alert, mainScreen());
}

// Highlights n, scrolls to it if needed, then applies the current tool. Tool 12 erases the chord,
// 19 deletes a beat and 20 inserts one. Tool 0 goes on to show the chord sounding at n on the map.
// Any other tool stops here.
void QRVSlashMultiStaffView::showSelectedNote(qint64 n)
{
    scoreWasClicked = true;
    sss.curNoteIndex = n;
    highlightNote(n, true, false, false);
    if (!isNoteVisible(n))
        scrollToNote(n);
    switch (sss.curToolID) {
    case 12:
        eraseChord(n);
        return;
    case 19:
        deleteBeat(n);
        return;
    case 20:
        insertBeat(n);
        return;
    case 0:
        break;
    default:
        return;
    }
    std::shared_ptr<QRVStoredFunction> f;
    // The sounding chord is the nearest one at or before n, so an empty beat shows the chord that
    // carries over into it. With no chord before it, nothing more happens.
    for (qint64 i = std::min<qint64>(sss.curNoteIndex, qint64(notesArray.size()) - 1); i >= 0 && !f; --i)
        f = notesArray[size_t(i)]->functionWI;
    if (!f)
        return;
    const auto& function = f->activeFunction();
    // The chord's inversion and bass become the global ones, and the key moves to the chord's
    // saved key and interval, so the map shows the chord in the key it was entered in.
    gms->curInversion = f->inversionID;
    if (function)
        gms->curPedalMidi = function->bassMidiMod12(gms->curMapKey(), int(f->inversionID), int(f->pedalMidi));
    QRVModulationMaster::sharedModulationMaster().changeKeyWhilePlaying(f->savedKeySM, f->intervalIDToStartingMapRoot,
                                                                        false);
    QRVMapScreenAccess* map = mapController();
    const qint64 i = mapIndexOf(*f);
    // The map is updated only when the chord's label can be refreshed. The inversions panel is
    // left alone while editing.
    if (map && map->refreshChordLabel(i)) {
        map->showPlayingSprite(i, f->inversionID);
        map->selectFunction(i);
        map->mapChordPlayed(gms->curPedalMidi);
        if (!sss.editModeIsOn)
            if (auto* inversions = inversionsPanel())
                inversions->selectInversionButton(int(f->inversionID));
    }
}

void QRVSlashMultiStaffView::performOnMainQueue(qint64 n)
{
    QPointer<QRVSlashMultiStaffView> self(this);
    // Showing a playing note is deferred to the main queue, and the guarded pointer drops it if
    // the view has gone.
    plat::Dispatch::mainAsync([self, n] {
        if (self)
            self->showPlayingNote(n);
    });
}

void QRVSlashMultiStaffView::showPlayingNote(qint64 n)
{
    // Follows playback at note n: scrolls its system into view, highlights it as playing, and
    // shows its chord on the map and the inversions panel. An empty note is only highlighted.
    if (n < 0 || n >= qint64(notesArray.size()))
        return;
    const qint64 s = notesArray[size_t(n)]->staffIndexInProgression;
    if (s >= 0 && s < qint64(staffsArray.size()) && scrollView) {
        const QRectF F = staffsArray[size_t(s)]->frame();
        // The probe is 25 wide at x = 50 and covers the middle half of the system's height: for a
        // frame at top 400 with height 120 it spans y 430 to 490. The view scrolls, to 10 above
        // the system, only when the probe is not within the visible area at the target offset. A
        // scroll already under way therefore counts as done.
        const QRectF probe(50, F.top() + 0.25 * F.height(), 25, 0.5 * F.height());
        const QRectF bounds(scrollView->targetContentOffset(), scrollView->visibleRect().size());
        if (!bounds.contains(probe))
            scrollView->setContentOffset(QPointF(F.left(), F.top() - 10), true);
    }
    highlightNote(n, true, false, true);
    const auto f = notesArray[size_t(n)]->functionWI;
    if (!f)
        return;
    const auto& function = f->activeFunction();
    // Unlike showSelectedNote, the bass here uses the global pedal MIDI rather than the chord's
    // own. With no active function the bass is 0.
    const int b = function ? function->bassMidiMod12(gms->curMapKey(), int(f->inversionID), int(gms->curPedalMidi)) : 0;
    const qint64 i = mapIndexOf(*f);
    QRVMapScreenAccess* map = mapPanelIsOpen() ? mapController() : nullptr;
    if (map)
        map->refreshChordLabel(i);
    QRVModulationMaster::sharedModulationMaster().changeKeyWhilePlaying(f->savedKeySM, f->intervalIDToStartingMapRoot,
                                                                        false);
    if (map)
        map->showPlayingFunction(i, f->inversionID, true);
    if (auto* inversions = inversionsPanel()) {
        // The first note shown after play-along starts resets bass-motion detection with -1 before
        // the real bass is passed.
        if (isFirstNoteBeingShowedByPlayAlong) {
            inversions->detectBassMotion(-1);
            isFirstNoteBeingShowedByPlayAlong = false;
        }
        inversions->detectBassMotion(b);
        inversions->selectInversionButton(int(f->inversionID));
    }
}

void QRVSlashMultiStaffView::highlightNote(qint64 n, bool highlighted, bool keepOthers, bool playing)
{
    // Unless keepOthers is set, every note's highlight background is cleared first, so only one
    // note stays highlighted. An out-of-range n just clears.
    if (!keepOthers)
        for (const auto& note : notesArray)
            note->highlightLayer->setBackgroundColor(QRVColor::sharedQRVColor().clear());
    if (n >= 0 && n < qint64(notesArray.size()))
        notesArray[size_t(n)]->setHighlighted(highlighted, playing);
}

bool QRVSlashMultiStaffView::isNoteVisible(qint64 n) const
{
    // An index outside the sheet, a note outside every system, or a missing scroll view all count
    // as visible, so callers do not scroll for them.
    if (n < 0 || n >= qint64(notesArray.size()) || !scrollView)
        return true;
    const qint64 s = notesArray[size_t(n)]->staffIndexInProgression;
    if (s < 0 || s >= qint64(staffsArray.size()))
        return true;
    // The visible part of the content, so that a system below it counts as
    // hidden too.
    return staffsArray[size_t(s)]->frame().intersects(scrollView->visibleRect());
}

void QRVSlashMultiStaffView::scrollToNote(qint64 n)
{
    if (n < 0 || n >= qint64(notesArray.size()) || !scrollView)
        return;
    const qint64 s = notesArray[size_t(n)]->staffIndexInProgression;
    // The first system, or a note with no valid system, scrolls to the very top.
    if (s <= 0 || s >= qint64(staffsArray.size())) {
        scrollView->setContentOffset(QPointF(0, 0), true);
        return;
    }
    scrollView->setContentOffset(staffsArray[size_t(s)]->frame().topLeft(), true);
}

// Applies the current bar tool to bar toBar. Tool 11 clears the marks on the side that was hit,
// except that the right half of a bar with a final barline adds bars instead. The other tools pick
// their bar by side. A tool aimed at the next bar acts on toBar + 1 when the right half was hit. A
// tool aimed at the bar itself acts on toBar - 1 when the left half was hit, so the left half of
// bar 5 gives bar 4. A target outside the sheet leads only to the endings update and the redraw.
void QRVSlashMultiStaffView::applyCurrentTool(qint64 toBar, bool leftSide)
{
    if (toBar < 0 || toBar >= qint64(barsArray.size()))
        return;
    const qint64 tool = sss.curToolID;
    if (tool == 11) {
        const auto& bar = barsArray[size_t(toBar)];
        if (!bar->formElement->hasFinalBarlineRight || leftSide) {
            bar->clearMarks(leftSide);
            bar->relayout();
        } else {
            insertBars(toBar, true);
        }
    } else {
        const bool targetsNext = sss.curToolTargetsNextBar();
        qint64 t = toBar;
        if (targetsNext && !leftSide)
            t = toBar + 1;
        else if (!targetsNext && leftSide)
            t = toBar - 1;
        if (t >= 0 && t < qint64(barsArray.size())) {
            const auto target = barsArray[size_t(t)];
            switch (tool) {
            case 13: {
                // A final barline ends the song there: the bars after it go,
                // with their chords. When chords would go the user is asked
                // first; nothing changes until the answer is "Remove".
                qint64 chords = 0;
                for (size_t i = size_t(t + 1); i < barsArray.size(); ++i)
                    for (const auto& note : barsArray[i]->slashNotesArray)
                        chords += note->functionWI ? 1 : 0;
                if (chords > 0) {
                    askBeforeDroppingBars(t, chords);
                    return;
                }
                target->formElement->applyTool(13);
                deleteBars(t);
                break;
            }
            case 14:
                // Moving a break: the end of the following system loses its break before this bar
                // gets one.
                if (const auto end = nextSystemEndBar(t))
                    end->formElement->rightBreaksSystem = false;
                target->formElement->rightBreaksSystem = true;
                reflowBarsIntoSystems();
                break;
            case 15: {
                // The nearest earlier break, searched down to bar 1, is cleared. When there is
                // none, bar 0's break is cleared instead.
                qint64 p = 0;
                for (qint64 i = t - 1; i >= 1; --i)
                    if (barsArray[size_t(i)]->formElement->rightBreaksSystem) {
                        p = i;
                        break;
                    }
                barsArray[size_t(p)]->formElement->rightBreaksSystem = false;
                target->formElement->rightBreaksSystem = true;
                reflowBarsIntoSystems();
                break;
            }
            case 16:
                target->formElement->rightBreaksSystem = true;
                reflowBarsIntoSystems();
                break;
            default:
                target->formElement->applyTool(tool);
                // Tool 3 gives the next bar section letter 0 when it has none, but only when at
                // least two bars follow the target.
                if (tool == 3 && t < qint64(barsArray.size()) - 2) {
                    const auto& next = barsArray[size_t(t + 1)];
                    if (next->formElement->sectionLetterID == -1) {
                        next->formElement->sectionLetterID = 0;
                        next->relayout();
                    }
                }
                // Tool 18 ends the section on the previous bar, unless that bar already ends a
                // section or a repeat.
                if (tool == 18 && t > 0) {
                    const auto& previous = barsArray[size_t(t - 1)];
                    if (!previous->formElement->endSectionRight && previous->formElement->endRepeatCount == 0) {
                        previous->formElement->endSectionRight = true;
                        previous->relayout();
                    }
                }
                target->relayout();
                break;
            }
            // A tool that cleared the final barline leaves the sheet without
            // an end: the last bar takes it, no bar is lost.
            if (!barsArray.empty() && std::none_of(barsArray.begin(), barsArray.end(), [](const auto& bar) {
                    return bar->formElement->hasFinalBarlineRight;
                }))
                reflowBarsIntoSystems();
        }
    }
    // The ending brackets and numbers follow the marks just changed.
    markEndings();
    updateLoopHighlight();
    if (sss.editModeIsOn) {
        saveNonEmptySong(false);
        // A bar changed by a tool is unsaved until SAVE (a question still
        // open has changed nothing yet).
        if (QRVControllerManagerAccess* m = manager())
            m->songSaving().updateSavedState(false);
    }
    redrawScore(false, false, true);
}

// Asks before ending the song after bar lastKept, naming bars from 1. With lastKept 5, 9 bars and
// 3 chords, it asks "End the song after bar 6?" and says "Bars 7–9 and the 3 chords in them will
// be removed." Cancel does nothing.
void QRVSlashMultiStaffView::askBeforeDroppingBars(qint64 lastKept, qint64 chords)
{
    const qint64 bars = qint64(barsArray.size());
    const QString dropped = lastKept + 2 == bars ? QStringLiteral("Bar %1").arg(bars)
                                                 : QStringLiteral("Bars %1\u2013%2").arg(lastKept + 2).arg(bars);
    plat::Alert alert(QStringLiteral("End the song after bar %1?").arg(lastKept + 1),
                      QStringLiteral("%1 and the %2 chord%3 in %4 will be removed.")
                          .arg(dropped)
                          .arg(chords)
                          .arg(chords == 1 ? QString() : QStringLiteral("s"))
                          .arg(lastKept + 2 == bars ? QStringLiteral("it") : QStringLiteral("them")));
    alert.addAction(QStringLiteral("Cancel"), plat::AlertAction::Style::Cancel);
    QPointer<QRVSlashMultiStaffView> self(this);
    // Remove does what tool 13 does without asking: lastKept gets the final barline, then the
    // later bars go.
    alert.addAction(QStringLiteral("Remove"), plat::AlertAction::Style::Destructive, [self, lastKept, bars] {
        // The sheet may have changed while the question was open.
        if (!self || qint64(self->barsArray.size()) != bars)
            return;
        self->barsArray[size_t(lastKept)]->formElement->applyTool(13);
        self->deleteBars(lastKept);
        self->updateLoopHighlight();
        if (self->sss.editModeIsOn)
            if (QRVControllerManagerAccess* m = manager())
                m->songSaving().updateSavedState(false);
    });
    plat::AlertPresenter::present(alert, mainScreen());
}

// Extends the sheet after bar. The bar loses its final barline, and its system is filled to four
// bars: a bar at indexInStaff 1 gets two new bars. Each new bar and its notes are appended to the
// ends of barsArray and notesArray. The sheet's last bar then takes the final barline, and the
// song is saved if it has a chord. A bar outside the sheet changes nothing.
void QRVSlashMultiStaffView::insertBars(qint64 bar, bool redraw)
{
    if (bar < 0 || bar >= qint64(barsArray.size()))
        return;
    const auto b = barsArray[size_t(bar)];
    b->formElement->hasFinalBarlineRight = false;
    const qint64 k = 3 - b->indexInStaff;
    const qint64 s = b->staffIndexInProgression;
    if (k > 0 && s >= 0 && s < qint64(staffsArray.size())) {
        auto& system = *staffsArray[size_t(s)];
        for (qint64 i = 0; i < k; ++i) {
            system.appendNewBar();
            const auto added = system.barArray.back();
            barsArray.push_back(added);
            for (const auto& note : added->slashNotesArray)
                notesArray.push_back(note);
        }
    }
    createStaffViews(32, 4);
    renumberBars();
    barsArray.back()->formElement->hasFinalBarlineRight = true;
    saveNonEmptySong(false);
    if (redraw)
        redrawScore(false, false, true);
}

// Removes every bar after the given one. Later systems lose all their bars, and the bar's own
// system is cut after it. notesArray is cut at the first note of the next bar, and the removed
// notes and bars drop their layers. The bar becomes the final one with no system break, the bars
// are renumbered, and in edit mode the song is saved.
void QRVSlashMultiStaffView::deleteBars(qint64 after)
{
    if (after < 0 || after >= qint64(barsArray.size()))
        return;
    const auto b = barsArray[size_t(after)];
    const qint64 s = b->staffIndexInProgression;
    for (qint64 i = s + 1; i < qint64(staffsArray.size()); ++i)
        staffsArray[size_t(i)]->removeAllBars();
    staffsArray[size_t(s)]->removeBars(b->indexInStaff);
    if (after + 1 < qint64(barsArray.size())) {
        const qint64 m = barsArray[size_t(after + 1)]->slashNotesArray.empty()
            ? qint64(notesArray.size())
            : barsArray[size_t(after + 1)]->slashNotesArray.front()->globalIndex;
        // The min keeps the cut within the array when the next bar's first index lies past its
        // end.
        notesArray.resize(size_t(std::min<qint64>(m, qint64(notesArray.size()))));
        for (size_t i = size_t(after + 1); i < barsArray.size(); ++i) {
            const auto& removed = barsArray[i];
            for (const auto& note : removed->slashNotesArray)
                note->containerLayer->removeFromSuperlayer();
            removed->slashNotesArray.clear();
            removed->removeAllLayers();
        }
        barsArray.resize(size_t(after + 1));
    }
    // Emptied systems stay in the view, out of the list.
    for (size_t i = size_t(s + 1); i < staffsArray.size(); ++i)
        emptiedSystems.push_back(std::move(staffsArray[i]));
    staffsArray.resize(size_t(s + 1));
    b->formElement->hasFinalBarlineRight = true;
    b->formElement->rightBreaksSystem = false;
    renumberBars();
    if (sss.editModeIsOn)
        saveNonEmptySong(false);
    redrawScore(false, false, true);
}

void QRVSlashMultiStaffView::insertBeat(qint64 n)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->functionsList)
        return;
    // What was entered on the sheet goes into the song first.
    saveToProgression();
    auto& list = song->functionsList->list;
    // The first chord at or after the note and every later chord move one
    // beat later (the last chord too).
    for (const auto& chord : list)
        if (chord && chord->noteIndexFromProgressionXML >= n)
            chord->noteIndexFromProgressionXML += 1;
    reloadAfterBeatTool(n);
}

void QRVSlashMultiStaffView::deleteBeat(qint64 n)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->functionsList)
        return;
    // The sheet goes into the song first, so the removal works on the list as the sheet shows it.
    saveToProgression();
    song->functionsList->removeFunction(n);
    reloadAfterBeatTool(n);
}

// Saves the edited list, reloads the whole sheet from the song, then selects n again. The scroll
// offset is stored before the reload. Both callers have already checked that a song is loaded.
void QRVSlashMultiStaffView::reloadAfterBeatTool(qint64 n)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (scrollView)
        savedScrollPosition = scrollView->contentOffset();
    song->save(false, false);
    loadProgression();
    sss.curNoteIndex = n;
    highlightNote(n, true, false, false);
    if (!isNoteVisible(n))
        scrollToNote(n);
}

// Rebuilds the current function list from the sheet in note order, refreshing each chord against
// the song's original key. The list is published as the status master's current list, and the
// arrows and brackets are computed and drawn from it. updateMapOverlay's label filter reads that
// same list.
void QRVSlashMultiStaffView::recalculateFunctionsAndArrows()
{
    auto list = std::make_shared<QRVFunctionsList>();
    for (const auto& note : notesArray) {
        if (!note->functionWI)
            continue;
        note->functionWI->refreshDerivedValues(sss.originalMapKeySM.rootMod12, sss.originalMapKeySM.accID,
                                               gms->simpleAccidentals(), false, gms->isJazzOn, false, gms->isBerkleeOn);
        list->list.push_back(note->functionWI);
    }
    QRVStatusMaster::sharedStatusMaster().curFunctionList = list;
    list->computeArrowsAndBrackets();
    markRepeatArrows();
    drawArrowsAndBrackets();
}
