#pragma once
#include "Brevant/playback/QRVSamplerClock.h"
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"
#include "Chordwell/pitch/QRVKeyboardMidiNote.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QRVSimpleFunctionWithInversion;

// Told of each chord or scale played, so that the instrument panels and the
// history staff can show it.
class QRVChordPlayedDelegate {
public:
    virtual ~QRVChordPlayedDelegate() = default;
    virtual void showPlayedChord(const QRVEnhanceVoicingInfo& voicingInfo, const QString& chordScaleName) = 0;
    virtual void showPlayedScale(const std::vector<QRVKeyboardMidiNote>& notes, const QString& chordScaleName) = 0;
    virtual void addPlayedChordToHistory(const QRVEnhanceVoicingInfo& voicingInfo, const QString& chordScaleName,
                                         const std::shared_ptr<QRVSimpleFunctionWithInversion>& function) = 0;
};

// Observer of the notes the player starts and stops in timed sequences.
class QRVSamplerDelegate {
public:
    virtual ~QRVSamplerDelegate() = default;
    virtual void samplerDidStartNote(quint8 note, quint8 velocity, quint8 channel, qint64 noteIndex, bool flag,
                                     bool isFirstOfSet) = 0;
    virtual void samplerDidStopNote(quint8 note, quint8 channel, qint64 noteIndex, bool flag, bool isLastSet) = 0;
    virtual void samplerDidStopSequence() = 0;
    virtual void samplerDidFinishCountOff() = 0;
};

// Sounds single chords and notes outside a song's sequence (the map, the
// history staff, the guitar panel, the keyboards), through the engine's
// samplers or, with MIDI out on, the external destination. Rolls chords when
// rolling is on, silences everything 3.5 s after a struck chord, and runs the
// clock-driven note sequences (scales), metronome and count-off.
// Main thread only.
class QRVAudioPlayer {
public:
    // Runs `work` on the main queue after `seconds` (rolled notes).
    using Scheduler = std::function<void(double seconds, std::function<void()> work)>;

    class QRVNotesOn {
    public:
        bool notesOnArray[128] = {};
    };

    struct QRVSamplerStatus {
        quint8 notesVelocity = 80;
        quint8 notesChannel = 1;
        qint64 metronomeCountOff = 0;
        QStringList noteChordArray;
        qint64 curNoteIndex = 0;
        qint64 lastNoteSetIndex = -1;
        qint64 shiftStartInTicks80 = 0;
        bool metronomeIsOn = false;
        bool endWasReached = true;
        qint64 curMetronomeRemainder = 0;
        qint64 curRhythmIndex = 0;
        std::vector<qint64> rhythmDurationInTicksArray;
    };

    QRVAudioPlayer();
    ~QRVAudioPlayer();
    // The one player, created on first use (it starts the sound engine).
    static std::shared_ptr<QRVAudioPlayer> shared();

    std::shared_ptr<QRVSamplerClock> mClock;
    double samplerOffTimerInSeconds = 3.5;
    QRVSamplerDelegate* delegate = nullptr;
    std::unique_ptr<QTimer> OffTimer;
    std::vector<QRVNotesOn> channelNotesOnArray;
    std::vector<qint64> notesOnArray;
    quint8 metronomeVol = 65;
    QRVSamplerStatus status;
    QRVChordPlayedDelegate* keyboardInPanelDelegate = nullptr;
    QRVChordPlayedDelegate* guitarInPanelDelegate = nullptr;
    QRVChordPlayedDelegate* scaleInPanelDelegate = nullptr;
    QRVChordPlayedDelegate* historyPanelDelegate = nullptr;
    bool keepGoingAfter = false;
    // Where rolled notes are queued (the main queue unless a test sets one).
    Scheduler scheduler;

    static quint8 transposedNote(quint8 note);

    // Plays a chord touched on the map: it becomes the status's last chord
    // played and sounds at once; the panels hear of it afterwards, from the
    // main queue.
    void playChord(const QRVEnhanceVoicingInfo& voicingInfo, const std::vector<QRVKeyboardMidiNote>& scaleNotes,
                   const QString& chordScaleName, const std::shared_ptr<QRVSimpleFunctionWithInversion>& function);
    void playMidiString(const QString& midiString);
    void allNotesOff();
    void playNotes(const std::vector<quint8>& notes);
    void playNotesRolled(const QString& midiString, double gap);
    void playNote(quint8 note, quint8 velocity, quint8 channel, bool stopFirst);
    void stopNote(quint8 note, quint8 channel);
    void stopNotes(quint8 channel);
    void markNoteOn(quint8 note, quint8 channel);
    void markNoteOff(quint8 note, quint8 channel);
    void allNotesOffByTimer();
    bool offTimerIsArmed() const;

    // Timed sequences.
    void playScale(const std::vector<qint64>& degrees, bool upDown);
    void playSequence(const QString& notes, const QString& rhythm, qint64 countOff, qint64 shift, bool metronomeOn,
                      float tempo);
    void startClock(qint64 factor, float tempo);
    void clockTick();
    void stopSequence(bool notify);
    void countOffTick();

private:
    // Expires with the player, so that a queued panel notification never
    // reaches a player that is gone.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
    // Expires when every note is stopped (the next chord starts with that)
    // and with the player: the late notes of a rolled chord never sound over
    // the chord that followed it, nor after the player has gone.
    std::shared_ptr<int> rollToken = std::make_shared<int>(0);
    // Sounds the bass note (maybe an octave up) and the piano doubling of the
    // first playable note from `from`; returns the index of the note used, or
    // the list's size when none would play.
    std::size_t soundBassAndDoubling(const std::vector<quint8>& notes, std::size_t from);
    void soundPianoNote(quint8 note, quint8 velocity);
    void armOffTimer();
    void invalidateOffTimer();
    void click(quint8 velocity);
    // Stops the clock and every note, and rewinds the sequence state.
    void silenceAndRewind();
};
