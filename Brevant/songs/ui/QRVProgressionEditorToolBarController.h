#pragma once
#include "Brevant/instruments/QRVKeyboardViewProtocol.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QRVKeyChooser;
class QRVOnOffButtonTwoImages;
namespace plat {
class Button;
}

// The chord-chart editor's tool panel, opened over the main screen by a long
// press on a beat or a barline of the lead sheet in edit mode. It shows the
// tools that fit what was pressed: the marks of the barline's left or right
// side, the beat tools and, at or after the song's last chord, a key chooser
// that inserts a modulation (on a pivot chord when the beat holds one, a
// direct one when it is empty). A tool sets the shared tool id and asks the
// lead sheet to apply it; the panel stays open.
class QRVProgressionEditorToolBarController : public plat::Screen, public QRVKeyboardViewProtocol {
    Q_OBJECT
public:
    // The pressed spot, copied from the lead sheet each time the panel shows.
    struct ClickResult {
        std::optional<qint64> noteIndex;
        std::optional<qint64> bar;
        bool left = true;
    };
    // One tool: its id, the button's name (its label button has "l" in
    // front), the label text and the pane it sits in.
    enum class Pane { left, right, note };
    struct Tool {
        int id;
        const char* name;
        const char* label;
        Pane pane;
    };
    static const std::vector<Tool>& tools();

    explicit QRVProgressionEditorToolBarController(QWidget* parent = nullptr);

    QPointer<QLabel> modulationTitleLabel;
    // The key chooser of the modulation row (a widget of
    // keyboardContainerView).
    QRVKeyChooser* keyView = nullptr;
    ClickResult lastClickResultado;
    bool isCurNoteLastNonNil = false;
    QPointer<QRVOnOffButtonTwoImages> flatSharpsButton;
    QPointer<QRVOnOffButtonTwoImages> majorMinorButton;
    QPointer<QWidget> keyboardContainerView;
    QPointer<QFrame> containerView;
    QPointer<QWidget> noteView, rightView, leftView;
    QPointer<plat::Button> dismissButton;

    // A tool button (or its label button, with "l" in front) by name.
    plat::Button* toolButton(const QString& name) const;

    virtual void insertModulation();
    virtual void refreshKeyControls();
    virtual QRVMapKeySharpsMinor chosenKey() const;
    virtual void assignToolTags();
    // Stores the sender's tag as the current tool and runs it after the
    // current event.
    void executeSelectedToolAction(plat::Button* sender);
    // Runs the current tool on the pressed spot at once.
    void runSelectedTool();
    void toggleEnharmonic();
    void toggleMajorMinor();
    void dismissAction();

    void keyboardKeyTouched(qint64 key) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void build();
    std::vector<QPointer<plat::Button>> toolButtons;
};
