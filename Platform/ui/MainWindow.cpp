/*
 * Sets up the program's main window: it titles the window, restores its frame from the user
 * defaults and accepts drops of local files. firstFrame and restoredFrame are pure helpers that
 * turn the stored "x,y,width,height" string into a frame fitting the screen's available area.
 * restoreFrame applies them at construction, and saveFrame writes the frame back on close.
 * setRootScreen swaps the central screen, wrapping the swap in appearance transitions on the old
 * and new screens while the window is visible.
 */
#include "Platform/ui/MainWindow.h"

#include "Platform/foundation/Console.h"
#include "Platform/ui/Screen.h"

#include "Platform/foundation/UserDefaults.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace plat {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // Example: name "App" and version "2.1" give "App 2.1"; an empty version leaves only the name.
    QString title = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        title += ' ' + version;
    setWindowTitle(title);
    restoreFrame();
    setAcceptDrops(true);
}

QStringList MainWindow::droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // The URL must be local and name an existing regular file; directories and remote URLs are
    // skipped, so a drag of only those is refused.
    for (const QUrl& url : data->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isFile())
            files << info.absoluteFilePath();
    }
    return files;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(files);
}

MainWindow::~MainWindow() = default;

namespace {
const QString kFrameKey = QStringLiteral("windowFrame");
const QString kMaximizedKey = QStringLiteral("windowMaximized");
} // namespace

QRect MainWindow::firstFrame(const QRect& available)
{
    // Example: on an available area of 1920 x 1040 at (0,0) the size is capped to 1600 x 1000, and
    // moveCenter puts its top-left at (160, 20).
    const QSize size(std::min(available.width(), largestFirstWidth), std::min(available.height(), largestFirstHeight));
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    return frame;
}

QRect MainWindow::restoredFrame(const QString& stored, const QRect& available)
{
    const QStringList parts = stored.split(QLatin1Char(','));
    int values[4] = {0, 0, 0, 0};
    // Exactly four comma-separated integers are needed; toInt clears readable on the first bad
    // part, which ends the loop.
    bool readable = parts.size() == 4;
    for (int i = 0; readable && i < 4; ++i)
        values[i] = parts[i].trimmed().toInt(&readable);
    if (!readable || values[2] <= 0 || values[3] <= 0)
        return firstFrame(available);
    QRect frame(values[0], values[1], std::min(values[2], available.width()), std::min(values[3], available.height()));
    // Moved inside the available area (a screen that went away or shrank).
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()));
    // The size is capped first, so the upper bound is never below the lower one. Example:
    // available (0,0,1280,800) and stored "1500,100,800,600" give a left of 1280 - 800 = 480 and
    // keep the top at 100.
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
    return frame;
}

void MainWindow::restoreFrame()
{
    // With no screen at all, a 1024 x 768 area is assumed.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    UserDefaults& defaults = UserDefaults::standard();
    setGeometry(restoredFrame(defaults.stringForKey(kFrameKey), available));
    if (defaults.contains(kMaximizedKey) && defaults.boolForKey(kMaximizedKey))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::saveFrame() const
{
    // While maximized or full screen, the normal geometry is stored, so the next start can return
    // to that size.
    const QRect frame = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (!frame.isValid())
        return;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setString(
        kFrameKey, QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    defaults.setBool(kMaximizedKey, isMaximized());
    defaults.synchronize();
}

void MainWindow::setRootScreen(Screen* screen)
{
    Screen* old = root;
    if (screen == old)
        return;
    // A screen that belongs to another screen is refused, and nothing changes.
    if (screen && (screen->parentScreen() || screen->presentingScreen())) {
        Console::warning(QString("%1 is shown elsewhere and cannot become the window's root")
                             .arg(QString::fromLatin1(screen->metaObject()->className())));
        return;
    }
    if (old && old->presentedScreen())
        old->dismiss(false);

    // Transitions are sent only while the window is visible. Both begins come before the widget
    // swap and both ends after it, the old screen before the new one.
    const bool shown = isVisible();
    if (screen)
        screen->loadViewIfNeeded();
    if (shown && old)
        old->beginAppearanceTransition(false, false);
    if (shown && screen)
        screen->beginAppearanceTransition(true, false);
    // Taking the old screen out first keeps setCentralWidget from deleting it at once; it is
    // deleted later, after its transition has ended.
    if (old)
        takeCentralWidget();
    root = screen;
    if (screen) {
        setCentralWidget(screen);
        screen->show();
    }
    if (shown && old)
        old->endAppearanceTransition();
    if (shown && screen)
        screen->endAppearanceTransition();
    if (old)
        old->deleteLater();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The frame is saved even when the close is then refused.
    saveFrame();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace plat
