/*
 * Reads a groove family's XML resource through parser callbacks. didStartElement opens a groove,
 * element text gathers in currentContent, and didEndElement stores each field, midifile record and
 * part start bar into the open groove until its end tag cuts its MIDI files into parts.
 * loadGroovesFile then sorts the finished grooves into a 4/4 list (code 0) and a 3/4 list (code 2)
 * and numbers each groove within its list. Each family's shared() object loads its resource on
 * first use.
 */
#include "Brevant/playback/QRVGrooves.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/foundation/Console.h"

#include <algorithm>

namespace {

// A name's position in this table is the part type partType returns, so reordering the table
// changes every part id read afterwards.
const char* const partElements[] = {"introMidiDrums",    "mainAMidiDrums",    "fillAMidiDrums",  "varAMidiDrums",
                                    "mainBMidiDrums",    "fillBMidiDrums",    "varBMidiDrums",   "endingMidiDrums",
                                    "varFillAMidiDrums", "varFillBMidiDrums", "mainA2MidiDrums", "mainA3MidiDrums",
                                    "mainB2MidiDrums",   "mainB3MidiDrums",   "varA2MidiDrums",  "varA3MidiDrums",
                                    "varB2MidiDrums",    "varB3MidiDrums"};

} // namespace

QRVGrooves::QRVGrooves(bool isDrums)
    : isDrums(isDrums)
{
}

std::optional<qint64> QRVGrooves::decimalInteger(const QString& text)
{
    return QRVData::decimalInteger(text);
}

std::optional<qint64> QRVGrooves::partType(const QString& element)
{
    // 18 is the table's length, and the first matching name wins.
    for (qint64 i = 0; i < 18; ++i)
        if (element == QLatin1String(partElements[i]))
            return i;
    return std::nullopt;
}

void QRVGrooves::collectGrooves44()
{
    grooves44.clear();
    // A groove whose time signature code is neither 0 nor 2 lands in neither meter list.
    for (const auto& g : allgrooves)
        if (g->timeSignatureInt == 0)
            grooves44.push_back(g);
}

void QRVGrooves::collectGrooves34()
{
    grooves34.clear();
    for (const auto& g : allgrooves)
        if (g->timeSignatureInt == 2)
            grooves34.push_back(g);
}

void QRVGrooves::loadGrooves(const QString& fileName)
{
    const auto path = QRVData::sharedQRVData().bundleURL(fileName, QStringLiteral("xml"), false);
    if (path)
        loadGroovesFile(*path);
}

void QRVGrooves::loadGroovesFile(const QString& path)
{
    if (auto parser = plat::XMLParser::fromFile(path)) {
        parser->setDelegate(this);
        // A parse error keeps the grooves completed before it.
        parser->parse();
    }
    // A groove whose end tag was never reached is dropped here and never joins allgrooves.
    curMidiGroove.reset();
    collectGrooves34();
    collectGrooves44();
    // indexInGroovesArray is the groove's position in its own meter list, not in allgrooves.
    for (std::size_t i = 0; i < grooves34.size(); ++i)
        grooves34[i]->indexInGroovesArray = qint64(i);
    for (std::size_t i = 0; i < grooves44.size(); ++i)
        grooves44[i]->indexInGroovesArray = qint64(i);
}

const std::vector<std::shared_ptr<QRVGroove>>& QRVGrooves::meterList() const
{
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt() == 2 ? grooves34 : grooves44;
}

void QRVGrooves::didStartElement(const QString& name, const QMap<QString, QString>& /*attributes*/)
{
    // Each start tag empties the text, so didEndElement sees only the text after the last start
    // tag.
    currentContent.clear();
    if (name == QLatin1String("ds")) {
        // The root element starts a fresh list, so reading a second file with the same object
        // replaces the grooves rather than adding to them.
        allgrooves.clear();
    } else if (name == QLatin1String("groove")) {
        curMidiGroove = std::make_shared<QRVGroove>(isDrums);
        // Part start bars belong to one groove, so each new groove starts with none.
        curPartSplits.clear();
    }
}

void QRVGrooves::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVGrooves::addMidiFileRecord(const QString& value)
{
    if (value.isEmpty())
        return;
    // For example, "p1,60,180,1,-3" gives file p1, tempo 60 to 180, brushes and level -3. "p1"
    // alone gives 38 to 300, no brushes and level 0.
    const QStringList fields = value.split(QLatin1Char(','));
    // A record without a file name names nothing to load.
    if (fields[0].isEmpty())
        return;
    curMidiGroove->filenames.push_back(fields[0]);
    // A field that is not a decimal integer falls back to the same default as a missing one.
    curMidiGroove->tempoRanges.push_back({fields.size() > 1 ? decimalInteger(fields[1]).value_or(38) : 38,
                                          fields.size() > 2 ? decimalInteger(fields[2]).value_or(300) : 300});
    curMidiGroove->usesBrushes.push_back(fields.size() > 3 && fields[3] == QLatin1String("1"));
    // The drum level: a whole number of decibels, 0 when absent or not a
    // number, held within the range a kit is sounded at.
    const qint64 level = fields.size() > 4 ? decimalInteger(fields[4]).value_or(0) : 0;
    // The four vectors grow together by one per record, which lets endGroove read them all at the
    // same index k.
    curMidiGroove->drumsLevelsDb.push_back(std::clamp(level, -QRVGroove::maxDrumsLevelDb, QRVGroove::maxDrumsLevelDb));
}

