#pragma once
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace plat {
class Button;
}

// Stands in for a panel or menu whose screen the program does not have yet:
// it shows the panel's name, that it is not available yet, and a Close
// button. Close (and Escape while it is presented) dismisses a presented
// placeholder; an embedded one calls closeHandler, which its host sets (the
// main screen closes the side menu, the split shows its usual panel again).
class PanelPlaceholderScreen : public plat::Screen {
    Q_OBJECT
public:
    explicit PanelPlaceholderScreen(const QString& panelName, QWidget* parent = nullptr);
    QString panelName() const { return name; }

    QPointer<plat::Button> closeButton;
    std::function<void()> closeHandler;
    void closeAction();
    // A further button under the note, for what the panel already offers.
    plat::Button* addActionButton(const QString& title, const QString& toolTip, std::function<void()> action);

private:
    QString name;
};
