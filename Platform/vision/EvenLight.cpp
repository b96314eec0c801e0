#include "Platform/vision/EvenLight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace plat {

std::vector<int> EvenLight::paperLevels(const QImage& grey, int* across, int* down)
{
    const int nx = std::max(1, (grey.width() + kBlock - 1) / kBlock);
    const int ny = std::max(1, (grey.height() + kBlock - 1) / kBlock);
    std::vector<int> levels(size_t(nx * ny), 255);
    for (int by = 0; by < ny; ++by)
        for (int bx = 0; bx < nx; ++bx) {
            std::array<int, 256> counts{};
            int total = 0;
            for (int y = by * kBlock; y < std::min(grey.height(), (by + 1) * kBlock); ++y) {
                const uchar* line = grey.constScanLine(y);
                for (int x = bx * kBlock; x < std::min(grey.width(), (bx + 1) * kBlock); ++x) {
                    ++counts[line[x]];
                    ++total;
                }
            }
            // The paper: the grey that a tenth of the block is lighter than
            // (ink covers less than the rest of a block of a page; noise
            // lighter than the paper is left out).
            int seen = 0, level = 255;
            for (int g = 255; g >= 0; --g) {
                seen += counts[size_t(g)];
                if (seen * 10 >= total) {
                    level = g;
                    break;
                }
            }
            levels[size_t(by * nx + bx)] = level;
        }
    // A block almost all ink (a thick beam, a title in bold) takes the
    // lightest of its neighbours' paper.
    std::vector<int> smoothed = levels;
    for (int by = 0; by < ny; ++by)
        for (int bx = 0; bx < nx; ++bx) {
            int best = levels[size_t(by * nx + bx)];
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = bx + dx, y = by + dy;
                    if (x >= 0 && y >= 0 && x < nx && y < ny)
                        best = std::max(best, levels[size_t(y * nx + x)]);
                }
            smoothed[size_t(by * nx + bx)] = best;
        }
    if (across)
        *across = nx;
    if (down)
        *down = ny;
    return smoothed;
}

QImage EvenLight::evened(const QImage& page)
{
    QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull() || grey.width() < 2 || grey.height() < 2)
        return grey;
    int nx = 1, ny = 1;
    const std::vector<int> levels = paperLevels(grey, &nx, &ny);
    // Evenly lit already: nothing to do.
    const auto [lightest, darkest] = std::minmax_element(levels.begin(), levels.end());
    if (*darkest - *lightest <= 12 && *lightest >= 200)
        return grey;
    auto level = [&](int bx, int by) {
        bx = std::clamp(bx, 0, nx - 1);
        by = std::clamp(by, 0, ny - 1);
        return double(levels[size_t(by * nx + bx)]);
    };
    for (int y = 0; y < grey.height(); ++y) {
        uchar* line = grey.scanLine(y);
        // The paper's grey between the blocks' middles, bilinear.
        const double fy = (y + 0.5) / kBlock - 0.5;
        const int by = int(std::floor(fy));
        const double wy = fy - by;
        for (int x = 0; x < grey.width(); ++x) {
            const double fx = (x + 0.5) / kBlock - 0.5;
            const int bx = int(std::floor(fx));
            const double wx = fx - bx;
            const double paper = (level(bx, by) * (1 - wx) + level(bx + 1, by) * wx) * (1 - wy) +
                (level(bx, by + 1) * (1 - wx) + level(bx + 1, by + 1) * wx) * wy;
            const double value = paper < 1 ? 255 : line[x] * 255.0 / paper;
            line[x] = uchar(std::clamp(int(std::lround(value)), 0, 255));
        }
    }
    return grey;
}

} // namespace plat
