#pragma once
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QRVGlobalMMSettings;
class QRVGuitarTabNotesArray;
class QRVGuitarTabNote;
class QRVCNode;
class QRVNodeNoteAcc;

// A spelled note: (letter, long accidental), e.g. ("E", "bemol").
using LetterAndLAcc = std::pair<QString, QString>;

// The note-spelling and interval service. Turns pitches given as a root and a
// node, or as MIDI numbers, into letter names with accidentals (in the sharp
// or flat spelling of a key and the lower or upper spelling of an interval),
// converts between the three written forms of an accidental, names intervals,
// chord tones and tensions of structures given as node belonging lists, and
// holds the fixed tables the rest of the system draws on.
//
// Accidentals travel as long words ("doblebemol", "bemol", "natural",
// "sostenido", "doblesostenido" for ids -2 to 2), as plain short texts ("bb",
// "b", "", "#", "x") or in the notation font's glyphs.
class QRVMusicMaster {
public:
    // The shared instance, created on first use.
    static std::shared_ptr<QRVMusicMaster> sharedMusicMaster();
    // Drops the shared instance; the next access creates a fresh one that
    // takes the then-current shared spelling settings. For tests.
    static void resetShared();

    QRVMusicMaster();
    ~QRVMusicMaster();

    // ---- Fields and tables (values in QRVMusicMasterTables.cpp) ----
    std::shared_ptr<QRVGlobalMMSettings> gMMs;
    const std::array<QString, 12> intervalNamesForWeightsArray;
    // Guitar positions by written MIDI number 52 to 97.
    std::vector<std::shared_ptr<QRVGuitarTabNotesArray>> midiNotesGuitarArray;
    const std::array<int, 12> sharpLineByRoot;
    const std::array<int, 12> forceSharpLineByRoot;
    const std::array<int, 12> flatLineByRoot;
    const std::array<int, 12> forceFlatLineByRoot;
    const std::array<QString, 12> sharpLongAcclByRoot;
    const std::array<QString, 12> flatLongAcclByRoot;
    const std::array<QString, 12> simpleNotesLSACCInSharps;
    const std::array<QString, 12> simpleNotesLSACCInFlats;
    const std::array<QString, 12> notesLSACCInDoubleFlats;
    const std::array<QString, 12> notesLSACCInDoubleSharps;
    // Lower-case key names for the chord font, where U+00FE is the letter b.
    const std::array<QString, 12> simpleMinorNotesLSACCInSharps;
    const std::array<QString, 12> simpleMinorNotesLSACCInFlats;
    const std::array<bool, 12> majorKeysBestEnharmonicIsSharp;
    const std::array<bool, 12> minorKeysBestEnharmonicIsSharp;
    const std::array<int, 6> guitarOpenStringsMidiNotes;
    const std::array<QString, 7> notasLetrasArray;
    const std::array<int, 12> intervalsNodesLowerArray;
    const std::array<QString, 12> intervalLAccNodesLowerArray;
    const std::array<int, 12> intervalsNodesUpperArray;
    const std::array<QString, 12> intervalLAccNodesUpperArray;
    const std::array<int, 12> tensionNodesArray;
    const std::array<QString, 12> tensionLAccNodesArray;
    const std::array<int, 12> nodesInSemitoneOrder;
    const std::array<QString, 12> functionalCircleNodes;
    std::array<QString, 12> halfWholeArray; // filled at creation ("H" and "W" localised)
    const std::map<QString, int> intervalNameToNodeDifDict;
    const std::array<QString, 6> intervalNamesArray;

    // ---- Guitar positions ----
    // Fills midiNotesGuitarArray: one entry per written MIDI 52 to 97, each
    // listing the (string, fret) positions, strings 1 to 6, frets 0 to 21.
    void crearMidiNotesGuitarArray();

    // ---- Accidental forms ----
    QString accSToL(const QString& acc, bool isOpus) const;
    QString accLToS(const QString& acc, bool isOpus, bool useNaturals) const;
    QString accLToSOpus(const QString& acc, bool useNaturals) const;
    QString indexToLAcc(int indice) const;
    int lAccToIndex(const QString& lAcc) const;
    QString lLAccToLSAcc(const LetterAndLAcc& llacc) const;

    // ---- Interval strings, degrees, chord tones ----
    int chordToneTensionIndex(const QString& ctt) const;
    int degreesToRelativeLineNumber(const QString& degree) const;
    QString intervalStringToLetter(const QString& rootLetter, const QString& intervalString) const;
    int intervalStringToNode(const QString& intervalString) const;
    QString midiToIntervalString(int midi, int rootMidi, bool fromAbove) const;
    bool isIntervalStringLowerSpelling(const QString& intervalString) const;
    LetterAndLAcc intervalStringToLetterAndAcc(const QString& intSt, int root, bool usingSharps,
                                               const LetterAndLAcc& rootLetterAndLACC) const;
    int degreesIndex(const QString& degree) const;

