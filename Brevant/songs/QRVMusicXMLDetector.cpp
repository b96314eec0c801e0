#include "Brevant/songs/QRVMusicXMLDetector.h"

#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Dispatch.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString inboxFolder = QStringLiteral("inbox");
}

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

bool QRVMusicXMLDetector::keepForImport(const QString& path)
{
    QRVData& datix = QRVData::sharedQRVData();
    // The copy's name is made here, never taken from the outside file.
    const QString kind = QFileInfo(path).suffix().toLower();
    const QString suffix = kind == QLatin1String("mxl") ? QStringLiteral(".mxl")
        : kind == QLatin1String("txt")                  ? QStringLiteral(".txt")
                                                        : QStringLiteral(".xml");
    const std::optional<QString> copy = datix.urlForDataStorage(datix.randomString(20) + suffix, inboxFolder);
    if (!copy || !QFile::copy(path, *copy))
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
