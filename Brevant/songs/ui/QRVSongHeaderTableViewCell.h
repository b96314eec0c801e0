#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/songs/QRVEditorPanelDelegate.h"

#include <QPointer>
#include <QString>
#include <map>
#include <optional>

class QLineEdit;
class QListWidget;
class QRVAnnounceButton;
class QRVMasterProgressionEditor;
class QRVOnOffButtonTwoImages;
class QRVProgressionDataDelegate;
class QRVSingleLineTextView;
class QRVSongStyles;
class SegmentedControl;
namespace plat {
class Button;
}

// The editor menu's first row: the loaded song's header (title, composer,
// style with its tempo, tempo, category, notes, tags) and the commands new,
// duplicate, save, edit mode and song details. A song delivered with the
// program shows only duplicate and new. While open it is the editing
// coordinator's editor-panel delegate. Closing the menu hands the fields
// over to the lead-sheet screen, which saves the song; only fields loaded
// for the current song and changed since are handed over.
class QRVSongHeaderTableViewCell : public QRVExpandableTableViewCell, public QRVEditorPanelDelegate {
    Q_OBJECT
public:
    explicit QRVSongHeaderTableViewCell(QWidget* parent = nullptr);
    ~QRVSongHeaderTableViewCell() override;

    QRVMasterProgressionEditor& masterEditor;
    QRVSongStyles& songstyles;
    QPointer<QWidget> editStackView, topContainerStackView, metaDataScrollView;
    QPointer<QLineEdit> tagsTextField, songNameTextField, composerTextField, tempoTextField;
    QRVSingleLineTextView* notasTextView;
    QPointer<QRVAnnounceButton> newButton, duplicateButton, saveButton;
    QPointer<QRVOnOffButtonTwoImages> toggleEditModeButton;
    QPointer<plat::Button> metaDataButton;
    QPointer<QListWidget> stylepopup;
    QPointer<SegmentedControl> catSegmented;
    QPointer<QLabel> catTitleLabel;
    double realMaxAltura = 566.0;
    QRVProgressionDataDelegate* delegate = nullptr;
    std::map<qint64, qint64> styleDict;

    void editModeChanged() override;
    void progressionChanged() override;
    virtual void updateCategoryTitle();
    virtual void updateEditVisibility();
    virtual void updateCellHeight();
    virtual void styleSelected(int row);
    virtual void commitHeaderChanges();
    virtual void buildStyleDict();
    virtual void loadHeaderFields();
    virtual void duplicateSong();
    virtual void toggleEditMode();
    virtual void newSong();

    double openHeight() const override { return realMaxAltura; }
    int helpTipID() const override { return 20; }
    void setOpen(bool open) override;

    // Opens the song metadata screen for the loaded song.
    void showMetaData();
    void saveAction();

private:
    struct Fields {
        QString title, composer, tempo, notes, tags;
        int styleRow = -1, category = 0;
        bool operator==(const Fields&) const = default;
    };
    Fields currentFields() const;
    void startNewSong();
    // The id of the song the fields were loaded for, and their values then.
    std::optional<QString> loadedForID;
    Fields loadedFields;
    bool forceHandOver = false;
};
