/*
 * Reads form templates once, from the bundled XML file "formlayouts", on the first use of
 * shared(). The parser calls back element by element. A start tag clears the gathered text, and an
 * "flayout" tag also starts a new template. Text pieces are appended as they arrive. An end tag
 * stores the text in the field its tag names on the current template, and a closing "flayout" adds
 * that template to formLayouts. A missing or unreadable file leaves the list empty.
 */
#include "Brevant/songs/QRVFormLayouts.h"

#include "Brevant/songs/QRVRecordFields.h"
#include "Chordwell/core/QRVData.h"

#include <QFile>

namespace {

// A list of bar indexes separated by ","; items that are not integers are
// skipped so that the rest of the template still holds.
std::vector<qint64> indexList(const QString& text)
{
    // For example, "3,x,-2,7" gives 3 and 7: negative numbers are dropped along with non-integers.
    std::vector<qint64> indexes;
    for (const QString& item : text.split(QLatin1Char(','))) {
        const qint64 value = QRVRecordFields::integer(item, -1);
        if (value >= 0)
            indexes.push_back(value);
    }
    return indexes;
}

} // namespace

QRVFormLayouts::QRVFormLayouts()
    : datix(&QRVData::sharedQRVData())
    , curLayout(std::make_shared<QRVFormLayout>())
{
}

QRVFormLayouts& QRVFormLayouts::shared()
{
    // Built and loaded once; the instance is never deleted.
    static QRVFormLayouts* instance = [] {
        auto* layouts = new QRVFormLayouts();
        layouts->loadLayouts(QStringLiteral("formlayouts"));
        return layouts;
    }();
    return *instance;
}

void QRVFormLayouts::loadLayouts(const QString& named)
{
    const std::optional<QString> url = datix->bundleURL(named, QStringLiteral("xml"), false);
    if (!url)
        return;
    QFile file(*url);
    if (!file.open(QIODevice::ReadOnly))
        return;
    loadLayoutsFromData(file.readAll());
}

void QRVFormLayouts::loadLayoutsFromData(const QByteArray& data)
{
    plat::XMLParser parser(data);
    parser.setDelegate(this);
    parser.parse();
}

void QRVFormLayouts::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (name == QLatin1String("flayout"))
        curLayout = std::make_shared<QRVFormLayout>();
}

void QRVFormLayouts::foundCharacters(const QString& text)
{
    // The parser may deliver one element's text in several pieces, hence the appending.
    currentContent += text;
}

void QRVFormLayouts::didEndElement(const QString& name)
{
    const QString text = currentContent;
    currentContent.clear();
    QRVFormLayout& layout = *curLayout;
    if (name == QLatin1String("name")) {
        layout.name = text;
    } else if (name == QLatin1String("barCount")) {
        // A non-integer bar count falls back to 32. An empty index list below keeps the fresh
        // template's empty one.
        layout.barCount = QRVRecordFields::integer(text, 32);
    } else if (name == QLatin1String("systemBreaks")) {
        if (!text.isEmpty())
            layout.breakIndexesArray = indexList(text);
    } else if (name == QLatin1String("sectionsA")) {
        if (!text.isEmpty())
            layout.sectionsAIndexesArray = indexList(text);
    } else if (name == QLatin1String("sectionsB")) {
        if (!text.isEmpty())
            layout.sectionsBIndexesArray = indexList(text);
    } else if (name == QLatin1String("startRepeat")) {
        layout.startRepeatIndex = QRVRecordFields::integer(text, -1);
    } else if (name == QLatin1String("endRepeat")) {
        layout.endRepeatIndex = QRVRecordFields::integer(text, -1);
    } else if (name == QLatin1String("firstEnding")) {
        layout.firstEndingIndex = QRVRecordFields::integer(text, -1);
    } else if (name == QLatin1String("doubleBars")) {
        if (!text.isEmpty())
            layout.doubleBarIndexesArray = indexList(text);
    } else if (name == QLatin1String("flayout")) {
        // The next "flayout" start replaces curLayout, so the stored template is not written to
        // again.
        formLayouts.push_back(curLayout);
    }
}
