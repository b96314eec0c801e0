#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The real program, started as a user starts it: a storage root (or none, so
// that it takes the platform's data location under HOME), the offscreen
// platform, files on its command line. Its console output is collected.
class ProgramRun {
public:
    // storageRoot empty: BREVANT_HOME is unset and the program finds its
    // storage under `home`.
    ProgramRun(const QString& storageRoot, const QString& home);
    ~ProgramRun();

    void start(const QStringList& arguments = {});
    // Waits until the console output holds `text`; false on timeout or when
    // the program ended first.
    bool waitForOutput(const QString& text, int timeoutMs);
    // Sends the signal and waits for the end; false when it did not end in
    // time.
    bool signalAndWait(int signal, int timeoutMs);
    bool waitForEnd(int timeoutMs);
    bool isRunning() const;
    // The program ended by itself or by a handled signal, with exit code 0.
    bool endedCleanly() const;
    QString output();

private:
    std::unique_ptr<QProcess> process;
    QString collected;
};

// The program's settings file under a storage root, as text.
QString settingsText(const QString& storageRoot);
// The value written for `key` in the settings file ("" when absent).
QString settingValue(const QString& storageRoot, const QString& key);
