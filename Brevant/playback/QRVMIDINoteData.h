#pragma once
#include "Platform/audio/MidiNoteData.h"

#include <QString>
#include <memory>
#include <optional>

// The application's record of one note of a sequence. Shared by reference
// (std::shared_ptr); the chord note and the functional bass notes derive
// from it.
class QRVMIDINoteData {
public:
    explicit QRVMIDINoteData(const std::optional<plat::MidiNoteData>& midiNoteData = std::nullopt);
    virtual ~QRVMIDINoteData() = default;

    quint8 noteNumber = 0;
    quint8 velocity = 0;
    quint8 channel = 0;
    plat::MusicDuration duration{1.0};
    plat::MusicDuration position{0.0};

    virtual QString description() const;
    // The bar (from 0) in which the note starts under the current meter; 0
    // when a bar has no length.
    qint64 barIndex() const;
    // A plain record with the same five values (never a subclass).
    std::shared_ptr<QRVMIDINoteData> copy() const;
    plat::MidiNoteData midiNoteData() const;
};
