#include "Chordwell/notation/QRVTimeSignatureLayer.h"

#include "Chordwell/notation/QRVMainScreen.h"
#include "Platform/graphics/TextLayer.h"

QRVTimeSignatureLayer::QRVTimeSignatureLayer(bool asTrebleSimple)
    : contentLayer(std::make_shared<plat::Layer>()),
      nominatorLayer(std::make_shared<plat::TextLayer>()),
      denominatorLayer(std::make_shared<plat::TextLayer>()),
      lowGrandNominatorLayer(std::make_shared<plat::TextLayer>()),
      lowGrandDenominatorLayer(std::make_shared<plat::TextLayer>())
{
    const double scale = mainScreenScale();
    for (const auto& text : {nominatorLayer, denominatorLayer, lowGrandNominatorLayer, lowGrandDenominatorLayer})
        text->setContentsScale(scale);
    contentLayer->addSublayer(nominatorLayer);
    contentLayer->addSublayer(denominatorLayer);
    if (!asTrebleSimple) {
        contentLayer->addSublayer(lowGrandNominatorLayer);
        contentLayer->addSublayer(lowGrandDenominatorLayer);
    }
}

void QRVTimeSignatureLayer::clearContent()
{
    contentLayer->removeAllSublayers();
}
