#include "Platform/foundation/Console.h"

#include <QMutex>
#include <QStringList>
#include <cstdio>

namespace plat {

namespace {
// Recursive, and held while the sink runs: lines from several threads do not
// interleave, a sink may log itself, and replacing a sink waits for a line
// that is being written to it.
QRecursiveMutex& sinkMutex()
{
    static QRecursiveMutex m;
    return m;
}
Console::Sink& currentSink()
{
    static Console::Sink s;
    return s;
}
} // namespace

void Console::log(const QString& line)
{
    write(Level::info, line);
}

void Console::warning(const QString& line)
{
    write(Level::warning, line);
}

void Console::error(const QString& line)
{
    write(Level::error, line);
}

bool Console::isVerbose()
{
    static const bool verbose = qEnvironmentVariable("BREVANT_VERBOSE") == QLatin1String("1");
    return verbose;
}

void Console::write(Level level, const QString& line)
{
    QMutexLocker lock(&sinkMutex());
    if (const Sink sink = currentSink()) {
        sink(line);
        return;
    }
    if (level == Level::info && !isVerbose())
        return;
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

void Console::setSink(Sink sink)
{
    QMutexLocker lock(&sinkMutex());
    currentSink().swap(sink);
}

ConsoleCapture::ConsoleCapture()
{
    Console::setSink([this](const QString& line) { captured.append(line); });
}

ConsoleCapture::~ConsoleCapture()
{
    Console::setSink({});
}

bool ConsoleCapture::contains(const QString& line) const
{
    return captured.contains(line);
}

} // namespace plat
