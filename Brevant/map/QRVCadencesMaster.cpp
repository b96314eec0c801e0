/*
 * Reads the cadence XML through its own delegate methods into QRVCadenceShape objects, each with
 * an id equal to its position in cadenceSpritesArray. buildPreviousFunctionCadences then indexes
 * them by destination function and sets each one's minLevel from the map's function levels. It
 * must run after loading, and both constructors call it in that order. cadence() finds the arrow
 * joining two function ids. markCadencesInProgression flags the arrows between functions the song
 * source played one after another. refreshCadences then shows, hides and colours every arrow, and
 * highlightCadence recolours one arrow and tells the delegate.
 */
#include "Brevant/map/QRVCadencesMaster.h"

#include "Brevant/map/QRVCadencePlayedDelegate.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSongFunctionsSource.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Console.h"

#include <algorithm>
#include <utility>

namespace {

// One number of a point text, read in single precision; not a number gives 0.
double pointPart(const QString& text)
{
    bool ok = false;
    // Read in single precision, so "0.3" becomes about 0.300000012 once widened to double.
    const float value = text.trimmed().toFloat(&ok);
    return ok ? double(value) : 0.0;
}

QPointF pointFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // A missing part reads as an empty string and so as 0. For example, "0.5" gives (0.5, 0).
    return QPointF(pointPart(parts.value(0)), pointPart(parts.value(1)));
}

qint64 integerFromText(const QString& text)
{
    // Text that is not a decimal integer gives 0, which is also a valid function id.
    return QRVData::decimalInteger(text.trimmed()).value_or(0);
}

} // namespace

const std::shared_ptr<QRVCadencesMaster>& QRVCadencesMaster::sharedCadencesMaster()
{
    // Built on the first call. It reads the resource "cadences" and indexes it over the shared
    // map, once.
    static const std::shared_ptr<QRVCadencesMaster> shared =
        std::make_shared<QRVCadencesMaster>(QStringLiteral("cadences"));
    return shared;
}

QRVCadencesMaster::QRVCadencesMaster(std::shared_ptr<QRVMapaDataMaster> map)
    : datix(&QRVData::sharedQRVData())
    , mapaDataMaster(std::move(map))
{
}

QRVCadencesMaster::QRVCadencesMaster(const QString& fileName)
    : QRVCadencesMaster(QRVMapaDataMaster::sharedMapaDataMaster())
{
    // Loading must come first, because building the index walks cadenceSpritesArray.
    loadCadencesXML(fileName);
    buildPreviousFunctionCadences();
}

std::shared_ptr<QRVCadencesMaster> QRVCadencesMaster::makeFromFile(const QString& path,
                                                                   std::shared_ptr<QRVMapaDataMaster> map)
{
    // A plain `new` is used because this constructor is private, and std::make_shared could not
    // reach it.
    std::shared_ptr<QRVCadencesMaster> master(new QRVCadencesMaster(std::move(map)));
    master->loadCadencesFile(path);
    master->buildPreviousFunctionCadences();
    return master;
}

void QRVCadencesMaster::loadCadencesXML(const QString& named)
{
    const std::optional<QString> path = datix->bundleURL(named, QStringLiteral("xml"), false);
    // When the resource is missing, only a warning is logged and both arrays stay empty.
    if (!path) {
        plat::Console::warning(QStringLiteral("Cadences not found: %1.xml").arg(named));
        return;
    }
    loadCadencesFile(*path);
}

bool QRVCadencesMaster::loadCadencesFile(const QString& path)
{
    std::unique_ptr<plat::XMLParser> parser = plat::XMLParser::fromFile(path);
    if (!parser)
        return false;
    parser->setDelegate(this);
    // A file that breaks off keeps the cadences completed before the break.
    parser->parse();
    // Answers true whenever a parser could be made, whatever the parse itself returned.
    return true;
}

void QRVCadencesMaster::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (name == QLatin1String("cadences")) {
        // A second list replaces the first: the ids start again with the
        // list, so that an id stays the arrow's position in it.
        cadenceSpritesArray.clear();
        curCadenceID = 0;
    } else if (name == QLatin1String("cadence")) {
        // Only the pairs are cleared at each new cadence. p0, pf, cp, the arrow flag and the dash
        // id keep the previous cadence's values until their own elements are read.
        curCadenceDataHolder.pairsArray.clear();
    }
}

void QRVCadencesMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVCadencesMaster::didEndElement(const QString& name)
{
    if (name == QLatin1String("p0")) {
        curCadenceDataHolder.p0 = pointFromText(currentContent);
    } else if (name == QLatin1String("pf")) {
        curCadenceDataHolder.pf = pointFromText(currentContent);
    } else if (name == QLatin1String("cp")) {
        curCadenceDataHolder.cp = pointFromText(currentContent);
    } else if (name == QLatin1String("a")) {
        curCadenceDataHolder.isArrow = currentContent.trimmed() == QLatin1String("1");
    } else if (name == QLatin1String("d")) {
        curCadenceDataHolder.dashPattern = integerFromText(currentContent);
    } else if (name == QLatin1String("f0")) {
        curPair.f0OriginalId = integerFromText(currentContent);
    } else if (name == QLatin1String("f1")) {
        curPair.f1OriginalId = integerFromText(currentContent);
    } else if (name == QLatin1String("colorGroup")) {
        curPair.colorGroup = integerFromText(currentContent);
    } else if (name == QLatin1String("pair")) {
        // curPair is never reset, so a pair missing an element takes that value from the pair
        // before it.
        curCadenceDataHolder.pairsArray.push_back(curPair);
    } else if (name == QLatin1String("cadence")) {
        // curCadenceID counts the cadences completed in the current list. cadenceSpritesArray[id]
        // is therefore this shape, which is what cadence() relies on.
        auto shape = std::make_shared<QRVCadenceShape>(curCadenceID, curCadenceDataHolder.pairsArray);
        shape->needsArrow = curCadenceDataHolder.isArrow;
        shape->dashPatternID = curCadenceDataHolder.dashPattern;
        shape->p0 = curCadenceDataHolder.p0;
        shape->pf = curCadenceDataHolder.pf;
        shape->cp = curCadenceDataHolder.cp;
        cadenceSpritesArray.push_back(shape);
        ++curCadenceID;
    }
    currentContent.clear();
}

void QRVCadencesMaster::buildPreviousFunctionCadences()
{
    previousFunctionsCadences.clear();
    // One slot for each id from 0 to the highest originalID, even for ids the map skips. An empty
    // map gives -1 and no slots, and then every pair is left out.
    qint64 highest = -1;
    for (const QRVMapaFunctionChordData& entry : mapaDataMaster->mapaFunctionDataArray)
        highest = std::max(highest, entry.originalID);
    for (qint64 id = 0; id <= highest; ++id)
        previousFunctionsCadences.emplace_back(id);

    for (const std::shared_ptr<QRVCadenceShape>& cadence : cadenceSpritesArray) {
        // m starts at 7. For each pair whose two function levels are both below the current m, it
        // becomes the larger of the two. For example, pairs with levels (2, 4) and then (1, 3)
        // give 4 and then 3. A cadence with no usable pair keeps 7.
        qint64 m = 7;
        for (const QRVFunctionPair& pair : cadence->functionIdsPairsArray) {
            // A pair that names a function the map does not have would index
            // past the list: it is left out of the index (and of the level).
            if (pair.f1OriginalId < 0 || pair.f1OriginalId > highest || pair.f0OriginalId < 0 ||
                pair.f0OriginalId > highest) {
                plat::Console::warning(QStringLiteral("Cadence %1 names a function not on the map: %2 -> %3")
                                           .arg(cadence->cadenceID)
                                           .arg(pair.f0OriginalId)
                                           .arg(pair.f1OriginalId));
                continue;
            }
            // Indexed by the destination function f1; each entry records the source f0 and this
            // cadence's id.
            previousFunctionsCadences[size_t(pair.f1OriginalId)].prevFCads.push_back(
                QRVPreviousFunctionCadence{pair.f0OriginalId, cadence->cadenceID});
            const qint64 a = mapaDataMaster->simpleFunction(pair.f1OriginalId)->storedFunction->sMFunction.minLevel;
            const qint64 c = mapaDataMaster->simpleFunction(pair.f0OriginalId)->storedFunction->sMFunction.minLevel;
            if (a < m && c < m)
                m = std::max(a, c);
        }
        cadence->minLevel = m;
    }
}

std::shared_ptr<QRVCadenceShape> QRVCadencesMaster::cadence(qint64 fromFunction, qint64 toFunction) const
{
    if (toFunction < 0 || toFunction >= qint64(previousFunctionsCadences.size()))
        return nullptr;
    // The first entry with a matching source wins, so a later cadence naming the same pair is
    // never returned. An id outside cadenceSpritesArray gives null.
    for (const QRVPreviousFunctionCadence& previous : previousFunctionsCadences[size_t(toFunction)].prevFCads)
        if (previous.prevFunctionIndex == fromFunction)
            return previous.cadenceID >= 0 && previous.cadenceID < qint64(cadenceSpritesArray.size())
                ? cadenceSpritesArray[size_t(previous.cadenceID)]
                : nullptr;
    return nullptr;
}

