#include "Brevant/songs/QRVBookImporterExporter.h"

#include "Brevant/songs/QRVBookVersionParesr.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"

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
    auto parser = plat::XMLParser::fromFile(url);
    if (!parser)
        return -1;
    SongCounter counter;
    parser->setDelegate(&counter);
    parser->parse();
    return counter.songs;
}

qint64 QRVBookImporterExporter::importBook(const QString& url, bool comesWithApp)
{
    list.clear();
    currentProgression.reset();
    skippedSongs = 0;

    refusedAsTooLarge = false;
    stoppedEarly = false;
    songsInBook = countSongs(url);
    if (songsInBook < 0) {
        songsInBook = 0;
        return 0;
    }
    if (songsInBook > maxSongsInBook) {
        refusedAsTooLarge = true;
        plat::Console::log(QStringLiteral("Song book refused: %1 songs, more than the %2 a book may hold: %3")
                               .arg(songsInBook)
                               .arg(maxSongsInBook)
                               .arg(url));
        return 0;
    }
    auto parser = plat::XMLParser::fromFile(url);
    if (!parser)
        return 0;
    parser->setDelegate(this);
    parser->parse(); // songs read whole before an error are imported all the same
    finishReading();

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

void QRVBookImporterExporter::finishReading()
{
    // A song whose closing element never came (the book broke inside it) is
    // not imported.
    if (currentProgression) {
        ++skippedSongs;
        currentProgression.reset();
    }
    curFormElement.reset();
    curFWI.reset();
    curPerformanceEncodedString.clear();
    if (skippedSongs > 0)
        plat::Console::log(QStringLiteral("Song book: %1 song(s) not read whole were skipped").arg(skippedSongs));
}

void QRVBookImporterExporter::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (name == QLatin1String("ps")) {
        list.clear();
    } else if (name == QLatin1String("p")) {
        // A song opened inside another leaves that one unfinished.
        if (currentProgression)
            ++skippedSongs;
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
    } else if (name == QLatin1String("b")) {
        if (curFormElement)
            curFormElement->read(currentContent);
    } else if (name == QLatin1String("pf")) {
        curPerformanceEncodedString = currentContent;
    } else if (name == QLatin1String("w")) {
        curFWI = QRVStoredFunctionSaver::shared().storedFunction(currentContent);
        song.functionsList->list.push_back(curFWI);
    } else if (name == QLatin1String("p")) {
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
        } else {
            outcome.stoppedEarly = true;
        }
        if (after && !outcome.refusedAsTooLarge && !outcome.stoppedEarly)
            after();
        if (done)
            plat::Dispatch::mainAsync([done, outcome] { done(outcome); });
    });
}
