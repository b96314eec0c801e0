/*
 * Writes and reads Standard MIDI Files. write builds a format 1 file: a header chunk, a tempo
 * track holding the time signatures and one tempo, then one chunk per track with its name, channel
 * messages and notes, each chunk sorted by tick and order. read accepts format 0 or 1 with a
 * ticks-per-quarter division. It walks each MTrk chunk's delta times, running status and meta
 * events, pairs note-ons with note-offs per channel and key, and turns ticks into beats. Any
 * malformed or oversized input gives no result at all rather than a partial one.
 */
#include "Platform/audio/StandardMidiFile.h"

#include "Platform/foundation/Console.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace plat {

namespace {

// Big-endian: the most significant byte goes first, as every length and header field of the format
// is stored.
void put32(QByteArray& out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

void put16(QByteArray& out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

// Seven bits per byte, most significant group first, with the high bit set on every byte but the
// last. For example, 200 is held as 0x48 then 0x81, and appended reversed as 0x81 0x48.
void putVarLen(QByteArray& out, quint32 v)
{
    quint8 bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while ((v >>= 7))
        bytes[n++] = quint8(0x80 | (v & 0x7F));
    while (n)
        out.append(char(bytes[--n]));
}

struct TimedEvent {
    quint64 tick;
    int order; // at one tick: meta first, then note-offs, then note-ons
    QByteArray bytes;
};

// A track chunk; none when an event lies past maximumTick, whose gap from the
// event before might not fit the four bytes of a length.
std::optional<QByteArray> chunk(const std::vector<TimedEvent>& eventsIn)
{
    // Sorted on a copy; the stable sort keeps the callers' insertion order among events of equal
    // tick and order.
    std::vector<TimedEvent> events = eventsIn;
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    if (!events.empty() && events.back().tick > StandardMidiFile::maximumTick) {
        Console::log(QStringLiteral("MIDI file not written: an event lies past tick %1, the latest a file can hold")
                         .arg(StandardMidiFile::maximumTick));
        return std::nullopt;
    }
    QByteArray body;
    quint64 last = 0;
    for (const auto& e : events) {
        putVarLen(body, quint32(e.tick - last));
        body.append(e.bytes);
        last = e.tick;
    }
    // Every track ends with the end-of-track meta event, placed at no delay after the last event.
    putVarLen(body, 0);
    body.append("\xFF\x2F\x00", 3);
    QByteArray out("MTrk");
    // The chunk length counts only the body, not the eight bytes of the id and length themselves.
    put32(out, quint32(body.size()));
    out.append(body);
    return out;
}

// A time in ticks; past the latest tick a file can hold (or not a number)
// it is beyond maximumTick, which the writer refuses.
quint64 toTicks(double beats, int ppq)
{
    // Negative times and zero become tick 0.
    if (!(beats > 0.0))
        return 0;
    // For example, 1.5 beats at 480 ticks per quarter gives 720 ticks.
    const double ticks = std::round(beats * ppq);
    return ticks <= double(StandardMidiFile::maximumTick) ? quint64(ticks) : StandardMidiFile::maximumTick + 1;
}

// A data byte (0 to 127) of a channel message.
char dataByte(int value)
{
    return char(std::clamp(value, 0, 127));
}

QByteArray meta(quint8 type, const QByteArray& data)
{
    QByteArray m;
    m.append(char(0xFF));
    m.append(char(type));
    putVarLen(m, quint32(data.size()));
    m.append(data);
    return m;
}

// The floor of the base-2 logarithm: 8 gives 3, and a denominator that is not a power of two
// rounds down, so 6 gives 2.
int log2Exact(int v)
{
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// u8 and the readers built on it do not check bounds; callers test has() or compare pos with the
// chunk's end first.
class Reader {
public:
    explicit Reader(const QByteArray& b)
        : bytes(b)
    {
    }
    bool has(qint64 n) const { return pos + n <= bytes.size(); }
    quint8 u8() { return quint8(bytes[pos++]); }
    quint32 u32()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | u8();
        return v;
    }
    quint16 u16()
    {
        quint16 v = quint16(u8() << 8);
        return quint16(v | u8());
    }
    // At most four bytes, the format's limit. Running past end, or meeting a fourth byte that
    // still has its continuation bit, gives no value.
    std::optional<quint32> varLen(qint64 end)
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos >= end)
                return std::nullopt;
            const quint8 c = u8();
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80))
                return v;
        }
        return std::nullopt;
    }
    const QByteArray& bytes;
    qint64 pos = 0;
};

} // namespace

