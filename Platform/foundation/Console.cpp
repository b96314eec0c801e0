#include "Platform/foundation/Console.h"

#include <QMutex>
#include <QStringList>
#include <cstdio>

namespace plat {

namespace {
QMutex& sinkMutex()
{
    static QMutex m;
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
    Sink sink;
    {
        QMutexLocker lock(&sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

void Console::setSink(Sink sink)
{
    QMutexLocker lock(&sinkMutex());
    currentSink() = std::move(sink);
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
