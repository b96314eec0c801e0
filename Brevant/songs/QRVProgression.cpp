/*
 * Reads and writes a song as a "p" element holding the header "h", the form, the chord list "c"
 * and the performance record "pf". load and loadFromData both go through parseWith, which makes
 * this object the parser delegate. That delegate rebuilds the form and chords, raises minMapLevel
 * chord by chord, and counts a load as whole only when parsing succeeds and a header was seen.
 * save either writes the whole song or rewrites only the performance record, over a freshly
 * reloaded copy of the stored file.
 */
#include "Brevant/songs/QRVProgression.h"

#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/FileManager.h"

#include <QFileInfo>

QRVProgression::QRVProgression()
    : datix(&QRVData::sharedQRVData())
    , progHeader(std::make_shared<QRVProgressionHeader>())
    , performanceHeader(std::make_shared<QRVProgressionPerformanceHeader>())
    , form(std::make_shared<QRVForm>())
    , functionsList(std::make_shared<QRVFunctionsList>())
{
}

QRVProgression::~QRVProgression() = default;

qint64 QRVProgression::raisedMapLevel(qint64 level, const QRVStoredFunction& chord)
{
    // A missing function or stored function counts as level 0, so it can never lower the level.
    // Level 1 with active minLevel 3 and realf level 2 gives 3.
    auto levelOf = [](const std::shared_ptr<QRVSimpleFunction>& f) -> qint64 {
        return (f && f->storedFunction) ? f->storedFunction->sMFunction.minLevel : 0;
    };
    level = std::max(level, levelOf(chord.activeFunction()));
    if (chord.realPivotF)
        level = std::max(level, levelOf(chord.realf));
    return level;
}

void QRVProgression::updateMinMapLevel()
{
    // An empty song resets the level to 1. Otherwise the level is only raised from its current
    // value, never lowered.
    if (functionsList->list.empty()) {
        progHeader->minMapLevel = 1;
        return;
    }
    for (const auto& chord : functionsList->list)
        progHeader->minMapLevel = raisedMapLevel(progHeader->minMapLevel, *chord);
}

XMLString QRVProgression::xmlString(bool captureLivePerformance)
{
    XMLString xml;
    xml.openTag(QStringLiteral("p"));
    XMLString header;
    header.addCompleteTag(QStringLiteral("h"), progHeader->encodedString());
    xml.appendXML(header);
    xml.appendXML(form->xmlString());
    xml.appendXML(functionsList->xmlElement());
    XMLString performance;
    // With capture on, the record holds the settings in force now rather than the ones stored in
    // the song.
    performance.addCompleteTag(QStringLiteral("pf"),
                               captureLivePerformance ? performanceHeader->captureLivePerformance()
                                                      : performanceHeader->encodedString());
    xml.appendXML(performance);
    xml.closeTag(QStringLiteral("p"));
    return xml;
}

bool QRVProgression::saveWholeSong(bool captureLivePerformance)
{
    // The id becomes the file name, so it is checked before any path is built.
    if (!QRVProgressionHeader::isSafeID(progHeader->progID)) {
        plat::Console::warning(
            QStringLiteral("Song not saved: its id \"%1\" cannot name a file").arg(progHeader->progID));
        return false;
    }
    return datix->saveXMLToDataStorage(xmlString(captureLivePerformance).xmlString,
                                       progHeader->progID + QStringLiteral(".xml"), songsFolder());
}

bool QRVProgression::savePerformanceOnly(bool captureLivePerformance)
{
    const QString name = progHeader->progID + QStringLiteral(".xml");
    // Returns false without a warning when the id is unsafe or no storage path exists.
    if (!QRVProgressionHeader::isSafeID(progHeader->progID) || !datix->urlForDataStorage(name, songsFolder()))
        return false;
    // The stored song is written back as it is on disk, with only the
    // performance settings new; a file that is missing or breaks off is left
    // alone rather than replaced by a blank or partial song.
    QRVProgression stored;
    // Reads into a separate object, so this object's in-memory form and chords are not the ones
    // written.
    if (!stored.load(progHeader->progID)) {
        plat::Console::warning(
            QStringLiteral("Performance settings not saved: the song file %1 could not be read whole").arg(name));
        return false;
    }
    return datix->saveXMLToDataStorage(stored.xmlString(captureLivePerformance).xmlString, name, songsFolder());
}

