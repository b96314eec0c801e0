/*
 * Implements the shared editor that keeps the open song, its file and edit mode in step. Saving
 * pushes the lead sheet into the song, writes the song file, updates the catalogue and then
 * snapshots the file bytes and header; discarding writes that snapshot back and reloads the sheet.
 * The slash-staff settings' editModeIsOn and progressionIsSaved flags carry the state between
 * calls. openProgressionInViews is the common last step that brings the sheet, the map and the
 * main screen's edit button in line with them, and the alerts route the SAVE and DON'T SAVE
 * answers into these paths.
 */
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetViewAccess.h"
#include "Brevant/controls/ui/QRVMainScreenAccess.h"
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVEditorPanelDelegate.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Screen.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// No path for an id the header rejects, so nothing is read, written or removed for it; otherwise
// the song's ".xml" file in the songs folder of data storage.
std::optional<QString> songFilePath(const QString& progID)
{
    if (!QRVProgressionHeader::isSafeID(progID))
        return std::nullopt;
    return QRVData::sharedQRVData().urlForDataStorage(progID + QStringLiteral(".xml"), QRVProgression::songsFolder());
}

} // namespace

QRVMasterProgressionEditor& QRVMasterProgressionEditor::sharedMasterProgressionEditor()
{
    static QRVMasterProgressionEditor editor;
    return editor;
}

QRVMasterProgressionEditor::QRVMasterProgressionEditor()
    : progressions(QRVProgressions::sharedProgressions())
    , pCatalogue(QRVProgressionsCatalogue::sharedProgressionsCatalogue())
{
}

plat::Screen* QRVMasterProgressionEditor::mainScreen()
{
    // Only an existing manager is consulted, so asking for the main screen never creates it; null
    // before the program made one.
    const QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated();
    return manager ? manager->createdMasterVC() : nullptr;
}

int QRVMasterProgressionEditor::tempoFromText(const QString& text)
{
    // The whole text must be an optional sign and digits: "+90" gives 90, while "90 bpm" or an
    // empty text gives 120. Digits beyond the int range fail toInt and also fall back to 120.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(text).hasMatch())
        return 120;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 120;
}

QRVLeadSheetViewAccess* QRVMasterProgressionEditor::sheetView(bool create)
{
    // With create false, neither the lead-sheet screen nor its view is brought into being just to
    // be saved or redrawn.
    QRVLeadSheetAccess* sheet = create ? QRVLeadSheetAccess::current() : QRVLeadSheetAccess::currentIfCreated();
    return sheet ? sheet->leadSheetView() : nullptr;
}

bool QRVMasterProgressionEditor::saveCurrentProgression(bool headerChanged)
{
    const auto song = progressions.loadedProgression;
    // With no song or no header there is nothing to write, yet the flag is set to saved so the
    // title drops its "*".
    if (!song || !song->progHeader) {
        updateSavedState(true);
        return true;
    }
    QRVLeadSheetViewAccess* view = sheetView(false);
    if (view) {
        // The sheet's state goes into the song before the checks below, so the write reflects what
        // is on screen.
        view->saveToProgression();
        // Marks of a modulation in progress go, and the sheet is spelled in
        // the song's key again. A sheet without marks that is spelled in that
        // key already would come out the same: it is not re-spelled (on a
        // long song that is most of a save's time).
        const auto& notes = view->notes();
        const bool marked = std::any_of(notes.begin(), notes.end(),
                                        [](const auto& note) { return note && note->isMarkedForModulation; });
        // The key recorded when edit mode began on this song is compared with the current spelling
        // key on root, accidental and minor flag; for example, a song entered in C major whose
        // spelling moved to A minor differs in root and minor flag, so it is re-spelled.
        const QRVMapKeySharpsMinor& original = settings().originalMapKeySM;
        const QRVMapKeySharpsMinor spelling = QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
        const bool respelled = spelling.rootMod12 != original.rootMod12 || spelling.accID != original.accID ||
            spelling.mapIsInMinor != original.mapIsInMinor;
        if (marked || respelled) {
            // After the marks are cleared the sheet is spelled in the song's key; a second
            // sheet-to-song pass is made only when some note carries a chord.
            view->clearModulationMarks(true);
            const bool hasChord = std::any_of(notes.begin(), notes.end(),
                                              [](const auto& note) { return note && note->functionWI; });
            // The re-spelled chords go into the song.
            if (hasChord)
                view->saveToProgression();
        }
    }
    // A song without chords is written too: an empty chord list is a valid
    // song, and its old chords must not come back on reopening.
    if (!song->save(true, headerChanged)) {
        // On a failed write the alert is shown, the "*" stays, and the return comes before the
        // catalogue, the current id and the snapshot are touched.
        qWarning().noquote() << "The song could not be written:" << song->progHeader->progID;
        plat::Alert alert(QStringLiteral("Save failed"),
                          QStringLiteral("The song \"%1\" could not be written to its file. Your changes are still "
                                         "on the lead sheet; check that the storage folder can be written and save "
                                         "again.")
                              .arg(song->progHeader->songName));
        alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
        plat::AlertPresenter::present(alert, mainScreen());
        updateSavedState(false);
        return false;
    }
    // Only after a successful write do the current id, the catalogue header and the snapshot
    // follow the song, so a later DON'T SAVE goes back to this save.
    settings().curProgressionCatID = song->progHeader->progID;
    pCatalogue.updateHeader(song->progHeader);
    rememberSavedCopy();
    updateSavedState(true);
    return true;
}

