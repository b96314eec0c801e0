#pragma once
#include "Chordwell/core/XMLString.h"

#include <QString>

class QRVData;

// One staff layout template: a name, an id (which also names its file) and
// the layout record, 27 comma-separated values of the lead-sheet settings.
// Applying writes the record into the settings; capturing reads them.
class QRVStaffPreferencesTemplate {
public:
    QRVStaffPreferencesTemplate();
    virtual ~QRVStaffPreferencesTemplate() = default;

    QRVData* datix;
    QString name;
    QString id;
    QString dataString;
    bool isUserFile = false;

    // Number of values in a full record, and the fewest a record may hold.
    static constexpr int kFieldCount = 27;
    static constexpr int kRequiredFieldCount = 22;

    // The record of the current settings, all 27 values.
    virtual void captureSettings();
    // Writes the record into the settings; redraws nothing. A record of
    // fewer than 22 fields is not applied (false); a number field that reads
    // as no number keeps its setting. Both are reported on the console.
    virtual bool apply();
    // The "t" element (capturing the settings first when asked), also
    // written to the console. The record is escaped as XML text, the name
    // with QRVData::encodeXML as the reader expects.
    virtual XMLString xmlElement(bool capture);

    // Ids name files: exactly 20 ASCII letters and digits.
    static bool isSafeID(const QString& id);
};