void QRVCadencesMaster::refreshCadences()
{
    const QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // In edit mode the progression flags are left untouched, because every arrow is shown there
    // anyway.
    if (!sss.editModeIsOn)
        markCadencesInProgression();
    const QColor color = QRVAppColors::sharedAppColors().cadenceColor();
    for (const std::shared_ptr<QRVCadenceShape>& cadence : cadenceSpritesArray) {
        // For example, a cadence with minLevel 7 appears only once curMapLevel reaches 7, and
        // outside edit mode it may also need to be in the current progression.
        const bool visible = gms->showCadencesIsOn && gms->curMapLevel >= cadence->minLevel &&
            (sss.editModeIsOn || !gms->hideFunctionsNotInProgression || cadence->isInCurrentProgression);
        // Only visible arrows are recoloured; hidden ones keep whatever stroke they had.
        if (visible)
            cadence->shape->setStrokeColor(color);
        cadence->shape->setHidden(!visible);
    }
}

QRVSongFunctionsSource*& QRVCadencesMaster::songFunctionsSource()
{
    // One pointer shared by every master, starting as null, so until a source is set no arrow is
    // marked.
    static QRVSongFunctionsSource* source = nullptr;
    return source;
}

QRVSongFunctionsSource* QRVCadencesMaster::setSongFunctionsSource(QRVSongFunctionsSource* source)
{
    return std::exchange(songFunctionsSource(), source);
}

void QRVCadencesMaster::markCadencesInProgression()
{
    QRVSongFunctionsSource* source = songFunctionsSource();
    const std::optional<std::vector<qint64>> played = source ? source->playedFunctionIDs() : std::nullopt;
    // With no source, or no played list, the flags from the previous marking stay as they were.
    if (!played)
        return;
    for (const std::shared_ptr<QRVCadenceShape>& cadence : cadenceSpritesArray)
        cadence->isInCurrentProgression = false;
    qint64 previous = -1;
    // Each consecutive pair of played ids is checked. For example, [3, 5, 3] looks up cadence(3,
    // 5) and cadence(5, 3). A negative id is never used as a source.
    for (const qint64 id : *played) {
        if (previous >= 0)
            if (const std::shared_ptr<QRVCadenceShape> found = cadence(previous, id))
                found->isInCurrentProgression = true;
        previous = id;
    }
}

void QRVCadencesMaster::highlightCadence(const std::shared_ptr<QRVCadenceShape>& cadence, qint64 from, qint64 to)
{
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    // The previously highlighted arrow gets the plain cadence colour back, or is hidden when
    // cadences are switched off. This happens even when `cadence` is null, which leaves
    // lastCadenceHighlighted unchanged.
    if (lastCadenceHighlighted) {
        if (QRVGlobalMusicSettings::sharedGlobalMusicSettings()->showCadencesIsOn) {
            lastCadenceHighlighted->shape->setStrokeColor(colors.cadenceColor());
            lastCadenceHighlighted->shape->setHidden(false);
        } else {
            lastCadenceHighlighted->shape->setHidden(true);
        }
    }
    if (!cadence)
        return;
    const qint64 group = cadence->colorGroup(from, to);
    const std::vector<QColor> groups = colors.cadenceGroupColor();
    // A group of -1, or one beyond the palette, falls back to the plain cadence colour.
    const QColor color = group >= 0 && group < qint64(groups.size()) ? groups[size_t(group)] : colors.cadenceColor();
    cadence->shape->setStrokeColor(color);
    cadence->shape->setHidden(false);
    lastCadenceHighlighted = cadence;
    if (delegate)
        delegate->cadenceHighlighted(*cadence);
}

QString QRVCadencesMaster::cadencesXMLText()
{
    mCircleXML.startXml();
    mCircleXML.openTag(QStringLiteral("cadences"));
    // Written in array order, which is id order, so reading this text back gives every arrow the
    // same id.
    for (const std::shared_ptr<QRVCadenceShape>& cadence : cadenceSpritesArray)
        mCircleXML.appendXML(cadence->cadenceXML());
    mCircleXML.closeTag(QStringLiteral("cadences"));
    return mCircleXML.xmlString;
}
