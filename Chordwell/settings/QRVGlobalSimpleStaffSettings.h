#pragma once
#include "Chordwell/settings/QRVStaffSettingsBase.h"

// The staff settings of the notation subsystem's simple staff: the same
// fields as the staff view's settings, stored under keys that start with "SS"
// ("SSsplitPoint", "SScolorApproachStaffNotes", "SScolorStaffRoots",
// "SScolorFirstInPattern", "SSisHarmonyOn").
class QRVGlobalSimpleStaffSettings : public QRVStaffSettingsBase {
public:
    // Defaults only; the store is not read.
    QRVGlobalSimpleStaffSettings();

    // The shared instance, created with the defaults on first use.
    static QRVGlobalSimpleStaffSettings& sharedGlobalSimpleStaffSettings();
};
