/*
 * Names one note of a chord or scale structure. It spells the note's letter and accidental, names
 * its degree and its chord-tone or tension role, and finds its staff line. Each answer is worked
 * out again on every call from the note's fields and from the shared music master's current key
 * and spelling settings. Spelling starts at the chord root (rootLetterAndAcc), which is reached
 * from the key and, for a secondary function, through its target, and goes from there to the note
 * (letterAndLAcc). Most accidental strings, sharpness tests and line counts are read from that
 * result. Chord-specific answers come from the chord's own belonging list, read through a link;
 * with no chord, the note's own structure list decides.
 */
#include "Chordwell/pitch/QRVNodeNoteAcc.h"

#include "Chordwell/core/K.h"
#include "Chordwell/core/PitchClass.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/Console.h"

namespace {

// Copies the fixed major-scale belonging table into the vector form the constructors take;
// makeAsRest and makeMidiRootMod12 use it as their structure.
std::vector<bool> majorScaleList()
{
    return std::vector<bool>(K::majorScaleNodeBelongingArray.begin(), K::majorScaleNodeBelongingArray.end());
}

QString boolText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// A function-local static, so one link serves every note and is built on the first call.
QRVUpwardLink<std::optional<std::vector<bool>>, const QRVStructure&>& QRVNodeNoteAcc::chordBelongingArrayLink()
{
    static QRVUpwardLink<std::optional<std::vector<bool>>, const QRVStructure&> link;
    return link;
}

QRVNodeNoteAcc::QRVNodeNoteAcc(int node, int root, std::optional<std::vector<bool>> list)
    : QRVCNode(root, node, 0)
    , mm(QRVMusicMaster::sharedMusicMaster())
{
    // Without a list, the settings' default list is taken as it stands at construction.
    nodeBelongingArray = list ? std::move(*list) : mm->gMMs->nodeBelongingArray;
}

// Only cNode's root and node are kept: its circle is replaced by 0, and mm is the shared music
// master, as in the other constructor.
QRVNodeNoteAcc::QRVNodeNoteAcc(const QRVCNode& cNode, std::vector<bool> list)
    : QRVCNode(cNode.root(), cNode.node(), 0)
    , mm(QRVMusicMaster::sharedMusicMaster())
    , nodeBelongingArray(std::move(list))
{
}

QRVNodeNoteAcc QRVNodeNoteAcc::makeAsRest(bool /*asRest*/, bool isTreble)
{
    // asRest is never read. The note only places a rest, so 72 for treble or 50 otherwise is
    // passed as the root, with node 0 and the major-scale list.
    const int m = isTreble ? 72 : 50;
    return QRVNodeNoteAcc(0, m, majorScaleList());
}

QRVNodeNoteAcc QRVNodeNoteAcc::makeMidiRootMod12(int midi, int rootMod12)
{
    // With a rootMod12 of -1, the MIDI number is its own root, so midiToNode measures it from
    // itself.
    const int root = rootMod12 == -1 ? midi : rootMod12;
    const int node = QRVMusicMaster::sharedMusicMaster()->midiToNode(midi, root);
    QRVNodeNoteAcc note(node, root, majorScaleList());
    // setMidi runs after construction, so the note holds the given MIDI number.
    note.setMidi(midi);
    return note;
}

QRVNodeNoteAcc QRVNodeNoteAcc::makeNode(int node)
{
    const auto& settings = QRVMusicMaster::sharedMusicMaster()->gMMs;
    return QRVNodeNoteAcc(node, int(settings->curKeySM.rootMod12), settings->nodeBelongingArray);
}

QRVNodeNoteAcc QRVNodeNoteAcc::makeMidiStRoot(int midi, int stRoot, std::vector<bool> list, bool isSecondaryNode,
                                              const QString& fInterval, const QString& f2Interval, int f2Rooti,
                                              std::shared_ptr<QRVStructure> chord, bool chordIsA6)
{
    // The structure's root is reduced to its pitch class, and the node is counted from that class.
    const int root = midiPitchClass(stRoot);
    const int node = QRVMusicMaster::sharedMusicMaster()->midiToNode(midi, root);
    QRVNodeNoteAcc note(node, root, std::move(list));
    note.chordSt = std::move(chord);
    note.isRootSecondary = isSecondaryNode;
    note.f2IntervalToMapRoot = f2Interval;
    note.f2Root = f2Rooti;
    note.fIntervalToTarget = fInterval;
    note.chordIsAug6 = chordIsA6;
    note.setMidi(midi);
    return note;
}

// ---------------------------------------------------------------------------

std::optional<std::vector<bool>> QRVNodeNoteAcc::chordBelongingArray() const
{
    // No chord gives nullopt. With a chord, the link reads its list, and that result may itself be
    // absent.
    if (chordSt)
        return chordBelongingArrayLink()(*chordSt);
    return std::nullopt;
}

bool QRVNodeNoteAcc::isMember(int n) const
{
    // A node outside the list's range, negatives included, counts as not belonging instead of
    // being read out of bounds.
    return n >= 0 && n < int(nodeBelongingArray.size()) && nodeBelongingArray[size_t(n)];
}

LetterAndLAcc QRVNodeNoteAcc::simplifiedBySettings(const LetterAndLAcc& note) const
{
    const auto& g = mm->gMMs;
    // A spelling is rewritten only when one of the two simplification settings is on; otherwise it
    // comes back unchanged.
    if (g->simpleAccidentals || g->simpleESharp)
        return mm->simplifyAccForLetterAndLAcc(note.first, note.second, g->simpleESharp, g->simpleAccidentals);
    return note;
}

bool QRVNodeNoteAcc::f2IsSharp() const
{
    const auto& g = mm->gMMs;
    // Without a secondary function, the key's sharp or flat setting decides. With one, the
    // secondary target is spelled from the key root and its accidental decides; "sostenido" also
    // matches "doblesostenido".
    if (!isRootSecondary)
        return g->isSharps();
    const LetterAndLAcc target =
        mm->intervalStringToLetterAndAcc(f2IntervalToMapRoot, int(g->curKeySM.rootMod12), g->isSharps(), {});
    return target.second.contains("sostenido");
}

LetterAndLAcc QRVNodeNoteAcc::rootLetterAndAcc() const
{
    const auto& g = mm->gMMs;
    const int keyRoot = int(g->curKeySM.rootMod12);
    const bool keySharps = g->isSharps();
    LetterAndLAcc result;
    // A diatonic function spells the chord root straight from the key root. A secondary one first
    // spells its target, then counts fIntervalToTarget from f2Root's pitch class in that target's
    // direction.
    if (!isRootSecondary) {
        result = mm->intervalStringToLetterAndAcc(fIntervalToTarget, keyRoot, keySharps, {});
    } else {
        // The letter is counted from the spelled secondary target.
        const LetterAndLAcc target = mm->intervalStringToLetterAndAcc(f2IntervalToMapRoot, keyRoot, keySharps, {});
        result = mm->intervalStringToLetterAndAcc(fIntervalToTarget, midiPitchClass(f2Root), f2IsSharp(), target);
    }
    return simplifiedBySettings(result);
}

LetterAndLAcc QRVNodeNoteAcc::letterAndLAcc() const
{
    // A structure note is spelled as its degree above the spelled root, in sharps when that root
    // carries a sharp or double sharp, and is then simplified. A note outside the structure is
    // spelled from its node alone, in sharps when approachNum is negative, and is not simplified.
    if (isInStructure()) {
        const LetterAndLAcc rootSpelling = rootLetterAndAcc();
        const bool usingSharps = rootSpelling.second == "sostenido" || rootSpelling.second == "doblesostenido";
        return simplifiedBySettings(mm->intervalStringToLetterAndAcc(degree(false), root(), usingSharps, rootSpelling));
    }
    return mm->nodeToLetterAndLAcc(
        node(), root(), approachNum < 0,
        mm->nodeInStructureIsLowerAcc(node(), nodeBelongingArray, isInversion, inversionRootNode));
}

bool QRVNodeNoteAcc::isSharp() const
{
    const QString acc = letterAndLAcc().second;
    // Double sharps count as sharp too.
    return acc == "sostenido" || acc == "doblesostenido";
}

int QRVNodeNoteAcc::firstMidiAbove(int minMidi) const
{
    return mm->lowestMidiKeyAboveNote(minMidi, midi());
}

QString QRVNodeNoteAcc::sAcc() const
{
    return mm->accLToS(letterAndLAcc().second, false, false);
}

QString QRVNodeNoteAcc::sAccOpus() const
{
    return mm->accLToS(letterAndLAcc().second, true, mm->gMMs->showNaturals);
}

QString QRVNodeNoteAcc::sAccOpusUseGMSNaturals() const
{
    // Gives the same result as sAccOpus, which already reads showNaturals from the settings.
    return sAccOpus();
}

QString QRVNodeNoteAcc::letterSAcc() const
{
    return letterAndLAcc().first + sAcc();
}

QString QRVNodeNoteAcc::letterSAccOpus() const
{
    return letterAndLAcc().first + sAccOpus();
}

QString QRVNodeNoteAcc::simplifiedLetterSAcc() const
{
    // Looks up by MIDI pitch class only, in the sharp or flat table the key selects, so it ignores
    // the spelling that letterAndLAcc gives.
    const size_t pc = size_t(midiPitchClass(midi()));
    return mm->gMMs->isSharps() ? mm->simpleNotesLSACCInSharps[pc] : mm->simpleNotesLSACCInFlats[pc];
}

// ---------------------------------------------------------------------------

bool QRVNodeNoteAcc::isInStructure() const
{
    return isMember(node());
}

bool QRVNodeNoteAcc::isTension() const
{
    // With a non-empty chord list, a structure note is a tension when its node is not a chord
    // tone, including a node past the chord list's end; a note outside the structure is never a
    // tension. With no chord list or an empty one, the structure list decides.
    const auto chordList = chordBelongingArray();
    if (chordList && !chordList->empty()) {
        if (!isInStructure())
            return false;
        const int n = node();
        return !(n >= 0 && n < int(chordList->size()) && (*chordList)[size_t(n)]);
    }
    return mm->nodeInStructureIsTension(node(), nodeBelongingArray);
}

bool QRVNodeNoteAcc::isRoot() const
{
    return node() == 0;
}

bool QRVNodeNoteAcc::isChordTone() const
{
    return isInStructure() && !isTension();
}

bool QRVNodeNoteAcc::ctContains(const char* part) const
{
    return ctTension(false).contains(QLatin1String(part));
}

bool QRVNodeNoteAcc::isCtThird() const
{
    // "13" also contains "3", so it is excluded. This test needs only structure membership, not a
    // chord tone.
    return isInStructure() && ctContains("3") && !ctContains("13");
}

bool QRVNodeNoteAcc::isCtSus4() const
{
    return isChordTone() && ctContains("4");
}
bool QRVNodeNoteAcc::isCtSus2() const
{
    return isChordTone() && ctContains("2");
}
bool QRVNodeNoteAcc::isCtAdd9() const
{
    return isChordTone() && ctContains("2");
}
bool QRVNodeNoteAcc::isCtFifth() const
{
    return isChordTone() && ctContains("5");
}
bool QRVNodeNoteAcc::isCtSeventh() const
{
    return isChordTone() && ctContains("7");
}
bool QRVNodeNoteAcc::isCtSixth() const
{
    return isChordTone() && ctContains("6");
}
bool QRVNodeNoteAcc::isTensionNinth() const
{
    // These read the name by substring, so "9" would also match "b9" or "#9", and "11" would match
    // "#11".
    return isInStructure() && isTension() && ctContains("9");
}
bool QRVNodeNoteAcc::isTensionEleventh() const
{
    return isInStructure() && isTension() && ctContains("11");
}
bool QRVNodeNoteAcc::isTensionThirteenth() const
{
    return isInStructure() && isTension() && ctContains("13");
}

bool QRVNodeNoteAcc::isGuideTone() const
{
    return isCtThird() || isCtSeventh();
}

QString QRVNodeNoteAcc::degree(bool isOpus) const
{
    const auto chordList = chordBelongingArray();
    const int n = node();
    // The chord's list, with its own lower-accidental choice, is used only when the node is a
    // chord tone; any other node is named from the structure list.
    if (chordList && n >= 0 && n < int(chordList->size()) && (*chordList)[size_t(n)]) {
        const QString name = mm->nodeToIntervalWithSAcc(
            n, mm->nodeInStructureIsLowerAcc(n, *chordList, isInversion, inversionRootNode), isOpus);
        // The minor seventh of an augmented sixth chord is its augmented sixth.
        if (chordIsAug6 && name == "b7")
            return QStringLiteral("#6");
        return name;
    }
    return mm->nodeToIntervalWithSAcc(
        n, mm->nodeInStructureIsLowerAcc(n, nodeBelongingArray, isInversion, inversionRootNode), isOpus);
}

int QRVNodeNoteAcc::degreeIndex() const
{
    return mm->degreesIndex(degree(false));
}

QString QRVNodeNoteAcc::ctTension(bool isOpus) const
{
    // Unlike isTension, a chord list that is present but empty still takes this chord-aware path.
    if (const auto chordList = chordBelongingArray())
        return mm->nodeInStructureToSAccCTTension(node(), nodeBelongingArray, *chordList, isInversion,
                                                  inversionRootNode, false, isOpus);
    return mm->nodeToChordToneTensionWithSAcc(
        node(), mm->nodeInStructureIsTension(node(), nodeBelongingArray),
        mm->nodeInStructureIsLowerAcc(node(), nodeBelongingArray, isInversion, inversionRootNode), isOpus);
}

int QRVNodeNoteAcc::ctTensionIndex() const
{
    return mm->chordToneTensionIndex(ctTension(false));
}

// ---------------------------------------------------------------------------

int QRVNodeNoteAcc::noteLineRelativeToLowestC() const
{
    const LetterAndLAcc rootSpelling = rootLetterAndAcc();
    const LetterAndLAcc note = letterAndLAcc();
    const int r = mm->noteLetterNumber(rootSpelling.first);
    const int n = mm->noteLetterNumber(note.first);
    int wrap = 0;
    // The line is the note's letter number plus seven per octave. The octave is the root's circle,
    // raised by one when the note's letter lies below the root's: a third spelled C above a root
    // spelled A sits in the next octave.
    if (n < r)
        wrap = 1;
    else if (n == r && mm->lAccToIndex(note.second) < mm->lAccToIndex(rootSpelling.second))
        wrap = 1; // C natural above a C sharp root lies in the next octave
    // A C flat (or double flat) root sounds in the octave below its written C.
    const int flatC = (rootSpelling.first == "C" && rootSpelling.second.contains("bemol")) ? 1 : 0;
    return n + 7 * (circle() + wrap + flatC);
}

int QRVNodeNoteAcc::noteLineRelativeToMiddleC() const
{
    // 35 lines are five octaves of seven letters, so middle C is the C of circle 5.
    return noteLineRelativeToLowestC() - 35;
}

void QRVNodeNoteAcc::demoNodeNoteAcc() const
{
    plat::Console::log("notaAcc->node:" + QString::number(node()) + " root:" + QString::number(root()));
    QString flags;
    // Flags are joined with single spaces, with none before the first.
    for (bool b : nodeBelongingArray)
        flags += (flags.isEmpty() ? "" : " ") + boolText(b);
    plat::Console::log("nodeBelongingArray " + flags);
    const LetterAndLAcc spelled = letterAndLAcc();
    plat::Console::log("notaAcc-> midi:" + QString::number(midi()) + " letterAndLacc:" + spelled.first + " " +
                       spelled.second);
    plat::Console::log("notaAcc->sAcc:" + sAcc() + " sAccOpus:" + sAccOpus() + " letterSAcc:" + letterSAcc() +
                       " letterSAccOpus:" + letterSAccOpus());
    plat::Console::log("notaAcc->isInStructure:" + boolText(isInStructure()) + " isRoot:" + boolText(isRoot()) +
                       " isTension:" + boolText(isTension()) + " isChordTone:" + boolText(isChordTone()));
}
