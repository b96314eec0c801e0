#pragma once
#include <QtGlobal>

// A cadence that ends on a function, with the function it comes from.
struct QRVPreviousFunctionCadence {
    qint64 prevFunctionIndex = 0;
    qint64 cadenceID = 0;
};
