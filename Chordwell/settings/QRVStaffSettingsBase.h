#pragma once
#include <QString>
#include <QtGlobal>

class QRVData;

// The fields that the staff view's settings and the simple staff's settings
// share, stored under the field names behind a key prefix of each class's own
// (none for the staff view, "SS" for the simple staff). Starts from the
// defaults; the store is read and written only through loadDatos() and
// saveDatos(), and the loader takes only the keys that are present.
class QRVStaffSettingsBase {
public:
    QRVData* datix;
    qint64 splitPoint = 60; // MIDI note number; 60 is middle C
    bool colorApproachStaffNotes = false;
    bool colorStaffRoots = false;
    bool colorFirstInPattern = false;
    bool isHarmonyOn = false;

    // prefix + "splitPoint", "colorApproachStaffNotes", "colorStaffRoots",
    // "colorFirstInPattern", "isHarmonyOn", in this order.
    void saveDatos();
    void loadDatos();

protected:
    explicit QRVStaffSettingsBase(QString keyPrefix);

private:
    QString key(const char* name) const;
    QString prefix;
};
