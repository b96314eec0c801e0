#pragma once
#include <QString>
#include <memory>

class QRVAppColors;
class QRVColor;
namespace plat {
class TextLayer;
}

// Builds the text layer of one chord-scale name of the staff with functions:
// as a chord symbol's layer, in "Times New Roman".
class QRVChordScaleLayer {
public:
    explicit QRVChordScaleLayer(const QString& text);

    QRVColor& mColor;
    QRVAppColors& appColors;
    std::shared_ptr<plat::TextLayer> chordLayer;
};
