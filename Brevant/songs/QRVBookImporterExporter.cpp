#include "Brevant/songs/QRVBookImporterExporter.h"

#include "Brevant/songs/QRVBookVersionParesr.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/UserDefaults.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Counts song starts and nothing else, so that a huge book costs no memory.
class SongCounter : public plat::XMLParserDelegate {
public:
    qint64 songs = 0;
    void didStartElement(const QString& name, const QMap<QString, QString>&) override
    {
        if (name == QLatin1String("p"))
            ++songs;
    }
};

// Where each song element starts in the book's bytes ("<p>", "<p/>" or "<p"
// with attributes; "<pf>" is no song). Used only once the book is known to
// break after its first song, to read each song on its own.
std::vector<qsizetype> songStarts(const QByteArray& bytes)
{
    std::vector<qsizetype> starts;
    for (qsizetype at = bytes.indexOf("<p"); at >= 0; at = bytes.indexOf("<p", at + 2)) {
        const char next = at + 2 < bytes.size() ? bytes.at(at + 2) : '\0';
        if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\n' || next == '\r')
            starts.push_back(at);
    }
    return starts;
}

// The songs a book holds: the song elements the reader meets and, in a book
// that breaks after its first song, every song start after the break too.
qint64 songsIn(const QByteArray& bytes)
{
    SongCounter counter;
    plat::XMLParser parser(bytes);
    parser.setDelegate(&counter);
    if (parser.parse())
        return counter.songs;
    return std::max(counter.songs, qint64(songStarts(bytes).size()));
}

const QString tooLargeReason = QStringLiteral("The file is larger than 32 MiB.");

} // namespace

QRVBookImporterExporter& QRVBookImporterExporter::shared()
{
    static QRVBookImporterExporter importer;
    return importer;
}

QRVBookImporterExporter::QRVBookImporterExporter()
    : datix(&QRVData::sharedQRVData())
{
}

void QRVBookImporterExporter::importBookIfNewer(const QString& key, const QString& title, const QString& resource,
                                                qint64 stage, bool force)
{
    importingPrefix = QStringLiteral("Updating ") + title + QStringLiteral(" (it will take a few seconds)...");
    if (auto receiver = delegate.lock())
        receiver->progressText(importingPrefix);

    plat::UserDefaults& defaults = plat::UserDefaults::standard();
    const bool keyExists = datix->isKeyPresentInUserDefaults(key);
    const qint64 savedVersion = keyExists ? defaults.integerForKey(key) : -1;
    const std::optional<QString> url = datix->bundleURL(resource, QStringLiteral("xml"), false);
    QRVBookVersionParesr versionReader;
    const qint64 bookVersion = url ? versionReader.readVersion(*url) : -1;

    plat::Console::log(QStringLiteral("every book xml has a version that's stored in the bookvariable"));
    plat::Console::log(key + QStringLiteral(" variabale exists: ") +
                       (keyExists ? QStringLiteral("True") : QStringLiteral("False")));
    plat::Console::log(QStringLiteral("this book saved version was: ") + QString::number(savedVersion));
    plat::Console::log(QStringLiteral("this book new version to be imported is: ") + QString::number(bookVersion));

    if ((savedVersion < bookVersion || !keyExists || force) && url &&
        datix->fileExistsInBundle(resource, QStringLiteral("xml"))) {
        importBook(*url, true);
        // A book left half imported keeps the old version, so that the next
        // start imports it again.
        if (stoppedEarly || refusedAsTooLarge) {
            plat::Console::log(QStringLiteral("The book was not imported whole; the version for ") + key +
                               QStringLiteral(" stays as it was"));
        } else {
            defaults.setInteger(key, bookVersion);
            plat::Console::log(QStringLiteral("The book was imported and the new version ") +
                               QString::number(bookVersion) + QStringLiteral(" for ") + key +
                               QStringLiteral(" was saved"));
        }
    } else {
        plat::Console::log(QStringLiteral("No need to import or save ") + QString::number(bookVersion) +
                           QStringLiteral(" for ") + key);
    }
    if (auto receiver = delegate.lock())
        receiver->progressStage(stage);
}

