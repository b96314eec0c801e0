/*
 * Loads the stored-notes catalogue from a bundled XML resource through parser callbacks and
 * refills the shared pair database with it. One instance lives behind a mutex-guarded holder;
 * building it clears the database, parses, then lets the database find its major and minor pairs.
 * The callbacks gather each element's text, decode degree notes at "sdn" ends and whole pairs at
 * "pair" ends from seven collected strings, so the degree notes must come before the pairs in the
 * file. compressedXMLString writes the same element layout back.
 */
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"

#include <QFileInfo>
#include <mutex>

namespace {
std::mutex& sharedMutex()
{
    static std::mutex m;
    return m;
}
std::shared_ptr<QRVNotesCatalogueMaster>& sharedHolder()
{
    static std::shared_ptr<QRVNotesCatalogueMaster> holder;
    return holder;
}
} // namespace

QRVNotesCatalogueMaster::QRVNotesCatalogueMaster()
    : invalidDegreeNote(-1, false, 0, 0, QString(), false, false, false, false)
    , mmPairs(&QRVStoredStructureChordPairs::sharedStoredStChordPairs())
    , datix(&QRVData::sharedQRVData())
{
    // The database holds this catalogue's pairs alone: nothing of a catalogue
    // read before (after dispose()) survives a missing file, a file without
    // pairs or one without the major scale.
    mmPairs->pairs.clear();
    mmPairs->majorScalePair.reset();
    parseXML(QStringLiteral("cucamonga"));
    // Must follow parseXML, since it searches the pairs that parsing just pushed.
    mmPairs->loadMajorAndMinorPairs();
}

QRVNotesCatalogueMaster::~QRVNotesCatalogueMaster() = default;

std::shared_ptr<QRVNotesCatalogueMaster> QRVNotesCatalogueMaster::sharedCatalogMaster()
{
    // Construction, and with it the whole file parse, runs under the lock, so concurrent first
    // calls wait and then share one catalogue.
    std::lock_guard<std::mutex> lock(sharedMutex());
    std::shared_ptr<QRVNotesCatalogueMaster>& holder = sharedHolder();
    if (!holder)
        holder = std::make_shared<QRVNotesCatalogueMaster>();
    return holder;
}

void QRVNotesCatalogueMaster::dispose()
{
    std::lock_guard<std::mutex> lock(sharedMutex());
    // Only the holder's reference is dropped: callers still holding the old pointer keep it alive,
    // but the next construction clears the shared pair database that it also points at.
    sharedHolder().reset();
}

qint64 QRVNotesCatalogueMaster::getNewDegreeNoteID()
{
    // Pre-increment from -1 makes the first id 0; parsing never advances this counter.
    return ++curStoredDegreeNoteIndex;
}

qint64 QRVNotesCatalogueMaster::getNewSCPairID()
{
    return ++curStoredStructureChordPair;
}

void QRVNotesCatalogueMaster::parseXML(const QString& name)
{
    const std::optional<QString> path = datix->bundleURL(name, QStringLiteral("xml"), true);
    if (!path) {
        plat::Console::warning(QStringLiteral("Stored-notes catalogue not found: ") + name + QStringLiteral(".xml"));
        return;
    }
    std::unique_ptr<plat::XMLParser> parser = plat::XMLParser::fromFile(*path);
    if (!parser) {
        plat::Console::warning(QStringLiteral("Stored-notes catalogue could not be read: ") + *path);
        return;
    }
    // Registered before parse() so the three callbacks below fill this object.
    parser->setDelegate(this);
    if (!parser->parse()) {
        // What was read before the error stays.
        plat::Console::warning(QStringLiteral("Stored-notes catalogue is damaged (") + parser->errorString() +
                               QStringLiteral("): read ") + QString::number(allDegreeNotes.size()) +
                               QStringLiteral(" degree notes and ") + QString::number(mmPairs->pairs.size()) +
                               QStringLiteral(" pairs"));
    }
}

void QRVNotesCatalogueMaster::didStartElement(const QString& name, const QMap<QString, QString>& /*attributes*/)
{
    // Cleared at each start so text before a child element never prefixes the child's content.
    currentContent.clear();
    if (name == QStringLiteral("dns")) {
        allDegreeNotes.clear();
    } else if (name == QStringLiteral("pairs")) {
        mmPairs->pairs.clear();
    } else if (name == QStringLiteral("pair")) {
        // Each pair starts from empty texts: an element missing from a pair
        // reads as empty, never as the previous pair's.
        curHeaderString.clear();
        curNotasString.clear();
        curcttString.clear();
        curchtString.clear();
        curtenString.clear();
        curgtString.clear();
        curUSTString.clear();
    }
}

void QRVNotesCatalogueMaster::foundCharacters(const QString& text)
{
    // Text may arrive in several pieces, so it is appended until the element ends.
    currentContent += text;
}

void QRVNotesCatalogueMaster::didEndElement(const QString& name)
{
    // Each end consumes currentContent; element names with no branch, such as nCatalogue, only
    // clear it.
    if (name == QStringLiteral("sdn"))
        allDegreeNotes.push_back(degreeNoteSaver.loadEncodedData(currentContent));
    else if (name == QStringLiteral("data"))
        curHeaderString = currentContent;
    else if (name == QStringLiteral("notas"))
        curNotasString = currentContent;
    else if (name == QStringLiteral("ctt"))
        curcttString = currentContent;
    else if (name == QStringLiteral("cht"))
        curchtString = currentContent;
    else if (name == QStringLiteral("ten"))
        curtenString = currentContent;
    else if (name == QStringLiteral("gt"))
        curgtString = currentContent;
    else if (name == QStringLiteral("usts"))
        curUSTString = currentContent;
    else if (name == QStringLiteral("pair"))
        mmPairs->pairs.push_back(pairSaver.loadEncodedData(curHeaderString, curNotasString, curcttString, curchtString,
                                                           curtenString, curgtString, curUSTString, allDegreeNotes,
                                                           invalidDegreeNote));
    // Cleared after every end, so an enclosing element sees only the text after its last child,
    // never the child's.
    currentContent.clear();
}

QString QRVNotesCatalogueMaster::compressedXMLString() const
{
    // Writes the element names the callbacks read (dns, sdn, pairs, pair), so the text has the
    // layout that didStartElement and didEndElement expect.
    XMLString xml;
    xml.openTag(QStringLiteral("nCatalogue"));
    xml.openTag(QStringLiteral("dns"));
    for (const QRVStoredDegreeNote& note : allDegreeNotes)
        xml.addCompleteTag(QStringLiteral("sdn"), degreeNoteSaver.encodeData(note));
    xml.closeTag(QStringLiteral("dns"));
    xml.openTag(QStringLiteral("pairs"));
    for (const QRVStoredStructureChordPair& pair : mmPairs->pairs)
        xml.appendXML(pairSaver.compressedXML(pair));
    xml.closeTag(QStringLiteral("pairs"));
    xml.closeTag(QStringLiteral("nCatalogue"));
    return xml.xmlString;
}

void QRVNotesCatalogueMaster::printPairsXML() const
{
    // Logs each pair as its own console line, with no enclosing pairs element.
    for (const QRVStoredStructureChordPair& pair : mmPairs->pairs)
        plat::Console::log(pairSaver.compressedXML(pair).xmlString);
}
