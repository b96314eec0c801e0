// MIDI export: the file other programs open, read back by our reader, by
// python3-mido and rendered by the fluidsynth command.
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVPureChordMidi.h"
#include "Brevant/songs/QRVProgression.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/Console.h"
#include "common/TestEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace playbacktest;

namespace {

// Fixture whose song starts with the metronome's count-off, followed by four chords on the piano
// and sixteen drum hits, so every export test works from the same live sequence.
class MidiExport : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        // Time signature 0 stands where the first test expects a numerator of 4 in the exported
        // file.
        r.setTimeSignatureInt(0);
        r.setTempo(100);
        r.metronomeCountOffIsOn = true;
        r.metronomeIsOn = true;
        QRVPureChordMidiList chords;
        const char* texts[] = {"43-59-64-65", "48-60-64-67", "50-62-65-69", "43-59-62-65"};
        for (int i = 0; i < 4; ++i) {
            // Each chord is 3840 ticks long and starts right where the one before it ends, so the
            // four chords play back to back.
            auto chord = std::make_shared<QRVPureChordMidi>(texts[i], 3840, i);
            chord->startInTicks = 3840 * i;
            chords.list.push_back(chord);
        }
        // Each chord has four notes, and the test below expects 4 bass notes and 12 piano notes:
        // one note of each chord goes to the bass and the other three to the piano.
        conductor->loadChordTracks(QRVConductor::piano, chords, {0, 1, 2, 3}, 0, 4);
        // Sixteen hits on channel 9, one per beat from beat 4 onward, each a quarter of a beat
        // long, alternating between two note numbers.
        for (int beat = 0; beat < 16; ++beat)
            conductor->drumsTrack->add(beat % 2 ? 38 : 36, 100, plat::MusicDuration(4.0 + beat),
                                       plat::MusicDuration(0.25), 9);
    }
    // Returns the path only when the file exists. An empty result is how the tests below decide to
    // skip.
    static QString tool(const char* path) { return QFileInfo::exists(path) ? QString::fromLatin1(path) : QString(); }
};

TEST_F(MidiExport, WritesFourNamedTracksFromACopyAndKeepsTheLiveSequenceWhole)
{
    // Counted before the export so that it can be checked afterwards that the export worked on a
    // copy and left the live metronome as it was.
    const auto metronomeBefore = conductor->metronomeTrack->getMIDINoteData().size();
    ASSERT_TRUE(conductor->exportMidiFile(false, "Blue Train"));
    EXPECT_TRUE(conductor->lastExportPath.endsWith("/Documents/Midi/Blue Train.mid"));
    keepArtifact(conductor->lastExportPath);
    auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(contents);
    // The live sequence has six tracks, but the file has only four. The clicks counted below show
    // that the count-off ends up inside the drums track.
    ASSERT_EQ(contents->tracks.size(), 4u);
    const char* names[] = {"Piano", "Patterns", "Bass", "Drums"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(contents->tracks[std::size_t(i)].name, names[i]);
    EXPECT_EQ(contents->tracks[0].notes.size(), 12u);
    EXPECT_EQ(contents->tracks[2].notes.size(), 4u);
    // The sixteen drum hits and, ahead of them, the count-off's clicks on
    // the wood blocks.
    std::size_t hits = 0, clicks = 0;
    for (const auto& n : contents->tracks[3].notes)
        (n.noteNumber == 76 || n.noteNumber == 77 ? clicks : hits) += 1;
    EXPECT_EQ(hits, 16u);
    // Only the count-off's clicks are written to the file, not the running metronome.
    EXPECT_EQ(qint64(clicks), QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().metronomeTotalCountOffCount());
    ASSERT_EQ(contents->timeSignatures.size(), 1u);
    EXPECT_EQ(contents->timeSignatures[0].numerator, 4);
    EXPECT_NEAR(contents->tempo, 100.0, 0.01);
    // The live sequence still has its six tracks, metronome and index events.
    EXPECT_EQ(conductor->realSequencer->trackCount(), 6);
    EXPECT_EQ(conductor->metronomeTrack->getMIDINoteData().size(), metronomeBefore);
    EXPECT_FALSE(conductor->indexTrack->isEmpty());
    // A second export in a row works the same.
    ASSERT_TRUE(conductor->exportMidiFile(true, "Blue Train 3-4"));
    contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->timeSignatures[0].numerator, 3);
    EXPECT_EQ(contents->tracks.size(), 4u);
}

