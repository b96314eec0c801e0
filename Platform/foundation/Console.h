#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace plat {

// The console: where the system writes its diagnostic lines. By default a
// line goes to standard error; tests install a sink to capture lines.
class Console {
public:
    using Sink = std::function<void(const QString& line)>;

    static void log(const QString& line);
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
