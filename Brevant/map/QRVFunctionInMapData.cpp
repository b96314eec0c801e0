/*
 * Builds one map function's data and derives, through the shared roman-numeral tables, the
 * interval index and degree text of its numeral and of its secondary key.
 */
#include "Brevant/map/QRVFunctionInMapData.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/QRVRomanMaster.h"

namespace {

// The degree text for an index, or an empty string when the index lies outside the degrees table,
// for example a negative one.
QString degreeText(qint64 index)
{
    const std::vector<QString>& degrees = KStoredMaster::degreesArray();
    return (index >= 0 && index < qint64(degrees.size())) ? degrees[size_t(index)] : QString();
}

} // namespace

QRVFunctionInMapData::QRVFunctionInMapData(const QString& f, const QString& f2, qint64 inversionPermited,
                                           qint64 minLevel, qint64 originalID, qint64 indexInMFCDataArray)
    : f(f)
    , f2(f2)
    , inversionPermited(inversionPermited)
    , minLevel(minLevel)
    , originalID(originalID)
    , indexInMFCDataArray(indexInMFCDataArray)
{
    const auto roman = QRVRomanMaster::sharedRomanMaster();
    f1IntervalID = roman->romanToIntervalID(f);
    f1IntervalString = degreeText(f1IntervalID);
    if (f2.isEmpty()) {
        f2IntervalID = -100;
        f2IntervalString.clear();
    } else {
        f2IntervalID = roman->romanToIntervalID(f2);
        f2IntervalString = degreeText(f2IntervalID);
    }
}