// Takes the restore point for DON'T SAVE from the file on disk, not from the song in memory.
void QRVMasterProgressionEditor::rememberSavedCopy()
{
    const auto song = progressions.loadedProgression;
    if (!song || !song->progHeader) {
        lastSaved.reset();
        return;
    }
    SavedCopy copy;
    copy.progID = song->progHeader->progID;
    // The bytes stay empty when the id has no path or the file cannot be opened; restoreSavedCopy
    // then takes that as "there was no file" and removes whatever was written since.
    if (const auto path = songFilePath(copy.progID)) {
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly))
            copy.file = file.readAll();
    }
    // A whole copy (the copy of a save-as names a new song).
    copy.header = std::make_shared<QRVProgressionHeader>(*song->progHeader);
    // Copied rather than shared, so later edits to the song's header never reach the snapshot.
    lastSaved = std::move(copy);
}

void QRVMasterProgressionEditor::restoreSavedCopy()
{
    const auto song = progressions.loadedProgression;
    // The snapshot is used only for the song now loaded; one taken for another id is ignored, so
    // another song's file is not overwritten.
    if (!lastSaved || !song || !song->progHeader || lastSaved->progID != song->progHeader->progID)
        return;
    if (const auto path = songFilePath(lastSaved->progID)) {
        if (lastSaved->file) {
            // QSaveFile writes to a temporary file and replaces the song file on commit, so a
            // write that fails part way leaves the current file as it was.
            QSaveFile file(*path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(*lastSaved->file);
                file.commit();
            }
        } else {
            // There was no file when the snapshot was taken, so the file the sheet wrote since is
            // removed.
            QFile::remove(*path);
        }
    }
    if (lastSaved->header) {
        // The catalogue entry as it was saved, in place of the edited one.
        auto header = std::make_shared<QRVProgressionHeader>(*lastSaved->header);
        song->progHeader = header;
        pCatalogue.updateHeader(header);
    }
}

void QRVMasterProgressionEditor::saveAndLeaveEditMode()
{
    saveCurrentProgression();
    settings().editModeIsOn = false;
    // With the snapshot gone, the next time edit mode begins openProgressionInViews takes a new
    // one.
    lastSaved.reset();
    openProgressionInViews();
}

void QRVMasterProgressionEditor::discardChanges()
{
    QRVSlashStaffViewSettigs& sss = settings();
    // Set before the title redraw below so the "*" is already gone.
    sss.progressionIsSaved = true;
    QRVLeadSheetViewAccess* view = sheetView(false);
    if (view) {
        view->updateTitleLayer();
        view->clearModulationMarks(true);
    }
    // Edit mode ends before the reload: the sheet writes the song file after
    // its layout steps while edit mode is on, which would undo the restore.
    sss.editModeIsOn = false;
    const auto song = progressions.loadedProgression;
    if (song && song->progHeader) {
        // The saved file goes back before the reload, so the sheet reads the saved version.
        restoreSavedCopy();
        if (QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::currentIfCreated())
            sheet->loadCurrentProgression(song->progHeader->progID, false);
        // The view is looked up again after the reload instead of reusing the pointer taken
        // earlier.
        if ((view = sheetView(false)))
            view->reflowBarsIntoSystems();
    }
    sss.editModeIsOn = false;
    lastSaved.reset();
    openProgressionInViews();
}

bool QRVMasterProgressionEditor::forgetDeletedSong(const QString& progID)
{
    const auto song = progressions.loadedProgression;
    QRVSlashStaffViewSettigs& sss = settings();
    // The song counts as current when either the settings' id or the loaded song's id matches;
    // deleting any other song changes nothing here.
    const bool current =
        sss.curProgressionCatID == progID || (song && song->progHeader && song->progHeader->progID == progID);
    if (!current)
        return false;
    sss.editModeIsOn = false;
    sss.progressionIsSaved = true;
    lastSaved.reset();
    progressions.loadedProgression.reset();
    sss.curProgressionCatID.clear();
    if (editorPanelDelegate)
        editorPanelDelegate->editModeChanged();
    return true;
}

