#pragma once
#include "Brevant/playback/QRVMIDINoteData.h"
#include "Platform/audio/MidiListener.h"

#include <QString>
#include <memory>
#include <vector>

class QRVConductor;
class QRVData;
namespace plat {
class SequenceTrack;
}

// Told which chord of the song is sounding. Called on the MIDI thread: the
// adopter moves its screen work to the main queue itself.
class QRVPlayAlongDelegate {
public:
    virtual ~QRVPlayAlongDelegate() = default;
    virtual void playAlongDidReachEnd() = 0;
    virtual void playAlongDidAdvance() = 0;
    virtual void playAlongDidReachIndex(qint64 index) = 0;
};

// The listener on the engine's MIDI input while a song plays: sounds the
// accompaniment channels on the engine's samplers (unless MIDI out is on) and
// decodes channel 14 as index events for its delegate. Also the service for
// groove MIDI files and note lists.
class QRVPlayAlongMaster : public plat::MidiListener, public std::enable_shared_from_this<QRVPlayAlongMaster> {
public:
    static constexpr quint8 indexChannel = 14;

    QRVPlayAlongMaster();
    static std::shared_ptr<QRVPlayAlongMaster> shared();

    std::weak_ptr<QRVPlayAlongDelegate> delegate;
    std::shared_ptr<QRVConductor> conductor;
    QRVData* datix;

    // Makes this master the only listener of the engine's input and starts
    // the engine's sequence.
    void play(bool looping);
    void handleNoteOn(quint8 noteNumber, quint8 velocity, quint8 channel);
    void handleNoteOff(quint8 noteNumber, quint8 channel);

    void receivedMIDINoteOn(quint8 noteNumber, quint8 velocity, quint8 channel, quint32 portID,
                            double timeOffset) override;
    void receivedMIDINoteOff(quint8 noteNumber, quint8 velocity, quint8 channel, quint32 portID,
                             double timeOffset) override;

    // Note-list operations.
    // The track of a ".mid" resource (the first when the index is beyond the
    // file's tracks) as a new "Unnamed" track; none when the resource is
    // missing, unreadable or holds no track.
    std::shared_ptr<plat::SequenceTrack> loadMidiFile(const QString& named, qint64 trackIndex) const;
    qint64 barCount(const plat::SequenceTrack& of, qint64 timeSignature) const;
    std::vector<std::shared_ptr<QRVMIDINoteData>> sortedNotes(const plat::SequenceTrack& track, qint64 bars,
                                                              qint64 timeSignature) const;
    std::vector<std::shared_ptr<QRVMIDINoteData>> shiftNotes(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes,
                                                             qint64 byBars, qint64 timeSignature) const;
    std::vector<std::shared_ptr<QRVMIDINoteData>>
    pairNoteEvents(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes) const;
    std::vector<std::shared_ptr<QRVMIDINoteData>>
    removeShortNotes(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes) const;
};
