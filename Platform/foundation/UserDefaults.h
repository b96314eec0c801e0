#pragma once
#include <QString>
#include <memory>

class QSettings;

namespace plat {

// The user-defaults store: typed values under flat keys, kept in an INI file
// under the storage root. Getters of absent keys give false, 0, 0.0 or the
// empty text. Every write is flushed at once.
class UserDefaults {
public:
    // The store of the current storage root; re-created when the root changes.
    static UserDefaults& standard();

    explicit UserDefaults(const QString& iniFilePath);
    ~UserDefaults();

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;

    // True when any value is stored under the key.
    bool contains(const QString& key) const;
    void removeObject(const QString& key);
    // Removes every key of the store (the whole application domain).
    void removePersistentDomain();
    void synchronize();

    QString filePath() const;

private:
    std::unique_ptr<QSettings> settings;
};

} // namespace plat
