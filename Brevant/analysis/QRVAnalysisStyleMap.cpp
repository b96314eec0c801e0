/*
 * Builds the analysis's read-only copy of a style map, either from loaded map data or from the
 * bundle's tab-separated table, and looks functions up in it. loadStyleMap tries the table first.
 * When that fails it falls back to loadStyleMapFromMapFiles, which loads the catalogue, the master
 * function map and, for a positive map number, the style map's pairs, then copies them through
 * fromMap. The lookups and rootPositionPairs only read the finished copy.
 */
#include "Brevant/analysis/QRVAnalysisStyleMap.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/FileManager.h"

#include <QPair>
#include <QSet>

std::shared_ptr<const QRVAnalysisStyleMap> QRVAnalysisStyleMap::fromMap(const QRVMapaDataMaster& map)
{
    auto copy = std::make_shared<QRVAnalysisStyleMap>();
    for (const auto& simple : map.simpleFunctionsArray) {
        const QRVStoredSimpleFunction& stored = *simple->storedFunction;
        Function f;
        f.originalID = stored.sMFunction.originalID;
        f.f = stored.sMFunction.f;
        f.f2 = stored.sMFunction.f2;
        f.inversionPermited = stored.sMFunction.inversionPermited;
        // The root is taken at tonic 0, so it is the interval above any tonic; readers add their
        // key root and reduce mod 12.
        f.rootAboveTonic = simple->chordRootMidiMod12(0);
        if (!stored.pairs.empty()) {
            // Basses are measured on the default pair's chord at tonic 0; a function with no pairs
            // keeps -1 for every bass.
            QRVSimpleFunction atDefault(simple->sMC, simple->storedFunction, stored.defaultPairIndexInMyPairs);
            if (f.inversionPermited > 0)
                f.fixedBassAboveTonic = atDefault.bassMidiMod12(0, int(f.inversionPermited), 0);
            for (int inversion = 1; inversion <= 3; ++inversion)
                f.bassAboveTonicByInversion[inversion] = atDefault.bassMidiMod12(0, inversion, 0);
        }
        for (const auto& pair : stored.pairs)
            f.pairs.push_back({pair.pair().chGlobalIndex, pair.pair().stGlobalIndex, pair.include, pair.isDefault,
                               pair.chordSymbol()});
        copy->functions.push_back(std::move(f));
    }
    return copy;
}

std::shared_ptr<const QRVAnalysisStyleMap> QRVAnalysisStyleMap::loadStyleMap(qint64 mapNumber, QString* error)
{
    // The table holds what the analysis reads of the map files; reading it
    // spares reading the catalogue and two maps (most of the analyser's
    // start-up).
    const QRVData& data = QRVData::sharedQRVData();
    if (mapNumber >= 0) {
        // A negative map number skips the table. A missing table falls through to the map files
        // silently, while a table that cannot be read or parsed logs a warning first.
        if (const std::optional<QString> path = data.bundleURL(tableName(mapNumber), QStringLiteral("tsv"), false)) {
            QString text, why;
            if (plat::FileManager::readText(*path, &text)) {
                if (auto map = fromTableText(text, &why))
                    return map;
            } else {
                why = QStringLiteral("cannot be read");
            }
            plat::Console::warning(QStringLiteral("The analysis table %1.tsv is damaged (%2): the maps are read instead")
                                       .arg(tableName(mapNumber), why));
        }
    }
    return loadStyleMapFromMapFiles(mapNumber, error);
}

std::shared_ptr<const QRVAnalysisStyleMap> QRVAnalysisStyleMap::loadStyleMapFromMapFiles(qint64 mapNumber,
                                                                                        QString* error)
{
    // The result is unused; only the call matters, made ahead of reading the map files.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const std::optional<QString> path =
        QRVData::sharedQRVData().bundleURL(QStringLiteral("brvmastermap"), QStringLiteral("xml"), false);
    if (!path) {
        if (error)
            *error = QStringLiteral("the map resource brvmastermap.xml is missing");
        return nullptr;
    }
    auto map = QRVMapaDataMaster::makeFromFile(*path);
    if (!map || map->simpleFunctionsArray.empty()) {
        if (error)
            *error = QStringLiteral("the map resource brvmastermap.xml cannot be read");
        return nullptr;
    }
    // Map 0 keeps the master map's own pairs; a positive number needs its mapaN file, and a
    // missing one is reported as an error.
    if (mapNumber > 0) {
        const QString name = QStringLiteral("mapa%1").arg(mapNumber);
        if (!QRVData::sharedQRVData().bundleURL(name, QStringLiteral("xml"), false)) {
            if (error)
                *error = QStringLiteral("there is no style map %1").arg(mapNumber);
            return nullptr;
        }
        QRVCustomMapPairMaster reader;
        reader.mapData = map;
        reader.loadMap(name);
    }
    return fromMap(*map);
}

const QRVAnalysisStyleMap::Function* QRVAnalysisStyleMap::function(qint64 originalID) const
{
    // Ids are normally their positions, so id 13 is tried at index 13 first; when that entry holds
    // another id, a linear scan finds it, or null.
    if (originalID >= 0 && originalID < qint64(functions.size()) &&
        functions[size_t(originalID)].originalID == originalID)
        return &functions[size_t(originalID)];
    for (const Function& f : functions)
        if (f.originalID == originalID)
            return &f;
    return nullptr;
}

int QRVAnalysisStyleMap::chordRoot(qint64 originalID, int tonicMod12) const
{
    const Function* f = function(originalID);
    // Example: rootAboveTonic 9 with tonic 5 gives (9 + 5) % 12 = 2.
    return f ? (f->rootAboveTonic + tonicMod12) % 12 : -1;
}

QString QRVAnalysisStyleMap::label(qint64 originalID) const
{
    const Function* f = function(originalID);
    if (!f)
        return QStringLiteral("?");
    // An empty second numeral or "-" gives the first numeral alone ("V"); otherwise both are
    // joined with a slash ("V/ii").
    return f->f2.isEmpty() || f->f2 == QLatin1String("-") ? f->f : f->f + QLatin1Char('/') + f->f2;
}

std::vector<QRVAnalysisStyleMap::Pair> QRVAnalysisStyleMap::rootPositionPairs(bool everyPair) const
{
    std::vector<Pair> pairs;
    QSet<QPair<qint64, qint64>> seen;
    for (const Function& f : functions) {
        // Only functions with inversionPermited -1, meaning no fixed inversion, contribute.
        if (f.inversionPermited != -1)
            continue;
        for (const Pair& pair : f.pairs) {
            if (!(pair.include || everyPair))
                continue;
            // A (chord, scale) pair met again on a later function is skipped, so the first
            // function's copy, with its symbol and flags, is the one returned.
            const QPair<qint64, qint64> key(pair.chordID, pair.scaleID);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            pairs.push_back(pair);
        }
    }
    return pairs;
}
