#pragma once
#include "Brevant/map/QRVSimpleFunction.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Chordwell/pitch/QRVStoredNoteName.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"
#include "Chordwell/structures/QRVStoredStructureChordPair.h"
#include "Chordwell/structures/QRVUST.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QRVStoredStructureChordPairs;

// One chord of a song: the map function behind it with the chord-scale pair
// chosen for it, an optional pivot function when the chord is the pivot of a
// modulation, its key relative to the song's starting key, inversion, pedal,
// length and start beat, and the display texts derived for a key and the
// display options by refreshDerivedValues.
class QRVStoredFunction {
public:
    std::shared_ptr<QRVStoredMasterCalculator> sMC;
    std::shared_ptr<QRVStoredMusicMaster> sMM;
    QRVStoredStructureChordPairs* scPairs;
    std::shared_ptr<QRVSimpleFunction> realf;
    qint64 realScaleID = 0;
    qint64 realChordID = 0;
    QRVStoredStructureChordPair realPair;
    std::shared_ptr<QRVSimpleFunction> realPivotF;
    qint64 realPivotScaleID = -1;
    qint64 realPivotChordID = -1;
    std::optional<QRVStoredStructureChordPair> realPivotPair;
    std::optional<QRVStoredExactNote> curTargetExactNote;
    std::optional<QRVUST> curUst;
    QString scaleName;
    QString figuraSymbol;
    QRVMapKeySharpsMinor savedKeySM;
    qint64 intervalIDToStartingMapRoot = 0;
    qint64 inversionID = 0;
    qint64 pedalIntervalIDToMyMapRoot = 0;
    bool isMapInMinor = false;
    qint64 durationInTicks = 0;
    qint64 noteIndexFromProgressionXML = 0;
    qint64 indexInFunctionList = 0;
    bool isModulation = false;
    qint64 arrowBracketID = -1;
    qint64 skipArrowBracketID = -1;
    QString rootLSAcc;
    qint64 myRoot = 0;
    QRVStoredNoteName myMapRootNote;
    qint64 pedalMidi = 0;
    QString chordSymbol;
    // A chord typed in a chart keeps its symbol as typed: its quality, and
    // the tensions typed with it ("b9", "9,#11", comma-separated), not the
    // alteration its scale would name. A chord chosen on the map is not
    // written.
    bool isWritten = false;
    QString writtenTensions;
    QString pivotFuncionalChordSymbol;
    QString funcionalChordSymbol;

    // A chord without pivot.
    QRVStoredFunction(std::shared_ptr<QRVSimpleFunction> realf, qint64 realScaleID, qint64 realChordID,
                      qint64 intervalIDToStartingMapRoot, qint64 inversionID, qint64 pedalIntervalIDToMyMapRoot,
                      bool isMapInMinor, bool isModulation, qint64 durationInTicks, qint64 noteIndexFromProgressionXML);
    // A chord with an optional pivot (none when realPivotF is null).
    QRVStoredFunction(std::shared_ptr<QRVSimpleFunction> realf, qint64 realScaleID, qint64 realChordID,
                      std::shared_ptr<QRVSimpleFunction> realPivotF, qint64 realPivotScaleID, qint64 realPivotChordID,
                      qint64 intervalIDToStartingMapRoot, qint64 inversionID, qint64 pedalIntervalIDToMyMapRoot,
                      bool isMapInMinor, bool isModulation, qint64 durationInTicks, qint64 noteIndexFromProgressionXML);
    virtual ~QRVStoredFunction() = default;

    // A new chord with the same function, pairs, pivot, key, inversion, pedal,
    // length, start and written tensions; derived values and arrows start
    // afresh.
    std::shared_ptr<QRVStoredFunction> copy() const;

    virtual qint64 rootAccidental(bool fromKey) const;
    virtual QRVMapKeySharpsMinor refreshDerivedValues(qint64 keyRoot, qint64 keyAccID, bool simpleAccidentals,
                                                      bool showTensions, bool jazz, bool keyTableAccidentals,
                                                      bool berklee);
    virtual void setPivot(std::shared_ptr<QRVSimpleFunction> function, qint64 scaleID, qint64 chordID,
                          qint64 intervalIDToStartingMapRoot, bool isMapInMinor);
    virtual void updateRootNotes(qint64 keyRoot, qint64 keyAccID);
    virtual qint64 rootNoteValue(bool simpleAccidentals, bool keyTableAccidentals) const;
    virtual qint64 bassMidiMod12() const;
    // The inversion the chord sounds in: a pedal (slash) of the song as
    // written, else the inversion its map function fixes (a sixth chord,
    // the Neapolitan, a six-four), else the song's own.
    qint64 soundingInversionID() const;
    virtual void updatePivotFunctionalSymbol(bool forMap, bool jazz, bool showOfWhat, bool berklee);
    virtual void updateFunctionalSymbol(bool forMap, bool jazz, bool showOfWhat, bool berklee);
    virtual QString displayChordSymbol() const;
    // A chord-font symbol in plain text: "t" o, "." m, "“" sus, "@" add,
    // "^" maj7, "&" aug, "w" sub, in that order.
    static QString plainChordSymbol(const QString& symbol);
    // The tensions as a chord symbol writes them after its quality: "/9"
    // after a sixth chord without bass, else "(b9,#11)".
    static QString writtenTensionsText(const QString& quality, const QString& tensions, bool hasBass);
    // The tension names a song keeps for a chord: 9, b9, #9, 11, #11, 13,
    // b13.
    static const QStringList& tensionNames();
    // The comma-separated tensions when every one is a tension name and none
    // repeats (at most all seven); else empty.
    static QString validTensions(const QString& tensions);

    // 1 when a key on that pitch class is written with flats (the minor or
    // major table by isMapInMinor), else 0.
    qint64 keyPrefersFlats(qint64 rootPitchClass) const;
    void updateRootName(bool simpleAccidentals, bool keyTableAccidentals);
    void updateChordSymbol(bool simpleAccidentals, bool showTensions, bool jazz, bool keyTableAccidentals,
                           bool berklee);

    // The pivot function when present, else realf; and its pair.
    const std::shared_ptr<QRVSimpleFunction>& activeFunction() const;
    const QRVStoredStructureChordPair& activePair() const;

private:
    // Runs `work` with the pair (scale, chord) selected on the map function,
    // adding the pair to the function when it does not offer it, and puts the
    // function's own choice back afterwards.
    static void withOwnPair(QRVSimpleFunction& f, qint64 scaleID, qint64 chordID, const std::function<void()>& work);
    void withActiveOwnPair(const std::function<void()>& work) const;
    // The key accidental: from the key tables or from the spelled key root.
    qint64 keyAccidental(bool keyTableAccidentals) const;
};
