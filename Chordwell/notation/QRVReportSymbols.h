#pragma once
#include <memory>

class QRVColor;
class QRVNotaStaff;

namespace plat {
class TextLayer;
}

// One marker of the performance-report overlay: a notation text layer in the
// report colour of an id, showing the note's report glyph text until the
// overlay places it and gives it its own text.
class QRVReportSymbols {
public:
    QRVReportSymbols(const QRVNotaStaff& nota, int colorId);

    QRVColor* const mColor;
    const std::shared_ptr<plat::TextLayer> reportLengthLayer;
};
