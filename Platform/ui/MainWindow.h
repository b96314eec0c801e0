#pragma once
#include "Platform/ui/Screen.h"

#include <QMainWindow>
#include <QPointer>

namespace plat {

// The program's window: shows one root screen, titled with the application
// name and version.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Screen* rootScreen() const { return root; }
    // Makes the screen the window's content, taking ownership of it. While the
    // window is shown, the old root disappears and the new one appears; the
    // old root's presentations are dismissed and the old root is deleted
    // (later). A screen that is a child or presented elsewhere is refused.
    void setRootScreen(Screen* screen);

signals:
    // The window was closed (the close was accepted).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<Screen> root;
};

} // namespace plat
