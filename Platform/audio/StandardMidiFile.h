#pragma once
#include "Platform/audio/MidiNoteData.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace plat {

// Standard MIDI files, format 1: a tempo track (tempo, time signatures) and
// named note tracks. Positions and lengths are in quarter notes.
class StandardMidiFile {
public:
    struct TimeSignature {
        double position = 0.0;
        int numerator = 4;
        int denominator = 4;
        int clocksPerClick = 24;
        int thirtySecondsPerQuarter = 8;
    };
    // A channel message other than a note: a control change (bank select:
    // controllers 0 and 32) or a program change (no second data byte).
    struct ChannelMessage {
        double position = 0.0;
        quint8 status = 0; // 0xB0 or 0xC0 with the channel
        quint8 data1 = 0;
        quint8 data2 = 0;
    };
    struct Track {
        QString name;
        std::vector<MidiNoteData> notes;
        std::vector<ChannelMessage> messages; // written before notes at the same position
    };
    struct Contents {
        int ticksPerQuarter = 480;
        double tempo = 120.0; // quarter notes per minute
        std::vector<TimeSignature> timeSignatures;
        std::vector<Track> tracks; // the note tracks; the tempo track is not one of them
    };

    // Files larger than this are refused by the reader.
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;
    // The latest time a file may hold, in ticks: the largest number one
    // length field holds (four bytes of seven bits), so that every gap
    // between two events fits one. At 480 ticks a quarter that is over half
    // a million beats, far beyond the longest song.
    static constexpr quint64 maximumTick = 0x0FFFFFFF;

    // The file's bytes; empty (with a console line) when an event would lie
    // past maximumTick or there are more tracks than a file counts. Note
    // numbers above 127 are written as 127, velocities as 1 to 127 (0 would
    // read as a note-off), and a note lasts at least one tick.
    static QByteArray write(const Contents& contents);
    // Formats 0 and 1. In format 1 the first chunk is the tempo track; in
    // format 0 the one track holds the notes. Nothing for malformed bytes
    // and for a file with an event past maximumTick. Chunks other than "MTrk"
    // are skipped. A status byte where a data byte is due ends the event
    // (which is dropped) and starts the next one, as MIDI reads it. The first
    // tempo event holds; later ones are not read.
    static std::optional<Contents> read(const QByteArray& bytes);
    static std::optional<Contents> readFile(const QString& path);
};

} // namespace plat