    // ---- Letters, lines and simplification ----
    LetterAndLAcc simplifyAccForLetterAndLAcc(const QString& letter, const QString& lAcc, bool simplifyESharp,
                                              bool simplifyNaturals) const;
    QString simplifyAccForNoteLetterSAcc(const QString& noteSAcc, bool simplifyESharp, bool simplifyNaturals,
                                         bool isOpus) const;
    int noteMod12ByLine(int line) const;
    std::pair<QString, QString> splitNoteLetterSAcc(const QString& nota) const;
    bool isNoteAccEmpty(const QString& nota) const;
    int staffLineByNaturalNoteNumber(int note) const;
    int letterToStaffLineMode7(const QString& letter) const;
    QString simpleNoteLSAcc(int root, bool usingSharps, bool asMinorKey, bool inRegularFont) const;
    QString simpleMapLSAcc(bool asMinorKey) const;
    bool bestEnharmonicForKeyIsSharp(int midi, bool isMinor) const;
    // Every spelling of the pitch class of a name: flat, sharp, double-flat and
    // double-sharp names, without repeats; empty for an unknown name.
    std::vector<QString> enharmonics(const QString& noteLSAcc) const;
    int noteLetterNumber(const QString& letra) const;

    // ---- Node names ----
    int nodeToInterval(int node, bool isLower) const;
    int nodeToChordToneTension(int node, bool isTension, bool isLower) const;
    QString nodeToIntervalWithSAcc(int node, bool isLower, bool isOpus) const;
    QString nodeToChordToneTensionWithSAcc(int node, bool isTension, bool isLower, bool isOpus) const;
    int midiToNode(int midi, int root) const;
    int nodeToNoteNumberMod12(int node, int root = 0) const;
    int nodeToMidi(int node, int root = 0) const;

    // ---- Interval names and weights ----
    QString getHalfWholeString(int from, int to) const;
    std::map<QString, int> intervalWeightsStructureDictionary(const std::vector<bool>& belongingArray) const;
    std::map<QString, int> intervalWeightsToRootStructureDictionary(const std::vector<bool>& belongingArray) const;
    int intervalWeight(const QString& intervalName, const std::vector<bool>& belongingArray) const;
    int intervalWeightToRoot(const QString& intervalName, const std::vector<bool>& belongingArray) const;
    int intervalWeight(int nodedif, const std::vector<bool>& belongingArray) const;
    int intervalWeightToRoot(int nodedif, const std::vector<bool>& belongingArray) const;

    // ---- Spelling notes ----
    int letterWithSAccToNoteMod12(const QString& nota, bool isOpus) const;
    int midiRootToLetterNum(int midi, bool usingSharps) const;
    QString midiRootToLetter(int midi, bool usingSharps) const;
    QString intervalToLetter(int interval, int rootLetterNum) const;
    // The letter follows the interval, the accidental the pitch; the root's
    // letter comes from rootLetterAndLACC when given (unless its accidental is
    // a double one), else from the sharp or flat table.
    LetterAndLAcc nodeToLetterAndLAcc(int node, int root, bool usingSharps, bool isLower,
                                      const LetterAndLAcc& rootLetterAndLACC = {}) const;
    // The accidental that makes a letter sound a pitch, walking to a
    // neighbouring letter while more than a double accidental would be needed.
    LetterAndLAcc letterAndMidiToLAcc(const QString& letter, int midi) const;
    QString midiRootToLAcc(int midi, bool usingSharps) const;
    QString nodeToLetterWithSAcc(int node, int root, bool usingSharps, bool isLower, bool isOpus) const;
    QString rootToSAcc(int root, bool usingSharps) const;
    int lowestMidiKeyAboveNote(int minMidi, int forKey) const;
    int highestMidiKeyBelowNote(int maxMidi, int forKey) const;

