#pragma once

class QRVProgressionPerformanceHeader;

// The playback engine's part of the settings in force, asked for when a song
// stores how it was last played (QRVProgressionPerformanceHeader::
// captureLivePerformance): the voicing player's file, whether the piano adds
// the chords its groove leaves out, and the current drums groove. The
// playback side implements it; the program hands it to the performance
// record when it starts, before any song is read or written.
class QRVLivePerformanceDelegate {
public:
    virtual ~QRVLivePerformanceDelegate() = default;
    // Writes the engine's values into the record's playersFilename,
    // addMissingNotes and grooveID (-1 without a current drums groove).
    virtual void capturePlaybackState(QRVProgressionPerformanceHeader& into) = 0;
};
