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
// screen closes; then the delegate hears that the song changed. There is no
// cancel: however the screen closes, the song keeps the choices.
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

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
};
