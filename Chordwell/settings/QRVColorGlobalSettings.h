#pragma once
#include <QtGlobal>

class QRVData;

// Keeps the index of the current colour theme under "colorThemeIndex".
class QRVColorGlobalSettings {
public:
    // Takes the stored index when there is one, else 0.
    QRVColorGlobalSettings();

    static QRVColorGlobalSettings& sharedColorGlobalSettings();

    QRVData* datix;
    qint64 colorThemeIndex = 0;

    void saveDatos();
    void loadDatos();
};