TEST_F(MidiExport, ASongTitleNeverLeavesTheMidiFolder)
{
    // Each title is paired with the file name it must produce: path separators and colons become
    // '-', a bare ".." becomes "song", and a 300-character title is cut to kMaxFileNameBytes.
    const std::pair<QString, QString> cases[] = {{"../../etc/passwd", "-.-etc-passwd.mid"},
                                                 {"..", "song.mid"},
                                                 {"A/B\\C:D", "A-B-C-D.mid"},
                                                 {QString(300, 'x'), QString(QRVProgression::kMaxFileNameBytes, 'x') + ".mid"}};
    for (const auto& [title, file] : cases) {
        ASSERT_TRUE(conductor->exportMidiFile(false, title)) << title.toStdString();
        EXPECT_EQ(QFileInfo(conductor->lastExportPath).fileName(), file);
        EXPECT_EQ(QFileInfo(conductor->lastExportPath).dir().dirName(), "Midi");
    }
}

TEST_F(MidiExport, AFailedWriteIsReportedAsFailure)
{
    // Only this path's folder is used, to put an obstacle where the export will try to write.
    const auto midi = QRVData::sharedQRVData().urlForDocumentsDirectory("x.mid", "Midi");
    ASSERT_TRUE(midi);
    // A folder where the file should go makes the write fail.
    QDir().mkpath(QFileInfo(*midi).dir().filePath("Taken.mid"));
    // Captures console output so the failure message can be checked.
    plat::ConsoleCapture console;
    EXPECT_FALSE(conductor->exportMidiFile(false, "Taken"));
    EXPECT_TRUE(console.contains("Couldn't save"));
}

TEST_F(MidiExport, MidoReadsTheFileBack)
{
    const QString python = tool(BREVANT_SYSTEM_PYTHON);
    if (python.isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("python3 with mido is not installed (scripts/setup.sh installs python3-mido)");
    ASSERT_TRUE(conductor->exportMidiFile(true, "mido check"));
    // Prints the file type and track count, then for each track its name (or '-'), the number of
    // note-ons with nonzero velocity, and any time signature.
    const char* script = R"(
import sys, mido
m = mido.MidiFile(sys.argv[1])
print(m.type, len(m.tracks))
for t in m.tracks:
    name = next((e.name for e in t if e.type == 'track_name'), '-')
    sig = next(('%d/%d' % (e.numerator, e.denominator) for e in t if e.type == 'time_signature'), '')
    ons = sum(1 for e in t if e.type == 'note_on' and e.velocity > 0)
    print(('%s %d %s' % (name, ons, sig)).strip())
)";
    QProcess process;
    process.start(python, {"-c", script, conductor->lastExportPath});
    ASSERT_TRUE(process.waitForFinished(30000));
    // A missing mido module counts as a skip, not a failure. Any other nonzero exit still reaches
    // the comparison below.
    if (process.exitCode() != 0 && process.readAllStandardError().contains("No module named"))
        BREVANT_SKIP_UNLESS_IN_CI("mido is not installed");
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split('\n');
    // The drums: sixteen hits and the count-off's eight clicks.
    EXPECT_EQ(lines, (QStringList{"1 5", "- 0 3/4", "Piano 12", "Patterns 0", "Bass 4", "Drums 24"}));
}

TEST_F(MidiExport, TheFluidsynthCommandRendersItAudibly)
{
    const QString fluidsynth = tool(BREVANT_FLUIDSYNTH);
    if (fluidsynth.isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("the fluidsynth command is not installed (scripts/setup.sh installs it)");
    ASSERT_TRUE(conductor->exportMidiFile(false, "fluidsynth check"));
    QTemporaryDir folder;
    const QString wav = folder.filePath("fluidsynth-check.wav");
    const auto bank = QRVData::sharedQRVData().bundleURL("pianos", "sf2", false);
    ASSERT_TRUE(bank);
    QProcess process;
    // Standard fluidsynth flags: no MIDI driver or shell, quiet mode, gain 0.8, 44100 Hz, 16-bit
    // signed samples, written to a WAV file.
    process.start(fluidsynth,
                  {"-ni", "-q", "-g", "0.8", "-r", "44100", "-O", "s16", "-T", "wav", "-F", wav, *bank,
                   conductor->lastExportPath});
    ASSERT_TRUE(process.waitForFinished(60000));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Samples start 8 bytes after the "data" tag, past the chunk's 4-byte ID and 4-byte size. A
    // tag at offset 0 or not found at all fails.
    const int data = bytes.indexOf("data");
    ASSERT_GT(data, 0);
    std::vector<float> stereo;
    // Each little-endian signed 16-bit sample is scaled into [-1, 1). Stereo frames stay
    // interleaved.
    for (qsizetype i = data + 8; i + 1 < bytes.size(); i += 2)
        stereo.push_back(float(qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))) / 32768.0f);
    // Requires more than five seconds of stereo audio at 44100 Hz.
    EXPECT_GT(stereo.size(), 2u * 44100u * 5u);
    // The file starts with the count-off's clicks, the chords follow.
    EXPECT_GT(rmsDb(stereo, 44100.0, 0.0, 2.0), -60.0);
    EXPECT_GT(rmsDb(stereo, 44100.0, 7.5, 16.0), -40.0);
    keepArtifact(wav);
}

} // namespace
