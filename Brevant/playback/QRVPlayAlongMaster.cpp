/*
 * Listens to the conductor's MIDI input while a song plays. Events on the index channel become
 * positions for the delegate. Other channels sound on the conductor's samplers unless MIDI out is
 * on. play makes the single shared instance the only listener before starting the conductor.
 */
#include "Brevant/playback/QRVPlayAlongMaster.h"

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/SamplerInstrument.h"

QRVPlayAlongMaster::QRVPlayAlongMaster()
    : conductor(QRVConductor::shared())
    , datix(&QRVData::sharedQRVData())
{
}

std::shared_ptr<QRVPlayAlongMaster> QRVPlayAlongMaster::shared()
{
    // Created through make_shared, which shared_from_this in play needs.
    static auto master = std::make_shared<QRVPlayAlongMaster>();
    return master;
}

void QRVPlayAlongMaster::play(bool looping)
{
    // Earlier listeners are dropped so no other listener also handles the notes.
    conductor->midi->removeAllListeners();
    conductor->midi->addListener(shared_from_this());
    conductor->play(looping);
}

namespace {

plat::SamplerInstrument* samplerForChannel(QRVConductor& conductor, quint8 channel)
{
    // Channels 9 and 13 both go to the drums; any channel not listed gets no sampler and its notes
    // are ignored.
    switch (channel) {
    case 0:
        return conductor.patternsSampler.get();
    case 1:
        return conductor.pianoSampler.get();
    case 2:
        return conductor.bassSampler.get();
    case 9:
    case 13:
        return conductor.drumsSampler.get();
    default:
        return nullptr;
    }
}

} // namespace

void QRVPlayAlongMaster::handleNoteOn(quint8 noteNumber, quint8 velocity, quint8 channel)
{
    if (channel == indexChannel) {
        if (velocity == 0)
            return; // a note-off of an index event
        // Velocity carries the high part and the note number the low part: velocity 1 and note 0
        // give 0, velocity 2 and note 5 give 133.
        const qint64 value = qint64(velocity) * 128 + noteNumber - 128;
        if (value == QRVConductor::endMarkerIndexValue) {
            if (auto d = delegate.lock())
                d->playAlongDidReachEnd();
            return;
        }
        if (auto d = delegate.lock())
            d->playAlongDidReachIndex(value);
        // Index 0 is also reported as an advance.
        if (value == 0)
            if (auto d = delegate.lock())
                d->playAlongDidAdvance();
        return;
    }
    // With MIDI out on, the samplers stay silent.
    if (QRVCondutorGlobalSettings::shared().midiOutIsOn)
        return;
    auto* sampler = samplerForChannel(*conductor, channel);
    if (!sampler)
        return;
    // A note-on with velocity 0 stops the note, as MIDI treats it as a note-off.
    if (velocity > 0)
        sampler->play(noteNumber, velocity, channel);
    else
        sampler->stop(noteNumber, channel);
}

void QRVPlayAlongMaster::handleNoteOff(quint8 noteNumber, quint8 channel)
{
    if (channel == indexChannel || QRVCondutorGlobalSettings::shared().midiOutIsOn)
        return;
    if (auto* sampler = samplerForChannel(*conductor, channel))
        sampler->stop(noteNumber, channel);
}

void QRVPlayAlongMaster::receivedMIDINoteOn(quint8 noteNumber, quint8 velocity, quint8 channel, quint32, double)
{
    handleNoteOn(noteNumber, velocity, channel);
}

void QRVPlayAlongMaster::receivedMIDINoteOff(quint8 noteNumber, quint8, quint8 channel, quint32, double)
{
    handleNoteOff(noteNumber, channel);
}
