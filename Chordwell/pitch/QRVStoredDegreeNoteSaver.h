#pragma once
#include "Chordwell/core/XMLString.h"
#include "Chordwell/pitch/QRVStoredDegreeNote.h"

#include <QString>
#include <optional>

class QRVData;

// Writes a degree note as the record of one "sdn" element of the stored-notes
// catalogue and reads it back. The record has nine comma-separated fields:
// catMID, isValid, degreeIndex, outDegreeIndexFromAbove, cttension,
// isInStructure, isChordTone, isTension, isAvoid (Booleans as "1"/"0"); the
// name is escaped with QRVData::encodeXML, its commas included, and each
// field is decoded after the record is split at its commas.
class QRVStoredDegreeNoteSaver {
public:
    QRVStoredDegreeNoteSaver();

    QRVData* datix;

    // A builder holding the one element "sdn" with the encoded record.
    XMLString compressedXML(const QRVStoredDegreeNote& note) const;
    QString encodeData(const QRVStoredDegreeNote& note) const;
    // Malformed numbers read as defaults (catMID 0, degree indexes 2, the
    // root); a degree index outside 0-49 also reads as 2. A Boolean is true
    // only for "1". A record of fewer than nine fields gives the invalid
    // degree note and a console line.
    QRVStoredDegreeNote loadEncodedData(const QString& text) const;

    // A whole field that is an optional sign and one or more decimal digits,
    // within 64 bits; absent otherwise (also for spaces or an empty field).
    static std::optional<qint64> integerField(const QString& field);
};
