// The standard MIDI file writer and reader checked against the file format
// itself (fixed bytes, another reader) and against each other over random
// note lists.
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/Console.h"
#include "common/TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

using plat::MidiNoteData;
using plat::MusicDuration;
using plat::StandardMidiFile;

namespace {

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

MidiNoteData noteAt(double beat, double length, int number = 60, int velocity = 100, int channel = 0)
{
    MidiNoteData n;
    n.noteNumber = quint8(number);
    n.velocity = quint8(velocity);
    n.channel = quint8(channel);
    n.position = MusicDuration(beat);
    n.duration = MusicDuration(length);
    return n;
}

StandardMidiFile::Contents oneTrack(const std::vector<MidiNoteData>& notes, const QString& name = "T")
{
    StandardMidiFile::Contents contents;
    contents.tracks.push_back({name, notes});
    return contents;
}

// A format-0 file of one track chunk holding the given event bytes (an end of
// track is added), 480 ticks a quarter.
QByteArray formatZero(const QByteArray& events)
{
    QByteArray body = events + bytesOf({0x00, 0xFF, 0x2F, 0x00});
    QByteArray file = bytesOf({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'});
    const quint32 n = quint32(body.size());
    file += bytesOf({int(n >> 24), int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)});
    return file + body;
}

// One event of a track as the file holds it: tick, off (0) before on (1),
// channel, key, and the velocity of a note-on.
using Event = std::tuple<qint64, int, int, int, int>;

std::vector<Event> eventsOf(const std::vector<MidiNoteData>& notes, int ppq)
{
    std::vector<Event> events;
    for (const auto& n : notes) {
        const qint64 on = std::llround(n.position.beats * ppq);
        const qint64 off = std::llround((n.position.beats + n.duration.beats) * ppq);
        events.emplace_back(on, 1, n.channel, n.noteNumber, n.velocity);
        events.emplace_back(off, 0, n.channel, n.noteNumber, 0);
    }
    std::sort(events.begin(), events.end());
    return events;
}

TEST(MidiFileWriter, SmallFileHasTheseBytes)
{
    StandardMidiFile::Contents contents = oneTrack({noteAt(0.0, 1.0)});
    contents.timeSignatures.push_back({});
    const QByteArray expected = bytesOf({
        'M',  'T',  'h',  'd',  0,    0,    0,    6,    0, 1, 0, 2, 0x01, 0xE0, // format 1, two chunks, 480 a quarter
        'M',  'T',  'r',  'k',  0,    0,    0,    0x13,                         // the tempo track
        0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,                         // 4/4, 24 clocks, 8 thirty-seconds
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,                               // 500,000 us a quarter: 120
        0x00, 0xFF, 0x2F, 0x00,                                                 //
        'M',  'T',  'r',  'k',  0,    0,    0,    0x12,                         // the note track
        0x00, 0xFF, 0x03, 0x01, 'T',                                            // its name
        0x00, 0x90, 0x3C, 0x64,                                                 // C4 on, velocity 100
        0x83, 0x60, 0x80, 0x3C, 0x00,                                           // 480 ticks later, off
        0x00, 0xFF, 0x2F, 0x00,
    });
    EXPECT_EQ(StandardMidiFile::write(contents).toHex(' '), expected.toHex(' '));
}

TEST(MidiFileWriter, RepeatedNoteEndsBeforeItStartsAgain)
{
    const QByteArray file = StandardMidiFile::write(oneTrack({noteAt(0.0, 1.0), noteAt(1.0, 1.0)}));
    const int trackStart = file.lastIndexOf("MTrk") + 8;
    // Name, on at 0, then at tick 480 the off before the on, then the off.
    EXPECT_EQ(file.mid(trackStart).toHex(' '),
              bytesOf({0x00, 0xFF, 0x03, 0x01, 'T',  0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x00,
                       0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})
                  .toHex(' '));

    // Another reader sees the same order, so the second note is not cut.
    const QString python = QFileInfo::exists(BREVANT_SYSTEM_PYTHON) ? BREVANT_SYSTEM_PYTHON : QString();
    if (python.isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("python3 with mido is not installed (scripts/setup.sh installs python3-mido)");
    QTemporaryDir dir;
    const QString path = dir.filePath("repeated.mid");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    const char* script = R"(
import sys, mido
m = mido.MidiFile(sys.argv[1])
for track in m.tracks[1:]:
    tick = 0
    for e in track:
        tick += e.time
        if e.type in ('note_on', 'note_off'):
            kind = 'off' if e.type == 'note_off' or e.velocity == 0 else 'on'
            print(tick, kind, e.note)
)";
    QProcess process;
    process.start(python, {"-c", script, path});
    ASSERT_TRUE(process.waitForFinished(30000));
    if (process.exitCode() != 0 && process.readAllStandardError().contains("No module named"))
        BREVANT_SKIP_UNLESS_IN_CI("mido is not installed");
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed().split('\n'),
              (QStringList{"0 on 60", "480 off 60", "480 on 60", "960 off 60"}));
}

// Regression: a velocity of 146 was written as 18 (its low seven bits).
TEST(MidiFileWriter, DataBytesAreClampedToWhatANoteCanHold)
{
    const struct {
        int number, velocity;
        int writtenNumber, writtenVelocity;
    } cases[] = {
        {60, 146, 60, 127}, {60, 255, 60, 127},   {200, 90, 127, 90}, {60, 0, 60, 1}, // 0 would be a note-off
        {0, 1, 0, 1},       {127, 127, 127, 127},
    };
    for (const auto& c : cases) {
        const auto read =
            StandardMidiFile::read(StandardMidiFile::write(oneTrack({noteAt(0.0, 1.0, c.number, c.velocity)})));
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->tracks.at(0).notes.size(), 1u) << c.number << "/" << c.velocity;
        EXPECT_EQ(read->tracks[0].notes[0].noteNumber, c.writtenNumber);
        EXPECT_EQ(read->tracks[0].notes[0].velocity, c.writtenVelocity);
    }
}