qint64 QRVBookImporterExporter::countSongs(const QString& url)
{
    QByteArray bytes;
    if (!plat::FileManager::readBytes(url, &bytes, plat::XMLParser::kDefaultMaxBytes))
        return -1;
    return songsIn(bytes);
}

qint64 QRVBookImporterExporter::importBook(const QString& url, bool comesWithApp)
{
    startReading();
    refusedAsTooLarge = false;
    stoppedEarly = false;
    songsInBook = 0;
    songsRead = 0;
    QByteArray bytes;
    if (!plat::FileManager::readBytes(url, &bytes, plat::XMLParser::kDefaultMaxBytes)) {
        failureReason = QFileInfo(url).isFile() && QFileInfo(url).size() > plat::XMLParser::kDefaultMaxBytes
            ? tooLargeReason
            : QStringLiteral("The file could not be opened.");
        plat::Console::log(QStringLiteral("Song book not read: %1 %2").arg(failureReason, url));
        return 0;
    }
    songsInBook = songsIn(bytes);
    if (songsInBook > maxSongsInBook) {
        refusedAsTooLarge = true;
        plat::Console::log(QStringLiteral("Song book refused: %1 songs, more than the %2 a book may hold: %3")
                               .arg(songsInBook)
                               .arg(maxSongsInBook)
                               .arg(url));
        return 0;
    }
    if (!readBook(bytes)) {
        plat::Console::log(QStringLiteral("Song book not read: %1 %2").arg(failureReason, url));
        return 0;
    }
    songsRead = qint64(list.size());

    // Ids name files: an id that cannot be a file name gets a new one.
    for (const auto& song : list) {
        if (!QRVProgressionHeader::isSafeID(song->progHeader->progID))
            song->progHeader->progID = datix->randomString(20);
    }
    const qint64 n = static_cast<qint64>(list.size());
    qint64 written = 0;
    for (qint64 i = 1; i <= n; ++i) {
        // Quitting ends the import between two songs.
        if (plat::Dispatch::backgroundStopRequested()) {
            stoppedEarly = true;
            plat::Console::log(QStringLiteral("Song book import stopped after %1 of %2 songs").arg(written).arg(n));
            break;
        }
        QRVProgression& song = *list[static_cast<size_t>(i - 1)];
        if (comesWithApp)
            song.progHeader->comesWithApp = true;
        if (auto receiver = delegate.lock())
            receiver->progressText(importingPrefix + QStringLiteral(" ") + QString::number(i * 100 / n) +
                                   QStringLiteral("%"));
        const QString name = song.progHeader->progID + QStringLiteral(".xml");
        // The user's playback settings of a song survive a re-import.
        if (datix->fileExistsInDataStorage(name, QRVProgression::songsFolder())) {
            QRVProgression stored;
            stored.load(song.progHeader->progID);
            song.performanceHeader = stored.performanceHeader;
        }
        if (datix->saveXMLToDataStorage(song.xmlString(false).xmlString, name, QRVProgression::songsFolder()))
            written += 1;
    }
    list.clear();
    currentProgression.reset();
    return written;
}

void QRVBookImporterExporter::startReading()
{
    list.clear();
    currentProgression.reset();
    curFormElement.reset();
    curFWI.reset();
    curPerformanceEncodedString.clear();
    currentContent.clear();
    skippedSongs = 0;
    skipped.clear();
    failureReason.clear();
    rootSeen = false;
    rootName.clear();
    songsStarted = 0;
    placement = Placement();
}

