/*
 * Sounds chords and single notes through the conductor's piano, bass and drums samplers or, with
 * MIDI out on, as MIDI events. playChord stores the chord in the status master, queues the panel
 * notifications and sends the chord's MIDI string to playMidiString. playMidiString either rolls
 * the notes with a random gap, or silences everything, plays them at once and arms a one-shot off
 * timer. playNote and stopNote keep a per-channel flag table and a list of channel*128+note keys
 * in step, so that stopNotes can silence one channel. allNotesOff replaces rollToken, which
 * expires any rolled notes still pending.
 */
#include "Brevant/playback/QRVAudioPlayer.h"

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/QRVRandomBool.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"

#include <QTimer>
#include <algorithm>

namespace {

QRVCondutorGlobalSettings& settings()
{
    return QRVCondutorGlobalSettings::shared();
}

// playNote and stopNote do not report these two notes to the sampler delegate.
constexpr quint8 clickNote = 37;
constexpr quint8 unreportedNote = 127;
// allNotesOff sweeps only this range of note numbers.
constexpr quint8 lowestSilenced = 20;
constexpr quint8 highestSilenced = 100;

// "-"-separated decimal numbers 0 to 255; other parts give `fallback`, or
// are skipped when it is negative.
std::vector<quint8> notesOf(const QString& text, int fallback)
{
    // With fallback -1, "40-x-52" gives {40, 52}; with fallback 0 it gives {40, 0, 52}.
    std::vector<quint8> result;
    if (text.isEmpty())
        return result;
    for (const QString& part : text.split(QLatin1Char('-'))) {
        // Digits only, with an optional sign: a part with blanks is no number.
        const auto value = QRVPairVoicingPlayerProilfeParser::strictInteger(part);
        if (value && *value >= 0 && *value <= 255)
            result.push_back(quint8(*value));
        else if (fallback >= 0)
            result.push_back(quint8(fallback));
    }
    return result;
}

} // namespace

// One flag table for each MIDI channel 0 to 15, which markNoteOn indexes. The default scheduler
// posts rolled notes to the main queue after their delay.
QRVAudioPlayer::QRVAudioPlayer()
    : mClock(QRVSamplerClock::shared())
    , channelNotesOnArray(16)
    , scheduler([](double seconds, std::function<void()> work) { plat::Dispatch::mainAfter(seconds, std::move(work)); })
{
    auto& engine = QRVConductor::shared()->soundEngine();
    // A failed start is only logged; the player is still built.
    if (!engine.start())
        plat::Console::error(QStringLiteral("The audio engine failed to start"));
    else if (engine.isSilent())
        plat::Console::warning(QStringLiteral("No audio device: playing silently"));
}

QRVAudioPlayer::~QRVAudioPlayer() = default;

std::shared_ptr<QRVAudioPlayer> QRVAudioPlayer::shared()
{
    // A function-local static, so the player is built once, on the first call.
    static auto player = std::make_shared<QRVAudioPlayer>();
    return player;
}

quint8 QRVAudioPlayer::transposedNote(quint8 note)
{
    // With transposition 5, note 60 gives 65, while 125 gives 130, which is out of range, so 0 is
    // returned. Note 127 is never moved.
    const qint64 t = settings().transposition;
    if (t == 0 || note == 127)
        return note;
    const qint64 moved = qint64(note) + t;
    return moved >= 1 && moved <= 127 ? quint8(moved) : 0;
}