QByteArray StandardMidiFile::write(const Contents& contents)
{
    // The upper bound keeps the high bit of the division word clear; that bit marks SMPTE timing,
    // which read refuses.
    const int ppq = std::clamp(contents.ticksPerQuarter, 24, 0x7FFF);
    // The header's track count adds one for the tempo track, and it must fit in sixteen bits.
    if (contents.tracks.size() >= 0xFFFF) {
        Console::log(QStringLiteral("MIDI file not written: %1 tracks are more than a file can hold")
                         .arg(contents.tracks.size()));
        return {};
    }
    QByteArray out("MThd");
    put32(out, 6);
    // Format 1: simultaneous tracks, the first of them the tempo track.
    put16(out, 1);
    put16(out, quint16(contents.tracks.size() + 1));
    put16(out, quint16(ppq));

    std::vector<TimedEvent> tempoTrack;
    for (const auto& ts : contents.timeSignatures) {
        QByteArray d;
        d.append(char(std::clamp(ts.numerator, 1, 255)));
        d.append(char(log2Exact(std::max(1, ts.denominator))));
        d.append(char(std::clamp(ts.clocksPerClick, 1, 255)));
        d.append(char(std::clamp(ts.thirtySecondsPerQuarter, 1, 255)));
        tempoTrack.push_back({toTicks(ts.position, ppq), 0, meta(0x58, d)});
    }
    const double tempo = contents.tempo > 0.0 ? contents.tempo : 120.0;
    // Microseconds per quarter note in three bytes. For example, 120 beats a minute gives 500000.
    const quint32 microseconds = quint32(std::clamp(std::llround(60000000.0 / tempo), 1LL, 0xFFFFFFLL));
    QByteArray t;
    t.append(char((microseconds >> 16) & 0xFF));
    t.append(char((microseconds >> 8) & 0xFF));
    t.append(char(microseconds & 0xFF));
    tempoTrack.push_back({0, 0, meta(0x51, t)});
    const std::optional<QByteArray> tempoChunk = chunk(tempoTrack);
    if (!tempoChunk)
        return {};
    out.append(*tempoChunk);

    for (const auto& track : contents.tracks) {
        std::vector<TimedEvent> events;
        events.push_back({0, 0, meta(0x03, track.name.toUtf8())});
        for (const auto& m : track.messages) {
            QByteArray bytes;
            // The status byte is forced to have its high bit set and data bytes to have it clear,
            // so a bad value cannot be mistaken for a status.
            bytes.append(char(m.status | 0x80));
            bytes.append(char(m.data1 & 0x7F));
            if ((m.status & 0xE0) != 0xC0) // program change and channel pressure have one data byte
                bytes.append(char(m.data2 & 0x7F));
            events.push_back({toTicks(m.position, ppq), 0, bytes});
        }
        for (const auto& n : track.notes) {
            const quint8 ch = n.channel & 0x0F;
            const quint64 on = toTicks(n.position.beats, ppq);
            // A note lasts at least one tick: at one tick the note-off goes
            // before the note-on, so a note of no length would never end.
            const quint64 off = std::max(on + 1, toTicks(n.position.beats + n.duration.beats, ppq));
            // Velocity 0 would be read as a note-off: a note sounds with 1 to 127.
            QByteArray onBytes;
            onBytes.append(char(0x90 | ch));
            onBytes.append(dataByte(n.noteNumber));
            onBytes.append(char(std::clamp(int(n.velocity), 1, 127)));
            QByteArray offBytes;
            offBytes.append(char(0x80 | ch));
            offBytes.append(dataByte(n.noteNumber));
            offBytes.append(char(0));
            // Order 1 sorts a note-off before a note-on at the same tick, so a repeated key ends
            // the old note before it starts the new one.
            events.push_back({on, 2, onBytes});
            events.push_back({off, 1, offBytes});
        }
        const std::optional<QByteArray> trackChunk = chunk(events);
        if (!trackChunk)
            return {};
        out.append(*trackChunk);
    }
    return out;
}

