/*
 * Turns a voicing-player XML file into a profile. A file can be parsed straight through the
 * delegate methods, or recorded by recordFile on any thread. Recording keeps only the ends of the
 * profile elements and of "vp", each with its text, and replay later feeds those ends to
 * didEndElement in file order. Both paths store values through readHeaderElement and stop taking
 * values once the first "vp" has ended.
 */
#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"

#include "Chordwell/core/QRVData.h"

#include <QStringList>

namespace {

class EventRecorder : public plat::XMLParserDelegate {
public:
    QRVPairVoicingPlayerProilfeParser::FileEvents events;
    QString content;
    // Clearing at each start leaves content holding only the text after the last start or end tag,
    // so a parent's end does not carry its children's text.
    void didStartElement(const QString&, const QMap<QString, QString>&) override { content.clear(); }
    void foundCharacters(const QString& text) override { content += text; }
    void didEndElement(const QString& name) override
    {
        // These are the header names readHeaderElement accepts, plus "vp". didEndElement does
        // nothing for any other end but clear the text, so dropping those ends changes nothing on
        // replay.
        static const QStringList kept{"name", "desc", "p5", "g", "max", "min", "vp"};
        if (kept.contains(name))
            events.ends.emplace_back(name, content);
        content.clear();
    }
};

} // namespace

std::optional<QRVPairVoicingPlayerProilfeParser::FileEvents>
QRVPairVoicingPlayerProilfeParser::recordFile(const QString& path)
{
    auto parser = plat::XMLParser::fromFile(path);
    if (!parser)
        return std::nullopt;
    EventRecorder recorder;
    parser->setDelegate(&recorder);
    parser->parse();
    return std::move(recorder.events);
}

void QRVPairVoicingPlayerProilfeParser::replay(const FileEvents& events)
{
    // No start events are replayed, so depth never reaches the root reset. The section flag is
    // cleared here instead, which lets each replayed file's first "vp" be read.
    playerSectionRead = false;
    for (const auto& [element, text] : events.ends) {
        currentContent = text;
        didEndElement(element);
    }
}

void QRVPairVoicingPlayerProilfeParser::didStartElement(const QString&, const QMap<QString, QString>&)
{
    currentContent.clear();
    // Only the root element's start resets the flag, so a new file parsed through the delegate
    // begins its "vp" section afresh.
    if (depth++ == 0)
        playerSectionRead = false;
}

void QRVPairVoicingPlayerProilfeParser::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVPairVoicingPlayerProilfeParser::didEndElement(const QString& name)
{
    if (depth > 0)
        --depth;
    if (playerSectionRead) {
        currentContent.clear();
        return;
    }
    // Header values are stored as they end. Because of the short-circuit, only a non-header
    // element named "vp" snapshots the current values, together with curFilename, into curPlayer.
    if (!readHeaderElement(name, currentContent,
                           {curName, curDesc, curP5Enabled, curIsGuitar, curMaxMidi, curMinMidi}) &&
        name == QLatin1String("vp")) {
        curPlayer =
            QRVVoicingPlayerProfile{curFilename, curName, curDesc, curP5Enabled, curIsGuitar, curMaxMidi, curMinMidi};
        playerSectionRead = true;
    }
    currentContent.clear();
}

bool QRVPairVoicingPlayerProilfeParser::readHeaderElement(const QString& element, const QString& text,
                                                          const HeaderFields& fields)
{
    if (element == QLatin1String("name"))
        fields.name = text;
    else if (element == QLatin1String("desc"))
        fields.desc = QRVData::sharedQRVData().decodeXML(text);
    else if (element == QLatin1String("p5"))
        fields.p5Enabled = text == QLatin1String("1");
    else if (element == QLatin1String("g"))
        fields.isGuitar = text == QLatin1String("1");
    else if (element == QLatin1String("max"))
        fields.maxMidi = strictInteger(text).value_or(84);
    else if (element == QLatin1String("min"))
        fields.minMidi = strictInteger(text).value_or(46);
    else
        return false;
    return true;
}

std::optional<qint64> QRVPairVoicingPlayerProilfeParser::strictInteger(const QString& text)
{
    return QRVData::decimalInteger(text);
}

std::vector<qint64> QRVPairVoicingPlayerProilfeParser::integerFields(const QString& text)
{
    std::vector<qint64> values;
    // Fields are split on commas with empty parts kept: "3,1,,x" gives 3, 1, 0, 0, and an empty
    // text still yields one entry.
    for (const QString& field : text.split(QLatin1Char(',')))
        values.push_back(strictInteger(field).value_or(0));
    return values;
}
