#pragma once
#include <QtGlobal>

class QRVData;

// Settings of the framework's staff view: the split point between the hands,
// which notes are coloured, whether harmony is shown, and the spacing factors
// of the staff styles. Starts from its defaults; the store is read and written
// only through loadDatos() and saveDatos().
class QRVGlobalStaffSettings {
public:
    // Defaults only; the store is not read.
    QRVGlobalStaffSettings();

    // The shared instance, created with the defaults on first use.
    static QRVGlobalStaffSettings& sharedGlobalStaffSettings();

    QRVData* datix;
    qint64 splitPoint = 60;   // MIDI note number; 60 is middle C
    bool colorApproachStaffNotes = false;
    bool colorStaffRoots = false;
    bool colorFirstInPattern = false;
    bool isHarmonyOn = false;

    // Spacing factors by staff style id: the compressed style (1) works on a
    // scale of its own; every other id takes the normal factors.
    double noteSpacingFactor(qint64 staffStyleInt) const;
    double minSpacingFactor(qint64 staffStyleInt) const;
    double barlineSpacingFactor(qint64 staffStyleInt) const;

    // "splitPoint", "colorApproachStaffNotes", "colorStaffRoots",
    // "colorFirstInPattern", "isHarmonyOn"; the loader takes only the keys
    // that are present.
    void saveDatos();
    void loadDatos();
};
