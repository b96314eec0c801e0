// Structure navigation, guitar positions and name abbreviation of the
// spelling service.
#include "Chordwell/pitch/QRVMusicMaster.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/pitch/QRVCNode.h"
#include "Chordwell/pitch/QRVGuitarTabNote.h"
#include "Chordwell/pitch/QRVGuitarTabNotesArray.h"
#include "Chordwell/pitch/QRVMusicMasterSupport.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"

#include <algorithm>
#include <cstdlib>

using qrvmm::floorDiv;

// ---------------------------------------------------------------------------
// Structure navigation

std::vector<QRVCNode> QRVMusicMaster::cNodesSortedByMidiArray(const std::vector<bool>& nodeBelongingArray) const
{
    // nodesInSemitoneOrder read the other way gives the node of a semitone
    // distance, so walking the semitones upward lists the members by pitch.
    std::vector<QRVCNode> members;
    // Reading by semitone works because the table is its own inverse: entry 7 holds node 1 and
    // entry 1 holds semitone 7, so the result comes out ordered by semitone above node 0.
    for (int semitone = 0; semitone < 12; ++semitone) {
        const int node = nodesInSemitoneOrder[size_t(semitone)];
        // has() treats entries past the end as absent, so an empty list gives an empty vector;
        // getCNodeByStepSkipFromNode later sets root and midi on the member it picks.
        if (qrvmm::has(nodeBelongingArray, node))
            members.emplace_back(0, node, 0);
    }
    return members;
}

std::vector<QRVNodeNoteAcc>
QRVMusicMaster::getNodeNoteAccArraySortedByMidi(const std::vector<bool>& nodeBelongingArray) const
{
    // Same order and count as cNodesSortedByMidiArray, each member paired with the whole belonging
    // list.
    std::vector<QRVNodeNoteAcc> notes;
    for (const QRVCNode& c : cNodesSortedByMidiArray(nodeBelongingArray))
        notes.emplace_back(c, nodeBelongingArray);
    return notes;
}

int QRVMusicMaster::getNodeIndexInMidiSortedArray(int node, const std::vector<QRVCNode>& midiSortedArray) const
{
    // A node that is not present also yields 0, the same as the first entry, so callers test
    // membership before relying on the index.
    for (size_t i = 0; i < midiSortedArray.size(); ++i) {
        if (midiSortedArray[i].node() == node)
            return int(i);
    }
    return 0;
}

QRVCNode QRVMusicMaster::getCNodeByStepSkipFromNode(const QRVCNode& cNode, int stepSkip,
                                                    const std::vector<bool>& nodeBelongingArray) const
{
    // Non-members give an all-zero node; passing this check is what keeps floorDiv below from
    // dividing by zero.
    if (!qrvmm::has(nodeBelongingArray, cNode.node()))
        return QRVCNode(0, 0, 0);

    const std::vector<QRVCNode> members = cNodesSortedByMidiArray(nodeBelongingArray);
    const int count = int(members.size()); // at least 1: the note's own node is a member
    // Nodes 0, 4 and 1 sort as [0, 4, 1]. From node 1 (index 2), a skip of +1 gives c = 3,
    // octaveShift 1, index 0: node 0 an octave up. From node 0, a skip of -1 gives c = -1,
    // octaveShift -1, index 2: node 1 an octave down.
    const int c = getNodeIndexInMidiSortedArray(cNode.node(), members) + stepSkip;
    const int octaveShift = floorDiv(c, count);
    const int index = c - octaveShift * count;

    QRVCNode result = members[size_t(index)];
    result.setRoot(cNode.root());
    // Midi is rebuilt from the input's root and circle plus the new node's semitone; the input's
    // own midi is not read. With root 60 and circle 0 in the +1 case above: 60 + 0 + 0 + 12 = 72.
    result.setMidi(cNode.root() + 12 * cNode.circle() + nodesInSemitoneOrder[size_t(result.node())] + 12 * octaveShift);
    return result;
}

QRVCNode QRVMusicMaster::getNextCNodeInStructure(const QRVCNode& cNode,
                                                 const std::vector<bool>& nodeBelongingArray) const
{
    // Past the highest member this wraps to the lowest one an octave higher; the previous step
    // below wraps the other way.
    return getCNodeByStepSkipFromNode(cNode, 1, nodeBelongingArray);
}

QRVCNode QRVMusicMaster::getPreviousCNodeInStructure(const QRVCNode& cNode,
                                                     const std::vector<bool>& nodeBelongingArray) const
{
    return getCNodeByStepSkipFromNode(cNode, -1, nodeBelongingArray);
}

QRVNodeNoteAcc QRVMusicMaster::getNodeNoteAccByStepSkipFromNode(const QRVNodeNoteAcc& nodeNoteAcc, int stepSkip) const
{
    const QRVCNode found = getCNodeByStepSkipFromNode(nodeNoteAcc, stepSkip, nodeNoteAcc.nodeBelongingArray);
    QRVNodeNoteAcc result(found, nodeNoteAcc.nodeBelongingArray);
    // Only this variant copies found's midi explicitly; the next and previous variants below rely
    // on the constructor alone.
    result.setMidi(found.midi());
    return result;
}

