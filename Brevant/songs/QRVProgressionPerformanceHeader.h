#pragma once
#include <QString>
#include <QtGlobal>

class QRVLivePerformanceDelegate;

// How a song was last played: voicing options and range, voicing player,
// tempo, repeats, mixer volumes, reverb, groove and sound sets. Stored as the
// 19-value record of the song file's "pf" element. A value of -1 (an empty
// file name) is not stored: applying it leaves the setting in force. The
// playback side applies a record to the engine and captures the engine's
// part of it.
class QRVProgressionPerformanceHeader {
public:
    QRVProgressionPerformanceHeader() = default;
    virtual ~QRVProgressionPerformanceHeader() = default;

    bool prioritizeSameVoicing = false;
    bool bassUsesChromaticeApproaches = true;
    bool playerUsesChromaticeApproaches = true;
    bool addMissingNotes = true;
    qint64 nonTransposedVoicingsMaxMidi = -1;
    qint64 nonTransposedVoicingsMinMidi = -1;
    QString playersFilename;
    qint64 tempo = -1;
    qint64 repeats = 3;
    double mainVolume = -1.0;
    double pianoVolume = -1.0;
    double bassVolume = -1.0;
    double drumsVolume = -1.0;
    double reverb = -1.0;
    qint64 grooveID = -1;
    qint64 pianoSoundIndex = -1;
    qint64 bassSoundIndex = -1;
    qint64 drumsSoundsIndex = -1;

    // Each value followed by ",": Booleans "1"/"0", reals with two decimals.
    virtual QString encodedString() const;
    // Reads the parts the record has, in order; a record cut short keeps the
    // remaining values. A players file name holding markup or a separator is
    // refused.
    virtual void read(const QString& fromEncodedString);
    // Takes the settings in force into the fields and returns the record.
    // The voicing player's file, the piano's added chords and the drums
    // groove come from the playback engine through the live-performance
    // delegate; without one they keep the values the record holds.
    virtual QString captureLivePerformance();
    // The engine's side of captureLivePerformance. The program sets it once
    // at start-up (the application delegate's constructor, before any screen
    // exists or any song is read or written); null leaves that side out.
    static void setLivePerformanceDelegate(QRVLivePerformanceDelegate* delegate);
    static QRVLivePerformanceDelegate* livePerformanceDelegate();
    // Every stored value to its not-stored form.
    virtual void markUnset();
};
