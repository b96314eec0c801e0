#pragma once
#include <QtGlobal>

class QRVData;

// The staff settings of the notation subsystem's simple staff: the same
// fields as the staff view's settings, stored under keys that start with "SS".
// Starts from its defaults; the store is read and written only through
// loadDatos() and saveDatos().
class QRVGlobalSimpleStaffSettings {
public:
    // Defaults only; the store is not read.
    QRVGlobalSimpleStaffSettings();

    // The shared instance, created with the defaults on first use.
    static QRVGlobalSimpleStaffSettings& sharedGlobalSimpleStaffSettings();

    QRVData* datix;
    qint64 splitPoint = 60;   // MIDI note number; 60 is middle C
    bool colorApproachStaffNotes = false;
    bool colorStaffRoots = false;
    bool colorFirstInPattern = false;
    bool isHarmonyOn = false;

    // "SSsplitPoint", "SScolorApproachStaffNotes", "SScolorStaffRoots",
    // "SScolorFirstInPattern", "SSisHarmonyOn"; the loader takes only the
    // keys that are present.
    void saveDatos();
    void loadDatos();
};
