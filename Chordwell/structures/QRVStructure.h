#pragma once
#include "Chordwell/core/XMLString.h"
#include "Chordwell/pitch/QRVCNode.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"
#include "Chordwell/structures/QRVSimpleStructure.h"
#include "Platform/graphics/AttributedRun.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QRVDataDecoder;
class QRVGlobalStructuresSettings;
class QRVHexatonicStructure;
class QRVMusicMaster;

// One mode of a chord or scale structure: its interval vector read from one
// position, the 12-node belonging list of that reading, one spelled note per
// member, a root, its catalogue names and links, and the analysis (chord
// tones, tensions, degrees, chord type, strings) worked out by storeData()
// and kept until the next storeData().
//
// The notes are shared objects: nodesArray, notesArrayByMidi, ctTensionArray,
// ctArray and degreesArray hold the same notes, so a change to one note shows
// in every list. Links to other structures of the catalogue (source, chords,
// chosen chord, hexatonic triads) are shared, not owned; the source link is
// held weakly because a source mode links to itself.
//
// A structure made from a refused vector has no members and no notes; every
// operation then answers with empty results.
//
// Bodies by concern: QRVStructure.cpp (model, construction, stored analysis,
// XML), QRVStructureNames.cpp (root spelling, names, texts),
// QRVStructureChordTones.cpp (chord tones, tensions, avoid notes, chord
// types, degrees, note orders), QRVStructureChordSymbol.cpp (chord symbol,
// tension and half-whole strings), QRVStructureNotes.cpp (notes by pitch,
// navigation, voicings, key signature, containment, copy, play string and
// listings), QRVStructureHexatonic.cpp (hexatonic pairs).
class QRVStructure : public QRVSimpleStructure {
public:
    using Note = std::shared_ptr<QRVNodeNoteAcc>;
    using Notes = std::vector<Note>;

    // The mode of the vector read from the 1-based position firstNode (0
    // counts as 1): belonging list and notes; root 0; no analysis yet.
    QRVStructure(const QString& vectorStringSepByComas, int firstNode);
    static std::shared_ptr<QRVStructure> make(const QString& vectorStringSepByComas, int firstNode);

    // ---- Stored fields ----
    std::vector<bool> nodeBelongingArray;
    int n = 0;
    Notes nodesArray;
    Notes notesArrayByMidi;
    bool isSource = false;
    std::shared_ptr<QRVCNode> startingCNode;
    std::vector<std::shared_ptr<QRVStructure>> chordStructures;
    std::shared_ptr<QRVStructure> realChordSt;
    int realChordStIndex = -1;
    int modeModeIndex = 0;
    int nodeModeIndex = 0;
    int modeIndexInStructures = 0;
    int indexInModes = 0;
    int indexInAllStructuresByGlobalIndex = 0;
    QRVGlobalStructuresSettings* gStructuresS;
    QRVDataDecoder* dd;
    int modeCount = 1;
    bool isFavorite = false;
    QRVKeySignature keySignature;
    int nodeShift = 0;
    bool isRootSecondary = false;
    QString f2IntervalToMapRoot = QStringLiteral("1");
    QString fIntervalToTarget = QStringLiteral("1");
    int f2Root = 0;
    int originalId = 0;
    std::vector<QString> names;
    int defaulNameIndex = 0;
    bool isSymmetric = false;
    int curKey = 0;
    int globalIndex = 0;
    QString degreesVectorString;
    QString chordTonesVectorString;
    std::shared_ptr<QRVMusicMaster> mM;
    XMLString structureXML;
    int sourceNodeNumber = 0;
    bool isMajorThirdInStructure = false;
    Notes degreesArray;
    QString degreeString;
    Notes ctTensionArray;
    QString ctTensionString;
    Notes ctArray;
    QString ctString;
    bool isTriad = false;
    bool isAdd9 = false;
    bool isQuartal = false;
    bool isSeventh = false;
    bool isSixth = false;
    bool isInversion = false;
    bool isHexatonic = false;
    std::vector<std::shared_ptr<QRVHexatonicStructure>> hexatonicPairsArray;
    std::shared_ptr<QRVHexatonicStructure> bestHexatonicPair;
    int bestPairIndex = 0;
    int inversionRootNode = 0;
    QString tensionsString;
    QString halfWholeString;

    // The family's source mode (itself for the source); absent until linked.
    std::shared_ptr<QRVStructure> sourceStructure() const { return sourceStructure_.lock(); }
    void setSourceStructure(const std::shared_ptr<QRVStructure>& source) { sourceStructure_ = source; }

