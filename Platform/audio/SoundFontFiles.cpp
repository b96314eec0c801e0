#include "Platform/audio/SoundFontFiles.h"
#include "Platform/foundation/FileStamp.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace plat {

namespace {

// A file as it was when it was looked at: a changed size or time means its
// bytes may have changed too.
struct Version {
    qint64 size = -1;
    FileStamp stamp;

    static Version of(const QString& path)
    {
        Version v;
        const std::optional<FileStamp> s = FileStamp::of(path);
        if (!s || !s->regularFile)
            return v;
        v.size = s->size;
        v.stamp = *s;
        return v;
    }
    bool sameFile(const Version& other) const { return stamp.sameFile(other.stamp); }
    // The change time is left out: making a link to a bank changes it, and
    // the bytes stay the same.
    bool operator==(const Version& other) const
    {
        return size == other.size && stamp.modifiedSeconds == other.stamp.modifiedSeconds &&
            stamp.modifiedNanoseconds == other.stamp.modifiedNanoseconds && stamp.device == other.stamp.device &&
            stamp.inode == other.stamp.inode;
    }
};

struct Leader {
    QString path;
    Version version;
};

struct Answer {
    Version version;
    QString leader;
};

struct Registry {
    std::mutex mutex;
    std::map<QString, Answer> answers;                  // by absolute path
    std::map<qint64, std::vector<Leader>> leadersBySize; // the first path of each content
};

Registry& registry()
{
    static Registry r;
    return r;
}

std::atomic<qint64> compared{0};

// Whether two files of one size hold the same bytes, compared in place.
bool sameBytes(const QString& a, const QString& b, qint64 size)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != size || fb.size() != size)
        return false;
    if (size == 0)
        return true;
    const uchar* pa = fa.map(0, size);
    const uchar* pb = fb.map(0, size);
    compared += 2 * size;
    return pa && pb && std::memcmp(pa, pb, size_t(size)) == 0;
}

} // namespace

QString SoundFontFiles::sharedCopy(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return path;
    const QString absolute = info.absoluteFilePath();
    const Version version = Version::of(absolute);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Leaders whose file changed or went since are forgotten.
    std::vector<Leader>& leaders = r.leadersBySize[version.size];
    std::erase_if(leaders, [](const Leader& l) { return !(Version::of(l.path) == l.version); });
    const auto leads = [&leaders](const QString& p) {
        return std::any_of(leaders.begin(), leaders.end(), [&p](const Leader& l) { return l.path == p; });
    };
    Answer& answer = r.answers[absolute];
    if (answer.version == version && !answer.leader.isEmpty() && leads(answer.leader))
        return answer.leader;
    answer.version = version;
    answer.leader.clear();
    // Only a file of the same size can hold the same bytes; the same file
    // under another name (a link) needs no reading at all.
    for (const Leader& l : leaders)
        if (l.path == absolute || l.version.sameFile(version))
            answer.leader = l.path;
    for (size_t i = 0; answer.leader.isEmpty() && i < leaders.size(); ++i)
        if (sameBytes(leaders[i].path, absolute, version.size))
            answer.leader = leaders[i].path;
    if (answer.leader.isEmpty()) {
        leaders.push_back({absolute, version});
        answer.leader = absolute;
    }
    return answer.leader;
}

qint64 SoundFontFiles::bytesCompared()
{
    return compared.load();
}

} // namespace plat
