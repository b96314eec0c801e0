// The groove generator's own checks: a malformed bar in the tables is
// reported with its place instead of being written, held piano steps make one
// long note, and swing moves only the off-beat of two-step beats.
#include "GrooveWriter.h"

#include <gtest/gtest.h>

namespace {

using grooves::GrooveWriter;

// The first 4/4 groove of the tables with the first bar of section A of one
// family replaced.
grooves::GrooveTable grooveWithBarA(GrooveWriter::Family family, const std::string& bar)
{
    grooves::GrooveTable groove;
    for (const auto& g : grooves::grooveTables())
        if (g.timeSignatureInt == 0) {
            groove = g;
            break;
        }
    switch (family) {
    case GrooveWriter::Family::piano:
        groove.piano.a.at(0) = bar;
        break;
    case GrooveWriter::Family::bass:
        groove.bass.a.at(0) = bar;
        break;
    case GrooveWriter::Family::drums:
        groove.drums.at(0).bars.a.at(0).at(0).hits = bar;
        break;
    }
    return groove;
}

TEST(GrooveWriter, MalformedBarsAreReportedWithTheirPlaceAndWriteNothing)
{
    using F = GrooveWriter::Family;
    const struct {
        F family;
        std::string bar;
        QString message;
    } cases[] = {
        {F::piano, "1-.", "grid \"1-.\" does not divide into 4 beats"},
        {F::piano, "", "does not divide into 4 beats"},
        {F::piano, "1x..", "unknown grid mark 'x'"},
        {F::piano, "0...", "unknown grid mark '0'"},
        {F::drums, "5.5.5.", "does not divide into 4 beats"},
        {F::drums, "5.a.", "unknown grid mark 'a'"},
        {F::bass, "C1 - G0", "bass line \"C1 - G0\" does not divide into 4 beats"},
        {F::bass, "C1 Q1 . .", "unknown bass token \"Q1\""},
        {F::bass, "C1 CC . .", "unknown bass token \"CC\""},
    };
    for (const auto& c : cases) {
        const auto groove = grooveWithBarA(c.family, c.bar);
        QString error;
        const auto notes = GrooveWriter::variantNotes(c.family, groove, 0, &error);
        EXPECT_TRUE(notes.empty()) << c.bar;
        EXPECT_TRUE(error.startsWith(QString::fromStdString(groove.slug) + " part 1: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
}

TEST(GrooveWriter, TheUnchangedTablesGiveNotesForEveryFamilyWithoutError)
{
    const auto& groove = grooves::grooveTables().at(0);
    for (auto family : {GrooveWriter::Family::piano, GrooveWriter::Family::bass, GrooveWriter::Family::drums}) {
        QString error;
        const auto notes = GrooveWriter::variantNotes(family, groove, 0, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_FALSE(notes.empty());
        for (std::size_t i = 1; i < notes.size(); ++i)
            EXPECT_LE(notes[i - 1].position.beats, notes[i].position.beats);
    }
}

TEST(GrooveWriter, HeldPianoStepsMakeOneNoteLastingUntilTheNextStrike)
{
    // Section A's first bar is the third bar of the file (after the two
    // lead-in bars): beats 8 to 12.
    const auto groove = grooveWithBarA(GrooveWriter::Family::piano, "9--- ---- 5... ....");
    QString error;
    const auto notes = GrooveWriter::variantNotes(GrooveWriter::Family::piano, groove, 0, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    std::vector<plat::MidiNoteData> inBar;
    for (const auto& n : notes)
        if (n.position.beats >= 7.9 && n.position.beats < 11.9)
            inBar.push_back(n);
    ASSERT_EQ(inBar.size(), 2u);
    EXPECT_NEAR(inBar[0].position.beats, 8.0, 0.02);
    EXPECT_NEAR(inBar[0].duration.beats, 2.0 - 0.05, 1e-9); // held through beat 2
    EXPECT_NEAR(inBar[1].position.beats, 10.0, 0.02);
    EXPECT_NEAR(inBar[1].duration.beats, 0.2, 1e-9); // one sixteenth, shortened
    EXPECT_GT(inBar[0].velocity, inBar[1].velocity);
    EXPECT_EQ(inBar[0].noteNumber, 60);
    EXPECT_EQ(inBar[0].channel, GrooveWriter::pianoChannel);
}

TEST(GrooveWriter, SwingMovesOnlyTheOffBeatOfTwoStepBeats)
{
    const struct {
        int step, stepsPerBeat;
        double expected;
    } cases[] = {{0, 2, 0.0},  {1, 2, 0.66}, {2, 2, 1.0}, {3, 2, 1.66},
                 {1, 4, 0.25}, {2, 4, 0.5},  {4, 1, 4.0}, {5, 3, 5.0 / 3.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GrooveWriter::stepPosition(c.step, c.stepsPerBeat, 0.66), c.expected)
            << c.step << "/" << c.stepsPerBeat;
}

} // namespace
