#pragma once
#include <QtGlobal>

// Two map functions (by original ID) that one cadence arrow stands for, and
// the colour group of the arrow when they are played one after the other:
// 0 strong, 1 weakest, 2 normal.
struct QRVFunctionPair {
    qint64 f0OriginalId = 0;
    qint64 f1OriginalId = 0;
    qint64 colorGroup = 0;
};
