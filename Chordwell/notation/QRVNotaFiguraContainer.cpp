/*
 * Builds the layer tree for one note figure. The container gets the glyph text layer and the
 * ledger shape layer as sublayers, in that order. Both take their colour from the shared colour
 * theme at construction.
 */
#include "Chordwell/notation/QRVNotaFiguraContainer.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

QRVNotaFiguraContainer::QRVNotaFiguraContainer(std::shared_ptr<QRVRhythmElement> re)
    : containerLayer(std::make_shared<plat::Layer>())
    , figuraLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::figure))
    , re(std::move(re))
    , ledgerLayer(std::make_shared<plat::ShapeLayer>())
    , mColor_(&QRVColor::sharedQRVColor())
    , appColors_(&QRVAppColors::sharedAppColors())
{
    // Emptying the container first means it ends up holding exactly the two owned layers.
    removeAllSubLayers();
    containerLayer->setBackgroundColor(Qt::transparent);
    figuraLayer->setContentsScale(iOSX().screenContentScale());
    containerLayer->addSublayer(figuraLayer);
    containerLayer->addSublayer(ledgerLayer);
    // Without a notation font, the text layer keeps its default font.
    if (const auto& font = KStaff::opusCGFont())
        figuraLayer->setFontName(*font);
    figuraLayer->setBackgroundColor(Qt::transparent);
    figuraLayer->setPosition(QPointF(0, 0));
    // A single colour is read and used for both the glyph fill and the ledger stroke, so the two
    // match from construction.
    const QColor color = mColor_->cgcolorByName(QStringLiteral("normalNoteStaff"));
    figuraLayer->setForegroundColor(color);
    ledgerLayer->setStrokeColor(color);
}

void QRVNotaFiguraContainer::removeAllSubLayers()
{
    containerLayer->removeAllSublayers();
}
