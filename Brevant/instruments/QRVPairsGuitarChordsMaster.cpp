#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"

#include "Brevant/instruments/QRVGuitarChordsMaster.h"
#include "Chordwell/core/QRVRandomInt.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <QStringList>
#include <algorithm>
#include <bitset>
#include <set>

namespace {

qint64 rootStringFret(const QRVGuitarChordData& s)
{
    return s.noteDataArray.size() == 6 ? s.noteDataArray[size_t(s.cuerdaRoot - 1)].relativeFretNum : 0;
}

// The root's place on the root string without turning 0 into 12.
qint64 rootPos(const QRVGuitarChordData& s, qint64 p)
{
    return (((p % 12) + 12 - QRVGuitarChordData::openPitchClass(s.cuerdaRoot)) % 12 + 12) % 12;
}

bool fitsAboveNut(const QRVGuitarChordData& s, qint64 p)
{
    return s.fretOnRootString(p) >= rootStringFret(s);
}

bool inLowFrets(const QRVGuitarChordData& s, qint64 p)
{
    return s.bar.fretNum + s.fretOnRootString(p) - rootStringFret(s) <= 7;
}

// Whether the shape sounds the chord the symbol names rather than another
// chord of the same scale: the chord's third, or its suspended note, sounds
// and no other third does (a minor chord never gets a major third, a sus
// chord no third at all); a minor chord with a perfect fifth sounds no flat
// or sharp fifth (it may leave its fifth out), so that a blues scale's flat
// fifth never turns an m7 into an m7b5; and a chord with a perfect fifth
// leaves it out only for a colour.
// Pitch classes as bits 0 to 11 (a shape's notes are checked against every
// pair at start-up: sets of bits cost nothing to build).
using PitchClasses = std::bitset<12>;

bool holdsTheChordsOwnTones(const PitchClasses& sounding, const QRVStoredStructureChordPair& pair)
{
    PitchClasses tones;
    for (const QRVStoredDegreeNote& t : pair.chordTones)
        if (const int pc = t.midiMod12(0); t.isValid && pc >= 0 && pc < 12)
            tones.set(size_t(pc));
    const bool minorThird = tones[3];
    const bool majorThird = tones[4];
    const auto sounds = [&sounding](int pc) { return sounding[size_t(pc)]; };
    if (minorThird || majorThird) {
        if (!sounds(minorThird ? 3 : 4))
            return false;
        // A major chord's minor third is the dominant's sharp ninth.
        if (minorThird ? sounds(4) : (sounds(3) && !pair.isDominant))
            return false;
    } else {
        // Suspended: its fourth, or its second when it has no fourth.
        const int suspended = tones[5] ? 5 : (tones[2] ? 2 : -1);
        if (suspended >= 0 && !sounds(suspended))
            return false;
        if (sounds(3) || sounds(4))
            return false;
    }
    if (minorThird && pair.isCtFifthPerfect && (sounds(6) || sounds(8)))
        return false;
    // A perfect fifth gives way only to a colour: a grip of four different
    // notes (a ninth, eleventh or thirteenth in its place) or a suspended
    // chord stacked in fourths. So a major chord whose scale holds a sharp
    // fifth never gets an augmented triad.
    const bool stackedFourths = sounding == PitchClasses((1u << 0) | (1u << 5) | (1u << 10));
    if (tones[7] && pair.isCtFifthPerfect && !sounds(7) && sounding.count() < 4 && !stackedFourths)
        return false;
    return true;
}

template <typename Pick>
std::vector<QRVGuitarChordData> filtered(const std::vector<QRVGuitarChordData>& from, Pick pick)
{
    std::vector<QRVGuitarChordData> kept;
    std::copy_if(from.begin(), from.end(), std::back_inserter(kept), pick);
    return kept;
}

const QRVGuitarChordData& pickAtRandom(const std::vector<QRVGuitarChordData>& from)
{
    return from[size_t(QRVRandomInt().random(0, qint64(from.size()) - 1))];
}

} // namespace

QRVPairsGuitarChordsMaster& QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster()
{
    static QRVPairsGuitarChordsMaster shared(QRVGuitarChordsMaster::sharedGuitarChordsMaster());
    return shared;
}

QRVPairsGuitarChordsMaster::QRVPairsGuitarChordsMaster(const QRVGuitarChordsMaster& guitarChordsMaster)
    : guitarChordsMaster(guitarChordsMaster)
{
}

const QRVGuitarChordData& QRVPairsGuitarChordsMaster::shapeOf(const QRVGuitarChordInPair& entry) const
{
    return guitarChordsMaster.shape(entry.gChordID);
}

