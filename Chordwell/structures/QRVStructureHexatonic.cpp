// Hexatonic pairs: the two triads that form a six-note structure, valued,
// named and listed.
#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVDataDecoder.h"
#include "Chordwell/structures/QRVHexatonicStructure.h"

namespace {

// The pitch of a node shift above middle C: 60 + the node's semitones, an
// octave per 12 nodes.
int shiftPitch(const QRVMusicMaster& mm, int shift)
{
    // Floors the octave for negative shifts. Shift 14 gives one octave and index 2; shift -3 gives
    // -3 / 12 = 0 minus 1, so -1 octave, with index 9.
    const int octaves = shift / 12 - (shift < 0 ? 1 : 0);
    // Semitones are reduced modulo 12 before the octave is added, so the pitch lies in the octave
    // starting at 60 + 12 * octaves.
    return 60 + positiveModulo(mm.nodesInSemitoneOrder[size_t(positiveModulo(shift, 12))], 12) + 12 * octaves;
}

bool isLinked(const std::shared_ptr<QRVHexatonicStructure>& pair)
{
    // A pair counts only when both of its triads were resolved.
    return pair && pair->triadA && pair->triadB;
}

} // namespace

void QRVStructure::placeTriad(QRVStructure& triad, int shift, int root) const
{
    triad.nodeShift = shift;
    triad.setRoot(root);
}

int QRVStructure::hexatonicChordSymbolPriorityValue(const QString& csym) const
{
    // Lower totals are preferred, so a minor triad costs 20, an augmented one costs 30, and every
    // other quality costs nothing.
    if (csym == QLatin1String("m"))
        return 20;
    if (csym == QLatin1String("+"))
        return 30;
    return 0;
}

std::shared_ptr<QRVHexatonicStructure> QRVStructure::findBestIndexesForHexatonicNames()
{
    if (hexatonicPairsArray.empty())
        return nullptr;
    // Falls back to the first pair even when it is unlinked and nothing scores. bestPairIndex is
    // written only when a pair scores, so otherwise it keeps its earlier value.
    bestHexatonicPair = hexatonicPairsArray.front();
    int best = 10000;
    for (size_t i = 0; i < hexatonicPairsArray.size(); ++i) {
        const std::shared_ptr<QRVHexatonicStructure>& pair = hexatonicPairsArray[i];
        if (!isLinked(pair))
            continue; // a pair the catalogue never resolved cannot be valued
        // Each triad is placed on root 0 at its shift before its quality is read, and it stays in
        // that placement afterwards.
        placeTriad(*pair->triadA, pair->triadANodeShift, 0);
        const QString qualityA = pair->triadA->chordSymbolTriadsPlainText();
        placeTriad(*pair->triadB, pair->triadBNodeShift, 0);
        const QString qualityB = pair->triadB->chordSymbolTriadsPlainText();
        // Integer division makes higher-placed triads cost less. Pitches 60 and 67 give 100 + 89 =
        // 189, plus 20 if one triad is minor. The lowest total wins, and ties keep the earlier
        // pair.
        const int value = 6000 / shiftPitch(*mM, pair->triadANodeShift) +
            6000 / shiftPitch(*mM, pair->triadBNodeShift) + hexatonicChordSymbolPriorityValue(qualityA) +
            hexatonicChordSymbolPriorityValue(qualityB);
        if (value < best) {
            best = value;
            bestHexatonicPair = pair;
            bestPairIndex = int(i);
        }
    }
    return bestHexatonicPair;
}

int QRVStructure::bestPairHexaValue()
{
    // Returns 0 when no best pair was recorded or that pair is unlinked. Otherwise it returns the
    // sum of both triads' pitches, after placing triad A on root 0 and setting triad B's shift.
    if (bestPairIndex < 0 || bestPairIndex >= int(hexatonicPairsArray.size()))
        return 0;
    const std::shared_ptr<QRVHexatonicStructure>& pair = hexatonicPairsArray[size_t(bestPairIndex)];
    if (!isLinked(pair))
        return 0;
    placeTriad(*pair->triadA, pair->triadANodeShift, 0);
    pair->triadB->nodeShift = pair->triadBNodeShift;
    return shiftPitch(*mM, pair->triadANodeShift) + shiftPitch(*mM, pair->triadBNodeShift);
}

