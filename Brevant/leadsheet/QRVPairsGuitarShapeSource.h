#pragma once
#include "Brevant/leadsheet/QRVGuitarShapeSource.h"

class QRVPairsGuitarChordsMaster;

// The guitar row's shapes from the pairs table of the guitar panel.
class QRVPairsGuitarShapeSource : public QRVGuitarShapeSource {
public:
    explicit QRVPairsGuitarShapeSource(const QRVPairsGuitarChordsMaster& pairs);
    std::optional<QRVGuitarChordData> randomShape(qint64 pairIndex, qint64 root) override;
    std::optional<QRVGuitarChordData> closestShape(qint64 pairIndex, qint64 root, qint64 previousFret) override;

private:
    const QRVPairsGuitarChordsMaster& pairs;
};