std::optional<StandardMidiFile::Contents> StandardMidiFile::read(const QByteArray& bytes)
{
    if (bytes.size() > maximumFileSize)
        return std::nullopt;
    Reader r(bytes);
    // Fourteen bytes are the chunk id and length plus the six bytes of header data.
    if (!r.has(14) || bytes.left(4) != "MThd")
        return std::nullopt;
    r.pos = 4;
    const quint32 headerLength = r.u32();
    if (headerLength < 6 || !r.has(headerLength))
        return std::nullopt;
    const quint16 format = r.u16();
    const quint16 trackCount = r.u16();
    const quint16 division = r.u16();
    // Any header bytes beyond the six that are read are skipped.
    r.pos = 8 + qint64(headerLength);
    // Format 2 and SMPTE divisions are refused; a zero division would divide every tick by zero.
    if (format > 1 || (division & 0x8000) || division == 0)
        return std::nullopt;

    Contents contents;
    contents.ticksPerQuarter = division;
    bool tempoSeen = false;
    for (int t = 0; t < trackCount; ++t) {
        if (!r.has(8))
            return std::nullopt;
        const QByteArray id = bytes.mid(r.pos, 4);
        r.pos += 4;
        const quint32 length = r.u32();
        if (!r.has(length))
            return std::nullopt;
        const qint64 end = r.pos + qint64(length);
        // Chunks of other ids are skipped and do not count towards the header's track count.
        if (id != "MTrk") {
            r.pos = end;
            --t;
            continue;
        }
        Track track;
        // A queue per key: overlapping notes of one key end first in, first out.
        std::map<int, std::deque<std::pair<quint64, quint8>>> sounding; // channel*128+note -> (tick, velocity)
        quint64 tick = 0;
        quint8 running = 0;
        // A status byte met where a data byte was due: it starts the next
        // event, at the same tick (no length before it).
        std::optional<quint8> carried;
        auto finish = [&](int key, quint64 at) {
            auto& queue = sounding[key];
            if (queue.empty())
                return;
            auto [start, velocity] = queue.front();
            queue.pop_front();
            MidiNoteData n;
            n.noteNumber = quint8(key % 128);
            n.channel = quint8(key / 128);
            n.velocity = velocity;
            n.position = MusicDuration(double(start) / division);
            n.duration = MusicDuration(double(at - start) / division);
            track.notes.push_back(n);
        };
        // A carried status byte is still handled after the last byte of the chunk has been read.
        while (r.pos < end || carried) {
            quint8 status = 0;
            if (carried) {
                status = *carried;
                carried.reset();
            } else {
                auto delta = r.varLen(end);
                // A delta time with no event after it inside the chunk is malformed.
                if (!delta || r.pos >= end)
                    return std::nullopt;
                tick += *delta;
                if (tick > maximumTick)
                    return std::nullopt;
                status = r.u8();
            }
            if (status == 0xFF) {
                if (r.pos >= end)
                    return std::nullopt;
                const quint8 type = r.u8();
                auto len = r.varLen(end);
                if (!len || r.pos + qint64(*len) > end)
                    return std::nullopt;
                const QByteArray data = bytes.mid(r.pos, qint64(*len));
                r.pos += qint64(*len);
                // Only the first name in a track is kept.
                if (type == 0x03 && track.name.isEmpty())
                    track.name = QString::fromUtf8(data);
                else if (type == 0x51 && data.size() == 3 && !tempoSeen) {
                    const quint32 us =
                        (quint32(quint8(data[0])) << 16) | (quint32(quint8(data[1])) << 8) | quint8(data[2]);
                    if (us > 0) {
                        contents.tempo = 60000000.0 / us;
                        tempoSeen = true;
                    }
                } else if (type == 0x58 && data.size() == 4) {
                    TimeSignature ts;
                    ts.position = double(tick) / division;
                    ts.numerator = quint8(data[0]);
                    // The exponent is capped at 7, so the largest denominator read is 128.
                    ts.denominator = 1 << std::min(7, int(quint8(data[1])));
                    ts.clocksPerClick = quint8(data[2]);
                    ts.thirtySecondsPerQuarter = quint8(data[3]);
                    contents.timeSignatures.push_back(ts);
                } else if (type == 0x2F) {
                    // End of track: any bytes after it in the chunk are skipped when pos is set to
                    // the chunk's end.
                    break;
                }
                continue;
            }
            // System-exclusive data is skipped over by its length.
            if (status == 0xF0 || status == 0xF7) {
                auto len = r.varLen(end);
                if (!len || r.pos + qint64(*len) > end)
                    return std::nullopt;
                r.pos += qint64(*len);
                continue;
            }
            // The next data byte; none when a status byte stands there instead.
            auto data = [&]() -> std::optional<quint8> {
                // A status byte where data was due drops the message being read; that byte then
                // starts the next event.
                const quint8 c = r.u8();
                if (c & 0x80) {
                    carried = c;
                    return std::nullopt;
                }
                return c;
            };
            quint8 first;
            if (status & 0x80) {
                running = status;
                if (r.pos >= end)
                    return std::nullopt;
                const auto value = data();
                if (!value)
                    continue;
                first = *value;
            } else {
                // A data byte in status position reuses the previous status; with none seen yet in
                // this track, the file is malformed.
                if (!running)
                    return std::nullopt;
                first = status;
                status = running;
            }
            const quint8 kind = status & 0xF0;
            const int channel = status & 0x0F;
            const bool twoBytes = kind != 0xC0 && kind != 0xD0;
            quint8 second = 0;
            if (twoBytes) {
                if (r.pos >= end)
                    return std::nullopt;
                const auto value = data();
                if (!value)
                    continue;
                second = *value;
            }
            // Only control changes and program changes are kept as messages; notes are kept as
            // notes.
            if (kind == 0xB0 || kind == 0xC0)
                track.messages.push_back({double(tick) / division, status, quint8(first), quint8(second)});
            const int key = channel * 128 + first;
            // A note-on with velocity 0 ends a note, as a note-off does.
            if (kind == 0x90 && second > 0)
                sounding[key].push_back({tick, second});
            else if (kind == 0x80 || (kind == 0x90 && second == 0))
                finish(key, tick);
        }
        // Notes still sounding when the track ends are closed at its last tick.
        for (auto& [key, queue] : sounding)
            while (!queue.empty())
                finish(key, tick);
        r.pos = end;
        std::stable_sort(track.notes.begin(), track.notes.end(), [](const MidiNoteData& a, const MidiNoteData& b) {
            return a.position.beats < b.position.beats;
        });
        // In format 1 the first track is the tempo track: its tempo and time signatures have been
        // read, but it is not returned as a track.
        const bool isTempoTrack = format == 1 && t == 0;
        if (!isTempoTrack)
            contents.tracks.push_back(std::move(track));
    }
    // The tempo is applied after all tracks are read, because it can come from any track, the
    // tempo track included.
    for (auto& track : contents.tracks)
        for (auto& n : track.notes) {
            n.position.tempo = contents.tempo;
            n.duration.tempo = contents.tempo;
        }
    return contents;
}

std::optional<StandardMidiFile::Contents> StandardMidiFile::readFile(const QString& path)
{
    QFile file(path);
    // The size is checked before the whole file is read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileSize)
        return std::nullopt;
    return read(file.readAll());
}

} // namespace plat
