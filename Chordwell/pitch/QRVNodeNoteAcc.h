#pragma once
#include "Chordwell/core/QRVUpwardLink.h"
#include "Chordwell/pitch/QRVCNode.h"
#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QRVStructure;

// One note of a chord or scale structure together with what is needed to name
// it: the structure it belongs to, whether that structure is written as an
// inversion, the chord it sounds against and its functional context (the
// interval from the key to the chord's root and, for a secondary function,
// the chord it leads to). Its spelling, names, roles and staff line are
// derived on every read from these fields and from the spelling settings.
class QRVNodeNoteAcc : public QRVCNode {
public:
    // The node above a root (a pitch class or a MIDI number, whose octave
    // becomes the circle); without a list, the spelling settings' default one.
    QRVNodeNoteAcc(int node, int root, std::optional<std::vector<bool>> nodeBelongingArray);
    // The circle note's root and node at circle 0 (its circle is not taken).
    QRVNodeNoteAcc(const QRVCNode& cNode, std::vector<bool> nodeBelongingArray);
    // A copy that shares the same chord.
    QRVNodeNoteAcc(const QRVNodeNoteAcc& nodeNoteAcc) = default;
    QRVNodeNoteAcc& operator=(const QRVNodeNoteAcc&) = default;

    // A placeholder that positions a rest: MIDI 72 (treble) or 50, node 0.
    static QRVNodeNoteAcc makeAsRest(bool asRest, bool isTreble);
    // A MIDI number in the major scale above rootMod12 (-1: the note is its own root).
    static QRVNodeNoteAcc makeMidiRootMod12(int midi, int rootMod12);
    // The node above the current key's root, with the settings' default list.
    static QRVNodeNoteAcc makeNode(int node);
    // A MIDI number in a structure on stRoot, with its chord and functional context.
    static QRVNodeNoteAcc makeMidiStRoot(int midi, int stRoot, std::vector<bool> nodeBelongingArray,
                                         bool isSecondaryNode, const QString& fInterval, const QString& f2Interval,
                                         int f2Rooti, std::shared_ptr<QRVStructure> chord, bool chordIsA6);

    std::shared_ptr<QRVMusicMaster> mm;
    std::vector<bool> nodeBelongingArray;
    bool isInversion = false;
    int inversionRootNode = 0;
    // For a note outside the structure: negative spells it with sharps.
    int approachNum = 0;
    // The chord this note is heard against; only its belonging list is read.
    std::shared_ptr<QRVStructure> chordSt;
    // Reads a chord's belonging list. Structures live above pitch; their
    // source installs this link (until then a note reads no chord).
    static QRVUpwardLink<std::optional<std::vector<bool>>, const QRVStructure&>& chordBelongingArrayLink();
    bool chordIsAug6 = false;
    bool isRootSecondary = false;
    QString f2IntervalToMapRoot = QStringLiteral("1");
    QString fIntervalToTarget = QStringLiteral("1");
    int f2Root = 0;
    bool isFirstInPattern = false;

    // ---- Spelling ----
    bool f2IsSharp() const;
    LetterAndLAcc rootLetterAndAcc() const;
    LetterAndLAcc letterAndLAcc() const;
    bool isSharp() const;
    // Lowest value not below minMidi with this note's pitch class.
    int firstMidiAbove(int minMidi) const;
    QString sAcc() const;
    QString sAccOpus() const;
    QString sAccOpusUseGMSNaturals() const;
    QString letterSAcc() const;
    QString letterSAccOpus() const;
    QString simplifiedLetterSAcc() const;

    // ---- Names and roles ----
    bool isInStructure() const;
    bool isTension() const;
    bool isRoot() const;
    bool isChordTone() const;
    bool isCtThird() const;
    bool isCtSus4() const;
    bool isCtSus2() const;
    bool isCtAdd9() const;
    bool isCtFifth() const;
    bool isCtSeventh() const;
    bool isCtSixth() const;
    bool isTensionNinth() const;
    bool isTensionEleventh() const;
    bool isTensionThirteenth() const;
    bool isGuideTone() const;
    QString degree(bool isOpus) const;
    int degreeIndex() const;
    QString ctTension(bool isOpus) const;
    int ctTensionIndex() const;

    // ---- Placement ----
    // Diatonic steps above the C of circle 0.
    int noteLineRelativeToLowestC() const;
    int noteLineRelativeToMiddleC() const;
    void demoNodeNoteAcc() const;

private:
    // The chord's belonging list, or absent when there is no chord.
    std::optional<std::vector<bool>> chordBelongingArray() const;
    bool isMember(int n) const;
    bool ctContains(const char* part) const;
    LetterAndLAcc simplifiedBySettings(const LetterAndLAcc& note) const;
};