bool QRVProgression::save(bool captureLivePerformance, bool forceFullSave)
{
    // Order of decision: a forced save writes everything, and a song delivered with the program
    // writes performance only even in edit mode. Otherwise edit mode decides.
    if (forceFullSave)
        return saveWholeSong(captureLivePerformance);
    if (progHeader->comesWithApp)
        return savePerformanceOnly(captureLivePerformance);
    if (QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn)
        return saveWholeSong(captureLivePerformance);
    return savePerformanceOnly(captureLivePerformance);
}

QString QRVProgression::sanitizedFileName(const QString& title)
{
    QString name;
    for (QChar c : title) {
        // Control characters (C0, DEL and C1) as well as the characters
        // file systems refuse.
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char('-');
        else
            name += c;
    }
    // Loops because one pass can leave a pair: "..." becomes "..", then ".".
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    // Cut by bytes, not characters: 120 CJK characters already passed the
    // file system's limit. Room is left for " 999" and the extension.
    name = plat::FileManager::cutToBytes(name, kMaxFileNameBytes).trimmed();
    // A title made only of dots, such as "...", shrinks to "." and then to "" after the leading
    // dot is removed, so it becomes "song".
    return name.isEmpty() ? QStringLiteral("song") : name;
}

std::optional<QString> QRVProgression::exportToDownloads()
{
    const QString base = sanitizedFileName(progHeader->songName.toUpper());
    const QString folder = QStringLiteral("Downloads");
    QString name = base + QStringLiteral(".xml");
    // "X.xml" is tried first, then "X 2.xml" and so on. If "X 999.xml" also exists, n reaches 1000
    // and nothing is written.
    for (int n = 2; datix->fileExistsInDocuments(name, folder); ++n) {
        if (n > 999)
            return std::nullopt;
        name = QStringLiteral("%1 %2.xml").arg(base).arg(n);
    }
    const std::optional<QString> url = datix->urlForDocumentsDirectory(name, folder);
    if (!url || !datix->saveXMLToURL(*url, xmlString(false).xmlString))
        return std::nullopt;
    return url;
}

bool QRVProgression::load(const QString& fileName)
{
    if (!QRVProgressionHeader::isSafeID(fileName))
        return false;
    const std::optional<QString> url = datix->urlForDataStorage(fileName + QStringLiteral(".xml"), songsFolder());
    if (!url)
        return false;
    auto parser = plat::XMLParser::fromFile(*url);
    // False when no parser can be made for the file.
    return parser && parseWith(*parser);
}

bool QRVProgression::loadFromData(const QByteArray& data)
{
    plat::XMLParser parser(data);
    return parseWith(parser);
}

bool QRVProgression::parseWith(plat::XMLParser& parser)
{
    parser.setDelegate(this);
    // Reset so that a header from an earlier load does not make a broken file count as whole.
    headerSeen = false;
    const bool parsed = parser.parse();
    loadedWhole = parsed && headerSeen;
    return loadedWhole;
}

void QRVProgression::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    // A new "p" empties the chords and form, so loading into a used object replaces them instead
    // of appending.
    if (name == QLatin1String("p")) {
        functionsList->list.clear();
        form->list.clear();
    } else if (name == QLatin1String("b")) {
        // The element joins the form at its start tag; its text is read at its end tag.
        curFormElement = std::make_shared<QRVFormElement>();
        form->list.push_back(curFormElement);
    }
}

void QRVProgression::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVProgression::didEndElement(const QString& name)
{
    if (name == QLatin1String("h")) {
        curPerformanceEncodedString.clear();
        progHeader->read(currentContent);
        headerSeen = true;
    } else if (name == QLatin1String("pf")) {
        curPerformanceEncodedString = currentContent;
        // An empty record stores nothing: every value unset, no players file,
        // so that the settings in force stay when the song is applied.
        if (!curPerformanceEncodedString.isEmpty())
            performanceHeader->read(curPerformanceEncodedString);
        else
            performanceHeader->markUnset();
    } else if (name == QLatin1String("b")) {
        if (curFormElement)
            curFormElement->read(currentContent);
    } else if (name == QLatin1String("w")) {
        // Each record is decoded by the shared saver, raises minMapLevel and is appended in file
        // order.
        curFWI = QRVStoredFunctionSaver::shared().storedFunction(currentContent);
        progHeader->minMapLevel = raisedMapLevel(progHeader->minMapLevel, *curFWI);
        functionsList->list.push_back(curFWI);
    }
    // Cleared so that the enclosing element's end tag sees only the text after its last child.
    currentContent.clear();
}