    // ---- Structures (node belonging lists of 12 entries) ----
    std::vector<bool> shiftNodeBelongingArray(const std::vector<bool>& list, int to) const;
    bool nodeInStructureIsLowerAcc(int nodo, const std::vector<bool>& nodeBelongingArray, bool isInversion,
                                   int inversionRootNode) const;
    bool nodeBelongingArrayIsAdd9(const std::vector<bool>& nodeBelongingArray) const;
    bool nodeInStructureIsTension(int nodo, const std::vector<bool>& nodeBelongingArray) const;
    bool nodeInStructureIsTension(int nodo, const std::vector<bool>& nodeBelongingArray,
                                  const std::vector<bool>& withChordBelongingArray) const;
    QString nodeInStructureToSAccInterval(int nodo, const std::vector<bool>& nodeBelongingArray, bool isInversion,
                                          int inversionRootNode, bool isOpus) const;
    QString nodeInStructureToSAccCTTension(int nodo, const std::vector<bool>& nodeBelongingArray, bool isInversion,
                                           int inversionRootNode, bool addT, bool isOpus) const;
    QString nodeInStructureToSAccCTTension(int nodo, const std::vector<bool>& nodeBelongingArray,
                                           const std::vector<bool>& withChordBelongingArray, bool isInversion,
                                           int inversionRootNode, bool addT, bool isOpus) const;
    // (node counted from the actual root, the actual root's pitch class).
    std::pair<int, int> realNodoRootIfInversion(int nodo, int root, bool isInversion, int inversionRootNode) const;
    QString nodeInStructureToNoteSAcc(int nodo, int root, bool isInversion, int inversionRootNode, bool usingSharps,
                                      const std::vector<bool>& nodeBelongingArray, bool isOpus) const;
    LetterAndLAcc midiToLetterAndLAcc(int midi, int root, bool usingSharps, const std::vector<bool>& nodeBelongingArray,
                                      bool isInversion, int inversionRootNode) const;
    QString midiToSAcc(int midi, int root, bool usingSharps, const std::vector<bool>& nodeBelongingArray,
                       bool isInversion, int inversionRootNode) const;
    std::vector<QString> structureToNoteSAccArray(int root, bool usingSharps,
                                                  const std::vector<bool>& nodeBelongingArray, bool isInversion,
                                                  int inversionRootNode, bool simplifyNaturals, bool simplifyESharp,
                                                  bool isOpus) const;
    std::vector<QString> structureToIntervalsArray(bool asCTTensions, const std::vector<bool>& nodeBelongingArray,
                                                   const std::vector<bool>& withChordBelongingArray, bool isInversion,
                                                   int inversionRootNode, bool addT, bool isOpus) const;

    // ---- MIDI placement ----
    // The occurrence of rootMod12 nearest to midi (the one above wins a tie
    // unless preferLower); one outside minMidi..maxMidi counts 1000 further.
    int closestRootToMidi(int midi, int rootMod12, int maxMidi, int minMidi, bool preferLower) const;
    QString previousLetter(const QString& letter) const;
    QString nextLetter(const QString& letter) const;

    // ---- Structure navigation (bodies in QRVMusicMasterNavigation.cpp) ----
    // Members of a structure as circle notes (root 0, circle 0), ordered by
    // their semitone distance above the root.
    std::vector<QRVCNode> cNodesSortedByMidiArray(const std::vector<bool>& nodeBelongingArray) const;
    std::vector<QRVNodeNoteAcc> getNodeNoteAccArraySortedByMidi(const std::vector<bool>& nodeBelongingArray) const;
    // Position of the first note with this node; 0 when none.
    int getNodeIndexInMidiSortedArray(int node, const std::vector<QRVCNode>& midiSortedArray) const;
    // The member stepSkip members away from cNode, crossing octaves.
    QRVCNode getCNodeByStepSkipFromNode(const QRVCNode& cNode, int stepSkip,
                                        const std::vector<bool>& nodeBelongingArray) const;
    QRVCNode getNextCNodeInStructure(const QRVCNode& cNode, const std::vector<bool>& nodeBelongingArray) const;
    QRVCNode getPreviousCNodeInStructure(const QRVCNode& cNode, const std::vector<bool>& nodeBelongingArray) const;
    QRVNodeNoteAcc getNodeNoteAccByStepSkipFromNode(const QRVNodeNoteAcc& nodeNoteAcc, int stepSkip) const;
    // Next and previous member, placed at circle 0.
    QRVNodeNoteAcc getNextNodeNoteAccInStructure(const QRVNodeNoteAcc& nodeNoteAcc) const;
    QRVNodeNoteAcc getPreviousNodeNoteAccInStructure(const QRVNodeNoteAcc& nodeNoteAcc) const;

    // ---- Guitar positions and names (bodies in QRVMusicMasterNavigation.cpp) ----
    // Positions of a written MIDI number folded into 52 to 84.
    std::vector<std::shared_ptr<QRVGuitarTabNote>> guitarMidiNotesArrayForMidi(int midiNum) const;
    int getMidiGuitarNoteByString(int cuerda, int fret) const;
    int distanceBetweenGuitarTabNote(const QRVGuitarTabNote& a, const QRVGuitarTabNote& b) const;
    QString abbreviateName(const QString& name, bool ultraAbreviate) const;

private:
    // The current key's sharp choice, read from the settings at each call.
    bool keyIsSharps() const;
};