bool QRVBookImporterExporter::readBook(const QByteArray& bytes)
{
    startReading();
    plat::XMLParser parser(bytes);
    parser.setDelegate(this);
    const bool whole = parser.parse();
    const bool isBook = rootName == QLatin1String("ps");
    if (!isBook && (whole || !rootName.isEmpty())) {
        startReading();
        failureReason = QStringLiteral("The file is not a song book.");
        return false;
    }
    if (whole) {
        finishReading();
        return true;
    }
    // The book breaks. When its beginning before the first song (the
    // declaration, the root and the version) reads on its own, the error is
    // in the songs; else there is nothing to go on from, and the whole book
    // is refused for the error (a document type, say, is refused before any
    // song is looked at).
    const QString error = parser.errorString();
    const std::vector<qsizetype> starts = songStarts(bytes);
    const QByteArray head = starts.empty() ? QByteArray() : bytes.left(starts.front());
    plat::XMLParser headParser(head + "</ps>");
    if (starts.empty() || !headParser.parse()) {
        startReading();
        failureReason = QStringLiteral("The song book has an error: %1").arg(error);
        return false;
    }

    // Every song is read again on its own, behind the book's beginning, so
    // that the songs after a broken one are read as well. What lies between
    // two songs goes with the song before it and, holding no song, is dropped
    // as any record outside a song.
    const qsizetype rootEnd = bytes.lastIndexOf("</ps>");
    const qint64 headLines = head.count('\n');
    const qint64 headColumn = head.size() - (head.lastIndexOf('\n') + 1);
    startReading();
    for (size_t i = 0; i < starts.size(); ++i) {
        const qsizetype from = starts[i];
        const bool last = i + 1 == starts.size();
        // The last song ends where the book does; a book cut short stays cut
        // short, so that its error is the book's own.
        const qsizetype to = !last ? starts[i + 1] : rootEnd > from ? rootEnd : bytes.size();
        QByteArray part = head + bytes.mid(from, to - from);
        if (!last || rootEnd > from)
            part += "</ps>";
        const qsizetype lineStart = bytes.lastIndexOf('\n', from - 1) + 1;
        placement.firstLine = headLines + 1;
        placement.lineShift = QByteArrayView(bytes).sliced(head.size(), from - head.size()).count('\n');
        placement.columnShift = (from - lineStart) - headColumn;
        plat::XMLParser songParser(part);
        songParser.setDelegate(this);
        const qint64 startedBefore = songsStarted;
        // An error met before the song starts (its bytes are not in the
        // declared encoding) still costs the song.
        if (!songParser.parse() && songsStarted == startedBefore) {
            ++songsStarted;
            skipCurrentSong(placedError(songParser.errorString()));
        }
        if (currentProgression)
            skipCurrentSong(QStringLiteral("The book ends inside it."));
    }
    placement = Placement();
    finishReading();
    return true;
}

void QRVBookImporterExporter::finishReading()
{
    // A song whose closing element never came (the book broke inside it) is
    // not imported.
    if (currentProgression)
        skipCurrentSong(QStringLiteral("The book ends inside it."));
    curFormElement.reset();
    curFWI.reset();
    curPerformanceEncodedString.clear();
    if (skippedSongs > 0)
        plat::Console::log(QStringLiteral("Song book: %1 song(s) not read whole were skipped").arg(skippedSongs));
}

void QRVBookImporterExporter::skipCurrentSong(const QString& reason)
{
    SkippedSong song;
    song.number = songsStarted;
    if (currentProgression && currentHeaderRead)
        song.title = currentProgression->progHeader->songName;
    song.reason = reason;
    skipped.push_back(song);
    ++skippedSongs;
    currentProgression.reset();
    curFormElement.reset();
    curFWI.reset();
    curPerformanceEncodedString.clear();
}

