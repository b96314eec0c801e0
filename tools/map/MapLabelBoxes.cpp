#include "MapLabelBoxes.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <algorithm>

namespace {
const QString kMeasureFont = QStringLiteral("Inkpen2Chords-Normal");

// Every spelling of a key root: the white keys once, the black keys with
// sharps and with flats.
std::vector<std::pair<int, int>> keyRoots()
{
    std::vector<std::pair<int, int>> roots;
    for (int root = 0; root < 12; ++root) {
        const int sharp = QRVGlobalMMSettings::mapRootAndIsSharpsToAccID(root, true);
        const int flat = QRVGlobalMMSettings::mapRootAndIsSharpsToAccID(root, false);
        roots.emplace_back(root, sharp);
        if (flat != sharp)
            roots.emplace_back(root, flat);
    }
    return roots;
}
} // namespace

double MapLabelBoxes::labelFontSize(qint64 fSizeID, double pictureWidth)
{
    // The label's rule: 0.021 of the picture's width, times the size group's factor.
    const double factor = fSizeID == 1 ? 0.9 : fSizeID == 2 ? 0.8 : fSizeID == 3 ? 0.7 : 1.0;
    return 0.021 * factor * pictureWidth;
}

QSizeF MapLabelBoxes::measure(const QString& text, double fontSize)
{
    return layerBounds(text, kMeasureFont, fontSize, 1.5, 1.0).size();
}

QRectF MapLabelBoxes::textArea(const QPointF& anchor, const QSizeF& measured)
{
    // The label's layer is centred on its place and 1.5 text heights tall;
    // the text stands in its upper two thirds.
    const double textHeight = measured.height() / 1.5;
    return QRectF(anchor.x() - measured.width() / 2, anchor.y() - measured.height() / 2, measured.width(), textHeight);
}

QRectF MapLabelBoxes::boxAround(const QPointF& anchor, const QSizeF& measured, double fontSize)
{
    const double pad = kPadding * fontSize;
    return textArea(anchor, measured).adjusted(-pad, -pad / 2, pad, pad / 2);
}

MapLabelBoxes::MapLabelBoxes(const std::shared_ptr<QRVMapaDataMaster>& map, const QSize& pictureSize)
    : size(pictureSize)
{
    // The style maps name their pairs in the pair database the catalogue fills.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const size_t count = map->simpleFunctionsArray.size();
    allTexts.assign(count, QStringList());
    std::vector<qint64> chosenPairs;
    for (const auto& f : map->simpleFunctionsArray)
        chosenPairs.push_back(f->curPairIndex);

    const auto roots = keyRoots();
    QRVCustomMapPairMaster reader;
    reader.mapData = map;
    const QStringList styles = QRVStatusMaster::sharedStatusMaster().mapas;
    for (const QString& style : styles) {
        reader.loadMap(style);
        const bool jazz = QRVMapaDataMaster::jazzMaps().contains(style);
        for (size_t i = 0; i < count; ++i) {
            QRVSimpleFunction& f = *map->simpleFunctionsArray[i];
            // The pair the style shows: its default.
            f.curPairIndex = f.storedFunction->defaultPairIndexInMyPairs;
            QStringList& texts = allTexts[i];
            texts << f.functionalSymbol(true, jazz, 0, false, true);
            for (const auto& [root, accID] : roots)
                texts << f.chordSymbol(root, accID, true, false, 0, -1, 0, jazz, true);
        }
    }
    const QStringList& names = QRVStatusMaster::sharedStatusMaster().mapas;
    const qint64 current = QRVStatusMaster::sharedStatusMaster().curMapaInt;
    reader.loadMap(names.value(int(current), names.value(0)));
    for (size_t i = 0; i < count; ++i)
        map->simpleFunctionsArray[i]->curPairIndex = chosenPairs[i];

    for (size_t i = 0; i < count; ++i) {
        QStringList& texts = allTexts[i];
        texts.removeDuplicates();
        texts.removeAll(QString());
        const QRVChordMapData& data = map->mapaFunctionDataArray[i].chordFunctionData;
        const double fontSize = labelFontSize(data.fSizeID, size.width());
        QSizeF largest;
        // A label gives a text of one or two characters the room of "V77".
        for (const QString& text : texts)
            largest = largest.expandedTo(measure(text.size() > 2 ? text : QStringLiteral("V77"), fontSize));
        widest.push_back(largest);
        boxes.push_back(boxAround(QPointF(data.relX * size.width(), data.relY * size.height()), largest, fontSize));
    }
}
