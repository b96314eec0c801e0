#pragma once
#include "Brevant/songs/QRVLivePerformanceDelegate.h"

#include <QtGlobal>

#include <optional>

class QRVProgression;
class QRVProgressionPerformanceHeader;

// The playback engine's side of a song's performance record: puts a stored
// record into the settings and the engine in force (voicing player and
// options, tempo, repeats, mixer, groove, sounds), and tells the record what
// the engine plays now when a song captures its live performance.
class QRVLivePerformance : public QRVLivePerformanceDelegate {
public:
    // The one the program hands to the performance record at start-up.
    static QRVLivePerformance& shared();

    // The voicing player's file, the piano's added chords and the current
    // drums groove's id (-1 without one).
    void capturePlaybackState(QRVProgressionPerformanceHeader& into) override;

    // Puts the stored values into the settings in force, no -1 value. The
    // chromatic approaches of the piano and the bass are the song's own and
    // always applied (a chorale's off, a jazz tune's on); the rest needs a
    // players file name.
    static void applyToPlayback(const QRVProgressionPerformanceHeader& performance);
    // What opening a song sets for playback: its meter, its performance
    // record (a missing tempo takes the song's own, a missing groove the one
    // of its style), and for a song that stores no voicing player (a book
    // song) still its tempo and groove. Songs without a header or a
    // performance record change nothing.
    static void applySongPerformance(QRVProgression& song);
    // The index of the song's map among the known maps; none for a song of
    // an unknown map.
    static std::optional<qint64> mapIndexOfSong(const QRVProgression& song);
    // Voices the song as its style plays it, as opening it and pressing play
    // does: its map made current with the pairs of that map, the map's
    // chosen voicing player, then what opening it sets. A song of an unknown
    // map keeps the current one.
    static void applySongStyle(QRVProgression& song);
    // The stored tempo into the rhythm settings and the engine's sequencer;
    // nothing for -1.
    static void applyTempo(const QRVProgressionPerformanceHeader& performance);
    // Makes current the first drums groove of the current meter with the
    // stored groove id (the first groove when none has it); nothing for -1.
    static void applyGroove(const QRVProgressionPerformanceHeader& performance);
    // The stored piano, bass and drums sounds: each chosen one reloads its
    // sampler's bank.
    static void applySounds(const QRVProgressionPerformanceHeader& performance);
};
