/*
 * Places one chord label of the function map. The constructor creates a hidden container layer
 * holding a text layer. It stores the map image size on the text layer as "sizeWidth" and
 * "sizeHeight" and positions the container at relX/relY of that size. The font size scales with
 * the stored width. refreshLabel builds functional or chord-symbol text from the global music
 * settings, and setLabelText sets that text, re-measures the bounds and repositions the container.
 * labelCGColor picks the label's colour from the current theme, the colour group and the
 * pair-colour setting.
 */
#include "Brevant/map/QRVChordInMap.h"

#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

namespace {
const QString kMeasureFont = QStringLiteral("Inkpen2Chords-Normal");

double sizeFactor(qint64 fSizeID)
{
    // fSizeID 1 to 3 shrinks the font in steps of 0.1; any other id keeps full size.
    switch (fSizeID) {
    case 1:
        return 0.9;
    case 2:
        return 0.8;
    case 3:
        return 0.7;
    default:
        return 1.0;
    }
}
} // namespace

QRVChordInMap::QRVChordInMap(const std::shared_ptr<plat::Layer>& parentLayer, const QRVChordMapData& chordData,
                             qint64 index, double imageWidth, double imageHeight)
    : brvColorMaster(&QRVBRVColorMaster::sharedColorMaster())
    , appColors(&QRVAppColors::sharedAppColors())
    , containerLayer(std::make_shared<plat::Layer>())
    , chordSymbolLayer(std::make_shared<plat::TextLayer>())
    , chordData(chordData)
    , indexInMFCDataArray(index)
{
    parentLayer->addSublayer(containerLayer);
    containerLayer->addSublayer(chordSymbolLayer);
    const double scale = iOSX().screenContentScale();
    containerLayer->setContentsScale(scale);
    containerLayer->setHidden(true);
    containerLayer->setMasksToBounds(false);
    containerLayer->setAnchorPoint(QPointF(0, 0));

    chordSymbolLayer->setContentsScale(scale);
    // The drawn font may come from K::inkpenCGFont, but bounds are always measured with
    // kMeasureFont.
    chordSymbolLayer->setFontName(K::inkpenCGFont().value_or(kMeasureFont));
    chordSymbolLayer->setValue(QStringLiteral("sizeWidth"), imageWidth);
    chordSymbolLayer->setValue(QStringLiteral("sizeHeight"), imageHeight);
    chordSymbolLayer->setFontSize(fontSize());
    const qint64 align = chordData.textAlignID;
    // textAlignID 1 aligns right and -1 aligns left; any other value centres the text. The
    // anchor's x is 0.5 only for 0, 1.0 for 1, and 0.0 for every other value, so the position
    // marks the matching edge or middle at mid-height.
    chordSymbolLayer->setAlignmentMode(align == 1        ? plat::TextLayer::Alignment::right
                                           : align == -1 ? plat::TextLayer::Alignment::left
                                                         : plat::TextLayer::Alignment::center);
    chordSymbolLayer->setMasksToBounds(false);
    chordSymbolLayer->setValue(QStringLiteral("index"), index);
    chordSymbolLayer->setAnchorPoint(QPointF(align == 0 ? 0.5 : align == 1 ? 1.0 : 0.0, 0.5));

    // The layer starts with this text and bounds measured for it, so it has a size before any real
    // label is set.
    chordSymbolLayer->setString(QStringLiteral("V7z/biii"));
    chordSymbolLayer->setBounds(layerBounds(QStringLiteral("V7z/biii"), kMeasureFont, fontSize(), 1.5, 1.0));
    containerLayer->setPosition(QPointF(chordData.relX * imageWidth, chordData.relY * imageHeight));
    // Starts as available and not dimmed.
    chordSymbolLayer->setForegroundColor(labelCGColor(true, false));
}

