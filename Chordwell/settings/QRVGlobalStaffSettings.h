#pragma once
#include "Chordwell/settings/QRVStaffSettingsBase.h"

// Settings of the framework's staff view: the split point between the hands,
// which notes are coloured, whether harmony is shown, and the spacing factors
// of the staff styles, stored under the field names.
class QRVGlobalStaffSettings : public QRVStaffSettingsBase {
public:
    // Defaults only; the store is not read.
    QRVGlobalStaffSettings();

    // The shared instance, created with the defaults on first use.
    static QRVGlobalStaffSettings& sharedGlobalStaffSettings();

    // Spacing factors by staff style id: the compressed style (1) works on a
    // scale of its own; every other id takes the normal factors.
    double noteSpacingFactor(qint64 staffStyleInt) const;
    double minSpacingFactor(qint64 staffStyleInt) const;
    double barlineSpacingFactor(qint64 staffStyleInt) const;
};
