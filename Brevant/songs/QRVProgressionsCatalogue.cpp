/*
 * Maintains the list of song headers and its file in the storage root, as a shared instance
 * created on first use that reads itself then. Reading parses the catalogue file through the XML
 * callbacks below, or rebuilds the list from the header record of every song file when the
 * catalogue file is absent. A rebuild writes the sorted catalogue and a stamp file that hashes the
 * song files' names, sizes and times together with the catalogue's own stamp.
 * rebuildCatalogueIfChanged compares that stamp to decide whether to rebuild. updateHeader and
 * removeHeader save the whole catalogue at once, and progress goes to a weakly held delegate.
 */
#include "Brevant/songs/QRVProgressionsCatalogue.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/FileStamp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

namespace {

const QString catalogueFileName = QStringLiteral("pcatalogue.xml");
// What the last rebuild read and wrote, for the next start to compare.
const QString stampFileName = QStringLiteral("pcatalogue-stamp.txt");

// A function-local static, so the catalogue is made on first use and resetShared reaches the same
// slot.
std::unique_ptr<QRVProgressionsCatalogue>& sharedSlot()
{
    static std::unique_ptr<QRVProgressionsCatalogue> slot;
    return slot;
}

bool onMainThread()
{
    // Without an application object the caller counts as the main thread, so the list is assigned
    // directly.
    return QCoreApplication::instance() == nullptr ||
        QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

QRVProgressionsCatalogue::QRVProgressionsCatalogue()
    : datix(&QRVData::sharedQRVData())
{
}

QRVProgressionsCatalogue& QRVProgressionsCatalogue::sharedProgressionsCatalogue()
{
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<QRVProgressionsCatalogue>();
        // The read, or a full rebuild, happens inside the first call, so that call may take long.
        slot->readCatalogue();
    }
    return *slot;
}

void QRVProgressionsCatalogue::resetShared()
{
    // The shared catalogue stays the same object (the song editor and the
    // screens hold it by reference): it forgets its list and its listener
    // and reads the storage root again.
    auto& slot = sharedSlot();
    if (!slot)
        return;
    slot->delegate.reset();
    slot->songsList.clear();
    slot->readCatalogue();
}

QString QRVProgressionsCatalogue::noSongsMessage()
{
    return QStringLiteral("Your device storage does not contain any songs. "
                          "Please restart Brevant to restore its preloaded songs, or open a song book.");
}

QString QRVProgressionsCatalogue::titleKey(const QString& songName)
{
    // Uppercase first, then every "THE " and "A " anywhere is removed: "A Day in the Life" becomes
    // "DAY IN LIFE", and "SALSA BEAT" becomes "SALSBEAT".
    QString key = songName.toUpper();
    key.remove(QStringLiteral("THE "));
    key.remove(QStringLiteral("A "));
    key.remove(QLatin1Char('\''));
    key.remove(QLatin1Char('('));
    return key.toUpper().normalized(QString::NormalizationForm_C);
}

void QRVProgressionsCatalogue::sortHeaders(HeaderList& list)
{
    // Keys compare by Unicode scalar values (UTF-16 order differs above
    // U+D7FF), computed once per header.
    std::vector<std::pair<std::vector<char32_t>, std::shared_ptr<QRVProgressionHeader>>> keyed;
    keyed.reserve(list.size());
    for (auto& header : list) {
        const QList<uint> scalars = titleKey(header->songName).toUcs4();
        keyed.emplace_back(std::vector<char32_t>(scalars.begin(), scalars.end()), header);
    }
    // stable_sort keeps headers with equal keys in their earlier order, and vectors of char32_t
    // compare lexicographically.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[i].second);
}

void QRVProgressionsCatalogue::sortSongsList()
{
    sortHeaders(songsList);
}

XMLString QRVProgressionsCatalogue::catalogueXML()
{
    return catalogueXML(songsList);
}

XMLString QRVProgressionsCatalogue::catalogueXML(const HeaderList& list)
{
    XMLString xml;
    xml.openTag(QStringLiteral("catalogue"));
    for (const auto& header : list) {
        XMLString entry;
        entry.addCompleteTag(QStringLiteral("h"), header->encodedString());
        xml.appendXML(entry);
    }
    xml.closeTag(QStringLiteral("catalogue"));
    return xml;
}

bool QRVProgressionsCatalogue::writeCatalogue(HeaderList& list) const
{
    // Sorting is part of every write, so the list passed in is reordered too.
    sortHeaders(list);
    return datix->saveXMLToDataStorage(catalogueXML(list).xmlString, catalogueFileName, QString());
}

bool QRVProgressionsCatalogue::saveCatalogue()
{
    return writeCatalogue(songsList);
}

void QRVProgressionsCatalogue::readCatalogue()
{
    // Without a catalogue file the list is rebuilt at once, with no progress messages.
    if (!datix->fileExistsInDataStorage(catalogueFileName, QString())) {
        rebuildCatalogue(false);
        return;
    }
    // If the file exists but has no URL or cannot be opened, the list keeps what it held.
    const std::optional<QString> url = datix->urlForDataStorage(catalogueFileName, QString());
    if (url) {
        // The catalogue is our own file, but it holds one line per song: no
        // size limit below what a large library needs.
        if (auto parser = plat::XMLParser::fromFile(*url, 256LL * 1024 * 1024)) {
            parser->setDelegate(this);
            // The parse feeds the callbacks below: the "catalogue" start clears the list and each
            // "h" end adds a header.
            parser->parse();
        }
    }
    sortSongsList();
}

void QRVProgressionsCatalogue::report(bool reportProgress, const QString& text) const
{
    if (!reportProgress)
        return;
    if (auto receiver = delegate.lock())
        receiver->progressText(text);
}

void QRVProgressionsCatalogue::rebuildCatalogue(bool reportProgress)
{
    report(reportProgress, QStringLiteral("Rebuilding Catalog..."));
    HeaderList rebuilt;
    report(reportProgress, QStringLiteral("Rebuilding Catalog: Gathering Stored Progressions..."));
    const QByteArray songFiles = songFilesStamp();
    const QStringList files = datix->getAllFilesURLsInDataStorageSubDir(QStringLiteral("progressions"));
    const qsizetype n = files.size();
    report(reportProgress, QStringLiteral("Rebuilding Catalog: %1 songs found.").arg(n));

    // Off the main thread the new list is posted to the main thread instead of assigned, so
    // songsList changes only there. Until that runs, readers see the old list.
    auto handOver = [this](HeaderList list) {
        if (onMainThread()) {
            songsList = std::move(list);
            return;
        }
        plat::Dispatch::mainAsync([this, list = std::move(list)]() mutable { songsList = std::move(list); });
    };

    // With no song files the list empties, but neither the catalogue nor the stamp is rewritten,
    // so the next change check rebuilds again.
    if (n == 0) {
        report(reportProgress, noSongsMessage());
        handOver(HeaderList());
        return;
    }
    // One head parser is reused. hString is cleared before each file, so a file without an "h"
    // element does not get the previous song's header.
    QRVProgressionHeadParser headParser;
    for (qsizetype i = 0; i < n; ++i) {
        // Quitting ends the rebuild between two songs; the catalogue file and
        // the list stay as they were (the next start rebuilds them).
        if (plat::Dispatch::backgroundStopRequested())
            return;
        report(reportProgress, QStringLiteral("Rebuilding Catalog: parsing song %1").arg(i));
        auto header = std::make_shared<QRVProgressionHeader>();
        headParser.hString.clear();
        // A file that cannot be opened leaves hString empty and is reported as corrupted.
        if (auto parser = plat::XMLParser::fromFile(files[i])) {
            parser->setDelegate(&headParser);
            parser->parse();
        }
        if (!headParser.hString.isEmpty()) {
            header->read(headParser.hString);
            rebuilt.push_back(std::move(header));
        } else {
            report(reportProgress,
                   QStringLiteral("Rebuilding Catalog: corrupted file on song %1 was not imported.").arg(i));
        }
    }
    report(reportProgress, QStringLiteral("Rebuilding Catalog: All %1 songs were parsed.").arg(n));
    // When every file is refused, the catalogue and stamp files stay as they were, but the list
    // still becomes empty.
    if (!rebuilt.empty()) {
        report(reportProgress, QStringLiteral("Rebuilding Catalog: Saving catalog..."));
        // The song files are stamped as they were before they were read (one
        // changed meanwhile does not match next time), the catalogue file as
        // it stands once written.
        if (writeCatalogue(rebuilt))
            if (const auto stampUrl = datix->urlForDataStorage(stampFileName, QString())) {
                // The stamp reads "<song files hash>:<catalogue hash>", both in hex, and
                // isCurrentWithSongFiles compares it whole.
                const QByteArray stamp = songFiles + ':' + catalogueFileStamp();
                QSaveFile file(*stampUrl);
                // QSaveFile replaces the stamp file only on commit, so a failed or short write
                // leaves the old stamp in place.
                if (file.open(QIODevice::WriteOnly) && file.write(stamp) == stamp.size())
                    file.commit();
            }
    }
    handOver(std::move(rebuilt));
    // Stage 1 is reported only after a rebuild that ran to the end.
    if (reportProgress) {
        if (auto receiver = delegate.lock())
            receiver->progressStage(1);
    }
}

namespace {

// A file's name with its stamp (size, modification and change times).
QByteArray fileLine(const QString& path)
{
    const std::optional<plat::FileStamp> s = plat::FileStamp::of(path);
    // A file that vanished between listing and stamping gives "-", which still changes the hash.
    if (!s)
        return QByteArray("-\n");
    // One tab-separated line per file: name, size, modification time and change time, each time as
    // seconds.nanoseconds.
    return QFileInfo(path).fileName().toUtf8() + '\t' + QByteArray::number(s->size) + '\t' +
        QByteArray::number(s->modifiedSeconds) + '.' + QByteArray::number(s->modifiedNanoseconds) + '\t' +
        QByteArray::number(s->changedSeconds) + '.' + QByteArray::number(s->changedNanoseconds) + '\n';
}

} // namespace

QByteArray QRVProgressionsCatalogue::songFilesStamp() const
{
    QStringList files = datix->getAllFilesURLsInDataStorageSubDir(QStringLiteral("progressions"));
    // Sorted, so the hash does not depend on the order in which storage lists the files.
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : files)
        hash.addData(fileLine(path));
    // Adding, removing, renaming or rewriting any song file changes its line and so the hex
    // digest.
    return hash.result().toHex();
}

