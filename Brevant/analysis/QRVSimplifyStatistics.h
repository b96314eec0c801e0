#pragma once
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QRVData;

// How often each map function occurs in a body of songs of one style
// (overall, as first and last chord, as pivot) and how often one follows
// another, in major and in minor keys, turned into costs: 1 - count / total,
// so a frequent function or succession is cheap and one never counted costs
// 1.0. Read from nine XML resource files per style.
class QRVSimplifyStatistics : public plat::XMLParserDelegate {
public:
    static constexpr int tableSize = 250;
    struct Next {
        qint64 nextID;
        float cost;
    };

    QRVSimplifyStatistics();
    static QRVSimplifyStatistics& sharedSimplifyStatistics();

    QRVData* datix;
    std::vector<float> fidsCostInMajor, fidsCostInMinor;
    std::vector<float> lastfidsCostInMajor, lastfidsCostInMinor;
    std::vector<float> firstfidsCostInMajor, firstfidsCostInMinor;
    std::vector<std::vector<Next>> nextfidsInMajor, nextfidsInMinor;
    std::vector<float> topPivotFids;
    QStringList xmlNames;
    QString currentContent;
    float currentAllCount = 0;
    qint64 currentXMLID = 0;
    bool logs = true;       // console lines
    QString resourceFolder; // empty: the program's bundle

    // "blues" for map 2, "jazz" below, "rest" above.
    static QString styleWord(qint64 mapNumber);
    // The nine resource names of a map's style, in reading order.
    static QStringList namesForMap(qint64 mapNumber);

    void loadStatistics(qint64 mapNumber);
    float pairCost(qint64 from, qint64 to, bool inMinor) const;
    // The entry of a cost table, 1.0 for an id outside it.
    static float costOf(const std::vector<float>& table, qint64 id);

    // (code, cost) of a "fid" record; false (with a console line) for a record
    // the tables cannot hold or whose count lies outside 0 to the total.
    bool parseRecord(const QString& text, qint64* code, float* cost);
    void storeStatistic(qint64 code, float cost);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
    void parseErrorOccurred(const QString& description) override;

private:
    std::vector<std::pair<qint64, float>> pendingRecords; // of the file being read
    bool fileUnusable = false;
    void log(const QString& line) const;
    bool readFile(const QString& path);
};
