/*
 * measure runs each system's own measure first. It then takes the horizontal extent and tallest
 * height over all systems and the vertical gap between each pair of neighbouring systems, storing
 * each gap on both neighbours. It also collects every text object's width, height and left edge.
 * spread turns each list into a lower fence, median and upper fence, which fill the chart-wide
 * figures.
 */
#include "Brevant/input/QRVSystems.h"

#include "Brevant/input/QRVTextObject.h"

#include <algorithm>

QRVSystems::Spread QRVSystems::spread(std::vector<double> values)
{
    // An empty list gives all three figures as zero, as happens for distances when there is only
    // one system.
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    auto at = [&values](double q) {
        const double position = q * double(values.size() - 1);
        const size_t low = size_t(position);
        const size_t high = std::min(low + 1, values.size() - 1);
        return values[low] + (values[high] - values[low]) * (position - double(low));
    };
    const double q1 = at(0.25), q3 = at(0.75);
    // For {1, 2, 3, 4, 100}: q1 = 2, median = 3, q3 = 4, so the fences are −1 and 7 and the 100
    // falls outside.
    return {q1 - 1.5 * (q3 - q1), at(0.5), q3 + 1.5 * (q3 - q1)};
}

void QRVSystems::measure()
{
    std::vector<double> widths, heights, lefts, distances;
    for (size_t i = 0; i < sysLista.size(); ++i) {
        QRVSystem& system = *sysLista[i];
        system.measure();
        // The first system seeds the extents, so the defaults of 0 and 100 survive only when there
        // are no systems.
        if (i == 0) {
            initialSystemsMinX = system.boundingBox.left();
            initialSystemsMaxX = system.boundingBox.right();
        }
        initialSystemsMinX = std::min(initialSystemsMinX, system.boundingBox.left());
        initialSystemsMaxX = std::max(initialSystemsMaxX, system.boundingBox.right());
        initialMaxHeight = std::max(initialMaxHeight, system.boundingBox.height());
        if (i > 0) {
            // A system whose top lies above the previous system's bottom gives a negative
            // distance.
            const double distance = system.boundingBox.top() - sysLista[i - 1]->boundingBox.bottom();
            system.distanceToPreviousSystem = distance;
            sysLista[i - 1]->distanceToNextSystem = distance;
            distances.push_back(distance);
        }
        for (const auto& object : system.tLista) {
            widths.push_back(object->boundingRect.width());
            heights.push_back(object->boundingRect.height());
            lefts.push_back(object->boundingRect.left());
        }
    }
    const Spread d = spread(distances), w = spread(widths), h = spread(heights), x = spread(lefts);
    distLowerfence = d.lowerFence;
    distUpperfence = d.upperFence;
    estimatedDistanceBetween = d.median;
    doubtfulShortDistance = d.median / 2;
    tObjWidthLowerFence = w.lowerFence;
    tObjWidthMedian = w.median;
    tObjWidthUpperFence = w.upperFence;
    tObjHeightLowerFence = h.lowerFence;
    tObjHeightMedian = h.median;
    tObjHeightUpperFence = h.upperFence;
    tObjMinXLowerFence = x.lowerFence;
    tObjMinXMedian = x.median;
    tObjMinXUpperFence = x.upperFence;
    // A quarter of the overall width: systems spanning 0 to 800 give 200.
    estimatedBar4Width = (initialSystemsMaxX - initialSystemsMinX) / 4;
}
