/*
 * Reads song styles from XML as the parser's delegate. The parser calls didStartElement,
 * foundCharacters and didEndElement in document order, and a style is built field by field between
 * its "s" tags. loadStylesFile rebuilds styleDict only after parsing ends, so the id lookup always
 * matches the finished list.
 */
#include "Brevant/playback/QRVSongStyles.h"

#include "Brevant/playback/QRVGrooves.h"
#include "Chordwell/core/QRVData.h"

QRVSongStyles::QRVSongStyles()
    : datix(&QRVData::sharedQRVData())
{
    loadStyles(QStringLiteral("songstyles"));
}

QRVSongStyles::QRVSongStyles(Empty)
    : datix(&QRVData::sharedQRVData())
{
}

QRVSongStyles& QRVSongStyles::shared()
{
    // Built on the first call, and that call reads the "songstyles" resource.
    static QRVSongStyles styles;
    return styles;
}

void QRVSongStyles::loadStyles(const QString& fileName)
{
    const auto path = datix->bundleURL(fileName, QStringLiteral("xml"), false);
    // Without a resource path nothing is read, and styleDict is not rebuilt.
    if (path)
        loadStylesFile(*path);
}

void QRVSongStyles::loadStylesFile(const QString& path)
{
    auto parser = plat::XMLParser::fromFile(path);
    if (parser) {
        parser->setDelegate(this);
        // A damaged file keeps the styles completed before the error.
        parser->parse();
    }
    // Drops a style left open by a file that ends inside an "s".
    currentStyle.reset();
    styleDict.clear();
    // When ids repeat, the later position wins: ids 7 at 0 and 7 at 2 map 7 to 2.
    for (std::size_t i = 0; i < list.size(); ++i)
        styleDict[list[i]->styleID] = qint64(i);
}

qint64 QRVSongStyles::styleID(const QString& forName, const QString& name)
{
    // Splitting at single spaces turns a double space into empty words, and empty words match each
    // other.
    const QStringList first = forName.toLower().split(QLatin1Char(' '));
    const QStringList second = name.toLower().split(QLatin1Char(' '));
    // Repeated words count once per pair: "a a" against "a" gives 2, "Pop Ballad" against "pop
    // rock" gives 1.
    qint64 count = 0;
    for (const auto& a : first)
        for (const auto& b : second)
            if (a == b)
                ++count;
    return count;
}

void QRVSongStyles::didStartElement(const QString& name, const QMap<QString, QString>& /*attributes*/)
{
    // Text is gathered only after the latest start or end tag.
    currentContent.clear();
    // A root element drops every style read before it, including those from an earlier load.
    if (name == QLatin1String("sts"))
        list.clear();
    else if (name == QLatin1String("s"))
        currentStyle = std::make_shared<QRVSongStyle>();
}

void QRVSongStyles::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVSongStyles::didEndElement(const QString& name)
{
    // Copied and cleared before dispatch, so the next element starts with empty text.
    const QString value = currentContent;
    currentContent.clear();
    // An element outside a style (or an "s" that never started) changes
    // nothing.
    if (!currentStyle)
        return;
    // A value that is no decimal integer gives -1 for the id, 0 for tempo and meter, and 1 for
    // bestMapInt.
    if (name == QLatin1String("styleID"))
        currentStyle->styleID = QRVGrooves::decimalInteger(value).value_or(-1);
    else if (name == QLatin1String("name"))
        currentStyle->name = value;
    else if (name == QLatin1String("tempo"))
        currentStyle->tempo = QRVGrooves::decimalInteger(value).value_or(0);
    else if (name == QLatin1String("timeSignature"))
        currentStyle->timeSignatureInt = QRVGrooves::decimalInteger(value).value_or(0);
    else if (name == QLatin1String("bestMapInt"))
        currentStyle->bestMapInt = QRVGrooves::decimalInteger(value).value_or(1);
    else if (name == QLatin1String("s")) {
        // Only a closed "s" enters the list.
        list.push_back(currentStyle);
        currentStyle.reset();
    }
}