void QRVGrooves::endGroove()
{
    // Every file is cut with all of the groove's part splits. When it adds parts, the record's
    // level goes to the groove's last part.
    for (std::size_t k = 0; k < curMidiGroove->filenames.size(); ++k)
        if (curMidiGroove->addMidiParts(curMidiGroove->filenames[k], curMidiGroove->tempoRanges[k].minTempo,
                                        curMidiGroove->tempoRanges[k].maxTempo, curMidiGroove->usesBrushes[k],
                                        curPartSplits) &&
            !curMidiGroove->parts.empty())
            curMidiGroove->parts.back().drumsLevelDb = curMidiGroove->drumsLevelsDb[k];
    allgrooves.push_back(curMidiGroove);
    curMidiGroove.reset();
}

void QRVGrooves::didEndElement(const QString& name)
{
    // The text is taken and cleared before the groove check, so the next element starts empty even
    // when this one is ignored.
    const QString value = currentContent;
    currentContent.clear();
    // Elements outside a groove change nothing.
    if (!curMidiGroove)
        return;
    QRVGroove& g = *curMidiGroove;
    // A numeric field that is empty or not a number becomes 0.
    auto number = [&value] { return decimalInteger(value).value_or(0); };
    // Any other name that is a part element records its start bar with its type; unknown names are
    // ignored.
    if (name == QLatin1String("groove"))
        endGroove();
    else if (name == QLatin1String("styleid"))
        g.styleid = number();
    else if (name == QLatin1String("styleid2"))
        g.styleid2 = number();
    else if (name == QLatin1String("grooveID"))
        g.grooveID = number();
    else if (name == QLatin1String("name"))
        g.name = value;
    else if (name == QLatin1String("descripcion"))
        g.descripcion = value;
    else if (name == QLatin1String("scaleGlobalID"))
        g.scaleGlobalID = number();
    else if (name == QLatin1String("chordGlobalID"))
        g.chordGlobalID = number();
    else if (name == QLatin1String("root"))
        g.root = number();
    else if (name == QLatin1String("useChordPerBar"))
        g.useChordPerBar = value == QLatin1String("1");
    else if (name == QLatin1String("isOneNote"))
        g.isOneNote = value == QLatin1String("1");
    else if (name == QLatin1String("timeSignatureInt"))
        g.timeSignatureInt = number();
    else if (name == QLatin1String("midifile"))
        addMidiFileRecord(value);
    else if (const auto type = partType(name))
        curPartSplits.push_back({number(), *type});
}

QRVPianoGrooves::QRVPianoGrooves()
    : QRVGrooves(false)
{
    plat::Console::log(QStringLiteral("pianogrooves init"));
    loadGrooves(QStringLiteral("pianosplits"));
}

QRVPianoGrooves::QRVPianoGrooves(const QString& path)
    : QRVGrooves(false)
{
    // Reads the given file instead of the resource; shared() never returns this object.
    loadGroovesFile(path);
}

QRVPianoGrooves& QRVPianoGrooves::shared()
{
    // Built on the first call, so the resource is read once per run.
    static QRVPianoGrooves grooves;
    return grooves;
}

QRVBassGrooves::QRVBassGrooves()
    : QRVGrooves(false)
{
    plat::Console::log(QStringLiteral("bassgrooves init"));
    loadGrooves(QStringLiteral("basssplits"));
}

QRVBassGrooves::QRVBassGrooves(const QString& path)
    : QRVGrooves(false)
{
    loadGroovesFile(path);
}

QRVBassGrooves& QRVBassGrooves::shared()
{
    static QRVBassGrooves grooves;
    return grooves;
}

QRVDrumsGrooves::QRVDrumsGrooves()
    : QRVGrooves(true)
{
    plat::Console::log(QStringLiteral("drumsgrooves init"));
    loadGrooves(QStringLiteral("drumssplits"));
}

QRVDrumsGrooves::QRVDrumsGrooves(const QString& path)
    : QRVGrooves(true)
{
    loadGroovesFile(path);
}

QRVDrumsGrooves& QRVDrumsGrooves::shared()
{
    static QRVDrumsGrooves grooves;
    return grooves;
}
