#pragma once
#include <QObject>
#include <memory>

namespace plat {

class ApplicationDelegate;
class MainWindow;

// The running application: names itself with the name and version that the
// program registered (Bundle::registerApplication), owns the main window and
// tells its delegate about launch and termination.
// Needs a QApplication; one Application exists at a time.
class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(ApplicationDelegate* delegate = nullptr);
    ~Application() override;

    // The running application, or null.
    static Application* shared();
    // Names the process with the registered name and version. The name
    // places the storage root (the platform's data location), so a program
    // calls this first, before anything reads or writes a file; the
    // constructor calls it again.
    static void adoptRegisteredName();

    ApplicationDelegate* delegate() const { return appDelegate; }
    void setDelegate(ApplicationDelegate* delegate) { appDelegate = delegate; }
    MainWindow* window() const { return mainWindow.get(); }

    // Tells the delegate that launch has finished and shows the window; once.
    void finishLaunching();
    // Launches, runs the event loop until the window closes or the
    // application quits, and returns the exit code.
    int run();
    // Tells the delegate that the application will terminate; once, however
    // often it is asked (window closed, quit, end of run()).
    void terminate();

    bool hasFinishedLaunching() const { return launched; }
    bool hasTerminated() const { return terminated; }

private:
    ApplicationDelegate* appDelegate = nullptr;
    std::unique_ptr<MainWindow> mainWindow;
    bool launched = false;
    bool terminated = false;
};

} // namespace plat