// Regression: a gap of 2^28 ticks or more was written as a five-byte length,
// which readers refuse. The writer refuses a file past the latest tick, with
// a console line, and writes one that ends exactly there.
TEST(MidiFileWriter, TimesPastTheLatestTickAreRefusedNotWrittenLong)
{
    const double latestBeat = double(StandardMidiFile::maximumTick) / 480.0;
    {
        plat::ConsoleCapture console;
        EXPECT_TRUE(StandardMidiFile::write(oneTrack({noteAt(0.0, 1.0), noteAt(latestBeat, 1.0)})).isEmpty());
        EXPECT_TRUE(console.contains("MIDI file not written: an event lies past tick 268435455, the latest a file "
                                     "can hold"));
        StandardMidiFile::Contents lateMeter = oneTrack({noteAt(0.0, 1.0)});
        lateMeter.timeSignatures.push_back({latestBeat + 1.0});
        EXPECT_TRUE(StandardMidiFile::write(lateMeter).isEmpty());
    }
    // A note that ends on the latest tick: a gap of 2^28 - 2 ticks before it,
    // in four length bytes.
    const MidiNoteData last = noteAt((double(StandardMidiFile::maximumTick) - 1.0) / 480.0, 1.0 / 480.0);
    const QByteArray file = StandardMidiFile::write(oneTrack({last}));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.contains(bytesOf({0xFF, 0xFF, 0xFF, 0x7E, 0x90, 0x3C, 0x64, 0x01, 0x80})));
    const auto read = StandardMidiFile::read(file);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->tracks.at(0).notes.size(), 1u);
    EXPECT_EQ(std::llround(read->tracks[0].notes[0].position.beats * 480), qint64(StandardMidiFile::maximumTick) - 1);
}

