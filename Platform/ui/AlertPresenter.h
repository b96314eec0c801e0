#pragma once
#include "Platform/ui/Alert.h"

#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

namespace plat {

// Shows alerts. present() returns at once; the handler of the chosen action
// runs from the event loop after the alert has closed.
//
// In the program an alert is a window-modal message box over the given
// widget's window (the main window when none is given), with one button per
// action in the order given; Escape chooses the cancel action.
//
// Tests install a responder instead: it is called with every alert as it is
// presented, no window opens, and the action at the index it returns is taken
// (an index outside the actions answers nothing and runs no handler).
class AlertPresenter {
public:
    using Responder = std::function<int(const Alert& alert)>;

    static void present(const Alert& alert, QWidget* parent = nullptr);
    // The message box present() opens for the alert, not yet open. Title and
    // message are plain text (they may hold a file name or a song title
    // from outside): no markup is rendered and no link is followed.
    static QMessageBox* messageBox(const Alert& alert, QWidget* parent = nullptr);

    // An empty responder brings the message boxes back.
    static void setTestResponder(Responder responder);
    // The alert presented last and how many were presented in this process.
    static std::optional<Alert> lastAlert();
    static int presentedCount();
};

} // namespace plat