QString QRVBookImporterExporter::placedError(const QString& description) const
{
    // The parser says "Line L, column C: what"; a song read on its own has
    // the book's beginning before it, and its lines and columns are moved to
    // where the song stands in the book.
    static const QRegularExpression located(QStringLiteral("^Line (\\d+), column (\\d+): (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = located.match(description);
    if (!match.hasMatch() || placement.firstLine <= 1)
        return description;
    qint64 line = match.captured(1).toLongLong();
    qint64 column = match.captured(2).toLongLong();
    // Met before the song itself (bytes that are not in the declared
    // encoding are found while the declaration is read): no place in the
    // song to name.
    if (line < placement.firstLine)
        return match.captured(3);
    if (line == placement.firstLine)
        column += placement.columnShift;
    if (line >= placement.firstLine)
        line += placement.lineShift;
    return QStringLiteral("Line %1, column %2: %3").arg(line).arg(column).arg(match.captured(3));
}

void QRVBookImporterExporter::parseErrorOccurred(const QString& description)
{
    // The song the error broke is skipped, with the error as its reason.
    if (currentProgression)
        skipCurrentSong(placedError(description));
}

void QRVBookImporterExporter::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (!rootSeen) {
        rootSeen = true;
        rootName = name;
    }
    // A "ps" inside the book is a stray record: it starts nothing and drops
    // none of the songs read before it.
    if (name == QLatin1String("p")) {
        // A song opened inside another leaves that one unfinished.
        if (currentProgression)
            skipCurrentSong(QStringLiteral("Another song starts inside it."));
        ++songsStarted;
        currentHeaderRead = false;
        currentProgression = std::make_shared<QRVProgression>();
        curFormElement.reset();
        curFWI.reset();
        curPerformanceEncodedString.clear();
    } else if (name == QLatin1String("b") && currentProgression) {
        curFormElement = std::make_shared<QRVFormElement>();
        currentProgression->form->list.push_back(curFormElement);
    }
}

void QRVBookImporterExporter::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVBookImporterExporter::didEndElement(const QString& name)
{
    // Records outside a song (before the first or after a song's end) have no
    // song to go to and are skipped.
    if (!currentProgression) {
        currentContent.clear();
        return;
    }
    QRVProgression& song = *currentProgression;
    if (name == QLatin1String("h")) {
        curPerformanceEncodedString.clear();
        song.progHeader->read(currentContent);
        currentHeaderRead = true;
    } else if (name == QLatin1String("b")) {
        if (curFormElement)
            curFormElement->read(currentContent);
    } else if (name == QLatin1String("pf")) {
        curPerformanceEncodedString = currentContent;
    } else if (name == QLatin1String("w")) {
        curFWI = QRVStoredFunctionSaver::shared().storedFunction(currentContent);
        song.functionsList->list.push_back(curFWI);
    } else if (name == QLatin1String("p")) {
        // A song without a header has no id, title or map: nothing to import.
        if (!currentHeaderRead) {
            skipCurrentSong(QStringLiteral("It has no header."));
            currentContent.clear();
            return;
        }
        if (!curPerformanceEncodedString.isEmpty())
            song.performanceHeader->read(curPerformanceEncodedString);
        else
            song.performanceHeader->markUnset();
        // The level is raised over every chord once the whole song is read,
        // so that a header that follows the chords does not undo it.
        for (const auto& chord : song.functionsList->list)
            song.progHeader->minMapLevel = QRVProgression::raisedMapLevel(song.progHeader->minMapLevel, *chord);
        // Only a song read whole joins the book's list; what follows its
        // closing element belongs to no song.
        list.push_back(currentProgression);
        currentProgression.reset();
        curFormElement.reset();
        curFWI.reset();
        curPerformanceEncodedString.clear();
    }
    currentContent.clear();
}

void QRVBookImporterExporter::importBookOnQueue(const QString& url, bool comesWithApp, const QString& prefix,
                                                std::weak_ptr<QRVProgressDelegate> progress,
                                                std::function<void()> after, std::function<void(const Outcome&)> done)
{
    plat::Dispatch::appQueueAsync([=] {
        Outcome outcome;
        outcome.url = url;
        if (!plat::Dispatch::backgroundStopRequested()) {
            QRVBookImporterExporter importer;
            importer.delegate = progress;
            importer.importingPrefix = prefix;
            outcome.written = importer.importBook(url, comesWithApp);
            outcome.songsInBook = importer.songsInBook;
            outcome.refusedAsTooLarge = importer.refusedAsTooLarge;
            outcome.stoppedEarly = importer.stoppedEarly;
            outcome.read = importer.songsRead;
            outcome.skipped = importer.skipped;
            outcome.failureReason = importer.failureReason;
        } else {
            outcome.stoppedEarly = true;
        }
        if (after && !outcome.refusedAsTooLarge && !outcome.stoppedEarly)
            after();
        if (done)
            plat::Dispatch::mainAsync([done, outcome] { done(outcome); });
    });
}
