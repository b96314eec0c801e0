#pragma once
#include "Brevant/songs/QRVLivePerformanceDelegate.h"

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

    // Puts the stored values into the settings in force; nothing at all
    // without a players file name, and no -1 value.
    static void applyToPlayback(const QRVProgressionPerformanceHeader& performance);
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
