/*
 * Builds the layer tree of one staff note. A container layer holds the accidental text layer, then
 * one figure container for each element of the left list followed by each element of the right
 * list, then a shape layer for ties and barline. That shape layer exists only when there is at
 * least one element. The accidental and the ties take one staff colour, looked up once.
 * removeNoteSublayers tears the tree down and releases the figures.
 */
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/ShapeLayer.h"

QRVNotaTiedFigurasContainer::QRVNotaTiedFigurasContainer(const Elements& lRElements, const Elements& rRElements)
    : mColor(&QRVColor::sharedQRVColor())
    , appColors(&QRVAppColors::sharedAppColors())
    , containerLayer(std::make_shared<plat::Layer>())
    , accLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::accidental))
{
    containerLayer->setBackgroundColor(Qt::transparent);
    // A single lookup feeds both the accidental's foreground and the ties' stroke, so the two
    // always match.
    const QColor color = mColor->cgcolorByName(QStringLiteral("normalNoteStaff"));
    accLayer->setContentsScale(iOSX().screenContentScale());
    containerLayer->addSublayer(accLayer);
    // Falls back to the name "Opus" when KStaff offers no font name.
    accLayer->setFontName(KStaff::opusCGFont().value_or(QStringLiteral("Opus")));
    accLayer->setBackgroundColor(Qt::transparent);
    accLayer->setForegroundColor(color);
    for (const Elements* list : {&lRElements, &rRElements}) {
        for (const auto& element : *list) {
            auto figure = std::make_shared<QRVNotaFiguraContainer>(element);
            figurasLayers.push_back(figure);
            // Each figure's layer is detached before it is added here, so the figures stack above
            // accLayer in list order.
            figure->containerLayer->removeFromSuperlayer();
            containerLayer->addSublayer(figure->containerLayer);
        }
    }
    // With both lists empty, tiesAndBarlineLayer stays null, so anything that draws ties must
    // check it first.
    if (lRElements.empty() && rRElements.empty())
        return;
    tiesAndBarlineLayer = std::make_shared<plat::ShapeLayer>();
    tiesAndBarlineLayer->setStrokeColor(color);
    tiesAndBarlineLayer->setBackgroundColor(Qt::transparent);
    // The fill stays the shape layer's opaque black: tie crescents are
    // filled, barlines stroked in the staff colour.
    containerLayer->addSublayer(tiesAndBarlineLayer);
}

void QRVNotaTiedFigurasContainer::removeNoteSublayers()
{
    for (const auto& figure : figurasLayers) {
        // Each figure's own sublayers are emptied before its layer leaves the container.
        figure->containerLayer->removeAllSublayers();
        figure->containerLayer->removeFromSuperlayer();
    }
    // Drops this container's shared references to the figures.
    figurasLayers.clear();
    // This also removes accLayer and the ties layer, and then the container itself leaves its
    // superlayer.
    containerLayer->removeAllSublayers();
    containerLayer->removeFromSuperlayer();
}
