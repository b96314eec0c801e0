/*
 * Runs the program under test as a child process and collects its console output. The constructor
 * builds an environment free of the caller's storage variables, sets the program and merges its
 * two output channels. `start` launches it. `waitForOutput`, `waitForEnd` and `signalAndWait` then
 * poll the child and drain its output through `output()`, so `collected` only grows and each wait
 * sees all text so far. Two free functions read the settings file under a storage root and pick
 * one key's value out of it.
 */
#include "ProgramRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>

ProgramRun::ProgramRun(const QString& storageRoot, const QString& home)
    : process(std::make_unique<QProcess>())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These are removed from the inherited environment so the caller's own locations cannot steer
    // the run; `BREVANT_HOME` comes back only when `storageRoot` is non-empty.
    for (const char* name : {"BREVANT_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "BREVANT_TEST_TMP"})
        environment.remove(QString::fromLatin1(name));
    if (!storageRoot.isEmpty())
        environment.insert(QStringLiteral("BREVANT_HOME"), storageRoot);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The tests follow the program through its informational console lines,
    // which a normal run keeps quiet.
    environment.insert(QStringLiteral("BREVANT_VERBOSE"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    // Merging stdout and stderr lets the single `readAll` in `output()` see both streams in the
    // order they were written.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setProgram(QStringLiteral(BREVANT_PROGRAM));
}

ProgramRun::~ProgramRun()
{
    if (isRunning()) {
        process->kill();
        // Waits up to 5 s so the child has ended before the `QProcess` is destroyed.
        process->waitForFinished(5000);
    }
}

void ProgramRun::start(const QStringList& arguments)
{
    process->setArguments(arguments);
    process->start();
    process->waitForStarted(10000);
}

QString ProgramRun::output()
{
    // `readAll` returns only bytes not read before; appending them keeps the earlier text, so
    // every call returns the whole output so far.
    collected += QString::fromUtf8(process->readAll());
    return collected;
}

bool ProgramRun::waitForOutput(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!output().contains(text)) {
        if (deadline.hasExpired() || process->state() == QProcess::NotRunning)
            return output().contains(text);
        // The 50 ms step bounds each wait, so the deadline is checked often even when the program
        // prints nothing.
        process->waitForReadyRead(50);
    }
    return true;
}

bool ProgramRun::signalAndWait(int signal, int timeoutMs)
{
    // A program that has already ended counts as ended, and no signal is sent.
    if (process->state() == QProcess::NotRunning)
        return true;
    ::kill(pid_t(process->processId()), signal);
    return waitForEnd(timeoutMs);
}

bool ProgramRun::waitForEnd(int timeoutMs)
{
    // The state check comes first because `waitForFinished` returns false for a process that is
    // not running.
    const bool ended = process->state() == QProcess::NotRunning || process->waitForFinished(timeoutMs);
    // Drains the last bytes written before the exit.
    output();
    return ended;
}

bool ProgramRun::isRunning() const
{
    return process->state() != QProcess::NotRunning;
}

bool ProgramRun::endedCleanly() const
{
    // A signal the program does not handle gives `CrashExit` and fails here, whatever the exit
    // code.
    return process->state() == QProcess::NotRunning && process->exitStatus() == QProcess::NormalExit &&
        process->exitCode() == 0;
}

QString settingsText(const QString& storageRoot)
{
    QFile file(storageRoot + QStringLiteral("/Preferences/defaults.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString settingValue(const QString& storageRoot, const QString& key)
{
    // `(?m)` makes `^` and `$` match at each line, and the escaped key matches literally: the line
    // `a.b = 3 ` gives "3" after trimming.
    const QRegularExpression line(QStringLiteral("(?m)^") + QRegularExpression::escape(key) +
                                  QStringLiteral("\\s*=\\s*(.*)$"));
    const QRegularExpressionMatch match = line.match(settingsText(storageRoot));
    // The first matching line wins; a missing file reads as empty text and so gives an empty
    // value.
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}
