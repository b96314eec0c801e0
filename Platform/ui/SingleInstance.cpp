#include "Platform/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>

namespace plat {

namespace {
const char* const greeting = "activate";
constexpr qint64 maxMessageBytes = 1024 * 1024;
} // namespace

SingleInstance::SingleInstance(const QString& storageRoot, QObject* parent)
    : QObject(parent)
    , root(QDir::cleanPath(storageRoot))
{
}

SingleInstance::~SingleInstance()
{
    if (server)
        server->close();
    if (lock)
        lock->unlock();
}

QString SingleInstance::serverName(const QString& storageRoot)
{
    // The folder's path, hashed: names are short and carry no path syntax.
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(storageRoot).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("instance-") + QString::fromLatin1(digest.left(32));
}

bool SingleInstance::claim()
{
    QDir().mkpath(root);
    lock = std::make_unique<QLockFile>(root + QStringLiteral("/instance.lock"));
    // A lock whose process has gone is stale at once (QLockFile checks the
    // process id); a live holder keeps it however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        lock.reset();
        return false;
    }
    listen();
    return true;
}

void SingleInstance::listen()
{
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(root);
    // The lock is ours: a socket file left behind by a program that died is
    // nobody's.
    QLocalServer::removeServer(name);
    if (!server->listen(name))
        return;
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QPointer<QLocalSocket> guard(socket);
            connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
                if (!guard)
                    return;
                if (guard->bytesAvailable() > maxMessageBytes) {
                    guard->abort();
                    return;
                }
                QDataStream in(guard.data());
                in.startTransaction();
                QString hello;
                QStringList files;
                in >> hello >> files;
                if (!in.commitTransaction())
                    return; // the rest is still on its way
                guard->write("ok");
                guard->flush();
                if (hello == QLatin1String(greeting) && onActivation)
                    onActivation(files);
            });
        }
    });
}

bool SingleInstance::activateRunning(const QStringList& files, int timeoutMs) const
{
    // The running program may have taken the lock a moment ago and not be
    // listening yet: try again until the time is up.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName(root));
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            QByteArray message;
            QDataStream out(&message, QIODevice::WriteOnly);
            out << QString::fromLatin1(greeting) << files;
            socket.write(message);
            socket.flush();
            while (socket.bytesAvailable() < 2 && !deadline.hasExpired())
                if (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                    break;
            return socket.read(2) == "ok";
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace plat
