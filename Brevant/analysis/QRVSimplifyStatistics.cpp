/*
 * Loads chord-simplification costs of one map style from up to nine XML statistics files into
 * fixed-size tables, where a cost is 1 minus a count over the file's total, so a frequent function
 * costs less and an absent one costs 1.0. loadStatistics resets the tables, then for each file
 * sets currentXMLID, which parseRecord and storeStatistic read to pick the code layout and the
 * target table, and calls readFile. readFile runs the XML parser with this object as delegate: an
 * allCount element sets the total, and each fid element becomes a pending record, stored only once
 * the whole file parsed.
 */
#include "Brevant/analysis/QRVSimplifyStatistics.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

QRVSimplifyStatistics::QRVSimplifyStatistics()
    : datix(&QRVData::sharedQRVData())
{
}

QRVSimplifyStatistics& QRVSimplifyStatistics::sharedSimplifyStatistics()
{
    static QRVSimplifyStatistics instance;
    return instance;
}

void QRVSimplifyStatistics::log(const QString& line) const
{
    if (logs)
        plat::Console::log(line);
}

QString QRVSimplifyStatistics::styleWord(qint64 mapNumber)
{
    // Map 2 is blues, any lower number (negatives too) jazz and any higher one rest; e.g. 0 gives
    // names starting alljazz.
    if (mapNumber == 2)
        return QStringLiteral("blues");
    return mapNumber < 2 ? QStringLiteral("jazz") : QStringLiteral("rest");
}

QStringList QRVSimplifyStatistics::namesForMap(qint64 mapNumber)
{
    const QString s = QStringLiteral("all") + styleWord(mapNumber);
    // The order must match the cases of storeStatistic: indexes 4 and 5 are the successor files, 8
    // the top-pivot file, whose name is the same for every map.
    return {s + QStringLiteral("inMajorFIDS"),
            s + QStringLiteral("inMinorFIDS"),
            s + QStringLiteral("LastChordsInMajorFIDS"),
            s + QStringLiteral("LastChordsInMinorFIDS"),
            s + QStringLiteral("NextInMajor"),
            s + QStringLiteral("NextInMinor"),
            s + QStringLiteral("FirstChordsInMajorFIDS"),
            s + QStringLiteral("FirstChordsInMinorFIDS"),
            QStringLiteral("allTopPivotsFIDS")};
}

void QRVSimplifyStatistics::loadStatistics(qint64 mapNumber)
{
    // Every table starts at 1.0, the cost of an unseen function, so a missing or refused file
    // leaves neutral costs; successor lists start empty.
    for (auto* table : {&fidsCostInMajor, &fidsCostInMinor, &lastfidsCostInMajor, &lastfidsCostInMinor,
                        &firstfidsCostInMajor, &firstfidsCostInMinor, &topPivotFids})
        table->assign(tableSize, 1.0f);
    nextfidsInMajor.assign(tableSize, {});
    nextfidsInMinor.assign(tableSize, {});
    xmlNames = namesForMap(mapNumber);
    for (int i = 0; i < xmlNames.size(); ++i) {
        currentXMLID = i;
        std::optional<QString> path;
        // Without a resource folder the file comes from the bundle; with one, only an existing
        // file in that folder is read.
        if (resourceFolder.isEmpty()) {
            path = datix->bundleURL(xmlNames[i], QStringLiteral("xml"), false);
        } else {
            const QString candidate = QDir(resourceFolder).filePath(xmlNames[i] + QStringLiteral(".xml"));
            if (QFileInfo::exists(candidate))
                path = candidate;
        }
        if (!path) {
            log(QStringLiteral("Statistics file %1 is missing: its costs are 1.0").arg(xmlNames[i]));
            continue;
        }
        readFile(*path);
    }
    log(QStringLiteral("DONE IMPORTING SIMPLIFY STATS"));
}

// Reads one file; its records reach the tables only when the whole file was
// read and its total is positive, so a broken file counts as absent.
bool QRVSimplifyStatistics::readFile(const QString& path)
{
    const QString name = xmlNames.value(int(currentXMLID));
    auto parser = plat::XMLParser::fromFile(path);
    if (!parser) {
        log(QStringLiteral("Statistics file %1 cannot be read: its costs are 1.0").arg(name));
        return false;
    }
    // Per-file state is reset first, and the delegate is cleared after parsing so the parser holds
    // no pointer to this object past the call.
    pendingRecords.clear();
    fileUnusable = false;
    currentContent.clear();
    parser->setDelegate(this);
    const bool whole = parser->parse();
    parser->setDelegate(nullptr);
    if (!whole || fileUnusable) {
        log(QStringLiteral("Statistics file %1 is not usable (%2): its costs are 1.0")
                .arg(name, whole ? QStringLiteral("a total of 0 or less") : parser->errorString()));
        pendingRecords.clear();
        return false;
    }
    for (const auto& [code, cost] : pendingRecords)
        storeStatistic(code, cost);
    pendingRecords.clear();
    return true;
}