void QRVAudioPlayer::playChord(const QRVEnhanceVoicingInfo& voicingInfo,
                               const std::vector<QRVKeyboardMidiNote>& scaleNotes, const QString& chordScaleName,
                               const std::shared_ptr<QRVSimpleFunctionWithInversion>& function)
{
    auto& status = QRVStatusMaster::sharedStatusMaster();
    // The chord is stored synchronously, before the queued task. The task works on its own
    // captured copies of the arguments.
    status.lastChordPlayed = voicingInfo;
    plat::Dispatch::mainAsync(
        [this, alive = std::weak_ptr<int>(lifeToken), voicingInfo, scaleNotes, chordScaleName, function] {
            // lifeToken is owned by the player, so this weak pointer expires once the player is
            // destroyed.
            if (alive.expired())
                return;
            // The slots are read when the task runs: a panel gone by then is skipped.
            if (keyboardInPanelDelegate)
                keyboardInPanelDelegate->showPlayedChord(voicingInfo, chordScaleName);
            if (guitarInPanelDelegate)
                guitarInPanelDelegate->showPlayedChord(voicingInfo, chordScaleName);
            if (scaleInPanelDelegate)
                scaleInPanelDelegate->showPlayedScale(scaleNotes, chordScaleName);
            if (historyPanelDelegate)
                historyPanelDelegate->addPlayedChordToHistory(voicingInfo, chordScaleName, function);
        });
    // Playback reads the chord just stored in the status.
    playMidiString(status.lastChordPlayed.midiString());
}

void QRVAudioPlayer::playMidiString(const QString& midiString)
{
    QRVRandomBool random;
    // Each evenOdds success in the chain lengthens the gap between rolled notes: 0.01, 0.02, 0.04,
    // then 0.07 or 0.09 seconds.
    if (settings().rollChordsEnabled && random.trueBiased()) {
        double gap = 0.01;
        if (random.evenOdds()) {
            gap = 0.02;
            if (random.evenOdds()) {
                gap = 0.04;
                if (random.evenOdds())
                    gap = random.evenOdds() ? 0.09 : 0.07;
            }
        }
        playNotesRolled(midiString, gap);
        return; // a rolled chord arms no timer
    }
    // Silencing first stops the previous chord and any rolled notes still queued. Fallback -1
    // drops parts that are not numbers. The timer then calls allNotesOffByTimer after
    // samplerOffTimerInSeconds.
    allNotesOff();
    playNotes(notesOf(midiString, -1));
    armOffTimer();
}

void QRVAudioPlayer::soundPianoNote(quint8 note, quint8 velocity)
{
    // A quint8 can still hold 128 to 255, which are not MIDI notes.
    if (note > 127)
        return;
    if (settings().midiOutIsOn) {
        // With MIDI out on, the note goes only to the destination, and no sampler sounds it.
        QRVConductor::shared()->midi->sendEvent(plat::MidiEvent::noteOn(transposedNote(note), velocity, 1));
        return;
    }
    if (!QRVConductor::shared()->pianoSampler->play(transposedNote(note), velocity, 1))
        plat::Console::warning(QStringLiteral("can't play notes"));
}

std::size_t QRVAudioPlayer::soundBassAndDoubling(const std::vector<quint8>& notes, std::size_t from)
{
    const auto& s = settings();
    QRVRandomBool random;
    auto conductor = QRVConductor::shared();
    // The first note that plays becomes the bass. For {40, 52, 55}, the bass is 40, or 52 when the
    // coin raises it. The piano doubles at 52 and the function returns 0, so playNotes then plays
    // 52 and 55.
    for (std::size_t i = from; i < notes.size(); ++i) {
        const quint8 first = notes[i];
        quint8 bass = first;
        // Only notes at or below 42 may be raised an octave, at random.
        if (first <= 42 && random.evenOdds())
            bass = quint8(first + 12);
        if (bass > 127)
            continue;
        if (s.midiOutIsOn) {
            conductor->midi->sendEvent(plat::MidiEvent::noteOn(transposedNote(bass), s.bassNoteVolume, 2));
        } else if (!conductor->bassSampler->play(transposedNote(bass), s.bassNoteVolume, 2)) {
            plat::Console::warning(QStringLiteral("can't play notes"));
            continue; // the next note becomes the bass
        }
        // The bass doubled an octave up on the piano, a little softer; not
        // above the top of MIDI, never at velocity 0.
        if (first + 12 <= 127) {
            // Sampler doubling plays 10 below the piano volume, never below 1, while MIDI out uses
            // the full volume.
            const int soft = s.midiOutIsOn ? s.pianoNoteVolume : std::max(1, int(s.pianoNoteVolume) - 10);
            soundPianoNote(quint8(first + 12), quint8(std::min(127, soft)));
        }
        return i;
    }
    // With no playable note, the size is returned, so callers' loops starting at bassIndex + 1
    // play nothing.
    return notes.size();
}

