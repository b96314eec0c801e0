/*
 * Sets up a fresh text layer for one chord text with the screen's content scale, the chord font, a
 * clear background, the staff's note colour, left alignment and an anchor at the left edge's
 * vertical centre, then sets its string.
 */
#include "Brevant/leadsheet/QRVChordSymbolLayer.h"

#include "Chordwell/core/K.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/TextLayer.h"

QRVChordSymbolLayer::QRVChordSymbolLayer(const QString& text)
    : mColor(QRVColor::sharedQRVColor())
    , appColors(QRVAppColors::sharedAppColors())
    , chordLayer(std::make_shared<plat::TextLayer>())
{
    chordLayer->setContentsScale(iOSX().screenContentScale());
    // When the font lookup yields no value, the named chord font is used instead.
    chordLayer->setFontName(K::inkpenCGFont().value_or(QStringLiteral("Inkpen2Chords-Normal")));
    chordLayer->setBackgroundColor(mColor.clear());
    chordLayer->setForegroundColor(appColors.normalNoteStaff());
    chordLayer->setAlignmentMode(plat::TextLayer::Alignment::left);
    chordLayer->setAnchorPoint(QPointF(0, 0.5));
    chordLayer->setString(text);
}
