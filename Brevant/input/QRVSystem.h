#pragma once
#include <QRectF>

#include <memory>
#include <vector>

class QRVTextObject;

// One printed line (staff system) of a scanned chart and the text objects on it.
class QRVSystem {
public:
    QRectF boundingBox;
    std::vector<std::shared_ptr<QRVTextObject>> tLista;
    QRectF intersectionBox;
    double distanceToPreviousSystem = 0, distanceToNextSystem = 0;
    double distanceToPrevMostlyValidSystem = 0, distanceToNextMostlyValidSystem = 0;
    double tObjsMinYMedian = 0, tObjsMinYLowerFence = 0, tObjsMinYUpperFence = 0;
    double tOBjMinX = 0;
    bool isMostlyValid = false;
    bool markedForRemoval = false;
    int rightBarlinesCount = 0;
    double averageMeasureWidth = 0;

    // Adds a text object and grows the boxes.
    void add(const std::shared_ptr<QRVTextObject>& object);
    // Box, fences and validity from the objects held (half or more chords).
    void measure();
};
