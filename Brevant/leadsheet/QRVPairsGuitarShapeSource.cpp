/*
 * Adapts the guitar pairs table to the shape-source interface by passing each request straight
 * through. It holds only a reference, so the table must outlive it.
 */
#include "Brevant/leadsheet/QRVPairsGuitarShapeSource.h"

#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"

QRVPairsGuitarShapeSource::QRVPairsGuitarShapeSource(const QRVPairsGuitarChordsMaster& pairs)
    : pairs(pairs)
{
}

std::optional<QRVGuitarChordData> QRVPairsGuitarShapeSource::randomShape(qint64 pairIndex, qint64 root)
{
    return pairs.randomGuitarChord(pairIndex, root);
}

std::optional<QRVGuitarChordData> QRVPairsGuitarShapeSource::closestShape(qint64 pairIndex, qint64 root,
                                                                          qint64 previousFret)
{
    return pairs.closestGuitarChord(pairIndex, root, previousFret);
}