void QRVMasterProgressionEditor::confirmSaveBeforeProceeding()
{
    plat::Alert alert(QStringLiteral("Save Current Progression"),
                      QStringLiteral("Do you want to save the current progression before proceeding?"));
    // SAVE saves and leaves edit mode; DON'T SAVE restores the last saved copy and leaves edit
    // mode.
    alert.addAction(QStringLiteral("SAVE"), plat::AlertAction::Style::Default, [this] { saveAndLeaveEditMode(); });
    alert.addAction(QStringLiteral("DON'T SAVE"), plat::AlertAction::Style::Cancel, [this] { discardChanges(); });
    plat::AlertPresenter::present(alert, mainScreen());
}

void QRVMasterProgressionEditor::openProgressionInViews()
{
    QRVSlashStaffViewSettigs& sss = settings();
    // The song as it stands when editing begins is what "DON'T SAVE" goes
    // back to.
    if (sss.editModeIsOn) {
        const auto song = progressions.loadedProgression;
        // A snapshot is taken only when none exists for this song, so later calls during the same
        // edit session do not move the restore point onto edited content.
        if (song && song->progHeader && (!lastSaved || lastSaved->progID != song->progHeader->progID))
            rememberSavedCopy();
    }
    if (editorPanelDelegate)
        editorPanelDelegate->editModeChanged();
    if (QRVLeadSheetViewAccess* view = sheetView(false)) {
        view->updateEditModeAppearance();
        view->renumberBars();
        view->redrawScore(false, true, true);
        view->updateLoopHighlight();
    }
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Outside edit mode the map hides functions the song does not use; in edit mode it shows them
    // all.
    gms->hideFunctionsNotInProgression = !sss.editModeIsOn;
    refreshMap();
    // The screen is held by QPointer so the deferred block sees null if it was destroyed before
    // the main queue runs it.
    QPointer<plat::Screen> mainScreenHeld = mainScreen();
    plat::Dispatch::mainAsync([mainScreenHeld] {
        QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreenHeld.data());
        if (!main)
            return;
        // The "All chords" switch shows what the map now shows.
        main->refreshToggleStates();
        QRVOnOffButtonTwoImages* editButton = main->editModeButton();
        if (!editButton)
            return;
        // While editing, the navigation bar's edit button is the way out of
        // edit mode, however edit mode began.
        if (settings().editModeIsOn)
            editButton->setHidden(false);
        // The button's selection follows the flag both ways, so leaving edit mode deselects it.
        editButton->setSelected(settings().editModeIsOn);
        editButton->updateTint();
    });
}

void QRVMasterProgressionEditor::refreshMap()
{
    plat::Screen* mainScreenShown = mainScreen();
    QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreenShown);
    // Stops without a main screen, an open map controller or a label list; nothing is recoloured
    // then.
    if (!main)
        return;
    QRVMapScreenAccess* map = QRVMapScreenAccess::of(main->mapControllerIfOpen());
    if (!map || !map->chordLabels())
        return;
    // Labels shown by the song's chords (outside edit mode) or by the level.
    if (auto* mapChanges = dynamic_cast<QRVMapChangesDelegate*>(mainScreenShown))
        mapChanges->progressionFunctionsVisibilityChanged();
    if (const auto& cadences = QRVCadencesMaster::sharedCadencesMaster())
        cadences->refreshCadences();
    // Each label's colour is taken from whether the chord at its index is available, so the two
    // lists must stay index-aligned.
    if (std::vector<QRVChordInMap>* labels = map->chordLabels())
        for (size_t i = 0; i < labels->size(); ++i) {
            QRVChordInMap& label = (*labels)[i];
            const bool available = map->isChordAvailable(qint64(i));
            label.chordSymbolLayer->setForegroundColor(label.labelCGColor(available, false));
        }
    if (!settings().editModeIsOn)
        map->highlightProgressionFunctions(2);
}

void QRVMasterProgressionEditor::updateSavedState(bool saved)
{
    settings().progressionIsSaved = saved;
    // Unlike the save path, this may create the lead-sheet screen so the title's "*" is redrawn.
    if (QRVLeadSheetViewAccess* view = sheetView(true))
        view->updateTitleLayer();
}

