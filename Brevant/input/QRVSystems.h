#pragma once
#include "Brevant/input/QRVSystem.h"

#include <memory>
#include <vector>

// The printed lines of a scanned chart and the spread of its text objects'
// sizes and places (medians and the 1.5-interquartile fences).
class QRVSystems {
public:
    std::vector<std::shared_ptr<QRVSystem>> sysLista;
    double initialSystemsMinX = 0, initialSystemsMaxX = 100, initialMaxHeight = 0;
    double distLowerfence = 0, distUpperfence = 0, doubtfulShortDistance = 0;
    double estimatedDistanceBetween = 0, estimatedBar4Width = 0;
    double tObjWidthLowerFence = 0, tObjWidthUpperFence = 0, tObjWidthMedian = 0;
    double tObjHeightLowerFence = 0, tObjHeightUpperFence = 0, tObjHeightMedian = 0;
    double tObjMinXLowerFence = 0, tObjMinXUpperFence = 0, tObjMinXMedian = 0;

    // Figures from the systems held: extents, distances between lines and
    // the spread of the objects' widths, heights and left edges.
    void measure();

    struct Spread {
        double lowerFence = 0, median = 0, upperFence = 0;
    };
    static Spread spread(std::vector<double> values);
};