    // ---- Model, construction and stored analysis ----
    bool overrideChordSymbolSource() const { return originalId == 18; }
    std::shared_ptr<QRVStructure> chordSt() const { return realChordSt; }
    // Links the chord to the structure and every note, then storeData().
    void setChordSt(const std::shared_ptr<QRVStructure>& chord);
    int chordStIndex() const { return realChordStIndex; }
    // A negative index removes the chord, an index of chordStructures links
    // it (an index past the list removes it too); then storeData().
    void setChordStIndex(int index);
    // "1"/"0" for each semitone above the root.
    QString binaryCode() const;
    // modeCount * 12 / nodeCount; 0 without members.
    int transpositionCount() const;
    std::map<QString, int> intervalWeights() const;
    std::map<QString, int> intervalWeightsToRoot() const;
    int rootMod12() const;
    int root() const { return rootMidi; }
    // Places every note on the root (a pitch class or a MIDI number), rebuilds
    // notesArrayByMidi and hands the secondary-root fields to the notes.
    void setRoot(int value);
    bool isSymmetricCalc() const { return modeCount < nodeCount; }
    int relativeModeNumberToSource() const { return modeModeIndex + 1; }
    // Node, in this mode, of the source mode's first member; 0 without a
    // source link.
    int sourceNodeNumberCalc() const;
    // Recomputes every stored analysis value and puts the root back to 0.
    void storeData();
    void addName(const QString& cual, bool setAsDefault);
    void createStructureXML();
    void loadNodesArray();
    void fixInversionsInNodesArray();
    // A new structure of the same vector and position with the catalogue
    // links and fields, analysed and placed on this structure's root.
    std::shared_ptr<QRVStructure> copy() const;

    // ---- Root spelling, names and texts ----
    int rootMod12UsingNodeShift() const;
    bool f2IsSharp() const;
    bool isSharps() const;
    QString rootLSAccUsingNodeShift() const;
    QString rootLSAcc() const;
    QString rootLSAccWithKeySM(const QRVMapKeySharpsMinor& keySM, int f2RootWithKeySM, bool f2IsSharpWithKeySM) const;
    int sourceRootMod12UsingNodeShift() const;
    int sourceRootMod12() const;
    QString sourceRootLSAcc() const;
    QString sourceRootLSAccUsingNodeShift() const;
    QString noteToLSAcc(int node) const;
    QString nodeLSAcc(int at, bool isInkPen) const;
    // names[defaulNameIndex]; empty when that index has no name.
    QString defaultName() const;
    QString abbreviateName(const QString& name) const;
    QString namesList() const;
    QString getInfoText() const;
    plat::AttributedText keyAndNameAttributedString(double keyFontS, double nameFontS, int keyAttrK,
                                                    int nameAttrK) const;
    plat::AttributedText keyAndNameUsingShiftAttributedString(double keyFontS, double nameFontS, int keyAttrK,
                                                              int nameAttrK) const;
    bool isUnnamed() const;
    QString chordSymbol() const;
    QString chordSymbolNormalText() const;

    // ---- Notes by pitch, navigation, voicings and key signature ----
    int rootForNextModeOverCircle() const;
    bool rootForPrevModeOverCircleIsSharp() const;
    bool rootForNextModeOverCircleIsSharp() const;
    int rootForPrevModeOverCircle() const;
    // A new note: notesArrayByMidi[i mod nodeCount], i / nodeCount octaves up.
    Note note(int at) const;
    int lowestTabRootMidi() const;
    bool isHighTabRootMidiOutOfRange(int octaveShift) const;
    Note noteTab(int at, int octaveShift) const;
    // The stored note on that node; absent for a non-member.
    Note noteAtNode(int atNode) const;
    int midiNoteIndexInStructure(int midiN) const;
    int getNextMidiNoteInStructureByMidi(int midi) const;
    int getFirstNoteAboveMidiInStructure(int midi) const;
    int getPreviousMidiNoteInStructureByMidi(int midi) const;
    std::vector<int> midiChordVoicing(bool spreadVoicing, bool useTensions) const;
    Notes closedVoicingArray() const;
    QString midiChordVoicingString(bool spreadVoicing, bool useTensions) const;
    void loadKeySignature();

    // ---- Shifted notes and containment ----
    Notes shiftedNodesArray() const;
    bool isContained(const QRVStructure& in, int nShift);
    bool isSuperStructureOf(QRVStructure& other) const;
    // superSt's own notes on the shifted members, in degree order; empty when
    // this structure shifted by nShift does not fit.
    Notes nodesArrayInSuperStructure(const QRVStructure& superSt, int nShift);
    std::pair<QString, int> chordTonesInSuperStructure(const QRVStructure& superSt, int nShift);
    std::pair<QString, int> tensionsInSuperStructure(const QRVStructure& superSt, int nShift);
    std::pair<QString, int> avoidsInSuperStructure(const QRVStructure& superSt, int nShift);
    std::vector<int> containedArray(const QRVStructure& in);
    bool isNodeInStructure(int nodo) const;

