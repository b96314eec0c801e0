#pragma once
#include <QImage>

namespace plat {

// Evens out the light on a photographed page: a page lit from one side is
// darker at the other, so one ink threshold for the whole page either turns
// the dark side's paper to ink or loses the light side's thin lines. Each
// pixel is set against the paper around it (the light grey most of a block
// of the page shows), so the paper comes out white everywhere and the ink
// keeps its contrast to it.
class EvenLight {
public:
    // Blocks of the page this many pixels square are measured for their paper.
    static constexpr int kBlock = 48;

    // A grey copy with the paper white everywhere; a page already evenly
    // lit comes back (in grey) as it was.
    static QImage evened(const QImage& page);
    // The paper's grey around each block (blocks across, blocks down),
    // row by row.
    static std::vector<int> paperLevels(const QImage& grey, int* across, int* down);
};

} // namespace plat