void QRVMasterProgressionEditor::askToSaveThen(QObject* owner, std::function<void()> step)
{
    // The step runs only while the asking object still exists; a cell closed before an alert
    // answer drops it silently.
    const std::function<void()> proceed = [guard = QPointer<QObject>(owner), step = std::move(step)] {
        if (guard)
            step();
    };
    const QRVSlashStaffViewSettigs& sss = settings();
    // Asks only when a song is loaded and it is either unsaved or in edit mode; otherwise the step
    // runs at once.
    if (!progressions.loadedProgression || (sss.progressionIsSaved && !sss.editModeIsOn)) {
        proceed();
        return;
    }
    plat::Alert alert(QStringLiteral("Save Current Progression"),
                      QStringLiteral("Do you want to save the current progression before proceeding?"));
    alert.addAction(QStringLiteral("SAVE"), plat::AlertAction::Style::Default, [this, proceed] {
        saveCurrentProgression();
        proceed();
    });
    // DON'T SAVE here runs the step without saving, without restoring and without leaving edit
    // mode; CANCEL only logs and the step never runs.
    alert.addAction(QStringLiteral("DON'T SAVE"), plat::AlertAction::Style::Default, proceed);
    alert.addAction(QStringLiteral("CANCEL"), plat::AlertAction::Style::Cancel,
                    [] { qInfo().noquote() << "Cancel Pressed"; });
    plat::AlertPresenter::present(alert, mainScreen());
}

void QRVMasterProgressionEditor::beginNewProgression()
{
    // Read before newProgression so that cancelNewProgression can return to the song that was
    // current before.
    const QString before = settings().curProgressionCatID;
    progressions.newProgression();
    const auto song = progressions.loadedProgression;
    if (!song || !song->progHeader)
        return;
    newSongID = song->progHeader->progID;
    songBeforeNew = before;
    settings().curProgressionCatID = song->progHeader->progID;
    song->progHeader->mapXMLName = QRVStatusMaster::sharedStatusMaster().curMapaName();
    // What "DON'T SAVE" goes back to is the new song, not the one before.
    lastSaved.reset();
    if (QRVLeadSheetViewAccess* view = sheetView(true))
        view->resetToEmptyScore(true);
    updateSavedState(false);
}

void QRVMasterProgressionEditor::cancelNewProgression()
{
    const auto song = progressions.loadedProgression;
    // Acts only while the new song begun last is still the loaded one; any other state returns
    // without change.
    if (newSongID.isEmpty() || !song || !song->progHeader || song->progHeader->progID != newSongID)
        return;
    progressions.deleteProgression(newSongID);
    newSongID.clear();
    QRVSlashStaffViewSettigs& sss = settings();
    sss.editModeIsOn = false;
    sss.progressionIsSaved = true;
    lastSaved.reset();
    progressions.loadedProgression.reset();
    // The earlier song's id is put back, and the main screen opens it, or a successor when it is
    // gone.
    sss.curProgressionCatID = songBeforeNew;
    if (editorPanelDelegate)
        editorPanelDelegate->editModeChanged();
    if (QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreen()))
        main->openDeletedSongsSuccessor();
}

void QRVMasterProgressionEditor::turnEditModeOn()
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->curInversion = 0;
    gms->lockInt = 0;
    settings().editModeIsOn = true;
    // Turning edit mode on changes nothing in the song: the "*" stays as it
    // was until something is edited.
    updateSavedState(settings().progressionIsSaved);
    openProgressionInViews();
}

void QRVMasterProgressionEditor::enterEditModeOnCurrentSong()
{
    if (QRVLeadSheetViewAccess* view = sheetView(false)) {
        // Marks are cleared and the score redrawn before edit mode starts, so
        // openProgressionInViews works on an unmarked sheet.
        view->clearModulationMarks(true);
        view->redrawScore(false, false, true);
    }
    turnEditModeOn();
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    QRVSlashStaffViewSettigs& sss = settings();
    gms->curMapLevel = 7;
    plat::Screen* mainScreenShown = mainScreen();
    if (QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreenShown))
        if (QRVMapScreenAccess* map = QRVMapScreenAccess::of(main->mapControllerIfOpen()))
            map->refreshMap();
    // The key in force as editing begins is recorded; saveCurrentProgression compares the spelling
    // key with it to decide on re-spelling.
    sss.originalMapKeySM = gms->mapKeySM();
    const auto song = progressions.loadedProgression;
    auto* mapChanges = dynamic_cast<QRVMapChangesDelegate*>(mainScreenShown);
    // The map delegate is told the index of the song's own map, found by its stored map name.
    if (mapChanges && song && song->progHeader)
        mapChanges->mapTemplateChanged(
            int(QRVStatusMaster::sharedStatusMaster().indexOfMapa(song->progHeader->mapXMLName)));
}