QByteArray QRVProgressionsCatalogue::catalogueFileStamp() const
{
    const std::optional<QString> url = datix->urlForDataStorage(catalogueFileName, QString());
    // An absent catalogue gives an empty stamp, which isCurrentWithSongFiles treats as not
    // current.
    if (!url || !QFileInfo(*url).isFile())
        return {};
    return QCryptographicHash::hash(fileLine(*url), QCryptographicHash::Sha256).toHex();
}

bool QRVProgressionsCatalogue::isCurrentWithSongFiles() const
{
    const std::optional<QString> stampUrl = datix->urlForDataStorage(stampFileName, QString());
    if (!stampUrl)
        return false;
    QFile file(*stampUrl);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A stamp is two 64-character SHA-256 hex digests and a colon, 129 bytes, so reading 256 bytes
    // takes it whole.
    const QByteArray stored = file.read(256);
    const QByteArray catalogue = catalogueFileStamp();
    // Any later catalogue save, such as updateHeader's, changes the catalogue's times and so its
    // stamp, and the next check then rebuilds.
    return !catalogue.isEmpty() && stored == songFilesStamp() + ':' + catalogue;
}

bool QRVProgressionsCatalogue::rebuildCatalogueIfChanged(bool reportProgress)
{
    if (!isCurrentWithSongFiles()) {
        rebuildCatalogue(reportProgress);
        return true;
    }
    // When nothing changed, the listener still gets stage 1, as after a rebuild.
    if (reportProgress)
        if (auto receiver = delegate.lock())
            receiver->progressStage(1);
    return false;
}

