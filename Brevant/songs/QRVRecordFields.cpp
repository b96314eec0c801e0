/*
 * Turns the text fields of song-file records into numbers, returning the caller's fallback for any
 * field that is not wholly a valid number.
 */
#include "Brevant/songs/QRVRecordFields.h"

#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"

#include <cmath>

namespace QRVRecordFields {

qint64 integer(const QString& field, qint64 fallback)
{
    return QRVStoredDegreeNoteSaver::integerField(field).value_or(fallback);
}

double real(const QString& field, double fallback)
{
    if (field.isEmpty() || field.front().isSpace() || field.back().isSpace())
        return fallback;
    bool ok = false;
    const double value = field.toDouble(&ok);
    // Parsed infinities and NaN also fall back.
    return (ok && std::isfinite(value)) ? value : fallback;
}

} // namespace QRVRecordFields
