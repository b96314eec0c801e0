#pragma once
#include <QString>
#include <QtGlobal>

// Field readers of the comma records of the song files: a field that is not a
// number takes the caller's default; Booleans are true only for "1". Texts are
// not trimmed (" 1" is not "1").
namespace QRVRecordFields {

// A decimal integer with an optional leading "+" or "-", nothing else.
qint64 integer(const QString& field, qint64 fallback);
// A decimal real ("0.80", "-1.00", "1e3"); no spaces around it.
double real(const QString& field, double fallback);
inline bool flag(const QString& field)
{
    return field == QLatin1String("1");
}

} // namespace QRVRecordFields
