// The chord player's timed note sequences: scales, the sampler clock, the
// metronome and the count-off.
#include "Brevant/playback/QRVAudioPlayer.h"

namespace {
constexpr quint8 clickNote = 37;
constexpr quint8 clickChannel = 9;
constexpr quint8 countOffVelocity = 124;
constexpr qint64 ticksPerBeat = 12;
} // namespace

// Degrees are offsets from 48; only results from 0 to 255 are kept. Degrees {0, 2, 4} with upDown
// give "48 50 52 60 52 50 48": the octave above the first note is added, then the kept notes
// descend without repeating the top.
void QRVAudioPlayer::playScale(const std::vector<qint64>& degrees, bool upDown)
{
    std::vector<qint64> notes;
    for (qint64 d : degrees)
        if (48 + d >= 0 && 48 + d <= 255)
            notes.push_back(48 + d);
    if (notes.empty())
        return;
    const std::size_t scaleLength = notes.size();
    if (notes.front() + 12 <= 255)
        notes.push_back(notes.front() + 12);
    if (upDown)
        for (std::size_t i = scaleLength; i-- > 0;)
            notes.push_back(notes[i]);
    QStringList sets;
    for (qint64 n : notes)
        sets << QString::number(n);
    // Rhythm "8" gives each note 8 ticks, two thirds of a 12-tick beat, at 120 beats per minute,
    // with no count-off or metronome.
    playSequence(sets.join(QLatin1Char(' ')), QStringLiteral("8"), 0, 0, false, 120.0f);
}

void QRVAudioPlayer::silenceAndRewind()
{
    // The clock is stopped first so no tick runs during the reset. ticksElapsed is set to -1
    // because each tick increments it before use, so the first tick counts as 0.
    mClock->invalidateTimer();
    stopNotes(clickChannel);
    allNotesOff();
    status.curRhythmIndex = 0;
    mClock->nextMetronomeInTicks = 0;
    mClock->ticksElapsed = -1;
    status.curNoteIndex = 0;
    status.lastNoteSetIndex = -1;
}

void QRVAudioPlayer::playSequence(const QString& notes, const QString& rhythm, qint64 countOff, qint64 shift,
                                  bool metronomeOn, float tempo)
{
    silenceAndRewind();
    status.curMetronomeRemainder = countOff;
    status.metronomeCountOff = countOff;
    status.metronomeIsOn = metronomeOn;
    status.endWasReached = false;
    status.shiftStartInTicks80 = shift;
    // Sets are separated by single spaces and their notes by "-". An empty set ends the sequence
    // when it is reached.
    status.noteChordArray = notes.split(QLatin1Char(' '));
    status.rhythmDurationInTicksArray.clear();
    for (const QString& part : rhythm.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 ticks = part.toLongLong(&ok, 10);
        if (ok)
            status.rhythmDurationInTicksArray.push_back(std::max<qint64>(0, ticks));
    }
    // A rhythm with no number plays one note set a beat.
    if (status.rhythmDurationInTicksArray.empty())
        status.rhythmDurationInTicksArray.push_back(ticksPerBeat);
    status.curRhythmIndex = 0;
    startClock(ticksPerBeat, tempo);
}

void QRVAudioPlayer::startClock(qint64, float tempo)
{
    mClock->invalidateTimer();
    // A tempo that is zero, negative or NaN falls back to 120.
    if (!(tempo > 0.0f))
        tempo = 120.0f;
    mClock->beatTicks = ticksPerBeat;
    // A tick lasts 5 / tempo seconds: at 120, that is about 0.042 s, or 0.5 s for a 12-tick beat.
    mClock->tick80 = 5.0f / tempo;
    mClock->nextMetronomeInTicks = 0;
    // With a count-off of 2 and a shift of 3, the first set falls on tick 27.
    mClock->nextNoteInTicks = status.metronomeCountOff * mClock->beatTicks + status.shiftStartInTicks80;
    status.curNoteIndex = 0;
    status.curRhythmIndex = 0;
    mClock->ticksElapsed = -1;
    mClock->clockTimer = std::make_unique<plat::RepeatingTimer>(double(mClock->tick80), [this] { clockTick(); });
}

