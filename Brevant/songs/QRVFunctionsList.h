#pragma once
#include "Brevant/songs/QRVStoredFunction.h"
#include "Brevant/songs/QRVStoredFunctionSaver.h"
#include "Chordwell/core/XMLString.h"

#include <memory>
#include <vector>

class QRVData;
class QRVRhythmMaster;

// The chords of a song in the order of their start beats, with the analysis
// arrows and brackets between neighbours. Written into the song file as one
// "c" element holding a "w" record per chord.
class QRVFunctionsList {
public:
    QRVRhythmMaster* rm;
    std::vector<std::shared_ptr<QRVStoredFunction>> list;
    QRVData* datix;
    QRVStoredFunctionSaver* fXMLSaver;

    QRVFunctionsList();
    virtual ~QRVFunctionsList() = default;

    virtual XMLString xmlElement() const;
    // Takes out the chord that starts on the beat (unless it is a modulation:
    // then nothing changes) and moves every later chord one beat earlier.
    virtual void removeFunction(qint64 atNoteIndex);
    virtual void computeArrowsAndBrackets();

    qint64 arrowBracketID(const QRVStoredFunction& from, const QRVStoredFunction& to) const;
    qint64 skipArrowBracketID(const QRVStoredFunction& from, const QRVStoredFunction& over,
                              const QRVStoredFunction& to) const;

    // Appends a chord on the map function's current pair (the pivot's current
    // pair for a pivot).
    void appendFunction(const std::shared_ptr<QRVSimpleFunction>& simpleFunction, qint64 inversionID,
                        qint64 durationInTicks, qint64 intervalIDToStartingMapRoot, qint64 pedalIntervalIDToMyMapRoot,
                        const std::shared_ptr<QRVSimpleFunction>& pivot, bool isMapInMinor, bool isModulation,
                        qint64 noteIndex);
};
