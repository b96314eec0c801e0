/*
 * Turns the help XML into a list of topics through the parser's delegate callbacks, then builds an
 * id-to-position index and the featured list from that list. Parsing must finish before indexing,
 * because indexTopics reads only helpTopicsArray; both constructors keep that order. Lookups go
 * through the index, while related and search results scan the list in file order.
 */
#include "Brevant/shell/QRVHelpMaster.h"

#include "Chordwell/core/QRVData.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Decimal integers with an optional sign; nothing else (no spaces or line
// breaks), within the int range.
std::optional<int> strictInteger(const QString& text)
{
    // Values beyond the int range are refused rather than truncated.
    const std::optional<qint64> value = QRVData::decimalInteger(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// The help file is ours and small; anything larger is not a help file.
constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;

} // namespace

QRVHelpMaster& QRVHelpMaster::sharedHelpMaster()
{
    static QRVHelpMaster shared;
    return shared;
}

QRVHelpMaster::QRVHelpMaster()
    : datix(QRVData::sharedQRVData())
{
    loadHelpXML();
    indexTopics();
}

QRVHelpMaster::QRVHelpMaster(const QByteArray& document)
    : datix(QRVData::sharedQRVData())
{
    parse(document);
    indexTopics();
}

QRVHelpMaster::~QRVHelpMaster() = default;

void QRVHelpMaster::loadHelpXML()
{
    helpTopicsArray.clear();
    const auto path = datix.bundleURL(QStringLiteral("qrvhelp"), QStringLiteral("xml"), false);
    // Without the resource, or with a file the parser refuses, the list stays empty: topic answers
    // null, and the related and search results are empty.
    if (!path)
        return;
    auto parser = plat::XMLParser::fromFile(*path, kMaxHelpBytes);
    if (!parser)
        return;
    parser->setDelegate(this);
    parser->parse();
}

void QRVHelpMaster::parse(const QByteArray& document)
{
    helpTopicsArray.clear();
    plat::XMLParser parser(document);
    parser.setDelegate(this);
    parser.parse();
}

void QRVHelpMaster::indexTopics()
{
    helpTopicsDicIDToIndex.clear();
    featureTopics.clear();
    for (int i = 0; i < int(helpTopicsArray.size()); ++i) {
        const QRVHelpTopic& topic = helpTopicsArray[size_t(i)];
        // A repeated id maps to the later topic, because insert replaces the earlier entry.
        helpTopicsDicIDToIndex.insert(topic.id, i);
        // Featured topics are copied by value, so they do not follow later changes to
        // helpTopicsArray.
        if (topic.isFeatured)
            featureTopics.push_back(topic);
    }
}

const QRVHelpTopic* QRVHelpMaster::topic(int id) const
{
    if (helpTopicsArray.empty())
        return nullptr;
    const int position = helpTopicsDicIDToIndex.value(id, 0);
    return &helpTopicsArray[size_t(position)];
}

std::vector<QRVHelpTopic> QRVHelpMaster::relatedTopics(int ofID) const
{
    std::vector<QRVHelpTopic> result;
    const QRVHelpTopic* source = topic(ofID);
    if (!source)
        return result;
    const std::vector<int>& wanted = source->relatedIDs;
    for (const QRVHelpTopic& candidate : helpTopicsArray) {
        // Results follow file order, not the order of relatedIDs, and an id listed twice still
        // yields its topic once.
        if (std::find(wanted.begin(), wanted.end(), candidate.id) != wanted.end())
            result.push_back(candidate);
    }
    return result;
}

std::vector<QRVHelpTopic> QRVHelpMaster::searchTopics(const QString& text) const
{
    std::vector<QRVHelpTopic> result;
    const QString needle = text.toLower();
    for (const QRVHelpTopic& candidate : helpTopicsArray) {
        if (candidate.tags.toLower().contains(needle))
            result.push_back(candidate);
    }
    return result;
}

void QRVHelpMaster::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    // Every opening tag drops the text gathered so far, so each value element holds only its own
    // text.
    currentContent.clear();
    if (name == QLatin1String("h"))
        curRelatedIDs.clear();
}

void QRVHelpMaster::foundCharacters(const QString& text)
{
    // Text is appended rather than assigned, so pieces delivered in separate calls join until the
    // element ends.
    currentContent += text;
}

void QRVHelpMaster::didEndElement(const QString& name)
{
    if (name == QLatin1String("h")) {
        helpTopicsArray.push_back(
            QRVHelpTopic{curID, curTitulo, curTexto, curIsFeatured, curTags, curRelatedIDs, curMenuID, curSubMenuID});
    } else if (name == QLatin1String("id")) {
        // An id that is not a strict integer becomes 0; a bad imagen or submenu value becomes -1.
        curID = strictInteger(currentContent).value_or(0);
    } else if (name == QLatin1String("titulo")) {
        curTitulo = currentContent;
    } else if (name == QLatin1String("texto")) {
        curTexto = datix.decodeXML(currentContent);
    } else if (name == QLatin1String("featured")) {
        curIsFeatured = currentContent == QLatin1String("1");
    } else if (name == QLatin1String("tags")) {
        curTags = currentContent;
    } else if (name == QLatin1String("imagen")) {
        curMenuID = strictInteger(currentContent).value_or(-1);
    } else if (name == QLatin1String("submenu")) {
        curSubMenuID = strictInteger(currentContent).value_or(-1);
    } else if (name == QLatin1String("rel")) {
        // Each comma-separated piece is parsed on its own, and a rejected piece still adds an id
        // of 0: the rel text "4,abc,7" gives {4, 0, 7}.
        for (const QString& piece : currentContent.split(QLatin1Char(',')))
            curRelatedIDs.push_back(strictInteger(piece).value_or(0));
    }
}
