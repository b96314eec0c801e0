/*
 * Converts between the application's note record and the platform's note struct, copies records,
 * and describes and places a note. barIndex reads the bar length from the shared rhythm settings
 * at call time.
 */
#include "Brevant/playback/QRVMIDINoteData.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <cmath>

QRVMIDINoteData::QRVMIDINoteData(const std::optional<plat::MidiNoteData>& midiNoteData)
{
    // Without a platform note the defaults stay: note 0, velocity 0, channel 0, one beat long at
    // beat 0.
    if (!midiNoteData)
        return;
    noteNumber = midiNoteData->noteNumber;
    velocity = midiNoteData->velocity;
    channel = midiNoteData->channel;
    duration = midiNoteData->duration;
    position = midiNoteData->position;
}

QString QRVMIDINoteData::description() const
{
    return QStringLiteral("note: %1\nvelocity: %2\nchan: %3\nduration: %4\nposition %5")
        .arg(noteNumber)
        .arg(velocity)
        .arg(channel)
        .arg(QRVData::cgFloatText(duration.beats), QRVData::cgFloatText(position.beats));
}

qint64 QRVMIDINoteData::barIndex() const
{
    const double bar = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().barInBeats();
    // The negated test also catches NaN, so a zero, negative or invalid bar length gives bar 0
    // with no division.
    if (!(bar > 0.0))
        return 0;
    // With 4-beat bars, beat 7.5 gives bar 1 and beat 8 gives bar 2.
    return qint64(std::floor(position.beats / bar));
}

std::shared_ptr<QRVMIDINoteData> QRVMIDINoteData::copy() const
{
    auto result = std::make_shared<QRVMIDINoteData>();
    result->noteNumber = noteNumber;
    result->velocity = velocity;
    result->channel = channel;
    result->duration = duration;
    result->position = position;
    return result;
}

plat::MidiNoteData QRVMIDINoteData::midiNoteData() const
{
    plat::MidiNoteData n;
    n.noteNumber = noteNumber;
    n.velocity = velocity;
    n.channel = channel;
    n.duration = duration;
    n.position = position;
    return n;
}
