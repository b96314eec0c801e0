/*
 * Creates the digit layers of a time signature at the screen's content scale and hangs them in one
 * container, adding the lower-staff pair only for a grand staff. clearContent detaches them while
 * the object keeps owning them.
 */
#include "Chordwell/notation/QRVTimeSignatureLayer.h"

#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"

QRVTimeSignatureLayer::QRVTimeSignatureLayer(bool asTrebleSimple)
    : contentLayer(std::make_shared<plat::Layer>())
    , nominatorLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::digit))
    , denominatorLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::digit))
    , lowGrandNominatorLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::digit))
    , lowGrandDenominatorLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::digit))
{
    // Every digit layer gets the scale, even a pair left unattached, so it matches if it is
    // attached later.
    const double scale = iOSX().screenContentScale();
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
