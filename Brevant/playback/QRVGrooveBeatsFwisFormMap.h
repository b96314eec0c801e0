#pragma once
#include "Brevant/playback/QRVGrooveBeatFWIMap.h"

#include <memory>
#include <vector>

// The groove beat map of a song: one entry per played chord. Cleans and
// completes the groove notes of every chord (no note reaching into the next
// chord, no overlaps, a note for every chord that got none) and turns the bass
// groove's template notes into the song's bass line.
class QRVGrooveBeatsFwisFormMap {
public:
    virtual ~QRVGrooveBeatsFwisFormMap() = default;

    std::vector<std::shared_ptr<QRVGrooveBeatFWIMap>> beatFwiInArray;

    // The last note of the nearest earlier entry with notes; else a fresh note
    // 36 at entry i's beat lasting its chord.
    virtual std::shared_ptr<QRVMIDINoteData> previousNote(qint64 before);
    virtual void dropLateNotes();
    // Cleans and completes the notes of every entry. A map of fewer than two
    // entries is left as it is.
    virtual void modalizeNotes();
    virtual void shortenOverlaps();
    virtual void addChromaticApproaches();
    // The bass line of the whole map; with option true short last notes lead
    // by a half step into the next chord at random. Empty when no entry has a
    // note.
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>> bassLineNotes(bool option);

    // Moves repeated notes and wide leaps toward the band 44 to 51 (exact
    // octaves stay); changes the notes in place and returns copies.
    static std::vector<std::shared_ptr<QRVMIDINoteData>>
    smoothBassRegister(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes);

    // The chord's length in beats under the rhythm settings.
    static double chordLength(const QRVGrooveBeatFWIMap& entry);
};
