#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"

#include <optional>
#include <vector>

class QRVGuitarChordsMaster;
struct QRVStoredStructureChordPair;

// One shape usable for one chord-scale pair, with the number of its sounding
// strings that play a tension of the pair.
struct QRVGuitarChordInPair {
    qint64 gChordID = 0;
    qint64 pairCatID = 0;
    qint64 tensionAmount = 0;
};

// The usable shapes of one pair, in catalogue order; pairCatID -1 for an
// entry no pair filled.
struct QRVPairGuitarChords {
    qint64 pairCatID = -1;
    std::vector<QRVGuitarChordInPair> gChords;
};

// The table of guitar shapes per chord-scale pair, built once from the pair
// database and the shape catalogue: a shape is usable for a pair when every
// note it sounds lies in the pair's scale and every guide tone of the pair
// sounds. It answers which shapes fit a root, a random shape and a shape
// close to a previous position. A pair without shapes, a query before the
// table is built or a pair id outside it has no shape to give.
class QRVPairsGuitarChordsMaster {
public:
    struct gcDistance {
        qint64 targetIndexInArray = 0;
        qint64 absDistance = 0;
    };

    static QRVPairsGuitarChordsMaster& sharedPairsGuitarChordsMaster();

    explicit QRVPairsGuitarChordsMaster(const QRVGuitarChordsMaster& guitarChordsMaster);
    virtual ~QRVPairsGuitarChordsMaster() = default;

    std::vector<QRVPairGuitarChords> pairsGuitarChords;
    const QRVGuitarChordsMaster& guitarChordsMaster;

    // The shapes of a pair that fit the root without leaving the low frets.
    virtual std::vector<QRVGuitarChordData> guitarChords(qint64 forPair, qint64 root) const;
    // The shapes of a pair, in catalogue order, that fit the root with every
    // fret above the nut.
    std::vector<QRVGuitarChordData> shapesAboveTheNut(qint64 forPair, qint64 root) const;
    // A shape with a tension low on the neck; none when no shape fits.
    virtual std::optional<QRVGuitarChordData> randomGuitarChord(qint64 pairIndex, qint64 root) const;
    // A shape whose root fret lies close to `previous` (a fret number); none
    // when no shape of the pair fits above the nut.
    virtual std::optional<QRVGuitarChordData> closestGuitarChord(qint64 pairIndex, qint64 root, qint64 previous) const;
    // Rebuilds the table from the shared pair database.
    virtual void buildPairsGuitarChords();
    // Rebuilds it from the given pairs (indexed by their catalogue ids).
    void buildPairsGuitarChords(const std::vector<QRVStoredStructureChordPair>& pairs);

    // The shapes of a pair; empty for an id outside the table.
    const std::vector<QRVGuitarChordInPair>& shapesOfPair(qint64 pairCatID) const;
    // Whether a shape is usable for a pair, and how many tensions it sounds.
    // What a shape holds beside its chord's name, as a guitarist reads it:
    // the tensions it adds, then the chord tones it leaves out, e.g. "#11,
    // no 5" for xx3455 over F in Lydian (F B E A). Empty for a plain shape.
    static QString shapeTonesText(const QRVGuitarChordData& shape, qint64 pairCatID);
    static std::optional<qint64> tensionsIfUsable(const QRVGuitarChordData& shape,
                                                  const QRVStoredStructureChordPair& pair);
    // Shapes and pairs counted for the start-up line.
    qint64 pairsWithShapes() const;
    // "Guitar shapes: N shapes, P of Q chord-scale pairs with shapes".
    QString summaryLine() const;

private:
    // The shapes whose root lies on frets 1-7 of its string; else the
    // pair's candidates for the root; else all of `from`.
    std::vector<QRVGuitarChordData> lowOnTheNeck(const std::vector<QRVGuitarChordData>& from, qint64 pairIndex,
                                                 qint64 root) const;
    const QRVGuitarChordData& shapeOf(const QRVGuitarChordInPair& entry) const;
    // Whether the chord of the pair has a perfect fifth (read at build time).
    std::vector<bool> fifthIsPerfect;
};
