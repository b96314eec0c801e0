#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace plat {

// One running program per storage folder. The first start takes a lock file
// in the folder and listens on a local socket named after the folder; a
// second start on the same folder finds the lock taken, hands its file
// arguments to the running program (which brings its window forward and
// opens them) and ends. A lock left by a program that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& storageRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the folder (it then listens for later
    // starts); false when a running program holds it.
    bool claim();
    // Tells the running program that holds the folder to come forward and
    // open `files`; true when it answered in time.
    bool activateRunning(const QStringList& files, int timeoutMs = 5000) const;

    // The local socket's name for a storage folder (not a file path).
    static QString serverName(const QString& storageRoot);

    // In the holding program: a later start asked to come forward with the
    // files it was given.
    std::function<void(const QStringList& files)> onActivation;

private:
    QString root;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    void listen();
};

} // namespace plat
