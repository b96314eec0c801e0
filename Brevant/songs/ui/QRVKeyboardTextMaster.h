#pragma once
#include <QObject>

class QWidget;

// Records whether the user is typing text, so that the main screen's dismiss
// action first ends the typing and only a second one closes a menu. On the
// desktop the text keyboard is "up" while a text widget of the program has
// the keyboard focus: the watcher follows the application's focus changes.
class QRVKeyboardTextMaster : public QObject {
    Q_OBJECT
public:
    static QRVKeyboardTextMaster& shared();

    bool isVisible = false;

    void handleShow() { isVisible = true; }
    void handleHide() { isVisible = false; }

    // Starts following the focus of text widgets (once; later calls do
    // nothing). The watcher then lives as long as the process.
    void registerForKeyboardNotifications();
    // Ends text editing inside the view: the text widget that has the focus
    // there loses it (which hides the keyboard).
    static void endEditing(QWidget* view);
    // A widget that takes typed text.
    static bool isTextWidget(const QWidget* widget);

private:
    QRVKeyboardTextMaster() = default;
    void focusChanged(QWidget* now);
    bool registered = false;
};
