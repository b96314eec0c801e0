/*
 * Sets up one text layer for a chord-scale name: sized to the screen's scale, anchored at its left
 * edge and vertically centred, left-aligned, on a clear background, in the normal note-staff
 * colour.
 */
#include "Brevant/leadsheet/QRVChordScaleLayer.h"

#include "Chordwell/core/K.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/TextLayer.h"

QRVChordScaleLayer::QRVChordScaleLayer(const QString& text)
    : mColor(QRVColor::sharedQRVColor())
    , appColors(QRVAppColors::sharedAppColors())
    , chordLayer(std::make_shared<plat::TextLayer>())
{
    chordLayer->setContentsScale(iOSX().screenContentScale());
    chordLayer->setAnchorPoint(QPointF(0, 0.5));
    // Uses Times New Roman when K::timesCGFont() yields no value.
    chordLayer->setFontName(K::timesCGFont().value_or(QStringLiteral("Times New Roman")));
    chordLayer->setBackgroundColor(mColor.clear());
    chordLayer->setForegroundColor(appColors.normalNoteStaff());
    chordLayer->setAlignmentMode(plat::TextLayer::Alignment::left);
    chordLayer->setString(text);
}
