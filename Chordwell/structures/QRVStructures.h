#pragma once
#include "Chordwell/core/XMLString.h"
#include "Chordwell/structures/QRVStoredStructureChordPair.h"
#include "Chordwell/structures/QRVStructureInfo.h"
#include "Chordwell/structures/QRVStructureModes.h"
#include "Chordwell/structures/QRVStructuresCollection.h"
#include "Chordwell/structures/QRVStructuresDelegate.h"
#include "Platform/foundation/XMLParser.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QRVAppGlobalSettings;
class QRVData;
class QRVGlobalStructuresSettings;
class QRVNodeNoteAcc;
class QRVStructure;

// The framework's structure catalogue: every mode family of the structures
// file "mcircleall.xml" (one QRVStructureModes per family, one QRVStructure
// per mode), numbered by global index in file order, with the chord-source
// lists, the chords inside every structure, the current collection and an
// index by global index. On that data it offers mode navigation, the
// upper-structure search, chord-scale pairs, listings and the writing of the
// structures file.
//
// Bodies by concern: QRVStructures.cpp (loading, indexes, collection view,
// reset), QRVStructuresFile.cpp (reading and writing the structures file),
// QRVStructuresNavigation.cpp (lookups and mode steps), QRVStructuresLists.cpp
// (chord-source lists, text lists, CSV), QRVStructuresCollections.cpp
// (collections and filters), QRVStructuresChords.cpp (chords inside a
// structure, upper structures), QRVStructuresPair.cpp (chord-scale pairs).
class QRVStructures : public plat::XMLParserDelegate, public std::enable_shared_from_this<QRVStructures> {
public:
    using St = std::shared_ptr<QRVStructure>;
    using Sts = std::vector<St>;
    using Notes = std::vector<std::shared_ptr<QRVNodeNoteAcc>>;

    QRVStructures();
    ~QRVStructures() override;

    // The shared catalogue; nothing is read until parseXML().
    static std::shared_ptr<QRVStructures> sharedStructures();

    QRVAppGlobalSettings* gAppS;
    QRVData* datix;
    std::vector<std::shared_ptr<QRVStructureModes>> structureModesArrays;
    QRVGlobalStructuresSettings* gStructuresS;
    std::optional<QRVStructuresCollection> realCurCollection;
    Sts triadSourcesArray;
    Sts add9sSourcesArray;
    Sts seventhSourcesArray;
    Sts sixthChordsArray;
    Sts hexatonicArray;
    std::shared_ptr<QRVStructuresDelegate> delegate;
    // Never assigned: parseXML() reads with a parser of its own.
    std::shared_ptr<plat::XMLParser> parser;
    QString currentContent;
    int newOriginalId = 0;
    QString newVector;
    int newSourceN = 1;
    std::vector<QRVStructureInfo> curStructures;
    Sts allStructuresArrayByGlobalIndex;
    QHash<int, int> globalIndexToSortedIndex;
    XMLString mCircleXML;
    Sts triadsForUSTArray;
    int curNameIndex = 0;
    bool isDefaultName = false;
    int curTriadAIndex = 0;
    int curTriadBIndex = 0;
    int curShiftA = 0;
    int curShiftB = 0;

    // ---- Loading, indexes, collection view and reset ----
    // The filtered view of realCurCollection (an empty collection when none).
    QRVStructuresCollection curCollection() const;
    void setCurCollection(const QRVStructuresCollection& collection) { realCurCollection = collection; }
    St majorscale() const { return structureByGlobalIndex(0); }
    St harmonicMinorScale() const { return structureByGlobalIndex(14); }
    St aeolianMinorScale() const { return structureByGlobalIndex(3); }
    void resetToDefaults(bool useUSerXML);
    void parseXML();
    void loadAllStructuresArrayByGlobalIndex();
    void loadCurModeStructures(QRVStructureModes& curMode);
    void assignMainIndexesToModes();
    void assignCrossIndexesReferencesToStructures();
    void addAllChordsStructuresToStructures();
    // The display filter of the structure settings (named, hexatonic,
    // symmetric, favourite).
    bool passesStructureFilter(const QRVStructure& st) const;

    // ---- Structures file ----
    void createStructuresXML(bool save, bool printIt);
    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

