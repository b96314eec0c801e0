/*
 * Pulls the score of a compressed MusicXML file into memory with libzip. extractScore opens the
 * archive read-only and caps its entry count. It then reads "META-INF/container.xml" (at most
 * kMaxContainerBytes) and parses it with a QRVMxlArchive as the XML delegate, which keeps the
 * score path found there. That path is only looked up among the archive's entries. If the lookup
 * fails, the archive's single .xml or .musicxml entry is taken. The chosen entry is read, capped
 * at kMaxUnpackedBytes, while the unique_ptr deleters close every handle on each return.
 */
#include "Brevant/input/QRVMxlArchive.h"

#include <zip.h>

#include <QStringList>

#include <memory>

namespace {

struct ArchiveCloser {
    // zip_discard closes the archive without writing anything back, which suits an archive opened
    // with ZIP_RDONLY.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Reads one entry, stopping (false) once more than limit bytes came out,
// whatever the archive's header claims.
bool readEntry(zip_t* archive, zip_int64_t index, qint64 limit, QByteArray* out)
{
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!file)
        return false;
    out->clear();
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // The cap is checked against bytes actually unpacked, before appending, so out never grows
        // past limit. On any false return out may still hold a partial read.
        if (out->size() + n > limit)
            return false;
        out->append(buffer, qsizetype(n));
    }
}

bool isScoreName(const QString& name)
{
    const QString lower = name.toLower();
    // Case-insensitive, so "Score.MusicXML" matches, while "META-INF/container.xml" and any other
    // metadata under META-INF never count as a score.
    return !lower.startsWith(QLatin1String("meta-inf/")) &&
        (lower.endsWith(QLatin1String(".xml")) || lower.endsWith(QLatin1String(".musicxml")));
}

} // namespace

bool QRVMxlArchive::looksLikeZip(const QByteArray& head)
{
    return head.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

void QRVMxlArchive::didStartElement(const QString& name, const QMap<QString, QString>& attributes)
{
    // Only the first rootfile with a path is kept; later rootfile elements leave it unchanged.
    if (name == QLatin1String("rootfile") && rootFile.isEmpty())
        rootFile = attributes.value(QStringLiteral("full-path"));
}

bool QRVMxlArchive::extractScore(const QString& path, QByteArray* score, QString* error)
{
    int code = 0;
    Archive archive(zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &code));
    if (!archive) {
        *error = QStringLiteral("The compressed MusicXML file could not be opened as a zip archive.");
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The bound is checked here because the fallback below walks every entry.
    if (count <= 0 || count > kMaxEntries) {
        *error = count <= 0 ? QStringLiteral("The compressed MusicXML file is empty.")
                            : QStringLiteral("The compressed MusicXML file holds too many files.");
        return false;
    }

    // The container names the score; its name is only looked up inside the
    // archive.
    zip_int64_t scoreIndex = -1;
    const zip_int64_t containerIndex = zip_name_locate(archive.get(), "META-INF/container.xml", 0);
    QByteArray container;
    // A container that is missing, unreadable or larger than kMaxContainerBytes falls through to
    // the fallback scan.
    if (containerIndex >= 0 && readEntry(archive.get(), containerIndex, kMaxContainerBytes, &container)) {
        QRVMxlArchive reader;
        plat::XMLParser parser(container);
        parser.setAllowsPlainDocumentType(true);
        parser.setDelegate(&reader);
        if (parser.parse() && !reader.rootFile.isEmpty())
            scoreIndex = zip_name_locate(archive.get(), reader.rootFile.toUtf8().constData(), 0);
    }
    if (scoreIndex < 0) {
        // A malformed or missing container: the one score file there is.
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
            if (!name || !isScoreName(QString::fromUtf8(name)))
                continue;
            // A second candidate means the choice is ambiguous, for example "a.xml" and
            // "b.musicxml", so no score is picked.
            if (scoreIndex >= 0) {
                *error = QStringLiteral("The compressed MusicXML file names no score and holds several.");
                return false;
            }
            scoreIndex = i;
        }
    }
    if (scoreIndex < 0) {
        *error = QStringLiteral("The compressed MusicXML file holds no score.");
        return false;
    }
    if (!readEntry(archive.get(), scoreIndex, kMaxUnpackedBytes, score)) {
        *error = QStringLiteral("The score in the compressed MusicXML file could not be unpacked or is larger "
                                "than 64 MiB.");
        return false;
    }
    return true;
}
