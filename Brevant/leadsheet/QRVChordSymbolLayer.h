#pragma once
#include <QString>
#include <memory>

class QRVAppColors;
class QRVColor;
namespace plat {
class TextLayer;
}

// Builds the text layer of one chord symbol or function of the staff with
// functions: the chord-symbol font, transparent background, the staff's note
// colour, left aligned with its position at the left end of the text,
// vertically centred. The caller sets font size and bounds.
class QRVChordSymbolLayer {
public:
    explicit QRVChordSymbolLayer(const QString& text);

    QRVColor& mColor;
    QRVAppColors& appColors;
    std::shared_ptr<plat::TextLayer> chordLayer;
};