double QRVChordInMap::fontSize() const
{
    // For example, fontSizeFactor 0.05, fSizeID 2 and a stored width of 1000 give 0.05 × 0.8 ×
    // 1000 = 40.
    return chordData.fontSizeFactor * sizeFactor(chordData.fSizeID) *
        chordSymbolLayer->value(QStringLiteral("sizeWidth")).toDouble();
}

void QRVChordInMap::measure(const QString& measured)
{
    chordSymbolLayer->setBounds(layerBounds(measured, kMeasureFont, fontSize(), 1.5, 1.0));
}

void QRVChordInMap::refreshLabel(qint64 functionIndex)
{
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    // An index outside simpleFunctionsArray leaves the label as it was.
    if (functionIndex < 0 || functionIndex >= qint64(functions.size()))
        return;
    const QRVSimpleFunction& f = *functions[size_t(functionIndex)];
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    QString text;
    if (gms->isFuntionalOn())
        text = f.functionalSymbol(true, gms->isJazzOn, 0, gms->showOfWhatInFunctions, gms->isBerkleeOn);
    else
        text = f.chordSymbol(gms->rootMod12(), gms->rootAccID(), gms->simpleAccidentals(), gms->isTensionsOn(), 0, -1,
                             0, gms->isJazzOn, gms->isBerkleeOn);
    setLabelText(text);
}

void QRVChordInMap::setLabelText(const QString& text)
{
    chordSymbolLayer->setString(text);
    // Short labels ("I", "V") get the touch area of a three-character one.
    measure(text.size() > 2 ? text : QStringLiteral("V77"));
    // Uses the image size stored on the text layer, so the label returns to chordData's relX/relY.
    containerLayer->setPosition(
        QPointF(chordData.relX * chordSymbolLayer->value(QStringLiteral("sizeWidth")).toDouble(),
                chordData.relY * chordSymbolLayer->value(QStringLiteral("sizeHeight")).toDouble()));
}

void QRVChordInMap::moveLabel(double relX, double relY)
{
    // Unlike setLabelText, this measures the text as it stands, so a label of one or two
    // characters gets bounds of its own length. relX and relY are not stored, so a later
    // setLabelText moves the label back to chordData's place.
    const QString text = chordSymbolLayer->string();
    chordSymbolLayer->setString(text);
    measure(text);
    containerLayer->setPosition(QPointF(relX * chordSymbolLayer->value(QStringLiteral("sizeWidth")).toDouble(),
                                        relY * chordSymbolLayer->value(QStringLiteral("sizeHeight")).toDouble()));
}

QColor QRVChordInMap::labelCGColor(bool isAvailable, bool dimmed) const
{
    // An unavailable label is fully transparent.
    if (!isAvailable)
        return QColor::fromRgbF(0.75f, 0.75f, 0.75f, 0.0f);
    const QRVBRVColorTheme& theme = brvColorMaster->currentTheme();
    const bool pairColors = QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isPairColorsOn;
    QColor base;
    // isInverseColor chooses the inside colours. With pair colours on, group 1 takes the matching
    // two-five colour and group 2 takes the subtwofive colour on either side. Any other group
    // takes the plain colour.
    if (!chordData.isInverseColor)
        base = !pairColors              ? theme.outsideColor
            : chordData.colorGroup == 1 ? theme.twofiveOutsideColor
            : chordData.colorGroup == 2 ? theme.subtwofiveColor
                                        : theme.outsideColor;
    else
        base = !pairColors              ? theme.insideColor
            : chordData.colorGroup == 1 ? theme.twofiveInsideColor
            : chordData.colorGroup == 2 ? theme.subtwofiveColor
                                        : theme.insideColor;
    // This overrides the theme colour's alpha: 0.25 when dimmed, otherwise fully opaque.
    base.setAlphaF(dimmed ? 0.25f : 1.0f);
    return base;
}

QRectF QRVChordInMap::labelFrameInImage() const
{
    return containerLayer->convertRectTo(chordSymbolLayer->frame(), nullptr);
}
