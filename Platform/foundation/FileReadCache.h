#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

namespace plat {

// What a program made of the files it read (a parsed table, the changes a
// file makes), kept per path together with the bytes it was made from: the
// bytes read now must equal the kept ones, so that any change of the file
// (even one its size and times do not show) has it read again. Comparing
// bytes costs far less than parsing them. Values are shared and never changed
// once kept; any thread may ask. The number of files kept is bounded: past
// it the kept ones are forgotten all at once.
template <typename Value>
class FileReadCache {
public:
    explicit FileReadCache(qsizetype mostFiles = 32)
        : mostFiles(mostFiles)
    {
    }

    // What was kept for the path when its file held exactly these bytes.
    std::shared_ptr<const Value> find(const QString& path, const QByteArray& bytes) const
    {
        std::lock_guard<std::mutex> guard(lock);
        auto kept = entries.constFind(path);
        if (kept == entries.cend() || kept->bytes != bytes)
            return nullptr;
        return kept->value;
    }

    // Keeps what was made of the bytes read from the path.
    void keep(const QString& path, const QByteArray& bytes, std::shared_ptr<const Value> value)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (entries.size() >= mostFiles && !entries.contains(path))
            entries.clear();
        entries.insert(path, Entry{bytes, std::move(value)});
    }

    void clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        entries.clear();
    }

private:
    struct Entry {
        QByteArray bytes;
        std::shared_ptr<const Value> value;
    };
    qsizetype mostFiles;
    mutable std::mutex lock;
    QHash<QString, Entry> entries;
};

} // namespace plat
