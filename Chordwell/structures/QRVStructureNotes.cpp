// Notes by pitch, navigation, voicings, key signature, containment in other
// structures, play string and console listings of a structure.
#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Platform/foundation/Console.h"

#include <QStringList>
#include <array>

namespace {

// Lowest number of pitch class pc that is not below floor.
int lowestAtOrAbove(int floor, int pc)
{
    // The distance up from floor to the next number of pitch class pc, taken mod 12, so the result
    // is floor itself when they share a pitch class. For example, floor 52 and pc 0 give 52 + 8 =
    // 60.
    return floor + positiveModulo(pc - floor, 12);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// ---------------------------------------------------------------------------
// Notes by index and by pitch

QRVStructure::Note QRVStructure::note(int at) const
{
    // The index wraps over the stored notes, and the copy is raised an octave for each full wrap.
    // With stored notes 60, 64 and 67, at = 4 takes index 1 and returns 64 + 12 = 76. The stored
    // note is left unchanged because a copy is returned.
    const int count = int(notesArrayByMidi.size());
    if (count == 0 || at < 0)
        return nullptr;
    const QRVNodeNoteAcc& stored = *notesArrayByMidi[size_t(at % count)];
    auto copied = std::make_shared<QRVNodeNoteAcc>(stored);
    copied->setMidi(stored.midi() + 12 * (at / count));
    return copied;
}

int QRVStructure::rootForNextModeOverCircle() const
{
    // The next mode over the circle is rooted on the second node. With fewer than two nodes the
    // root stays.
    return nodesArray.size() > 1 ? nodesArray[1]->midi() : rootMidi;
}

int QRVStructure::rootForPrevModeOverCircle() const
{
    return nodesArray.empty() ? rootMidi : nodesArray.back()->midi();
}

int QRVStructure::lowestTabRootMidi() const
{
    // Places the root's pitch class in 52..63: pitch class 4 lands on 52, and 0 lands on 52 + 8 =
    // 60.
    return 52 + (rootMod12() + 8) % 12;
}

bool QRVStructure::isHighTabRootMidiOutOfRange(int octaveShift) const
{
    // For example, a root placed at 60 is in range with a shift of 24 (84) and out of range with a
    // shift of 36.
    return lowestTabRootMidi() + octaveShift > 84;
}

QRVStructure::Note QRVStructure::noteTab(int at, int octaveShift) const
{
    Note tab = note(at);
    if (!tab)
        return nullptr;
    const int count = int(notesArrayByMidi.size());
    // The note's pitch class is set again at or above the placed root, and then the wrap octave
    // and the shift are added. With root 0, notes 60, 64, 67 and at = 4, the result is 64 + 12 +
    // octaveShift.
    tab->setMidi(lowestAtOrAbove(lowestTabRootMidi(), positiveModulo(tab->midi(), 12)) + 12 * (at / count) +
                 octaveShift);
    return tab;
}

QRVStructure::Note QRVStructure::noteAtNode(int atNode) const
{
    if (!isNodeInStructure(atNode))
        return nullptr;
    // Returns the stored note itself, not a copy as note() does, so changes to it reach the
    // structure.
    for (const Note& stored : nodesArray)
        if (stored->node() == atNode)
            return stored;
    return nullptr;
}

int QRVStructure::midiNoteIndexInStructure(int midiN) const
{
    // s is the distance in semitones above the root. Even distances are their own node, and odd
    // ones are moved by six (1 → 7, 3 → 9). A pitch outside the structure gives 0, the same result
    // as the first note.
    const int s = positiveModulo(midiN - rootMod12(), 12);
    const int node = s % 2 == 0 ? s : (s + 6) % 12;
    if (!isNodeInStructure(node))
        return 0;
    for (size_t i = 0; i < notesArrayByMidi.size(); ++i)
        if (notesArrayByMidi[i]->node() == node)
            return int(i);
    return 0;
}

int QRVStructure::getNextMidiNoteInStructureByMidi(int midi) const
{
    const int count = int(notesArrayByMidi.size());
    if (count == 0)
        return midi;
    const int d = midiNoteIndexInStructure(midi);
    // The index after the pitch's own note, wrapping to 0. With a single note it is that same
    // note, so a pitch of that class returns itself.
    const Note next = note(d + 1 == count ? 0 : d + 1);
    return lowestAtOrAbove(midi, positiveModulo(next->midi(), 12));
}

int QRVStructure::getPreviousMidiNoteInStructureByMidi(int midi) const
{
    const int count = int(notesArrayByMidi.size());
    if (count == 0)
        return midi;
    int f = midiNoteIndexInStructure(midi) - 1;
    if (f < 0)
        f = count - 1;
    // Starting twenty octaves up and stepping down gives the highest number of that pitch class at
    // or below midi. With notes 60, 62, 64 and midi 64, f = 1 and 302 falls to 62.
    int candidate = note(f)->midi() + 240;
    while (candidate > midi)
        candidate -= 12;
    return candidate;
}

int QRVStructure::getFirstNoteAboveMidiInStructure(int midi) const
{
    if (nodesArray.empty())
        return midi; // nothing belongs: there is no note to find
    int a = midi;
    // Returns midi itself when it belongs. Each node 0..11 is reached by some s, so the loop ends
    // within twelve steps once any node belongs.
    for (;;) {
        const int s = positiveModulo(a - rootMod12(), 12);
        if (isNodeInStructure(s % 2 == 0 ? s : (s + 6) % 12))
            return a;
        plat::Console::log(QString::number(a) + " not in st");
        ++a;
    }
}

// ---------------------------------------------------------------------------
// Voicings

std::vector<int> QRVStructure::midiChordVoicing(bool /*spreadVoicing*/, bool useTensions) const
{
    std::vector<int> voicing{mM->closestRootToMidi(39, rootMod12(), 53, 39, true)};
    // The root comes first, then the other notes in ctTensionArray order. Tensions are added only
    // when asked for and not avoid notes, and notes that are neither chord tone nor tension are
    // dropped.
    for (const Note& tone : ctTensionArray) {
        const int pc = positiveModulo(tone->midi(), 12);
        if (tone->isChordTone())
            voicing.push_back(mM->closestRootToMidi(58, pc, 69, 57, true));
        else if (tone->isTension() && useTensions && !isNodeAvoid(tone->node()))
            voicing.push_back(mM->closestRootToMidi(80, pc, 80, 69, true));
    }
    return voicing;
}

QString QRVStructure::midiChordVoicingString(bool spreadVoicing, bool useTensions) const
{
    QStringList numbers;
    for (int midi : midiChordVoicing(spreadVoicing, useTensions))
        numbers << QString::number(midi);
    // The numbers are joined with hyphens and no spaces.
    return numbers.join(QLatin1Char('-'));
}

QRVStructure::Notes QRVStructure::closedVoicingArray() const
{
    Notes chordTones;
    for (const Note& tone : ctTensionArray) {
        const int node = tone->node();
        const bool own =
            node >= 0 && node < 12 && tone->nodeBelongingArray.size() == 12 && tone->nodeBelongingArray[size_t(node)];
        const std::vector<bool> chordList = tone->chordSt ? tone->chordSt->nodeBelongingArray : std::vector<bool>();
        bool keep;
        // With a twelve-entry chord list, a note is kept when that chord marks its node, or when
        // its own array does not mark it. For example, a node the chord marks is kept, and a node
        // only its own array marks is dropped.
        if (chordList.size() == 12)
            keep = chordList[size_t(positiveModulo(node, 12))] || !own;
        else
            keep = !mM->nodeInStructureIsTension(node, tone->nodeBelongingArray);
        if (keep)
            chordTones.push_back(tone);
    }
    return chordTones;
}

// ---------------------------------------------------------------------------
// Key signature

void QRVStructure::loadKeySignature()
{
    static const QStringList letters{"C", "D", "E", "F", "G", "A", "B"};
    static const QStringList accidentals{"doblebemol", "bemol", "natural", "sostenido", "doblesostenido"};
    keySignature.resetAccArray();
    for (int i = 0; i < nodeCount; ++i) {
        const Note spelled = note(i);
        if (!spelled)
            break;
        const LetterAndLAcc name = spelled->letterAndLAcc();
        // An unknown letter counts as index 0.
        const int letter = std::max<qsizetype>(0, letters.indexOf(name.first));
        const qsizetype acc = accidentals.indexOf(name.second);
        // Subtracting 2 maps the five accidental names to -2..+2, with "natural" at 0. An unknown
        // name counts as 0.
        if (!keySignature.addAccidental(letter, acc < 0 ? 0 : acc - 2)) {
            // Two notes on one letter: the structure has no key signature.
            keySignature.resetAccArray();
            return;
        }
    }
    // Reached only when every note took its own letter; a null note (no notes) also ends the loop
    // here.
    keySignature.createStandardSignature();
}

// ---------------------------------------------------------------------------
// Shifted notes and containment

QRVStructure::Notes QRVStructure::shiftedNodesArray() const
{
    Notes shifted;
    for (const Note& stored : nodesArray)
        shifted.push_back(std::make_shared<QRVNodeNoteAcc>(positiveModulo(stored->node() + nodeShift + 120, 12),
                                                           stored->root(), stored->nodeBelongingArray));
    return shifted;
}

bool QRVStructure::isNodeInStructure(int nodo) const
{
    // Assumes nodeBelongingArray holds twelve entries, and rejects nodes outside 0..11 before
    // indexing it.
    return nodo >= 0 && nodo < 12 && nodeBelongingArray[size_t(nodo)];
}

bool QRVStructure::fitsIn(const QRVStructure& in) const
{
    // Uses the nodeShift already set, so callers set it first. A structure without nodes fits in
    // any structure.
    for (const Note& shifted : shiftedNodesArray())
        if (!in.isNodeInStructure(shifted->node()))
            return false;
    return true;
}

bool QRVStructure::isContained(const QRVStructure& in, int nShift)
{
    // The shift is kept in the structure after the call.
    nodeShift = nShift;
    return fitsIn(in);
}

bool QRVStructure::isSuperStructureOf(QRVStructure& other) const
{
    // Resets other's shift as a side effect.
    other.nodeShift = 0;
    return other.fitsIn(*this);
}

QRVStructure::Notes QRVStructure::nodesArrayInSuperStructure(const QRVStructure& superSt, int nShift)
{
    nodeShift = nShift;
    Notes notes;
    if (!fitsIn(superSt))
        return notes;
    // Collects superSt's own notes rather than the shifted copies. A node that superSt marks but
    // holds no note for is skipped.
    for (const Note& shifted : shiftedNodesArray())
        if (const Note own = superSt.noteAtNode(shifted->node()))
            notes.push_back(own);
    sortByDegree(notes);
    return notes;
}

std::pair<QString, int> QRVStructure::namesInSuperStructure(const QRVStructure& superSt, int nShift, int kind)
{
    QString text;
    int count = 0;
    for (const Note& member : nodesArrayInSuperStructure(superSt, nShift)) {
        // Kinds other than 0 and 1 select the notes that superSt treats as avoids.
        const bool kept = kind == 0 ? member->isChordTone()
            : kind == 1             ? member->isTension()
                                    : superSt.isNodeAvoid(member->node());
        if (!kept)
            continue;
        // Each name is followed by two spaces, so two chord tones give "a  b  " and a count of 2.
        text += member->ctTension(false) + "  ";
        ++count;
    }
    return {text, count};
}

std::pair<QString, int> QRVStructure::chordTonesInSuperStructure(const QRVStructure& superSt, int nShift)
{
    return namesInSuperStructure(superSt, nShift, 0);
}

std::pair<QString, int> QRVStructure::tensionsInSuperStructure(const QRVStructure& superSt, int nShift)
{
    return namesInSuperStructure(superSt, nShift, 1);
}

std::pair<QString, int> QRVStructure::avoidsInSuperStructure(const QRVStructure& superSt, int nShift)
{
    return namesInSuperStructure(superSt, nShift, 2);
}

std::vector<int> QRVStructure::containedArray(const QRVStructure& in)
{
    std::vector<int> shifts;
    // A structure with fewer nodes cannot contain this one.
    if (in.nodeCount < nodeCount)
        return shifts;
    // An augmented triad shifted by g, g + 4 and g + 8 is one set of nodes.
    const bool isAugmentedTriad = degreeStringCalc(false) == QLatin1String("1 3 #5");
    std::array<bool, 4> marks{false, false, false, false};
    for (int g = 0; g < 12; ++g) {
        nodeShift = g;
        if (!fitsIn(in))
            continue;
        // Only the first fitting shift of each class g mod 4 is kept. If shifts 0, 4 and 8 fit,
        // only 0 is returned. The loop leaves nodeShift at 11.
        if (isAugmentedTriad && marks[size_t(g % 4)])
            continue;
        shifts.push_back(g);
        marks[size_t(g % 4)] = true;
    }
    return shifts;
}

// ---------------------------------------------------------------------------
// Play string and listings

QString QRVStructure::getPlayMidiString(int withRoot, bool addOctave, bool addDownward)
{
    // The root is set first, because the notes listed below are read from notesArrayByMidi after
    // the change. The change stays in the structure after the call.
    setRoot(withRoot);
    QStringList numbers;
    for (const Note& tone : notesArrayByMidi)
        numbers << QString::number(tone->midi());
    if (addOctave)
        numbers << QString::number(withRoot + 12);
    if (addDownward)
        for (auto it = notesArrayByMidi.rbegin(); it != notesArrayByMidi.rend(); ++it)
            numbers << QString::number((*it)->midi());
    return numbers.join(QLatin1Char(' '));
}

void QRVStructure::nodesArrayDemo() const
{
    plat::Console::log(QStringLiteral("NodesArrayDemo"));
    for (const Note& tone : nodesArray)
        plat::Console::log("midi = " + QString::number(tone->midi()) + " " + tone->letterSAcc());
    plat::Console::log(QString());
}

void QRVStructure::demo()
{
    plat::Console::log(QStringLiteral("Structure Demo"));
    plat::Console::log("StartingCNode = " +
                       (startingCNode
                            ? QString::number(startingCNode->midi()) + " " + QString::number(startingCNode->node())
                            : QStringLiteral("none")));
    plat::Console::log("modeModeIndex = " + QString::number(modeModeIndex) +
                       "  nodeModeIndex = " + QString::number(nodeModeIndex));
    for (int r = 60; r <= 71; ++r) {
        plat::Console::log("Root = " + QString::number(r));
        // Each pass sets a new root, so the demo leaves the structure rooted at 71.
        setRoot(r);
        plat::Console::log(QStringLiteral("nodeBelongingArray"));
        QString flags;
        for (bool member : nodeBelongingArray)
            flags += boolText(member) + " ";
        plat::Console::log(flags);
        for (const Note& tone : notesArrayByMidi)
            plat::Console::log(tone->letterSAcc() + " " + QString::number(tone->midi()));
        plat::Console::log(" HWString = " + halfWholeString);
        plat::Console::log(" CTTString = " + ctTensionString);
        plat::Console::log(" DegreesString = " + degreeString);
        plat::Console::log(" Chord = " + chordSymbol(true, false, true));
    }
}
