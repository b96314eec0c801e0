// Structures (node belonging lists) of the spelling service: membership,
// tensions, lower or upper spelling, and the names of a structure's notes.
#include "Chordwell/pitch/QRVMusicMaster.h"

#include "Chordwell/pitch/QRVMusicMasterSupport.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

namespace {

using qrvmm::floorDiv;
using qrvmm::has;
using qrvmm::mod;

// Nodes I, V, II and III by the functionalCircleNodes labels; built once and returned by
// reference.
const std::vector<bool>& add9MajorList()
{
    static const std::vector<bool> list{true, true, true, false, true, false, false, false, false, false, false, false};
    return list;
}

// Nodes I, V, II and bIII, the minor counterpart of the list above.
const std::vector<bool>& add9MinorList()
{
    static const std::vector<bool> list{true, true, true, false, false, false, false, false, false, true, false, false};
    return list;
}

// Only entries 0..11 are compared through has(), so extra entries are ignored and missing ones
// count as false.
bool sameList(const std::vector<bool>& a, const std::vector<bool>& b)
{
    for (int i = 0; i < 12; ++i)
        if (has(a, i) != has(b, i))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Structures

std::vector<bool> QRVMusicMaster::shiftNodeBelongingArray(const std::vector<bool>& list, int to) const
{
    std::vector<bool> result(12, false);
    // Rotates so that node to becomes entry 0: entry i reads list[(i + to) mod 12]. With to = 1, a
    // list holding 0, 1 and 4 gives 11, 0 and 3.
    for (int i = 0; i < 12; ++i)
        result[size_t(i)] = has(list, mod(i + to, 12));
    return result;
}

bool QRVMusicMaster::nodeBelongingArrayIsAdd9(const std::vector<bool>& nodeBelongingArray) const
{
    // Requires an exact match, so adding any other node to either pattern stops the list counting
    // as add9.
    return sameList(nodeBelongingArray, add9MajorList()) || sameList(nodeBelongingArray, add9MinorList());
}

bool QRVMusicMaster::nodeInStructureIsTension(int nodo, const std::vector<bool>& S) const
{
    const int n = mod(nodo, 12);
    // Non-members are never tensions. Nodes 0, 1, 4 and 10 (I, V, III, bVII) are always chord
    // tones and node 7 (bII) always a tension; the others depend on which neighbours are present.
    if (!has(S, n))
        return false;
    auto h = [&S](int k) { return has(S, k); };
    switch (n) {
    case 0:
    case 1:
    case 4:
    case 10:
        return false;
    case 7:
        return true;
    // bIII is a tension only beside III, and IV only when either third is present.
    case 9:
        return h(4);
    case 11:
        return h(9) || h(4);
    // Example: I, III, V, bVII and II make node 2 a tension, since III is present and the list
    // matches neither add9 pattern.
    case 2:
        if (!h(9) && !h(4) && !h(11))
            return false; // suspended second
        if (nodeBelongingArrayIsAdd9(S))
            return false;
        return true;
    case 5:
        // VII counts as a tension with bVII, or in the shape with no V but bIII, #IV and VI; I,
        // III, V, VII therefore keeps it as a chord tone.
        if (!h(1) && h(9) && h(6) && h(3))
            return true;
        return h(10);
    case 6:
        // Without V, #IV is a tension only beside both VI and bVI plus bVII or bII.
        if (h(1))
            return true;
        if (!h(3) || !h(8))
            return false;
        if (h(10))
            return true;
        return h(7);
    case 8:
        // Without V, bVI needs #IV to be a tension at all; then VI's absence makes it one, and
        // otherwise bVII or bII decide.
        if (h(1))
            return true;
        if (!h(6))
            return false;
        if (!h(3))
            return true;
        if (h(10))
            return false;
        return !h(7);
    case 3:
        // Unless the list has bIII and #IV without V, VI stays a chord tone when neither bVII nor
        // VII is present, as in I, III, V, VI; in that bIII, #IV frame it stays one without bVII.
        if (h(1) || !h(9) || !h(6)) {
            if (!h(10) && !h(5))
                return false; // a sixth chord
        } else {
            if (!h(10))
                return false; // the diminished seventh
        }
        // Beside IV and #IV with no V, VI is a tension only when bVI is absent.
        if (h(11) && h(6) && !h(1))
            return !h(8);
        return true;
    }
    return false;
}

bool QRVMusicMaster::nodeInStructureIsTension(int nodo, const std::vector<bool>& nodeBelongingArray,
                                              const std::vector<bool>& withChordBelongingArray) const
{
    // An empty chord list falls back to the rules above; otherwise a member is a tension exactly
    // when the chord lacks it, so structure I, III, V, II against chord I, III, V gives II as the
    // only tension.
    if (withChordBelongingArray.empty())
        return nodeInStructureIsTension(nodo, nodeBelongingArray);
    const int n = mod(nodo, 12);
    if (!has(nodeBelongingArray, n))
        return false;
    return !has(withChordBelongingArray, n);
}

bool QRVMusicMaster::nodeInStructureIsLowerAcc(int nodo, const std::vector<bool>& nodeBelongingArray, bool isInversion,
                                               int inversionRootNode) const
{
    const bool K = keyIsSharps();
    std::vector<bool> R;
    int a;
    if (isInversion) {
        // R is the list rotated so the inversion node becomes entry 0, and a is nodo measured from
        // it; adding 132 leaves the residue unchanged. R at a and the original list at nodo always
        // agree, so membership is unaffected.
        R = shiftNodeBelongingArray(nodeBelongingArray, inversionRootNode);
        a = mod(nodo - inversionRootNode + 132, 12);
    } else {
        R = nodeBelongingArray;
        a = mod(nodo, 12);
    }
    if (!has(R, a))
        return a <= 6 ? K : false;
    auto h = [&R](int k) { return has(R, k); };
    switch (a) {
    case 3:
        if (h(1))
            return true;
        if (h(9) && h(6))
            return h(10);
        return true;
    case 4:
        // Node 4 also counts as lower when the list, rotated if inverted, is an add9 pattern.
        return K || nodeBelongingArrayIsAdd9(R);
    case 6:
        if (h(1))
            return true;
        if (h(3) && h(8))
            return h(10) || h(7);
        return false;
    case 8: {
        if (h(1))
            return false;
        // Each return of G depends on overrideFlat6WithSharp5: setting it turns those results
        // false.
        const bool G = !gMMs->overrideFlat6WithSharp5;
        if (!h(6))
            return G;
        if (!h(3))
            return false;
        if (h(10))
            return G;
        if (h(7))
            return G;
        return false;
    }
    case 9:
        return h(4);
    default:
        // Members at nodes 0, 1, 2, 5, 7, 10 and 11 follow keyIsSharps().
        return K;
    }
}

std::pair<int, int> QRVMusicMaster::realNodoRootIfInversion(int nodo, int root, bool isInversion,
                                                            int inversionRootNode) const
{
    // Example with inversion node 4 and root 0: nodo 1 becomes mod(1 - 4 + 132, 12) = 9 and the
    // root becomes 0 + nodesInSemitoneOrder[4] = 4.
    if (!isInversion)
        return {nodo, root};
    return {mod(nodo - inversionRootNode + 132, 12),
            mod(root + nodesInSemitoneOrder[size_t(mod(inversionRootNode, 12))] + 12 * floorDiv(inversionRootNode, 12),
                12)};
}

QString QRVMusicMaster::nodeInStructureToSAccInterval(int nodo, const std::vector<bool>& nodeBelongingArray,
                                                      bool isInversion, int inversionRootNode, bool isOpus) const
{
    return nodeToIntervalWithSAcc(
        nodo, nodeInStructureIsLowerAcc(nodo, nodeBelongingArray, isInversion, inversionRootNode), isOpus);
}

QString QRVMusicMaster::nodeInStructureToSAccCTTension(int nodo, const std::vector<bool>& nodeBelongingArray,
                                                       bool isInversion, int inversionRootNode, bool addT,
                                                       bool isOpus) const
{
    const bool isTension = nodeInStructureIsTension(nodo, nodeBelongingArray);
    const bool isLower = nodeInStructureIsLowerAcc(nodo, nodeBelongingArray, isInversion, inversionRootNode);
    const QString name = nodeToChordToneTensionWithSAcc(nodo, isTension, isLower, isOpus);
    return (isTension && addT) ? "T" + name : name;
}

QString QRVMusicMaster::nodeInStructureToSAccCTTension(int nodo, const std::vector<bool>& nodeBelongingArray,
                                                       const std::vector<bool>& withChordBelongingArray,
                                                       bool isInversion, int inversionRootNode, bool addT,
                                                       bool isOpus) const
{
    const bool isTension = nodeInStructureIsTension(nodo, nodeBelongingArray, withChordBelongingArray);
    // Tension is judged against the chord list, but the accidental direction still comes from the
    // structure and inversion alone.
    const bool isLower = nodeInStructureIsLowerAcc(nodo, nodeBelongingArray, isInversion, inversionRootNode);
    const QString name = nodeToChordToneTensionWithSAcc(nodo, isTension, isLower, isOpus);
    return (isTension && addT) ? "T" + name : name;
}

QString QRVMusicMaster::nodeInStructureToNoteSAcc(int nodo, int root, bool isInversion, int inversionRootNode,
                                                  bool usingSharps, const std::vector<bool>& nodeBelongingArray,
                                                  bool isOpus) const
{
    // The untransformed nodo goes to nodeInStructureIsLowerAcc, which rotates for the inversion
    // itself; only the lettering takes the values from realNodoRootIfInversion.
    const bool isLower = nodeInStructureIsLowerAcc(nodo, nodeBelongingArray, isInversion, inversionRootNode);
    const auto [n, r] = realNodoRootIfInversion(nodo, root, isInversion, inversionRootNode);
    const LetterAndLAcc s = nodeToLetterAndLAcc(n, r, usingSharps, isLower);
    return s.first + accLToS(s.second, isOpus, false);
}

LetterAndLAcc QRVMusicMaster::midiToLetterAndLAcc(int midi, int root, bool usingSharps,
                                                  const std::vector<bool>& nodeBelongingArray, bool isInversion,
                                                  int inversionRootNode) const
{
    // root is reduced to 0..11 before it reaches midiToNode and the inversion handling.
    const int nodo = midiToNode(midi, mod(root, 12));
    const bool isLower = nodeInStructureIsLowerAcc(nodo, nodeBelongingArray, isInversion, inversionRootNode);
    const auto [n, r] = realNodoRootIfInversion(nodo, mod(root, 12), isInversion, inversionRootNode);
    return nodeToLetterAndLAcc(n, r, usingSharps, isLower);
}

QString QRVMusicMaster::midiToSAcc(int midi, int root, bool usingSharps, const std::vector<bool>& nodeBelongingArray,
                                   bool isInversion, int inversionRootNode) const
{
    return lLAccToLSAcc(
        midiToLetterAndLAcc(midi, root, usingSharps, nodeBelongingArray, isInversion, inversionRootNode));
}

std::vector<QString> QRVMusicMaster::structureToNoteSAccArray(int root, bool usingSharps,
                                                              const std::vector<bool>& nodeBelongingArray,
                                                              bool isInversion, int inversionRootNode,
                                                              bool simplifyNaturals, bool simplifyESharp,
                                                              bool isOpus) const
{
    std::vector<QString> result;
    result.reserve(12);
    // Covers all twelve nodes, members or not, so entry i always names node i.
    for (int i = 0; i < 12; ++i) {
        const bool isLower = nodeInStructureIsLowerAcc(i, nodeBelongingArray, isInversion, inversionRootNode);
        const auto [n, r] = realNodoRootIfInversion(i, root, isInversion, inversionRootNode);
        const LetterAndLAcc s = nodeToLetterAndLAcc(n, r, usingSharps, isLower);
        QString name = s.first + accLToS(s.second, isOpus, false);
        if (simplifyNaturals || simplifyESharp)
            name = simplifyAccForNoteLetterSAcc(name, simplifyESharp, simplifyNaturals, isOpus);
        // Names of nodes outside the structure are always simplified with both options on,
        // whatever the caller asked for.
        if (!has(nodeBelongingArray, i))
            name = simplifyAccForNoteLetterSAcc(name, true, true, isOpus);
        result.push_back(name);
    }
    return result;
}

std::vector<QString> QRVMusicMaster::structureToIntervalsArray(bool asCTTensions,
                                                               const std::vector<bool>& nodeBelongingArray,
                                                               const std::vector<bool>& withChordBelongingArray,
                                                               bool isInversion, int inversionRootNode, bool addT,
                                                               bool isOpus) const
{
    std::vector<QString> result;
    result.reserve(12);
    for (int i = 0; i < 12; ++i) {
        const bool isLower = nodeInStructureIsLowerAcc(i, nodeBelongingArray, isInversion, inversionRootNode);
        if (!asCTTensions) {
            result.push_back(nodeToIntervalWithSAcc(i, isLower, isOpus));
            continue;
        }
        bool isTension;
        if (withChordBelongingArray.empty()) {
            isTension = nodeInStructureIsTension(i, nodeBelongingArray);
        } else if (!has(nodeBelongingArray, i)) {
            result.push_back(nodeToIntervalWithSAcc(i, isLower, isOpus));
            continue;
        } else {
            isTension = !has(withChordBelongingArray, i);
        }
        if (isTension) {
            // The name joins the text accLToS makes from tensionLAccNodesArray with the number in
            // tensionNodesArray; node 6, for example, pairs 'sostenido' with 11.
            const QString name = accLToS(tensionLAccNodesArray[size_t(i)], isOpus, false) +
                QString::number(tensionNodesArray[size_t(i)]);
            result.push_back(addT ? "T" + name : name);
        } else {
            result.push_back(nodeToIntervalWithSAcc(i, isLower, isOpus));
        }
    }
    return result;
}