void QRVAudioPlayer::playNotes(const std::vector<quint8>& notes)
{
    const std::size_t bassIndex = soundBassAndDoubling(notes, 0);
    // Notes before the bass index, skipped because they could not play, are not sounded again on
    // the piano.
    for (std::size_t i = bassIndex + 1; i < notes.size(); ++i)
        soundPianoNote(notes[i], settings().pianoNoteVolume);
}

void QRVAudioPlayer::playNotesRolled(const QString& midiString, double gap)
{
    // Fallback 0 keeps unreadable parts in place as note 0, so later notes keep their positions in
    // the roll.
    const auto notes = notesOf(midiString, 0);
    allNotesOff();
    if (notes.empty())
        return;
    const std::size_t bassIndex = soundBassAndDoubling(notes, 0);
    for (std::size_t i = bassIndex + 1; i < notes.size(); ++i) {
        const quint8 note = notes[i];
        // With bass index 0 and gap 0.02, notes 1, 2 and 3 are scheduled at 0, 0.02 and 0.04
        // seconds.
        const double delay = double(i - bassIndex - 1) * gap;
        // The task captures no player pointer, only a weak rollToken. allNotesOff swaps the token,
        // so notes still queued from an earlier roll do nothing.
        scheduler(delay, [note, roll = std::weak_ptr<int>(rollToken)] {
            if (roll.expired())
                return;
            const auto& s = QRVCondutorGlobalSettings::shared();
            auto conductor = QRVConductor::shared();
            if (note > 127)
                return;
            if (s.midiOutIsOn)
                conductor->midi->sendEvent(plat::MidiEvent::noteOn(transposedNote(note), s.pianoNoteVolume, 1));
            else
                conductor->pianoSampler->play(transposedNote(note), s.pianoNoteVolume, 1);
        });
    }
}

void QRVAudioPlayer::armOffTimer()
{
    // Replacing the pointer destroys any earlier timer, so only the newest chord's timer can fire.
    // The timer is owned by the player, so the captured this cannot outlive it.
    OffTimer = std::make_unique<QTimer>();
    OffTimer->setSingleShot(true);
    OffTimer->setInterval(int(samplerOffTimerInSeconds * 1000.0));
    QObject::connect(OffTimer.get(), &QTimer::timeout, [this] { allNotesOffByTimer(); });
    OffTimer->start();
}

void QRVAudioPlayer::invalidateOffTimer()
{
    if (OffTimer)
        OffTimer->stop();
}

bool QRVAudioPlayer::offTimerIsArmed() const
{
    return OffTimer && OffTimer->isActive();
}

void QRVAudioPlayer::allNotesOffByTimer()
{
    allNotesOff();
}

void QRVAudioPlayer::allNotesOff()
{
    invalidateOffTimer();
    // The new token expires every pending rolled note before the sweep.
    rollToken = std::make_shared<int>(0);
    auto conductor = QRVConductor::shared();
    if (settings().midiOutIsOn) {
        // Note-offs are sent on channels 1 and 2 for the whole range, whether or not a note is
        // marked as on.
        for (int note = lowestSilenced; note <= highestSilenced; ++note) {
            conductor->midi->sendEvent(plat::MidiEvent::noteOff(quint8(note), 0, 1));
            conductor->midi->sendEvent(plat::MidiEvent::noteOff(quint8(note), 0, 2));
        }
        return;
    }
    for (int note = lowestSilenced; note <= highestSilenced; ++note) {
        if (!conductor->pianoSampler->stop(note, 1))
            plat::Console::warning(QStringLiteral("couldn't stop notes on piano"));
        if (!conductor->bassSampler->stop(note, 2))
            plat::Console::warning(QStringLiteral("couldn't stop notes on bass"));
    }
}

