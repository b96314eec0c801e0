#include "Brevant/songs/QRVMusicXMLDetector.h"

#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
const QString inboxFolder = QStringLiteral("inbox");

bool isChartText(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("txt");
}

qint64 limitFor(const QString& path)
{
    return isChartText(path) ? QRVMusicXMLDetector::kMaxChartTextBytes : QRVMusicXMLDetector::kMaxScoreBytes;
}

QString mebibytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

// Copies at most limit bytes; false, removing the copy, when the source holds
// more (it may grow after it was measured) or a read or write fails.
bool copyAtMost(const QString& source, const QString& destination, qint64 limit)
{
    QFile in(source);
    QFile out(destination);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    qint64 copied = 0;
    bool ok = true;
    while (ok) {
        const QByteArray chunk = in.read(64 * 1024);
        if (chunk.isEmpty()) {
            ok = in.error() == QFileDevice::NoError;
            break;
        }
        copied += chunk.size();
        ok = copied <= limit && out.write(chunk) == chunk.size();
    }
    out.close();
    if (!ok)
        QFile::remove(destination);
    return ok;
}
} // namespace

QRVMusicXMLDetector& QRVMusicXMLDetector::sharedMusicXMLDetector()
{
    static QRVMusicXMLDetector detector;
    return detector;
}

bool QRVMusicXMLDetector::isCompressedMusicXML(const QString& path)
{
    // A compressed MusicXML file (.mxl) is a zip archive; song books are
    // plain XML.
    QFile file(path);
    return QFileInfo(path).suffix().toLower() == QLatin1String("mxl") && file.open(QIODevice::ReadOnly) &&
        file.peek(4) == QByteArrayLiteral("PK\x03\x04");
}

bool QRVMusicXMLDetector::examine(const QString& path)
{
    isMusicXML = false;
    // A zip archive is told by its first bytes, before any XML reading.
    if (isCompressedMusicXML(path))
        return isMusicXML = true;
    if (auto parser = plat::XMLParser::fromFile(path)) {
        // MusicXML files name the public DTD; nothing is fetched from it.
        parser->setAllowsPlainDocumentType(true);
        parser->setDelegate(this);
        parser->parse();
    }
    return isMusicXML;
}

void QRVMusicXMLDetector::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    if (name == QLatin1String("measure"))
        isMusicXML = true;
}

QString QRVMusicXMLDetector::refusalToKeep(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("The file does not exist.");
    if (!info.isFile())
        return QStringLiteral("It is not an ordinary file.");
    const bool chart = isChartText(path);
    const qint64 limit = limitFor(path);
    const QString tooLarge = chart
        ? QStringLiteral("A chord chart may hold at most %1 MiB of text.").arg(mebibytes(limit))
        : QStringLiteral("The file is larger than %1 MiB.").arg(mebibytes(limit));
    if (info.size() > limit)
        return tooLarge;
    if (!chart)
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file could not be read.");
    // Read anew: the file may have grown since it was measured.
    const QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return tooLarge;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || text.contains(QChar(0)))
        return QStringLiteral("A chord chart is text in UTF-8; this file is not.");
    return QString();
}

void QRVMusicXMLDetector::emptyInbox()
{
    QRVData& datix = QRVData::sharedQRVData();
    const std::optional<QString> any = datix.urlForDataStorage(QStringLiteral("x"), inboxFolder);
    if (!any)
        return;
    QDir inbox = QFileInfo(*any).absoluteDir();
    // The copy of a file named on the command line of this run waits here
    // for the main screen: it is no leftover.
    const std::optional<QString>& waiting = sharedMusicXMLDetector().urlToImport;
    const QString keep = waiting ? QFileInfo(*waiting).fileName() : QString();
    for (const QString& name : inbox.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != keep)
            inbox.remove(name);
}

bool QRVMusicXMLDetector::keepForImport(const QString& path)
{
    if (!refusalToKeep(path).isEmpty())
        return false;
    QRVData& datix = QRVData::sharedQRVData();
    // The copy's name is made here, never taken from the outside file.
    const QString kind = QFileInfo(path).suffix().toLower();
    const QString suffix = kind == QLatin1String("mxl") ? QStringLiteral(".mxl")
        : kind == QLatin1String("txt")                  ? QStringLiteral(".txt")
                                                        : QStringLiteral(".xml");
    const std::optional<QString> copy = datix.urlForDataStorage(datix.randomString(20) + suffix, inboxFolder);
    if (!copy || !copyAtMost(path, *copy, limitFor(path)))
        return false;
    if (urlToImport)
        discardImportedFile(*urlToImport);
    urlToImport = *copy;
    nameToImport = QFileInfo(path).completeBaseName();
    return true;
}

std::optional<QString> QRVMusicXMLDetector::takeURLToImport()
{
    std::optional<QString> url = urlToImport;
    urlToImport.reset();
    return url;
}

void QRVMusicXMLDetector::discardImportedFile(const QString& path)
{
    QRVData& datix = QRVData::sharedQRVData();
    const QFileInfo info(path);
    // Only copies in the private folder are removed.
    const std::optional<QString> own = datix.urlForDataStorage(info.fileName(), inboxFolder);
    if (own && QFileInfo(*own).absoluteFilePath() == info.absoluteFilePath())
        datix.removeFileAtURL(*own);
}

void QRVMusicXMLDetector::openFile(const QString& path)
{
    if (examine(path)) {
        keepForImport(path);
        return;
    }
    QRVBookImporterExporter::shared().importBook(path, true);
    plat::Dispatch::mainAsync([] {
        QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
        catalogue.delegate.reset();
        catalogue.rebuildCatalogue(false);
    });
}
