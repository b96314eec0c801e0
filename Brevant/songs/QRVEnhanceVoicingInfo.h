#pragma once
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QString>
#include <vector>

// One voicing of one chord as the voicing players choose it: its pair,
// inversion and place in the player's list, root and MIDI notes (the bass
// first when one was asked for), with the texts to show.
struct QRVEnhanceVoicingInfo {
    qint64 pairCatID = 0;
    qint64 inversionID = 0;
    qint64 indexInPVI = 0;
    qint64 rootMidiMod12 = 0;
    std::vector<quint8> midis;
    QString chordSymbol;
    QString scaleName;

    // The notes in decimal joined by "-"; empty for no notes.
    QString midiString() const;
    // For a chord in an inversion or over a pedal: every piano note below
    // the lowest piano note of the bass's pitch class moves up by octaves,
    // so the voicing never reaches under the note the bass plays. The bass
    // note asked for (the first) stays. Nothing changes when no piano note
    // has that pitch class.
    void keepAboveBass(qint64 bassMidiMod12, bool firstIsBass);
    // The highest note, 0 for none.
    quint8 highestMidi() const;
    // The pair's degree note of every note, in order.
    std::vector<QRVStoredDegreeNote> degreeNotes() const;
    // Every note spelled as the pair's degree.
    std::vector<QRVStoredExactNote> exactNotes() const;
};
