#pragma once
#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace plat {

struct UserDefaultsLock;

// The user-defaults store: typed values under flat keys, kept in an INI file
// under the storage root (<root>/Preferences/defaults.ini). Values are stored
// as text and converted on reading: an integer reads as a double, a Boolean
// as 0 or 1, a number as a Boolean (true when not zero), any value as text.
// Getters of absent keys give false, 0, 0.0 or the empty text. Writes reach
// the disk together, once the current main-queue work is done (a burst of
// writes costs one file write), at synchronize() and when the store is
// destroyed. Safe to use from several threads.
class UserDefaults {
public:
    // The store of the current storage root: when BREVANT_HOME changes, the
    // next call gives the store of the new root. Stores live for the process.
    static UserDefaults& standard();

    explicit UserDefaults(const QString& iniFilePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    // Reads back bit for bit (shortest exact decimal form).
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);

    bool boolForKey(const QString& key) const;
    // A stored double is truncated toward zero (clamped to the integer range).
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // The stored text: Booleans read as "true"/"false", numbers in decimal.
    QString stringForKey(const QString& key) const;

    // True when any value is stored under the key. The file is read as text
    // only (PlainIniFormat): a value in one of Qt's typed forms
    // ("@Variant(...)", "@ByteArray(...)"...), which this store never
    // writes, counts as absent.
    bool contains(const QString& key) const;
    void removeObject(const QString& key);
    // Removes every key of the store (the whole application domain).
    void removePersistentDomain();
    void synchronize();

    QString filePath() const;

private:
    void setText(const QString& key, const QString& text);
    std::optional<QString> text(const QString& key) const;
    void flush();         // caller holds the lock
    void scheduleFlush(); // caller holds the lock

    std::unique_ptr<QSettings> settings;
    std::unique_ptr<UserDefaultsLock> lock;
};

} // namespace plat