float QRVSimplifyStatistics::costOf(const std::vector<float>& table, qint64 id)
{
    // Negative or too large ids cost 1.0.
    return id >= 0 && id < qint64(table.size()) ? table[size_t(id)] : 1.0f;
}

float QRVSimplifyStatistics::pairCost(qint64 from, qint64 to, bool inMinor) const
{
    const auto& lists = inMinor ? nextfidsInMinor : nextfidsInMajor;
    if (from < 0 || from >= qint64(lists.size()))
        return 1.0f;
    // Linear scan: if a pair was recorded twice the first cost wins, and an unknown pair costs
    // 1.0.
    for (const Next& next : lists[size_t(from)])
        if (next.nextID == to)
            return next.cost;
    return 1.0f;
}

bool QRVSimplifyStatistics::parseRecord(const QString& text, qint64* code, float* cost)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2) {
        log(QStringLiteral("Statistics record without a count skipped: ") + text.trimmed());
        return false;
    }
    *code = QRVData::decimalInteger(parts[0].trimmed()).value_or(0);
    bool ok = false;
    const float count = parts[1].trimmed().toFloat(&ok);
    const bool successor = currentXMLID == 4 || currentXMLID == 5;
    // Example: in a successor file the code 3056 means from 3 to 56, and both ids must be below
    // tableSize.
    const qint64 id = successor ? *code / 1000 : *code;
    // A successor's code is from ID x 1000 + to ID: both ids run to the
    // table's size.
    if (*code < 0 || id >= tableSize || (successor && *code % 1000 >= tableSize)) {
        log(QStringLiteral("Statistics record with code %1 skipped: ids run from 0 to %2")
                .arg(*code)
                .arg(tableSize - 1));
        return false;
    }
    // A count is a share of the file's total: one below zero or above it
    // would give a cost outside 0 to 1 (1.5, -9...), so the record is refused.
    if (ok && (!std::isfinite(count) || count < 0.0f || count > currentAllCount)) {
        log(QStringLiteral("Statistics record %1 skipped: its count %2 lies outside 0 to the file's total %3")
                .arg(text.trimmed(), parts[1].trimmed(), QString::number(currentAllCount)));
        return false;
    }
    *cost = 1.0f - (ok ? count : 0.0f) / currentAllCount;
    return true;
}

void QRVSimplifyStatistics::storeStatistic(qint64 code, float cost)
{
    auto set = [&](std::vector<float>& table) {
        if (code >= 0 && code < qint64(table.size()))
            table[size_t(code)] = cost;
    };
    auto append = [&](std::vector<std::vector<Next>>& lists) {
        // Successor records join the list of the from id, keeping the to id as code % 1000.
        const qint64 from = code / 1000;
        if (from >= 0 && from < qint64(lists.size()))
            lists[size_t(from)].push_back({code % 1000, cost});
    };
    switch (currentXMLID) {
    case 0:
        set(fidsCostInMajor);
        break;
    case 1:
        set(fidsCostInMinor);
        break;
    case 2:
        set(lastfidsCostInMajor);
        break;
    case 3:
        set(lastfidsCostInMinor);
        break;
    case 4:
        append(nextfidsInMajor);
        break;
    case 5:
        append(nextfidsInMinor);
        break;
    case 6:
        set(firstfidsCostInMajor);
        break;
    case 7:
        set(firstfidsCostInMinor);
        break;
    case 8:
        set(topPivotFids);
        break;
    default:
        break;
    }
}

void QRVSimplifyStatistics::didStartElement(const QString&, const QMap<QString, QString>&)
{
    // Cleared at each start so that the text of an enclosing element does not run into its
    // child's.
    currentContent.clear();
}

void QRVSimplifyStatistics::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVSimplifyStatistics::didEndElement(const QString& name)
{
    if (name == QLatin1String("allCount")) {
        bool ok = false;
        const float total = currentContent.trimmed().toFloat(&ok);
        // An unreadable total becomes 0, which marks the file unusable at its next fid.
        currentAllCount = ok ? total : 0.0f;
    } else if (name == QLatin1String("fid")) {
        // Each fid is scored against the latest allCount read; the negated test also catches NaN.
        if (!(currentAllCount > 0.0f) || !std::isfinite(currentAllCount)) {
            fileUnusable = true;
        } else {
            qint64 code = 0;
            float cost = 1.0f;
            if (parseRecord(currentContent, &code, &cost))
                pendingRecords.emplace_back(code, cost);
        }
    }
    currentContent.clear();
}

// readFile learns of errors from the result of parse() and from errorString(), so nothing is
// needed here.
void QRVSimplifyStatistics::parseErrorOccurred(const QString&) { }