void QRVAudioPlayer::playNote(quint8 note, quint8 velocity, quint8 channel, bool stopFirst)
{
    // With stopFirst set, the channel's earlier notes are cut before this one is marked.
    if (stopFirst)
        stopNotes(channel);
    markNoteOn(note, channel);
    // isFirstOfSet is true only for the first note started at a new curNoteIndex; lastNoteSetIndex
    // then equals it, so later notes of the same set report false.
    if (note != clickNote && note != unreportedNote) {
        if (delegate)
            delegate->samplerDidStartNote(note, velocity, channel, status.curNoteIndex, false,
                                          status.curNoteIndex != status.lastNoteSetIndex);
        status.lastNoteSetIndex = status.curNoteIndex;
    }
    auto conductor = QRVConductor::shared();
    // Only bass and piano are transposed; any other channel goes untransposed to the drums
    // sampler.
    if (channel == 2)
        conductor->bassSampler->play(transposedNote(note), velocity, 2);
    else if (channel == 1)
        conductor->pianoSampler->play(transposedNote(note), velocity, 1);
    else
        conductor->drumsSampler->play(note, velocity, channel);
}

void QRVAudioPlayer::stopNote(quint8 note, quint8 channel)
{
    auto conductor = QRVConductor::shared();
    if (channel == 2)
        conductor->bassSampler->stop(transposedNote(note), 2);
    else if (channel == 1)
        conductor->pianoSampler->stop(transposedNote(note), 1);
    else
        conductor->drumsSampler->stop(note, channel);
    markNoteOff(note, channel);
    // clockTick advances curNoteIndex after playing a set, so the set being stopped is
    // curNoteIndex - 1.
    if (note != clickNote && note != unreportedNote && delegate)
        delegate->samplerDidStopNote(note, channel, status.curNoteIndex - 1, false,
                                     status.curNoteIndex - 1 == status.lastNoteSetIndex);
}

void QRVAudioPlayer::stopNotes(quint8 channel)
{
    invalidateOffTimer();
    // The list is copied because stopNote erases keys from notesOnArray while the loop runs. Key
    // 296 is channel 296 / 128 = 2, note 296 % 128 = 40.
    const auto keys = notesOnArray;
    for (qint64 key : keys) {
        if (key / 128 != channel)
            continue;
        if (settings().midiOutIsOn)
            QRVConductor::shared()->midi->sendEvent(plat::MidiEvent::noteOff(quint8(key % 128), 0, channel));
        else
            stopNote(quint8(key % 128), channel);
    }
}

void QRVAudioPlayer::markNoteOn(quint8 note, quint8 channel)
{
    // Out-of-range input is ignored so the flag tables are never overrun.
    if (channel > 15 || note > 127)
        return;
    auto& flags = channelNotesOnArray[channel].notesOnArray;
    // The flag guard keeps each key at most once in notesOnArray, which is why markNoteOff erases
    // only the first match.
    if (flags[note])
        return;
    flags[note] = true;
    notesOnArray.push_back(qint64(channel) * 128 + note);
}

void QRVAudioPlayer::markNoteOff(quint8 note, quint8 channel)
{
    if (channel > 15 || note > 127)
        return;
    const qint64 key = qint64(channel) * 128 + note;
    auto it = std::find(notesOnArray.begin(), notesOnArray.end(), key);
    if (it != notesOnArray.end())
        notesOnArray.erase(it);
    channelNotesOnArray[channel].notesOnArray[note] = false;
}
