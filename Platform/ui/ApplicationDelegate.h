#pragma once

class QString;

namespace plat {

class Application;

// Receives the application's life-cycle events. The application holds its
// delegate without owning it.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Launch has finished: the window exists and is about to be shown; the
    // event loop has not started yet.
    virtual void applicationDidFinishLaunching(Application& application) { }
    // The application is about to end (its window was closed or it was asked
    // to quit). Runs once.
    virtual void applicationWillTerminate(Application& application) { }
    // A file was handed to the running application (dropped on its window).
    virtual void applicationOpenFile(Application& application, const QString& path) { }
};

} // namespace plat