    // ---- Chord tones, tensions and avoid notes ----
    bool isNodeAvoid(int node) const;
    bool isMajorThirdInStructureCalc() const;
    Notes degreesArrayCalc() const;
    QString degreeStringCalc(bool isOpus = false) const;
    Note ctFifth() const;
    bool isCtFifthPerfect() const;
    Note ctRoot() const;
    Note ctThirdOrSus4() const;
    Note add9() const;
    Note ctSeventhOrSixth() const;
    Note scaleDegreeSeventhOrSixth() const;
    Note tension7Th() const;
    int getRandomCtMidi(int rootWeight0To10, int thirdWeight0To10, int fifthWeight0To10, int seventhWeight0To10) const;
    Notes ctTensionArrayCalc() const;
    Notes tensionsArray() const;
    Notes nonAvoidTensionsArray() const;
    Note nonAvoidNinth() const;
    Note nonAvoidEleventh() const;
    Note nonAvoidThirteen() const;
    QString ctTensionStringCalc(bool isOpus = false) const;
    Notes ctArrayCalc() const;
    std::vector<int> ctMidiArray() const;
    QString ctStringCalc(bool isOpus = false) const;

    // ---- Chord-type tests ----
    bool isTriadCalc() const;
    bool isDominant() const;
    bool containsMajorTriad() const;
    bool isMinor() const;
    bool isMinorButNotDiminishedTriad() const;
    bool isAdd9Calc() const;
    bool isQuartalCalc() const;
    bool isSeventhCalc() const;
    bool isSixthCalc() const;
    bool isInversionCalc() const;

    // ---- Hexatonic pairs ----
    int hexatonicChordSymbolPriorityValue(const QString& csym) const;
    std::shared_ptr<QRVHexatonicStructure> findBestIndexesForHexatonicNames();
    int bestPairHexaValue();
    void generateNameForHexatonic();
    QString newHexatonicListString();
    QString newHexatonicName();
    plat::AttributedText hexatonicTriadsListText(double fontS);
    plat::AttributedText hexatonicFunctionTriadsListText(double fontS);

    // ---- Strings and chord symbol ----
    int inversionRootNodeCalc() const;
    QString tensionsStringCalc(bool isOpus = false) const;
    QString halfWholeStringCalc() const;
    QString curIntervalStringByGMS() const;
    plat::AttributedText chordSymbolAttributed(double fsize, bool usingNodeShift) const;
    plat::AttributedText chordSymbolAttributed(double fsize, int attrK, std::optional<bool> includeTensions,
                                               bool usingNodeShift) const;
    // The chord-symbol suffix in the chord font's characters, or as normal
    // text; includeTensions absent: the structure settings decide.
    QString chordSymbol(std::optional<bool> includeTensions, bool asNormalText, bool isJazzOn) const;
    static QString chordSymbolAsNormalText(const QString& symbol);
    QString chordSymbolTriadsPlainText() const;
    void nodesArrayDemo() const;
    QString getPlayMidiString(int withRoot, bool addOctave, bool addDownward);
    void demo();

    // ---- Note orders (stable) ----
    static void sortByMidi(Notes& notes);
    static void sortByChordToneTension(Notes& notes);
    static void sortByDegree(Notes& notes);

private:
    std::weak_ptr<QRVStructure> sourceStructure_;
    int rootMidi = 0;

    // notesArrayByMidi with every note's chord set to realChordSt.
    Notes notesLinkedToChord() const;
    QString joinedCtTensionNames(const Notes& notes, bool isOpus) const;
    // The member's stored note is a chord tone (false for a non-member).
    bool isMemberNoteChordTone(int node) const;
    std::pair<QString, int> namesInSuperStructure(const QRVStructure& superSt, int nShift, int kind);
    QString spellNode(int node, int root, bool isInversionSpelling) const;
    QString rootLSAccFor(int keyRoot, bool keySharp, int target, bool targetSharp) const;
    bool fitsIn(const QRVStructure& in) const;
    void placeTriad(QRVStructure& triad, int shift, int root) const;
    std::pair<QString, QString> hexatonicPairParts(const QRVHexatonicStructure& pair) const;
    plat::AttributedText
    hexatonicPairsText(double fontS,
                       const std::function<plat::AttributedText(QRVStructure& triad, int shift)>& triadText);
};
