#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace plat {

// The console: where the system writes its diagnostic lines, each with a
// level. Warnings and errors go to standard error; the other lines only when
// the environment variable BREVANT_VERBOSE is 1. Tests install a sink, which
// receives every line whatever its level.
class Console {
public:
    using Sink = std::function<void(const QString& line)>;
    enum class Level { info, warning, error };

    // An informational line: printed in verbose runs only.
    static void log(const QString& line);
    // A fault the program works around (a missing file, a refused note).
    static void warning(const QString& line);
    // A failure of what was asked (a file not saved, an engine not started).
    static void error(const QString& line);
    static void write(Level level, const QString& line);
    // Whether informational lines are printed (BREVANT_VERBOSE=1), read once.
    static bool isVerbose();
    // Replaces the sink; an empty function restores standard error.
    static void setSink(Sink sink);
};

// Captures every console line while it lives (tests).
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const QStringList& lines() const { return captured; }
    bool contains(const QString& line) const;
    void clear() { captured.clear(); }

private:
    QStringList captured;
};

} // namespace plat
