#pragma once
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <memory>

class QListWidget;
class QRVEditorPanelDelegate;
class QRVFormLayout;
class QRVFormLayouts;
class QRVMapChangesDelegate;
class SegmentedControl;
class customMapNameParser;
namespace plat {
class Button;
}

// Asked after a new empty song was made: the form template that lays out
// its empty sheet, 4/4 or 3/4, and the map (harmonic style). The song gets
// its default header at once and again, with the final choices, when the
// screen closes; then the delegate hears that the song changed. Cancel (and
// Escape) gives the new song up instead: the song before it opens again and
// the delegate hears nothing. The new song is named "Untitled" (numbered
// when that name is listed) with no composer: the sheet's "Title" and
// "Composer" are placeholders, never a song's words.
class QRVNewProgressionOptionsViewController : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVNewProgressionOptionsViewController(QWidget* parent = nullptr);

    // Makes the screen, sets its delegate and presents it as a page sheet.
    static QRVNewProgressionOptionsViewController* present(plat::Screen* from, QRVEditorPanelDelegate* delegate);

    QRVFormLayouts& formLayouts;
    customMapNameParser& mapNames;
    QRVMapChangesDelegate* mapDelegate = nullptr;
    std::shared_ptr<QRVFormLayout> chosenFormLayout;
    QPointer<QListWidget> layoutTemplateButton;
    QPointer<SegmentedControl> timesignaturepopup;
    QPointer<QListWidget> mapPicker;
    QPointer<plat::Button> applyButton;
    // Named "closeButton": Escape on the sheet presses it.
    QPointer<plat::Button> cancelButton;
    QRVEditorPanelDelegate* delegate = nullptr;

    virtual void setDefaults();
    virtual void applyMeter();
    virtual void scheduleApplyDefaults();
    virtual void scheduleApplyDefaultsOnClose();
    // The default header of the new song, handed to the lead-sheet screen.
    void applyDefaultsToNewSong();
    void selectTemplate(int row);
    void selectMap(int row);
    void applyChanges();
    void cancelNewSong();
    // The title the new song is given.
    QString newSongTitle() const { return title; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QString title;
    bool cancelled = false;
};