    // ---- Mode navigation and indexes ----
    // The catalogue's own structure; the structure of global index 0 for an
    // index the catalogue does not hold; none before loading.
    St structureByGlobalIndex(int index) const;
    Sts availableChordsForStructure(int stGlobalIdx);
    St getPrevModeOverCircle(const St& st) const;
    St getNextModeOverCircle(const St& st) const;
    St getNextModeByNumber(const St& st) const;
    St getPrevModeByNumber(const St& st) const;
    struct ModeChange {
        St structure;
        int root = 0;
        bool isSharps = false;
    };
    ModeChange changeModeByPattern(const St& st, int changeStyle, bool lockon, bool forward) const;
    // Copies of the structures at those positions (positions outside the
    // list are left out).
    Sts structureGlobalIndexArrayToStructuresArray(const std::vector<int>& indexes) const;

    // ---- Chord-source lists, text lists and CSV ----
    void printListByGlobalIndex() const;
    void printBinaryCodes() const;
    void loadHPairTriads();
    QString createCSVDatabase() const;
    void loadTriadsAndQuartalsOnly();
    void loadTriadsAndSeventhSourcesArray();
    QStringList getAllExistingChordNames() const;
    QString triadsListAsText(const St& st);
    QString add9sListAsText(const St& st);
    QString seventhsListAsText(const St& st);
    QString sixthsListAsText(const St& st);

    // ---- Collections and filters ----
    void colletionSourceStructuresArrayByModeCount();
    void colletionSymmetricalSourceStructuresArrayByModeCount();
    void colletionHexatonicSourceStructuresArrayByModeCount();
    void colletionSuperStructuresArrayByModeCount(const St& stA);
    void colletionTriadsStructuresArrayByModeCount();
    QRVStructuresCollection getModesOfSourceCollection(const St& st) const;
    void colletionModesOfOneSource(const St& st);
    void colletionSeventhsStructuresArrayByModeCount();
    void colletionSixthsStructuresArrayByModeCount();
    void collectionAllByModeCount();
    void colletionSourceStructuresArrayByNoteCount();
    QRVStructuresCollection filterCollectionByName(const QString& filtro) const;
    QRVStructuresCollection refreshUnnamedStructuresFilter() const;
    void printStructureArrayNames(const Sts& structures) const;

    // ---- Chords inside a structure ----
    Sts triadsArrayForStructure(const St& st);
    Sts add9sArrayForStructure(const St& st);
    Sts seventhsArrayForStructure(const St& st);
    Sts sixthsArrayForStructure(const St& st);
    Sts allChordsInStructure(const St& st);
    static std::vector<bool> shiftNodeBelongingArray(const std::vector<bool>& array, int shift);
    static bool areBelongingArraysTouching(const std::vector<bool>& a, const std::vector<bool>& b);
    Sts allTriadsInStructureArray(const St& st);

    // ---- Upper-structure search ----
    bool uSTContainsAvoids(const QRVStructure& in, const QRVStructure& ust) const;
    int amountOfTensionsInUST(const QRVStructure& in, const QRVStructure& ust) const;
    std::shared_ptr<QRVNodeNoteAcc> transformNodeNoteAcc(const QRVNodeNoteAcc& nacc, const QRVStructure& to) const;
    std::vector<Notes> allUSTs(const St& in, int minAmountOfTensions, int maxAmountOfTensions);

    // ---- Chord-scale pair ----
    // The pair of the scale st and the chord ch (whose notes lie in st). Its
    // twelve degree notes are appended to the notes catalogue with ids equal
    // to their positions there; the pair takes the id of the position it
    // will have when appended to the pair database.
    QRVStoredStructureChordPair getStructureChordPair(const St& st, const St& ch);

private:
    std::shared_ptr<char> aliveToken = std::make_shared<char>();

    void sendStatus(const QString& status) const;
    // Every structure of every family, families in order.
    Sts everyStructure() const;
    // The on-root chords of one kind: those of the list with the flag that
    // lie in st on its root.
    Sts chordsOnRoot(const QRVStructure& st, const Sts& sources, bool QRVStructure::*flag) const;
    QString chordsAsText(const QRVStructure& st, const Sts& chords) const;
    QRVStructuresCollection sectionedByModeCount(const Sts& gathered, int largestModeCount, const QString& suffix,
                                                 bool sortByVector) const;
};