void QRVAudioPlayer::click(quint8 velocity)
{
    playNote(clickNote, velocity, clickChannel, true);
}

void QRVAudioPlayer::clockTick()
{
    auto& clock = *mClock;
    clock.ticksElapsed += 1;
    // Once the end is reached, the metronome stops. With the metronome on, every beat clicks; with
    // it off, only the count-off beats left in curMetronomeRemainder click.
    if (clock.ticksElapsed >= clock.nextMetronomeInTicks && !status.endWasReached) {
        clock.nextMetronomeInTicks += clock.beatTicks;
        bool clicked = false;
        if (status.metronomeIsOn) {
            clicked = true;
            if (status.curMetronomeRemainder >= 1)
                status.curMetronomeRemainder -= 1;
        } else if (status.curMetronomeRemainder > 0) {
            clicked = true;
            status.curMetronomeRemainder -= 1;
        }
        if (clicked) {
            click(metronomeVol);
            if (!status.metronomeIsOn && status.curMetronomeRemainder == -1)
                stopNotes(clickChannel);
        }
    }
    if (clock.ticksElapsed < clock.nextNoteInTicks)
        return;
    // A tick due after the last set stops the sequence, so the last set still sounds for its full
    // duration.
    if (status.endWasReached) {
        stopSequence(true);
        return;
    }
    const auto& rhythm = status.rhythmDurationInTicksArray;
    // Durations cycle: rhythm "8 4" gives 8, 4, 8, 4 and so on, whatever the number of sets.
    const qint64 duration = rhythm.empty() ? ticksPerBeat : rhythm[std::size_t(status.curRhythmIndex)];
    status.curRhythmIndex = rhythm.empty() ? 0 : (status.curRhythmIndex + 1) % qint64(rhythm.size());
    clock.nextNoteInTicks += duration;
    const QString set = status.curNoteIndex < status.noteChordArray.size()
        ? status.noteChordArray[int(status.curNoteIndex)]
        : QString();
    if (set.isEmpty()) {
        status.endWasReached = true;
    } else {
        bool first = true;
        for (const QString& part : set.split(QLatin1Char('-'))) {
            bool ok = false;
            const int note = part.toInt(&ok, 10);
            if (!ok || note <= 0 || note > 255)
                continue; // 0 is a rest
            // Only the first note of a set stops the channel first, so the set's notes sound
            // together and cut the previous set.
            playNote(quint8(note), status.notesVelocity, status.notesChannel, first);
            first = false;
        }
    }
    status.curNoteIndex += 1;
    if (status.curNoteIndex >= status.noteChordArray.size())
        status.endWasReached = true;
}

void QRVAudioPlayer::stopSequence(bool notify)
{
    silenceAndRewind();
    // playSequence calls silenceAndRewind without notifying; only this path tells the delegate.
    if (notify && delegate)
        delegate->samplerDidStopSequence();
}

void QRVAudioPlayer::countOffTick()
{
    // Each call clicks and uses up one count-off beat. The call that finds 0 notifies the delegate
    // once and sets -1, so later calls skip that notice. They then either keep clicking, without
    // cutting the previous click, or stop the sequence.
    if (status.curMetronomeRemainder > 0) {
        playNote(clickNote, countOffVelocity, clickChannel, true);
        status.curMetronomeRemainder -= 1;
        return;
    }
    if (status.curMetronomeRemainder == 0) {
        if (delegate)
            delegate->samplerDidFinishCountOff();
        status.curMetronomeRemainder = -1;
    }
    if (keepGoingAfter)
        playNote(clickNote, countOffVelocity, clickChannel, false);
    else
        stopSequence(true);
}
