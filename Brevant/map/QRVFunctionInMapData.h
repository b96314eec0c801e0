#pragma once
#include <QString>

// One function of the map independently of its drawing: its roman numeral
// relative to its key, the secondary key it belongs to (relative to the map
// key), its fixed inversion and level, and the two intervals derived from the
// numerals as degree indexes and degree texts.
struct QRVFunctionInMapData {
    QString f;
    QString f2;
    qint64 inversionPermited = -1; // -1: the caller's inversion
    qint64 minLevel = 0;
    qint64 f1IntervalID = 2;
    QString f1IntervalString;
    qint64 f2IntervalID = -100; // -100: no secondary key
    QString f2IntervalString;
    qint64 originalID = 0;
    qint64 indexInMFCDataArray = 0;

    QRVFunctionInMapData() = default;
    // Stores the values and derives the intervals of f and f2 through the
    // roman-numeral tables; an empty f2 gives -100 and an empty degree text.
    QRVFunctionInMapData(const QString& f, const QString& f2, qint64 inversionPermited, qint64 minLevel,
                         qint64 originalID, qint64 indexInMFCDataArray);
};
