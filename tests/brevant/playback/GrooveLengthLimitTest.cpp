// Groove MIDI files whose notes lie far out are refused before they are cut
// into bars.
#include "GrooveTestSupport.h"

#include "Brevant/playback/QRVGroovesMaster.h"
#include "Platform/foundation/Console.h"

using namespace playbacktest;

namespace {

class GrooveLengthLimit : public GrooveFixture {
protected:
    // A groove file of two notes: one on the first beat, one at `lastBeat`.
    void writeTwoNotes(const QString& name, double lastBeat)
    {
        std::vector<plat::MidiNoteData> notes;
        for (double beat : {0.0, lastBeat}) {
            plat::MidiNoteData n;
            n.noteNumber = 36;
            n.velocity = 90;
            n.channel = 9;
            n.position = plat::MusicDuration(beat);
            n.duration = plat::MusicDuration(0.5);
            notes.push_back(n);
        }
        plat::StandardMidiFile::Contents contents;
        contents.tracks.push_back({"Groove", notes});
        QFile file(bundlePath(name + ".mid"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write(plat::StandardMidiFile::write(contents)), 0);
    }
};

// Regression: the cutter kept one entry per bar up to the last note, so one
// note far out asked for gigabytes. A file with notes beyond 1,000 bars is
// skipped as a missing file is, with a console line; one that ends in its
// 1,000th bar is read whole.
TEST_F(GrooveLengthLimit, FileWithNotesBeyondAThousandBarsSkipsItsVariant)
{
    ASSERT_EQ(QRVGroove::maxGrooveBars, 1000);
    writeTwoNotes("farout", 4.0 * 1000);       // first beat of bar 1,001
    writeTwoNotes("longest", 4.0 * 999 + 3.0); // last beat of bar 1,000
    plat::ConsoleCapture console;
    QRVDrumsGrooves list(writeList("drumstest",
                                   "<groove><midifile>farout,38,90,0</midifile>"
                                   "<midifile>longest,91,300,0</midifile>"
                                   "<introMidiDrums>1</introMidiDrums></groove>"));
    ASSERT_EQ(list.allgrooves.size(), 1u);
    const QRVGroove& groove = *list.allgrooves[0];
    ASSERT_EQ(groove.parts.size(), 1u);
    EXPECT_EQ(groove.parts[0].tempoRange.minTempo, 91); // the variant that fits
    EXPECT_TRUE(console.contains("Groove MIDI file has notes beyond bar 1000, variant skipped: farout"));
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains("longest")) << line.toStdString();
}

} // namespace
