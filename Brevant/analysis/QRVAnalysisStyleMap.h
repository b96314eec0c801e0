#pragma once
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class QRVMapaDataMaster;

// The analysis's own copy of what it needs of a style map: for every map
// function its id, numerals, root and fixed bass above the key's tonic, and
// the chord-scale pairs the style offers for it. Made once from the map data
// on the thread that owns the map; read-only afterwards, so a background
// analysis never touches the map on screen.
class QRVAnalysisStyleMap {
public:
    struct Pair {
        qint64 chordID = 0;
        qint64 scaleID = 0;
        bool include = false;
        bool isDefault = false;
        QString symbol; // the pair's plain-text chord symbol
    };
    struct Function {
        qint64 originalID = 0;
        QString f;
        QString f2;
        qint64 inversionPermited = -1;
        int rootAboveTonic = 0;
        int fixedBassAboveTonic = -1; // the bass of a fixed inversion, -1 for none
        // The bass of the default pair's chord in inversion 1 (third), 2
        // (fifth) and 3 (seventh) above the tonic; -1 where it has none.
        int bassAboveTonicByInversion[4] = {-1, -1, -1, -1};
        std::vector<Pair> pairs;
    };

    std::vector<Function> functions; // by map order; ids are their positions

    // A copy of the map data as the style map's pairs left it.
    static std::shared_ptr<const QRVAnalysisStyleMap> fromMap(const QRVMapaDataMaster& map);
    // The function map of the bundle with the pairs of the style map "mapaN"
    // (N from 1); map 0 keeps every pair of the map. Null when the map file
    // is missing. Read from the bundle's table of that map
    // ("analysismapN.tsv", written from the map files by analysis_generator),
    // or from the map files where the table is missing or damaged.
    static std::shared_ptr<const QRVAnalysisStyleMap> loadStyleMap(qint64 mapNumber, QString* error = nullptr);
    // The same from the map files themselves: the catalogue, the function map
    // and the style map's pairs.
    static std::shared_ptr<const QRVAnalysisStyleMap> loadStyleMapFromMapFiles(qint64 mapNumber,
                                                                              QString* error = nullptr);

    // The map as a table: a line "F" per function (id, numerals, inversion,
    // root, fixed bass, the three inversion basses) followed by a line "P"
    // per pair (chord id, scale id, included, default, symbol), fields
    // separated by tabs. Empty with an error when a text holds a tab or a
    // line break.
    QString tableText(QString* error = nullptr) const;
    // The map a table describes; null with an error at the first line that
    // does not read.
    static std::shared_ptr<const QRVAnalysisStyleMap> fromTableText(QStringView text, QString* error = nullptr);
    // The table's resource name of a map number ("analysismap3").
    static QString tableName(qint64 mapNumber);

    const Function* function(qint64 originalID) const;
    // The chord root's pitch class of a function in the key with that tonic;
    // -1 for an unknown id.
    int chordRoot(qint64 originalID, int tonicMod12) const;
    // The function's roman label: "V/ii", "bVII".
    QString label(qint64 originalID) const;
    // The chord-scale pairs the map writes in root position (on a function
    // of no fixed inversion), each once, in map order: its included pairs,
    // or every pair on map 0.
    std::vector<Pair> rootPositionPairs(bool everyPair) const;
};
