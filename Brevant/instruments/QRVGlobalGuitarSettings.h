#pragma once
#include <QtGlobal>

class QRVData;

// The fretboard's shared settings: fret count and insets.
class QRVGlobalGuitarSettings {
public:
    static QRVGlobalGuitarSettings& sharedGlobalGuitarSettings();

    QRVData& datix;
    qint64 fretCount = 12;
    double xGuitarInsetMargin = 10.0;
    double yGuitarInsetMargin = 12.0;

private:
    QRVGlobalGuitarSettings();
};
