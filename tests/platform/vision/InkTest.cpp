// The pieces of ink on a page and the typed bar strokes taken off it,
// checked over generated pages against a count done here another way; the
// memory whole pages are read in.
#include "Platform/vision/BarStrokes.h"
#include "Platform/vision/InkComponents.h"
#include "Platform/vision/PageMemory.h"

#include <QPainter>


#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

using namespace plat;

namespace {

// A grey page of random specks, bars and blocks, some touching.
QImage randomInk(std::mt19937& random, int width, int height)
{
    QImage page(width, height, QImage::Format_Grayscale8);
    page.fill(255);
    const int shapes = 5 + int(random() % 30);
    for (int k = 0; k < shapes; ++k) {
        const int x = int(random() % uint(width)), y = int(random() % uint(height));
        const int w = 1 + int(random() % 12), h = 1 + int(random() % 12);
        const uchar grey = uchar(random() % 120);
        for (int v = y; v < std::min(height, y + h); ++v)
            for (int u = x; u < std::min(width, x + w); ++u)
                page.scanLine(v)[u] = grey;
    }
    return page;
}

// Boxes and pixel counts of the ink's pieces joined through all eight
// neighbours, by merging sets of pixels.
std::vector<std::tuple<int, int, int, int, int>> piecesByMerging(const QImage& page, int dark)
{
    const int w = page.width(), h = page.height();
    std::vector<int> parent(size_t(w * h));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    auto ink = [&](int x, int y) { return page.constScanLine(y)[x] < dark; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink(x, y))
                continue;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < w && ink(u, v))
                    parent[size_t(root(y * w + x))] = root(v * w + u);
            }
        }
    std::map<int, std::tuple<int, int, int, int, int>> pieces; // left, top, right, bottom, pixels
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink(x, y))
                continue;
            auto [it, added] = pieces.try_emplace(root(y * w + x), x, y, x, y, 0);
            auto& [left, top, right, bottom, pixels] = it->second;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
            ++pixels;
        }
    std::vector<std::tuple<int, int, int, int, int>> out;
    for (const auto& [key, piece] : pieces)
        out.push_back(piece);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(InkComponents, ThePiecesOfAWholePageAreThoseJoinedThroughTheirNeighbours)
{
    std::mt19937 random(59);
    for (int round = 0; round < 30; ++round) {
        const QImage page = randomInk(random, 20 + int(random() % 120), 10 + int(random() % 80));
        const int dark = 60 + int(random() % 100);
        // The whole page as the typed charts' strokes are looked for, grey
        // and in colour.
        for (const QImage& format : {page, page.convertToFormat(QImage::Format_RGB32)}) {
            const auto found = InkComponents::find(format, format.rect().adjusted(-1, -1, 1, 1), dark);
            std::vector<std::tuple<int, int, int, int, int>> boxes;
            for (const auto& c : found)
                boxes.emplace_back(c.box.left(), c.box.top(), c.box.right(), c.box.bottom(), c.pixels);
            std::sort(boxes.begin(), boxes.end());
            EXPECT_EQ(boxes, piecesByMerging(page, dark)) << "round " << round << ", format " << format.format();
        }
    }
}

// A typed chart's "|" strokes are painted out with a pixel round them, the
// rest of the page left as it was, on a grey page and on a colour one.
TEST(BarStrokes, ErasedStrokesLeaveTheRestOfThePage)
{
    std::mt19937 random(17);
    const QImage page = randomInk(random, 90, 60);
    const std::vector<QRect> strokes{QRect(10, 5, 2, 30), QRect(0, 40, 3, 20), QRect(85, 50, 5, 10)};
    auto inside = [&](int x, int y) {
        return std::any_of(strokes.begin(), strokes.end(),
                           [&](const QRect& s) { return s.adjusted(-1, -1, 1, 1).contains(x, y); });
    };
    for (const QImage& format : {page, page.convertToFormat(QImage::Format_RGB32)}) {
        const QImage erased = BarStrokes::erased(format, strokes).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(erased.size(), page.size());
        int wrong = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                wrong += erased.constScanLine(y)[x] != (inside(x, y) ? 255 : page.constScanLine(y)[x]) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << format.format();
    }
    // The page handed in is not changed.
    EXPECT_EQ(BarStrokes::erased(page, {}), page);
}

} // namespace

namespace {

// Whether a block of a page image's size (40 MB, a 300-dpi page in 32
// bits), filled and freed, comes back as it was for the next one: memory
// reused, not fresh pages from the system (which come cleared, at the
// cost of faulting each page in and clearing it).
bool aFreedPageIsHandedOutAgain()
{
    constexpr size_t kSize = 40u << 20;
    auto* first = static_cast<volatile char*>(std::malloc(kSize));
    for (size_t i = 0; i < kSize; i += 4096)
        first[i + 100] = 7;
    std::free(const_cast<char*>(first));
    auto* second = static_cast<volatile char*>(std::malloc(kSize));
    size_t kept = 0;
    for (size_t i = 0; i < kSize; i += 4096)
        kept += second[i + 100] == 7 ? 1 : 0;
    std::free(const_cast<char*>(second));
    return kept * 10 > (kSize / 4096) * 9;
}

// In a child process each: the settings hold for the whole process.
TEST(PageMemory, AFreedPageIsReusedNotFaultedInAgain)
{
    // As the C library does by default: mapped anew.
    EXPECT_EXIT(std::exit(aFreedPageIsHandedOutAgain() ? 1 : 0), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            PageMemory::keepFreedPagesForReuse();
            std::exit(aFreedPageIsHandedOutAgain() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
