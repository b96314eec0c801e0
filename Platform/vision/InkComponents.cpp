/*
 * Labels connected ink in an area of a page with a flood fill on an explicit stack, and measures
 * the paper enclosed by one component. find thresholds a grey image of the area and grows each
 * unvisited ink pixel through its eight neighbours. It drops components that touch a cut edge of
 * the area and stores the rest as a page box, a pixel count and a box-sized mask. holes reads only
 * that mask: it floods paper through four neighbours in a frame one pixel wider than the box and
 * reports each patch not joined to the frame. Ink joined diagonally therefore still closes a
 * counter.
 */
#include "Platform/vision/InkComponents.h"

#include <algorithm>

namespace plat {

std::vector<QRect> InkComponents::Component::holes(int minimumArea) const
{
    // Paper reached from outside the box (a one-pixel frame around it) is
    // open; every other patch of paper is a counter.
    const int w = box.width() + 2, h = box.height() + 2;
    std::vector<uchar> seen(size_t(w) * size_t(h), 0);
    // Frame coordinates are box coordinates plus one; ink() is false outside the box, so the frame
    // is always paper.
    auto paper = [this](int x, int y) { return !ink(x - 1, y - 1); };
    std::vector<QRect> found;
    std::vector<int> stack;
    // Index 0 is the frame's top-left corner, always paper and unseen, so the first fill is the
    // outside. The frame is one connected ring, so that fill takes in all paper open to it.
    for (int start = 0; start < w * h; ++start) {
        if (seen[size_t(start)] || !paper(start % w, start / w))
            continue;
        const bool outside = start == 0;
        int left = w, top = h, right = -1, bottom = -1, area = 0;
        stack.push_back(start);
        seen[size_t(start)] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            ++area;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // Paper joins through its four neighbours only, so that a
            // diagonal gap in the ink does not open a counter.
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int i = n[1] * w + n[0];
                if (!seen[size_t(i)] && paper(n[0], n[1])) {
                    seen[size_t(i)] = 1;
                    stack.push_back(i);
                }
            }
        }
        // Boxes shift back into box coordinates: a 5x5 ring one pixel thick yields a 3x3 hole,
        // frame cells 2 to 4, returned as QRect from (1,1) to (3,3) with area 9.
        if (!outside && area >= minimumArea)
            found.push_back(QRect(QPoint(left - 1, top - 1), QPoint(right - 1, bottom - 1)));
    }
    return found;
}

std::vector<InkComponents::Component> InkComponents::find(const QImage& page, const QRect& area, int dark,
                                                          size_t maximumCount)
{
    std::vector<Component> found;
    const QRect band = area.intersected(page.rect());
    // An area wholly off the page gives no components.
    if (band.width() < 1 || band.height() < 1)
        return found;
    // A whole grey page is read as it is (a copy of ten megapixels costs
    // more than the search).
    const QImage grey = (band == page.rect() ? page : page.copy(band)).convertToFormat(QImage::Format_Grayscale8);
    const int w = band.width(), h = band.height();
    // Ink pixels already taken into a component.
    std::vector<uchar> taken(size_t(w) * size_t(h), 0);
    // Coordinates here are band-relative; ink is grey strictly under dark.
    auto ink = [&grey, dark](int x, int y) { return grey.constScanLine(y)[x] < dark; };
    std::vector<int> stack, members;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (taken[size_t(y0) * size_t(w) + size_t(x0)] || !ink(x0, y0))
                continue;
            members.clear();
            stack.push_back(y0 * w + x0);
            // Pixels are marked when pushed rather than when popped, so each enters the stack
            // once.
            taken[size_t(y0) * size_t(w) + size_t(x0)] = 1;
            int left = x0, right = x0, top = y0, bottom = y0;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                members.push_back(at);
                const int x = at % w, y = at / w;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        uchar& t = taken[size_t(ny) * size_t(w) + size_t(nx)];
                        if (!t && ink(nx, ny)) {
                            t = 1;
                            stack.push_back(ny * w + nx);
                        }
                    }
            }
            // A component touching the area's edge goes on beyond it.
            const bool crossing = (left == 0 && band.left() > 0) || (top == 0 && band.top() > 0) ||
                (right == w - 1 && band.right() < page.width() - 1) ||
                (bottom == h - 1 && band.bottom() < page.height() - 1);
            // A dropped component's pixels stay marked taken, so none of them is found again as
            // the start of another component.
            if (crossing)
                continue;
            Component c;
            c.box = QRect(band.left() + left, band.top() + top, right - left + 1, bottom - top + 1);
            c.pixels = int(members.size());
            c.mask.assign(size_t(c.box.width()) * size_t(c.box.height()), 0);
            for (int at : members)
                c.mask[size_t(at / w - top) * size_t(c.box.width()) + size_t(at % w - left)] = 1;
            found.push_back(std::move(c));
            // The cap counts kept components in scan order, so once it is reached, components
            // whose first pixel lies further down are never seen.
            if (found.size() >= maximumCount)
                break;
        }
        if (found.size() >= maximumCount)
            break;
    }
    // Sorted by left edge only; std::sort is not stable, so components with equal lefts come in no
    // set order.
    std::sort(found.begin(), found.end(),
              [](const Component& a, const Component& b) { return a.box.left() < b.box.left(); });
    return found;
}

} // namespace plat