QRVNodeNoteAcc QRVMusicMaster::getNextNodeNoteAccInStructure(const QRVNodeNoteAcc& nodeNoteAcc) const
{
    return QRVNodeNoteAcc(getCNodeByStepSkipFromNode(nodeNoteAcc, 1, nodeNoteAcc.nodeBelongingArray),
                          nodeNoteAcc.nodeBelongingArray);
}

QRVNodeNoteAcc QRVMusicMaster::getPreviousNodeNoteAccInStructure(const QRVNodeNoteAcc& nodeNoteAcc) const
{
    return QRVNodeNoteAcc(getCNodeByStepSkipFromNode(nodeNoteAcc, -1, nodeNoteAcc.nodeBelongingArray),
                          nodeNoteAcc.nodeBelongingArray);
}

// ---------------------------------------------------------------------------
// Guitar positions

std::vector<std::shared_ptr<QRVGuitarTabNote>> QRVMusicMaster::guitarMidiNotesArrayForMidi(int midiNum) const
{
    // Fold into the part of the neck every string can reach comfortably:
    // below 52 up into 52..63, from 85 down into 73..84.
    int m = midiNum;
    // Examples: 85 becomes 73 and 90 becomes 73 + 5 = 78; values 52..84 pass unchanged.
    if (m <= 51)
        m = 52 + midiPitchClass(m - 52);
    else if (m >= 85)
        m = 73 + (m - 85) % 12;

    // The table may have been replaced by a caller; an entry it lacks has no positions.
    const size_t index = size_t(m - 52);
    if (index >= midiNotesGuitarArray.size() || !midiNotesGuitarArray[index])
        return {};
    // The vector is returned by value, but its elements are shared_ptr, so the notes themselves
    // stay shared with the table.
    return midiNotesGuitarArray[index]->tabNotesArray;
}

int QRVMusicMaster::getMidiGuitarNoteByString(int cuerda, int fret) const
{
    // String 0 counts as string 1; strings are kept within the six that exist.
    const int string = std::clamp(cuerda, 1, 6);
    // Index 0 holds 76 and index 5 holds 52, so string 1 is the highest; string 6 at fret 3 gives
    // 55. fret is added as given.
    return guitarOpenStringsMidiNotes[size_t(string - 1)] + fret;
}

int QRVMusicMaster::distanceBetweenGuitarTabNote(const QRVGuitarTabNote& a, const QRVGuitarTabNote& b) const
{
    // Moving to a neighbouring string costs the hand nothing.
    int stringDistance = std::abs(a.string - b.string);
    // String 2 fret 5 to string 3 fret 7 costs 0 + 2 = 2; strings 1 and 3 at the same fret cost 2.
    if (stringDistance == 1)
        stringDistance = 0;
    return stringDistance + std::abs(a.fret - b.fret);
}

// ---------------------------------------------------------------------------
// Names

QString QRVMusicMaster::abbreviateName(const QString& name, bool ultraAbreviate) const
{
    struct Replacement {
        const char* text;
        const char* becomes;
    };
    // Entries apply in order to the running result, so later ones match earlier output: 'Altered
    // Dominant dim7' becomes 'Alt. Dom. o7', then 'AltDomo7'. Longer forms come before their
    // prefixes, as 'Major Blues' before 'Major'.
    static const Replacement kShort[] = {
        {"Altered", "Alt."},
        {"Dominant", "Dom."},
        {"Mixolydian", "Mixo."},
        {"Diminished", "Dim."},
        {"HexaTonic  ", "Hex."},
        {"HexaTonic ", "Hex."},
        {"HexaTonic", "Hex."},
        {"Hexatonic", "Hex."},
        {"Whole Tone Scale", "W.T."},
        {"Melodic", "Mel."},
        {"Harmonic", "Har."},
        {"dim7", "o7"},
        {"Minor", "min"},
        {"Alt. Dom. o7", "AltDomo7"},
        {"Scale", ""},
        {"Major Blues", "Maj.Blues"},
        {"Major", "Maj"},
        {"Augmented", "Aug"},
        {"Mixo. b9 b13", "Mixo.b9b13"},
        {"Locrian n13", "Loc.n13"},
        {"Locrian n9", "Loc.n9"},
        {"Lydian b7", "Lydianb7"},
        {"Dorian b2", "Dor.b2"},
    };
    // Applied to kShort's output: 'Locrian n13' becomes 'Loc.n13', then 'Loc.13', then 'Loc13'
    // once '.' strips every dot; 'Maj.Blues' has to come before '.' to still match.
    static const Replacement kUltra[] = {
        {"Mixo", "Mix"},     {"Lydian", "Lyd"},       {"Ionian", "Ion"}, {"Aeolian", "Aeo"},
        {"Phrygian", "Phr"}, {"Locrian", "Loc"},      {"Dorian", "Dor"}, {"n13", "13"},
        {"n9", "9"},         {"Maj.Blues", "MBlues"}, {".", ""},         {"AltDomo7", "ADo7"},
    };

    QString result = name;
    for (const Replacement& r : kShort)
        result.replace(QLatin1String(r.text), QLatin1String(r.becomes), Qt::CaseSensitive);
    if (ultraAbreviate) {
        for (const Replacement& r : kUltra)
            result.replace(QLatin1String(r.text), QLatin1String(r.becomes), Qt::CaseSensitive);
    }
    return result;
}
