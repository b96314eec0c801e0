#include "Chordwell/notation/QRVNotaFiguraContainer.h"

#include "Chordwell/notation/QRVMainScreen.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/settings/KStaff.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/ShapeLayer.h"

QRVNotaFiguraContainer::QRVNotaFiguraContainer(const std::shared_ptr<QRVRhythmElement>& re)
    : mColor(&QRVColor::sharedQRVColor()),
      appColors(&QRVAppColors::sharedAppColors()),
      containerLayer(std::make_shared<plat::Layer>()),
      figuraLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::figure)),
      re(re),
      ledgerLayer(std::make_shared<plat::ShapeLayer>())
{
    removeAllSubLayers();
    containerLayer->setBackgroundColor(Qt::transparent);
    figuraLayer->setContentsScale(mainScreenScale());
    containerLayer->addSublayer(figuraLayer);
    containerLayer->addSublayer(ledgerLayer);
    figuraLayer->setFontName(KStaff::opusCGFont().value_or(QStringLiteral("Opus")));
    figuraLayer->setBackgroundColor(Qt::transparent);
    figuraLayer->setPosition(QPointF(0, 0));
    const QColor color = mColor->cgcolorByName(QStringLiteral("normalNoteStaff"));
    figuraLayer->setForegroundColor(color);
    ledgerLayer->setStrokeColor(color);
}

void QRVNotaFiguraContainer::removeAllSubLayers()
{
    containerLayer->removeAllSublayers();
}