// Numeral and quality of both triads of a pair, each placed on root 0.
std::pair<QString, QString> QRVStructure::hexatonicPairParts(const QRVHexatonicStructure& pair) const
{
    auto part = [this](QRVStructure& triad, int shift) {
        placeTriad(triad, shift, 0);
        // The numeral comes from functionalCircleNodes at the shift modulo 12, and the quality
        // from the triad's plain chord symbol.
        return mM->functionalCircleNodes[size_t(positiveModulo(shift, 12))] + triad.chordSymbolTriadsPlainText();
    };
    const QString a = part(*pair.triadA, pair.triadANodeShift);
    return {a, part(*pair.triadB, pair.triadBNodeShift)};
}

void QRVStructure::generateNameForHexatonic()
{
    if (!isHexatonic)
        return;
    const std::shared_ptr<QRVHexatonicStructure> pair = findBestIndexesForHexatonicNames();
    if (!isLinked(pair))
        return;
    const auto [partA, partB] = hexatonicPairParts(*pair);
    // The triad placed lower comes first; when both pitches are equal, triad B leads.
    const QString name = shiftPitch(*mM, pair->triadANodeShift) < shiftPitch(*mM, pair->triadBNodeShift)
        ? "HexaTonic " + partA + ":" + partB
        : "HexaTonic " + partB + ":" + partA;
    // Slot 0 replaces the placeholder of an unnamed structure; otherwise the hexatonic name
    // overwrites the second slot.
    const size_t slot = isUnnamed() ? 0 : 1;
    // A structure with fewer names than the slot gains the name.
    if (names.size() <= slot)
        names.resize(slot + 1);
    names[slot] = name;
}

QString QRVStructure::newHexatonicName()
{
    // Uses the first pair in the list rather than the best one, and keeps A before B.
    if (!isHexatonic || hexatonicPairsArray.empty() || !isLinked(hexatonicPairsArray.front()))
        return QString();
    const auto [partA, partB] = hexatonicPairParts(*hexatonicPairsArray.front());
    return "Hexatonic " + partA + ":" + partB;
}

QString QRVStructure::newHexatonicListString()
{
    if (!isHexatonic || hexatonicPairsArray.empty())
        return QString();
    QString text = QStringLiteral("Hexatonic");
    // Unlinked pairs are left out without notice.
    for (const std::shared_ptr<QRVHexatonicStructure>& pair : hexatonicPairsArray) {
        if (!isLinked(pair))
            continue;
        const auto [partA, partB] = hexatonicPairParts(*pair);
        text += " " + partA + ":" + partB;
    }
    return text;
}

plat::AttributedText
QRVStructure::hexatonicPairsText(double fontS,
                                 const std::function<plat::AttributedText(QRVStructure& triad, int shift)>& triadText)
{
    if (!isHexatonic || hexatonicPairsArray.empty())
        return dd->attributedString(QStringLiteral("Not a Bi-Triadic Hexatonic Scale"), 0, fontS);
    const plat::AttributedText separator = dd->attributedString(QStringLiteral(":"), 0, fontS);
    // A plain six-space run, appended after every pair, the last one included.
    const plat::AttributedText gap{plat::AttributedRun{QStringLiteral("      "), QString(), 0, QColor()}};
    plat::AttributedText text;
    for (const std::shared_ptr<QRVHexatonicStructure>& pair : hexatonicPairsArray) {
        if (!isLinked(pair))
            continue;
        // The callback places the triad before rendering it, so each call also changes that
        // triad's shift and root.
        const plat::AttributedText a = triadText(*pair->triadA, pair->triadANodeShift);
        const plat::AttributedText b = triadText(*pair->triadB, pair->triadBNodeShift);
        for (const plat::AttributedText* part : {&a, &separator, &b, &gap})
            text.insert(text.end(), part->begin(), part->end());
    }
    return text;
}

plat::AttributedText QRVStructure::hexatonicTriadsListText(double fontS)
{
    const int root = rootMod12();
    return hexatonicPairsText(fontS, [this, root, fontS](QRVStructure& triad, int shift) {
        // Placed on the structure's own root pitch class, so the symbols name actual pitches.
        placeTriad(triad, shift, root);
        return triad.chordSymbolAttributed(fontS, 3, false, true);
    });
}

plat::AttributedText QRVStructure::hexatonicFunctionTriadsListText(double fontS)
{
    return hexatonicPairsText(fontS, [this, fontS](QRVStructure& triad, int shift) {
        // Placed on root 0 and prefixed with the circle numeral, giving functional names instead
        // of pitched ones.
        placeTriad(triad, shift, 0);
        const QString suffix = triad.chordSymbol(triad.gStructuresS->showTensionsInChordSymbols, false, true);
        return dd->attributedString(mM->functionalCircleNodes[size_t(positiveModulo(shift, 12))] + suffix, 3, fontS);
    });
}
