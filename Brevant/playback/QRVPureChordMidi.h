#pragma once
#include <QString>
#include <memory>
#include <vector>

// One chord event of a song in played order: its notes, start and length in
// ticks and the song note it plays.
class QRVPureChordMidi {
public:
    // Each "-"-separated part that reads as a decimal integer gives that
    // number; any other part (also an empty one) gives 60.
    QRVPureChordMidi(const QString& midiString, qint64 durInTicks, qint64 noteIndex);

    std::vector<qint64> midis;
    qint64 durInTicks = 0;
    qint64 startInTicks = 0;
    qint64 noteIndex = 0;
    QString midiString;
};

// The chord events of a song in played order.
class QRVPureChordMidiList {
public:
    std::vector<std::shared_ptr<QRVPureChordMidi>> list;
    qint64 startInTicks = 0;
    qint64 nextNoteStartInTicks = 0;
};
