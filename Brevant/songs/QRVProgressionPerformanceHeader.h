#pragma once
#include <QString>
#include <QtGlobal>

// How a song was last played: voicing options and range, voicing player,
// tempo, repeats, mixer volumes, reverb, groove and sound sets. Stored as the
// 19-value record of the song file's "pf" element. A value of -1 (an empty
// file name) is not stored: applying it leaves the setting in force.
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
    virtual QString captureLivePerformance();
    // Puts the stored values into the settings in force; nothing at all
    // without a players file name, and no -1 value.
    virtual void applyToPlayback();
    // The stored tempo into the rhythm settings and the engine's sequencer;
    // nothing for -1.
    void applyTempo() const;
    // Makes current the first drums groove of the current meter with the
    // stored groove id (the first groove when none has it); nothing for -1.
    void applyGroove() const;
    // The stored piano, bass and drums sounds: each chosen one reloads its
    // sampler's bank.
    void applySounds() const;
    // Every stored value to its not-stored form.
    virtual void markUnset();
};
