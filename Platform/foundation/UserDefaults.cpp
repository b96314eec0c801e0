#include "Platform/foundation/UserDefaults.h"

#include "Platform/foundation/Console.h"
#include "Platform/foundation/PlainIniFormat.h"
#include "Platform/foundation/StoragePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QSettings>
#include <cmath>
#include <limits>
#include <map>

namespace plat {

// Values are stored as text so that the INI file reads the same whatever the
// type: Booleans as "true"/"false", integers in decimal, doubles in the
// shortest form that reads back as the same 64-bit value. The getters convert
// between these forms the way a typed store would (an integer read as a
// double, a Boolean read as 0 or 1, a number read as a Boolean is true when
// it is not zero).

namespace {
QMutex& storesMutex()
{
    static QMutex m;
    return m;
}

std::optional<bool> booleanWord(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

double textToDouble(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok)
        return value;
    if (auto b = booleanWord(text))
        return *b ? 1.0 : 0.0;
    return 0.0;
}

qint64 textToInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    if (auto b = booleanWord(text))
        return *b ? 1 : 0;
    const double d = textToDouble(text);
    if (std::isnan(d))
        return 0;
    // Truncate toward zero, clamped to the integer range.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
}
} // namespace

// One lock per store: the serial and background queues may read settings
// while the main thread writes them.
struct UserDefaultsLock {
    QMutex mutex;
    bool flushPending = false;
    // Receiver of the deferred write: destroyed with the store, which drops
    // a write still queued for it.
    std::unique_ptr<QObject> flushContext;
};

UserDefaults& UserDefaults::standard()
{
    // Stores are kept for the whole process (one per storage root that was
    // used), so a reference handed out earlier never dangles.
    static std::map<QString, std::unique_ptr<UserDefaults>> stores;
    const QString path = StoragePaths::root() + QStringLiteral("/Preferences/defaults.ini");
    QMutexLocker lock(&storesMutex());
    auto& slot = stores[path];
    if (!slot)
        slot = std::make_unique<UserDefaults>(path);
    return *slot;
}

UserDefaults::UserDefaults(const QString& iniFilePath)
    : settings(std::make_unique<QSettings>(iniFilePath, PlainIniFormat::format()))
    , lock(std::make_unique<UserDefaultsLock>())
{
}

UserDefaults::~UserDefaults()
{
    QMutexLocker locker(&lock->mutex);
    if (lock->flushPending)
        flush();
    lock->flushContext.reset();
}

void UserDefaults::setText(const QString& key, const QString& text)
{
    QMutexLocker locker(&lock->mutex);
    settings->setValue(key, text);
    scheduleFlush();
}

void UserDefaults::setBool(const QString& key, bool value)
{
    setText(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    setText(key, QString::number(value));
}

void UserDefaults::setDouble(const QString& key, double value)
{
    // QString::number drops the sign of negative zero.
    if (value == 0.0 && std::signbit(value))
        setText(key, QStringLiteral("-0"));
    else
        setText(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    setText(key, value);
}

std::optional<QString> UserDefaults::text(const QString& key) const
{
    QMutexLocker locker(&lock->mutex);
    const QVariant value = settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const auto t = text(key);
    if (!t)
        return false;
    if (auto b = booleanWord(*t))
        return *b;
    return textToDouble(*t) != 0.0;
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const auto t = text(key);
    return t ? textToInteger(*t) : 0;
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const auto t = text(key);
    return t ? textToDouble(*t) : 0.0;
}

QString UserDefaults::stringForKey(const QString& key) const
{
    return text(key).value_or(QString());
}

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker locker(&lock->mutex);
    return settings->contains(key);
}

void UserDefaults::removeObject(const QString& key)
{
    QMutexLocker locker(&lock->mutex);
    settings->remove(key);
    scheduleFlush();
}

void UserDefaults::removePersistentDomain()
{
    QMutexLocker locker(&lock->mutex);
    settings->clear();
    flush();
}

void UserDefaults::synchronize()
{
    QMutexLocker locker(&lock->mutex);
    flush();
}

QString UserDefaults::filePath() const
{
    return settings->fileName();
}

void UserDefaults::scheduleFlush()
{
    // Without an event loop to come back to, write at once.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        flush();
        return;
    }
    if (lock->flushPending)
        return;
    lock->flushPending = true;
    if (!lock->flushContext) {
        lock->flushContext = std::make_unique<QObject>();
        lock->flushContext->moveToThread(app->thread());
    }
    QMetaObject::invokeMethod(
        lock->flushContext.get(),
        [this] {
            QMutexLocker locker(&lock->mutex);
            if (lock->flushPending)
                flush();
        },
        Qt::QueuedConnection);
}

void UserDefaults::flush()
{
    lock->flushPending = false;
    QDir().mkpath(QFileInfo(settings->fileName()).absolutePath());
    settings->sync();
    if (settings->status() != QSettings::NoError)
        Console::warning(QStringLiteral("User defaults could not be written to ") + settings->fileName());
}

} // namespace plat
