#include "Platform/ui/MainWindow.h"

#include "Platform/foundation/Console.h"
#include "Platform/ui/Screen.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace plat {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    QString title = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        title += ' ' + version;
    setWindowTitle(title);
    resize(1024, 768);
}

MainWindow::~MainWindow() = default;

void MainWindow::setRootScreen(Screen* screen)
{
    Screen* old = root;
    if (screen == old)
        return;
    if (screen && (screen->parentScreen() || screen->presentingScreen())) {
        Console::warning(QString("%1 is shown elsewhere and cannot become the window's root")
                             .arg(QString::fromLatin1(screen->metaObject()->className())));
        return;
    }
    if (old && old->presentedScreen())
        old->dismiss(false);

    const bool shown = isVisible();
    if (screen)
        screen->loadViewIfNeeded();
    if (shown && old)
        old->beginAppearanceTransition(false, false);
    if (shown && screen)
        screen->beginAppearanceTransition(true, false);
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
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace plat