const std::vector<QRVGuitarChordInPair>& QRVPairsGuitarChordsMaster::shapesOfPair(qint64 pairCatID) const
{
    static const std::vector<QRVGuitarChordInPair> none;
    if (pairCatID < 0 || pairCatID >= qint64(pairsGuitarChords.size()))
        return none;
    return pairsGuitarChords[size_t(pairCatID)].gChords;
}

std::optional<qint64> QRVPairsGuitarChordsMaster::tensionsIfUsable(const QRVGuitarChordData& shape,
                                                                   const QRVStoredStructureChordPair& pair)
{
    if (shape.relativeMidis.size() < 2)
        return std::nullopt;
    qint64 tensions = 0;
    std::set<int> guideTonesSounding;
    PitchClasses sounding;
    for (const qint64 v : shape.relativeMidis)
        sounding.set(size_t(((v % 12) + 12) % 12));
    if (!holdsTheChordsOwnTones(sounding, pair))
        return std::nullopt;
    for (const qint64 v : shape.relativeMidis) {
        const auto dn = pair.relativeMidiNoteToAnyNoteInScaleDegreeNote(v);
        // A tension the chord's scale avoids is no note of its shape.
        if (!dn || (dn->isTension && dn->isAvoid))
            return std::nullopt;
        if (dn->isTension)
            ++tensions; // tensions count per string
        else if (pair.degreeNoteIsGuideTone(*dn))
            guideTonesSounding.insert(dn->catMID);
    }
    // Every guide tone must sound: a doubled third does not stand for the
    // seventh (an m7 shape is no m6 shape, a triad no 6 chord).
    for (const QRVStoredDegreeNote& g : pair.guideTones)
        if (!guideTonesSounding.count(g.catMID))
            return std::nullopt;
    return tensions;
}

void QRVPairsGuitarChordsMaster::buildPairsGuitarChords()
{
    buildPairsGuitarChords(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs);
}

void QRVPairsGuitarChordsMaster::buildPairsGuitarChords(const std::vector<QRVStoredStructureChordPair>& pairs)
{
    pairsGuitarChords.assign(pairs.size(), QRVPairGuitarChords());
    fifthIsPerfect.assign(pairs.size(), false);
    for (const QRVStoredStructureChordPair& pair : pairs) {
        if (pair.catMID < 0 || pair.catMID >= qint64(pairs.size()))
            continue;
        QRVPairGuitarChords entry;
        entry.pairCatID = pair.catMID;
        for (const QRVGuitarChordData& shape : guitarChordsMaster.guitarChordsDataArray)
            if (const auto tensions = tensionsIfUsable(shape, pair))
                entry.gChords.push_back({shape.originalID, pair.catMID, *tensions});
        pairsGuitarChords[size_t(pair.catMID)] = entry;
        fifthIsPerfect[size_t(pair.catMID)] = pair.isCtFifthPerfect;
    }
}

qint64 QRVPairsGuitarChordsMaster::pairsWithShapes() const
{
    return std::count_if(pairsGuitarChords.begin(), pairsGuitarChords.end(),
                         [](const QRVPairGuitarChords& p) { return !p.gChords.empty(); });
}

QString QRVPairsGuitarChordsMaster::summaryLine() const
{
    return QStringLiteral("Guitar shapes: %1 shapes, %2 of %3 chord-scale pairs with shapes")
        .arg(qint64(guitarChordsMaster.guitarChordsDataArray.size()) - 1)
        .arg(pairsWithShapes())
        .arg(pairsGuitarChords.size());
}

std::vector<QRVGuitarChordData> QRVPairsGuitarChordsMaster::guitarChords(qint64 forPair, qint64 root) const
{
    std::vector<QRVGuitarChordData> result;
    for (const QRVGuitarChordInPair& entry : shapesOfPair(forPair)) {
        const QRVGuitarChordData& s = shapeOf(entry);
        if (fitsAboveNut(s, root) && inLowFrets(s, root))
            result.push_back(s);
    }
    return result;
}

std::vector<QRVGuitarChordData> QRVPairsGuitarChordsMaster::shapesAboveTheNut(qint64 forPair, qint64 root) const
{
    std::vector<QRVGuitarChordData> result;
    for (const QRVGuitarChordInPair& entry : shapesOfPair(forPair))
        if (fitsAboveNut(shapeOf(entry), root))
            result.push_back(shapeOf(entry));
    return result;
}

