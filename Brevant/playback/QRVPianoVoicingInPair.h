#pragma once
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"

#include <QString>
#include <vector>

// One stored voicing shape of a player for one chord-scale pair: its notes as
// offsets above its lowest note, how far above the chord root that lowest
// note lies, and its priority. Placing it on a root and a lowest allowed note
// gives MIDI notes; none of the operations changes the shape.
struct QRVPianoVoicingInPair {
    qint64 pairCatID = 0;
    qint64 tensionAmount = 0;
    qint64 priorityValue = 0;
    std::vector<qint64> relativeMidis;
    qint64 distanceAboveRoot = 0;
    qint64 myInversionID = 0;
    qint64 myIndexInPVI = 0;

    // The note of the root's pitch class from 40 to 51.
    static qint64 rootPositionMidi(qint64 rootMidi);
    // The lowest note at or above minMidi with the pitch class of the shape's
    // natural lowest note (root position + first offset + distance).
    qint64 baseMidi(qint64 rootMidiMod12, qint64 minMidi) const;
    // The placed notes: the base, then the base plus each further offset.
    std::vector<qint64> midis(qint64 rootMidiMod12, qint64 minMidi) const;
    QString midiString(qint64 rootMidiMod12, qint64 minMidi) const;
    // The placed notes for playing and showing, preceded by the bass placed
    // like a root when addBass is set.
    QRVEnhanceVoicingInfo voicingInfo(qint64 rootMidiMod12, qint64 bassMidi, const QString& scaleName,
                                      const QString& chordSymbol, qint64 minMidi, bool addBass) const;
    // A copy that keeps only the offsets whose notes lie from minMidi to maxMidi.
    QRVPianoVoicingInPair trimmed(qint64 rootMidiMod12, qint64 maxMidi, qint64 minMidi) const;
    // The top placed note.
    qint64 topMidi(qint64 rootMidiMod12, qint64 minMidi) const;
};
