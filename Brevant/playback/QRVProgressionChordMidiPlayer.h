#pragma once
#include "Brevant/playback/QRVGrooveBeatsFwisFormMap.h"
#include "Brevant/playback/QRVPureChordMidi.h"

#include <QString>
#include <memory>
#include <vector>

class QRVPairVoicingsMaster;
class QRVProgression;
class QRVStoredFunction;
namespace plat {
class SequenceTrack;
}

// Turns a song into the tracks the playback engine plays and starts or stops
// that playback. The chord sequence (voicing-player mode) writes one voicing
// with its bass for every played chord into the engine's piano and bass
// tracks.
class QRVProgressionChordMidiPlayer {
public:
    QRVProgressionChordMidiPlayer();
    static QRVProgressionChordMidiPlayer& shared();

    QRVPureChordMidiList pureChordMidiList;
    // When on, the piano plays a chord at every chord change the piano groove
    // leaves without one; "addMissingNotes" of the user defaults when stored.
    bool addMissingNotes = true;
    std::shared_ptr<QRVPairVoicingsMaster> pairVoicingsMaster;
    // The groove beat map of the last play-along build: every played chord
    // with the piano hits and bass notes laid over it.
    QRVGrooveBeatsFwisFormMap beatFwisInForm;

    // The chord text of the voicing chosen for the function (the bass note
    // first with withBass), near the last voicing played once there is one.
    QString chordMidiString(const QRVStoredFunction& f, bool withBass);
    // The chord events of the song in played order, without gaps (the common
    // first part of both builds): the engine's sequence emptied, the top-note
    // history cleared. A played position outside the functions list is
    // skipped.
    void makeChordList(const QRVProgression& progression, bool withBass);
    // The chord sequence: every chord event into the engine's bass and piano
    // tracks with the index events and the metronome. An empty played order
    // builds nothing (false).
    bool prepareChordSequence(const QRVProgression& progression);
    // The play-along sequence: drums, bass and piano from the current grooves
    // over the song form, the target-note line on the patterns track when
    // asked, the index events; handed to the engine. barRange: a chosen range
    // of bars plays in a loop. The groove beat map is built from the form's
    // played order and kept in beatFwisInForm. An empty played order, or one
    // that reaches past the functions list, builds nothing (false).
    bool preparePlayAlongSequence(QRVProgression& progression, bool targetNotes, bool barRange);
    // Hands finished play-along tracks (drums, bass, piano, patterns when
    // there are any) to the engine with the song's meter and index values.
    // The tracks begin with two lead-in bars before the first chord, so the
    // index events start after those two bars whether the count-off is on or
    // off (the engine alone would start them at its count-off).
    void loadPlayAlongTracks(const plat::SequenceTrack& drums, const plat::SequenceTrack& bass,
                             const plat::SequenceTrack& piano, const plat::SequenceTrack* patterns, qint64 meter,
                             const std::vector<qint64>& indexValues);
    // Stops a playing sequence (every MIDI listener removed), else plays.
    void togglePlayAlong(bool looping);
};