void QRVProgressionsCatalogue::updateHeader(const std::shared_ptr<QRVProgressionHeader>& header)
{
    // Matched by progID: an existing entry is replaced by the given header object, and a new id is
    // appended. Either way the whole catalogue is re-sorted and written.
    auto found =
        std::find_if(songsList.begin(), songsList.end(), [&](const auto& h) { return h->progID == header->progID; });
    if (found != songsList.end())
        *found = header;
    else
        songsList.push_back(header);
    saveCatalogue();
}

void QRVProgressionsCatalogue::removeHeader(const QString& progID)
{
    auto found = std::find_if(songsList.begin(), songsList.end(), [&](const auto& h) { return h->progID == progID; });
    // An unknown id leaves the list and the file untouched.
    if (found == songsList.end())
        return;
    songsList.erase(found);
    saveCatalogue();
}

void QRVProgressionsCatalogue::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    // The list is cleared when the root element opens, so a parse fills an empty list instead of
    // adding duplicates.
    if (name == QLatin1String("catalogue"))
        songsList.clear();
}

void QRVProgressionsCatalogue::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVProgressionsCatalogue::didEndElement(const QString& name)
{
    if (name == QLatin1String("h")) {
        auto header = std::make_shared<QRVProgressionHeader>();
        // Each "h" record becomes a header through read. A record of fewer than 12 fields still
        // adds a header holding default values.
        header->read(currentContent);
        songsList.push_back(std::move(header));
    }
    currentContent.clear();
}

QString QRVProgressionsCatalogue::unusedSongName(const QString& base) const
{
    const auto taken = [this](const QString& name) {
        return std::any_of(songsList.begin(), songsList.end(),
                           [&name](const auto& header) { return header && header->songName == name; });
    };
    QString name = base;
    // Example: with "Blues" and "Blues 2" taken, the base "Blues" gives "Blues 3". A base that is
    // not taken is returned as it is, and null headers are ignored.
    for (int n = 2; taken(name); ++n)
        name = base + QLatin1Char(' ') + QString::number(n);
    return name;
}