std::vector<QRVGuitarChordData> QRVPairsGuitarChordsMaster::lowOnTheNeck(const std::vector<QRVGuitarChordData>& from,
                                                                         qint64 pairIndex, qint64 root) const
{
    std::vector<QRVGuitarChordData> kept = filtered(from, [root](const QRVGuitarChordData& s) {
        const qint64 pos = rootPos(s, root);
        return pos >= 1 && pos <= 7;
    });
    if (!kept.empty())
        return kept;
    const std::vector<QRVGuitarChordData> candidates = guitarChords(pairIndex, root);
    return candidates.empty() ? from : candidates;
}

std::optional<QRVGuitarChordData> QRVPairsGuitarChordsMaster::randomGuitarChord(qint64 pairIndex, qint64 root) const
{
    std::vector<QRVGuitarChordData> a;
    for (const QRVGuitarChordInPair& entry : shapesOfPair(pairIndex))
        if (entry.tensionAmount >= 1 && fitsAboveNut(shapeOf(entry), root))
            a.push_back(shapeOf(entry));
    const std::vector<QRVGuitarChordData> b = lowOnTheNeck(a, pairIndex, root);
    if (b.empty())
        return std::nullopt;
    return pickAtRandom(b);
}

std::optional<QRVGuitarChordData> QRVPairsGuitarChordsMaster::closestGuitarChord(qint64 pairIndex, qint64 root,
                                                                                 qint64 previous) const
{
    const std::vector<QRVGuitarChordInPair>& list = shapesOfPair(pairIndex);
    if (list.empty())
        return std::nullopt;
    const bool perfectFifth = fifthIsPerfect[size_t(pairIndex)];
    std::vector<QRVGuitarChordData> a;
    for (const QRVGuitarChordInPair& entry : list)
        if ((entry.tensionAmount >= 1 || !perfectFifth) && fitsAboveNut(shapeOf(entry), root))
            a.push_back(shapeOf(entry));
    // Without a preferred shape any shape that fits above the nut will do; a
    // shape reaching below the nut is never given.
    if (a.empty())
        a = shapesAboveTheNut(pairIndex, root);
    if (a.empty())
        return std::nullopt;
    std::vector<QRVGuitarChordData> l = lowOnTheNeck(a, pairIndex, root);
    const auto ranked = [&] {
        std::vector<gcDistance> d;
        for (size_t i = 0; i < l.size(); ++i)
            d.push_back({qint64(i), std::abs(l[i].fretOnRootString(root) - previous)});
        std::stable_sort(d.begin(), d.end(),
                         [](const gcDistance& x, const gcDistance& y) { return x.absDistance < y.absDistance; });
        return d;
    };
    std::vector<gcDistance> records = ranked();
    std::vector<gcDistance> near;
    for (const qint64 limit : {2, 4, 6}) {
        std::copy_if(records.begin(), records.end(), std::back_inserter(near),
                     [limit](const gcDistance& r) { return r.absDistance < limit; });
        if (!near.empty())
            break;
    }
    if (near.empty()) {
        for (const QRVGuitarChordInPair& entry : list)
            if (fitsAboveNut(shapeOf(entry), root))
                l.push_back(shapeOf(entry));
        near = ranked();
    }
    const gcDistance& chosen = near[size_t(QRVRandomInt().random(0, qint64(near.size()) - 1))];
    return l[size_t(chosen.targetIndexInArray)];
}

QString QRVPairsGuitarChordsMaster::shapeTonesText(const QRVGuitarChordData& shape, qint64 pairCatID)
{
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    if (pairCatID < 0 || pairCatID >= qint64(pairs.size()))
        return QString();
    const QRVStoredStructureChordPair& pair = pairs[size_t(pairCatID)];
    // In the order of the degrees above the root.
    const auto degree = [](qint64 v) { return (v % 12 + 12) % 12; };
    std::vector<qint64> lowFirst = shape.relativeMidis;
    std::sort(lowFirst.begin(), lowFirst.end(), [&degree](qint64 a, qint64 b) { return degree(a) < degree(b); });
    std::set<int> sounding;
    QStringList parts;
    for (const qint64 v : lowFirst) {
        const auto dn = pair.relativeMidiNoteToAnyNoteInScaleDegreeNote(v);
        if (!dn)
            continue;
        sounding.insert(dn->catMID);
        if (dn->isTension && !parts.contains(dn->cttension))
            parts << dn->cttension;
    }
    for (const QRVStoredDegreeNote& tone : pair.chordTones)
        if (!sounding.count(tone.catMID))
            parts << QStringLiteral("no ") + tone.cttension;
    return parts.join(QStringLiteral(", "));
}