// Regression: ticks were summed in 32 bits, so a note far out wrapped round
// and landed early in the song. A file with an event past the latest tick is
// refused; one on it is read in place.
TEST(MidiFileReader, EventPastTheLatestTickRefusesTheFile)
{
    const QByteArray longest = bytesOf({0xFF, 0xFF, 0xFF, 0x7F}); // 2^28 - 1
    const QByteArray textEvent = bytesOf({0xFF, 0x01, 0x00});     // an empty text meta event
    const QByteArray noteOn = bytesOf({0x90, 0x3C, 0x40});
    const QByteArray noteOff = bytesOf({0x00, 0x80, 0x3C, 0x00});
    // On the latest tick: read, with the note at its place.
    const auto onLatest = StandardMidiFile::read(formatZero(longest + noteOn + noteOff));
    ASSERT_TRUE(onLatest.has_value());
    ASSERT_EQ(onLatest->tracks.at(0).notes.size(), 1u);
    EXPECT_DOUBLE_EQ(onLatest->tracks[0].notes[0].position.beats, double(StandardMidiFile::maximumTick) / 480.0);
    // One tick later, and seventeen longest gaps (a note at 4,563,402,735,
    // which 32 bits wrapped to 268,435,439): refused.
    EXPECT_FALSE(StandardMidiFile::read(formatZero(longest + textEvent + bytesOf({0x01}) + noteOn + noteOff)));
    QByteArray far;
    for (int i = 0; i < 16; ++i)
        far += longest + textEvent;
    EXPECT_FALSE(StandardMidiFile::read(formatZero(far + longest + noteOn + noteOff)));
}

// Regression: a velocity byte of 0x92 was read as 146. A byte with its top bit
// set is a status byte: it ends the event it interrupts, which is dropped, and
// starts the next one at the same tick, as MIDI reads it.
TEST(MidiFileReader, StatusByteWhereDataIsDueEndsTheEvent)
{
    const struct {
        const char* name;
        QByteArray events;
        int notes;
        int channel, key, velocity;
    } cases[] = {
        {"velocity byte 0x92", bytesOf({0x00, 0x90, 0x3C, 0x92, 0x40, 0x50, 0x60, 0x82, 0x40, 0x00}), 1, 2, 0x40, 0x50},
        {"key byte 0x91", bytesOf({0x00, 0x90, 0x91, 0x3E, 0x30, 0x60, 0x81, 0x3E, 0x00}), 1, 1, 0x3E, 0x30},
        {"meta event inside a note-on",
         bytesOf({0x00, 0x90, 0x3C, 0xFF, 0x01, 0x00, 0x00, 0x90, 0x3D, 0x20, 0x60, 0x3D, 0x00}), 1, 0, 0x3D, 0x20},
    };
    for (const auto& c : cases) {
        const auto read = StandardMidiFile::read(formatZero(c.events));
        ASSERT_TRUE(read.has_value()) << c.name;
        ASSERT_EQ(read->tracks.at(0).notes.size(), size_t(c.notes)) << c.name;
        const MidiNoteData& n = read->tracks[0].notes[0];
        EXPECT_EQ(n.channel, c.channel) << c.name;
        EXPECT_EQ(n.noteNumber, c.key) << c.name;
        EXPECT_EQ(n.velocity, c.velocity) << c.name;
        EXPECT_DOUBLE_EQ(n.position.beats, 0.0) << c.name;
        EXPECT_DOUBLE_EQ(n.duration.beats, 0.2) << c.name; // 96 ticks
    }
}

TEST(MidiFileReader, ForeignChunkIsSkippedWithoutLosingATrack)
{
    StandardMidiFile::Contents contents = oneTrack({noteAt(0.0, 1.0, 60)}, "One");
    contents.tracks.push_back({"Two", {noteAt(1.0, 2.0, 64)}});
    QByteArray file = StandardMidiFile::write(contents);
    // A chunk of an unknown kind before each note track; the header's count
    // names the track chunks only.
    const QByteArray foreign = bytesOf({'X', 'F', 'I', 'R', 0, 0, 0, 3, 'a', 'b', 'c'});
    const int first = file.indexOf("MTrk", file.indexOf("MTrk") + 4);
    file.insert(file.lastIndexOf("MTrk"), foreign);
    file.insert(first, foreign);
    const auto read = StandardMidiFile::read(file);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->tracks.size(), 2u);
    EXPECT_EQ(read->tracks[0].name, "One");
    EXPECT_EQ(read->tracks[1].name, "Two");
    ASSERT_EQ(read->tracks[1].notes.size(), 1u);
    EXPECT_EQ(read->tracks[1].notes[0].noteNumber, 64);
    EXPECT_DOUBLE_EQ(read->tracks[1].notes[0].duration.beats, 2.0);
}

