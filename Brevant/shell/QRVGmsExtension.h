#pragma once

class QRVData;

// The share of the upper half of the main screen's split (0 = upper half
// collapsed, 1 = lower half collapsed), kept under "splitTopPercentageHeight".
class QRVGmsExtension {
public:
    static QRVGmsExtension& shared();
    QRVGmsExtension();

    QRVData& datix;
    double splitTopPercentageHeight = 0.5;
};
