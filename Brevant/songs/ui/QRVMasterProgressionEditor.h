#pragma once
#include "Brevant/songs/QRVProgressionSaveDelegate.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QRVEditorPanelDelegate;
class QRVLeadSheetViewAccess;
class QRVProgressionHeader;
class QRVProgressions;
class QRVProgressionsCatalogue;
namespace plat {
class Screen;
}

// The one object that keeps the open song and edit mode in step: it saves
// the song (sheet into song, song into its file, header into the
// catalogue), asks before edit mode is left, throws unsaved edits away by
// restoring the song as it was last saved, and brings the lead sheet, the
// map and the main screen's edit button into line with the song and with
// edit mode. The two flags of the slash-staff settings carry the state:
// editModeIsOn and progressionIsSaved.
//
// The lead sheet writes the song file itself after some edits (bar and beat
// tools, erasing); so that "DON'T SAVE" can still throw those away, the
// editor keeps the song file and its catalogue header as entering edit mode
// or the last saveCurrentProgression() left them, and puts them back before
// reloading.
class QRVMasterProgressionEditor : public QRVProgressionSaveDelegate {
public:
    static QRVMasterProgressionEditor& sharedMasterProgressionEditor();

    QRVProgressions& progressions;
    // The editor-menu cell that shows the edit-mode button, while one is open.
    QRVEditorPanelDelegate* editorPanelDelegate = nullptr;
    QRVProgressionsCatalogue& pCatalogue;

    // Saves the current song and marks it saved; false (after an alert,
    // the "*" kept, the catalogue file untouched) when the file could not be
    // written. Without a current song only the flag is set. After a header
    // change the whole song is written whatever the save rules say, so the
    // new header is not lost outside edit mode.
    bool saveCurrentProgression(bool headerChanged = false) override;
    // The save question; each answer leaves edit mode and refreshes the views.
    virtual void confirmSaveBeforeProceeding();
    // Lead sheet, map and edit button in line with the song and edit mode.
    virtual void openProgressionInViews();
    // Stores the saved flag and redraws the title's "*".
    void updateSavedState(bool saved) override;

    // The steps the editor menu's cells share.
    // Runs proceed at once when the song is saved and edit mode is off (or
    // no song is open); otherwise asks "Save Current Progression" with SAVE
    // (save, then proceed), DON'T SAVE (proceed) and CANCEL (nothing).
    // The step is dropped when `owner` (the cell that asks) is gone by then.
    void askToSaveThen(QObject* owner, std::function<void()> proceed);
    // A new empty song becomes the current one (named current, on the
    // current map), the sheet is emptied and the song marked unsaved.
    void beginNewProgression();
    // The new song begun last is given up before anything was written in
    // it: its file and list entry go, edit mode ends and the song that was
    // current before opens again (the first song there is when that one is
    // gone). Nothing happens when the current song is not that new one.
    void cancelNewProgression();
    // Edit mode on: inversion and lock off, the views brought in line; the
    // saved mark is left as it is (nothing was edited yet).
    void turnEditModeOn();
    // Edit mode on the current song: modulation marks cleared, inversion and
    // lock off, edit mode on, views refreshed, the map at its
    // complete level on the song's own map with that map's voicing player.
    void enterEditModeOnCurrentSong();

    // The main screen, when the program made one (never created here).
    static plat::Screen* mainScreen();

    // A tempo typed into a header form: an optional sign and digits, else 120.
    static int tempoFromText(const QString& text);

    // The song as last saved in this edit session (tests read it): its id,
    // its file's bytes (none when there was no file) and its header.
    struct SavedCopy {
        QString progID;
        std::optional<QByteArray> file;
        std::shared_ptr<QRVProgressionHeader> header;
    };
    const std::optional<SavedCopy>& savedCopy() const { return lastSaved; }

    // The "DON'T SAVE" answer's steps (the alert's handler).
    void discardChanges();
    // The "SAVE" answer's steps.
    void saveAndLeaveEditMode();
    // The song of this id was deleted: when it is the current one, edit mode
    // ends without a question and nothing of it is kept to save or restore.
    // True when it was the current song (it is then no longer loaded).
    bool forgetDeletedSong(const QString& progID);

    ~QRVMasterProgressionEditor() override = default;

protected:
    QRVMasterProgressionEditor();

private:
    // The lead-sheet view, when the lead-sheet screen exists (created when
    // create is true and the manager holds none).
    static QRVLeadSheetViewAccess* sheetView(bool create);
    void rememberSavedCopy();
    void restoreSavedCopy();
    void refreshMap();
    std::optional<SavedCopy> lastSaved;
    // The new song begun last and the song current before it.
    QString newSongID;
    QString songBeforeNew;
};