TEST(MidiFileReader, FirstOfTwoTempoEventsHolds)
{
    const struct {
        const char* name;
        QByteArray events;
        double tempo;
    } cases[] = {
        {"120 then 60 later",
         bytesOf({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x87, 0x40, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}), 120.0},
        {"60 then 120 at one tick",
         bytesOf({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}), 60.0},
    };
    for (const auto& c : cases) {
        const auto read =
            StandardMidiFile::read(formatZero(c.events + bytesOf({0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00})));
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_DOUBLE_EQ(read->tempo, c.tempo) << c.name;
        // The notes carry the tempo that holds.
        EXPECT_DOUBLE_EQ(read->tracks.at(0).notes.at(0).position.tempo, c.tempo) << c.name;
    }
}

// Every file the writer writes reads back to the same events: random note
// lists (overlaps, repeated notes, chords on one tick, far gaps), several
// tracks and resolutions.
TEST(MidiFileRoundTrip, EveryWrittenFileReadsBackToTheSameEvents)
{
    std::mt19937_64 random(20261214);
    auto pick = [&random](qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(random); };
    const int resolutions[] = {24, 96, 480, 960, 0x7FFF};
    for (int run = 0; run < 300; ++run) {
        StandardMidiFile::Contents contents;
        contents.ticksPerQuarter = resolutions[pick(0, 4)];
        const int ppq = contents.ticksPerQuarter;
        contents.tempo = double(pick(30, 300));
        const qint64 span = run % 10 == 0 ? qint64(StandardMidiFile::maximumTick) - 100000 : pick(1, 200000);
        const int tracks = int(pick(1, 3));
        for (int t = 0; t < tracks; ++t) {
            std::vector<MidiNoteData> notes;
            const int count = int(pick(0, 60));
            for (int i = 0; i < count; ++i) {
                const qint64 on = pick(0, span);
                const qint64 length = pick(0, 4) == 0 ? 1 : pick(1, 4 * ppq);
                // Repeated notes: some start where an earlier one ends.
                const qint64 start = !notes.empty() && pick(0, 3) == 0
                    ? std::llround((notes.back().position.beats + notes.back().duration.beats) * ppq)
                    : on;
                if (start + length > qint64(StandardMidiFile::maximumTick))
                    continue;
                notes.push_back(noteAt(double(start) / ppq, double(length) / ppq, int(pick(0, 127)), int(pick(1, 127)),
                                       int(pick(0, 15))));
            }
            contents.tracks.push_back({QStringLiteral("Track %1").arg(t), notes});
        }
        const QByteArray file = StandardMidiFile::write(contents);
        ASSERT_FALSE(file.isEmpty()) << "run " << run;
        const auto read = StandardMidiFile::read(file);
        ASSERT_TRUE(read.has_value()) << "run " << run;
        EXPECT_EQ(read->ticksPerQuarter, ppq);
        EXPECT_NEAR(read->tempo, contents.tempo, 0.001);
        ASSERT_EQ(read->tracks.size(), contents.tracks.size()) << "run " << run;
        for (size_t t = 0; t < contents.tracks.size(); ++t) {
            EXPECT_EQ(read->tracks[t].name, contents.tracks[t].name);
            EXPECT_EQ(eventsOf(read->tracks[t].notes, ppq), eventsOf(contents.tracks[t].notes, ppq))
                << "run " << run << " track " << t;
        }
    }
}

} // namespace
