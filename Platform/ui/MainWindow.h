#pragma once
#include "Platform/ui/Screen.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QMimeData;

namespace plat {

// The program's window: shows one root screen, titled with the application
// name and version. It opens where the user left it (its frame is kept in the
// user defaults under "windowFrame" and "windowMaximized"); the first time it
// fills the screen's available area up to 1600 x 1000, centred.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int largestFirstWidth = 1600;
    static constexpr int largestFirstHeight = 1000;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The frame of a first start on a screen whose available area is given.
    static QRect firstFrame(const QRect& available);
    // A stored frame ("x,y,width,height") made to fit the available area:
    // never larger than it, moved inside it; a missing or unreadable one
    // gives the first frame.
    static QRect restoredFrame(const QString& stored, const QRect& available);
    // Writes the window's frame (its normal frame while maximized) and
    // whether it is maximized to the user defaults.
    void saveFrame() const;
    // Places the window at the stored frame (or the first frame) of the
    // screen it is on.
    void restoreFrame();

    Screen* rootScreen() const { return root; }
    // Makes the screen the window's content, taking ownership of it. While the
    // window is shown, the old root disappears and the new one appears; the
    // old root's presentations are dismissed and the old root is deleted
    // (later). A screen that is a child or presented elsewhere is refused.
    void setRootScreen(Screen* screen);

    // The local files among dropped items, as absolute paths.
    static QStringList droppedFiles(const QMimeData* data);

signals:
    // The window was closed (the close was accepted).
    void closed();
    // Files were dropped on the window.
    void filesDropped(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files from the desktop or a file manager may be dropped anywhere on
    // the window; other dragged things are refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<Screen> root;
};

} // namespace plat
