/*
 * Tests how groove lists are read from XML and how they are used: field parsing with its
 * fallbacks, the per-meter lists, cutting each variant's MIDI file into typed parts at split bars,
 * per-variant drum levels, the master's choice of the current groove, and how a groove's form
 * sections pick parts and lay out notes. Each case writes its list text with writeList and its
 * MIDI files with writeNumberedBars, then reads back what was parsed. In those files each bar is
 * recognised by its first note number. GroovesOfAMaster and GrooveForms extend GrooveLists with
 * prepared lists. The master fixture resets the shared rhythm settings around each case because
 * its cases change the meter.
 */
#include "GrooveTestSupport.h"

#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVMidiPart.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/foundation/Console.h"

#include <set>

using namespace playbacktest;

namespace {

// The first note number of every bar of a part: with numbered bars, which
// file bars the part holds.
std::vector<int> barMarks(const QRVMidiPart& part)
{
    std::vector<int> marks;
    for (const auto& bar : part.midiBarsArray)
        marks.push_back(bar.notes.empty() ? -1 : bar.notes.front()->noteNumber);
    return marks;
}

// Base fixture whose helper parses list text as drums grooves. The derived fixtures call its SetUp
// and TearDown first.
class GrooveLists : public GrooveFixture {
protected:
    std::unique_ptr<QRVDrumsGrooves> drums(const QString& grooves)
    {
        // The text is written as a list named drumstest, and the parsed list is returned to the
        // caller, who owns it.
        return std::make_unique<QRVDrumsGrooves>(writeList("drumstest", grooves));
    }
};

TEST_F(GrooveLists, FieldsAreReadWithTheirFallbacks)
{
    writeNumberedBars("g1", 4);
    auto list = drums("<groove><styleid>4</styleid><styleid2>x</styleid2><grooveID>+12</grooveID>"
                      "<name> Bossa &amp; more</name><descripcion>d</descripcion><root>-3</root>"
                      "<scaleGlobalID>7</scaleGlobalID><chordGlobalID>8</chordGlobalID>"
                      "<useChordPerBar>true</useChordPerBar><isOneNote>1</isOneNote>"
                      "<midifile>g1,,,1</midifile><midifile>g1,20,90,0</midifile><midifile></midifile>"
                      "<introMidiDrums>1</introMidiDrums></groove>"
                      "<groove><useChordPerBar>1</useChordPerBar><isOneNote>0</isOneNote></groove>");
    ASSERT_EQ(list->allgrooves.size(), 2u);
    const QRVGroove& g = *list->allgrooves[0];
    EXPECT_EQ(g.styleid, 4);
    EXPECT_EQ(g.styleid2, 0); // not a number
    // A leading plus sign is accepted. The name below keeps its leading space and decodes the
    // entity.
    EXPECT_EQ(g.grooveID, 12);
    EXPECT_EQ(g.name, " Bossa & more");
    EXPECT_EQ(g.root, -3);
    EXPECT_EQ(g.scaleGlobalID, 7);
    EXPECT_EQ(g.chordGlobalID, 8);
    EXPECT_FALSE(g.useChordPerBar); // only "1" is true
    EXPECT_TRUE(g.isOneNote);
    EXPECT_TRUE(g.isDrums);
    ASSERT_EQ(g.filenames.size(), 2u); // the empty record adds nothing
    // Empty tempo fields in "g1,,,1" fall back to 38 and 300, and a fourth field of 1 marks the
    // variant as using brushes.
    EXPECT_EQ(g.tempoRanges[0].minTempo, 38);
    EXPECT_EQ(g.tempoRanges[0].maxTempo, 300);
    EXPECT_TRUE(g.usesBrushes[0]);
    EXPECT_EQ(g.tempoRanges[1].minTempo, 20);
    EXPECT_FALSE(g.usesBrushes[1]);
    // Both non-empty records name g1, which exists, so each of them gives a variant.
    EXPECT_EQ(g.parts.size(), 2u);

    const QRVGroove& bare = *list->allgrooves[1];
    // A groove with no style elements gets -99 for both ids, while "1" alone makes useChordPerBar
    // true.
    EXPECT_EQ(bare.styleid, -99);
    EXPECT_EQ(bare.styleid2, -99);
    EXPECT_TRUE(bare.useChordPerBar);
    EXPECT_FALSE(bare.isOneNote);
    EXPECT_TRUE(bare.parts.empty());
}

TEST_F(GrooveLists, MeterListsKeepDocumentOrderAndNumberFromZero)
{
    auto list = drums("<groove><name>a</name></groove>"
                      "<groove><name>b</name><timeSignatureInt>2</timeSignatureInt></groove>"
                      "<groove><name>c</name><timeSignatureInt>1</timeSignatureInt></groove>"
                      "<groove><name>d</name></groove>"
                      "<groove><name>e</name><timeSignatureInt>2</timeSignatureInt></groove>");
    auto names = [](const auto& grooves) {
        QStringList n;
        for (const auto& g : grooves)
            n << g->name + QString::number(g->indexInGroovesArray);
        return n.join(' ');
    };
    // allgrooves keeps document order, but each index is the groove's place within its meter list.
    // No timeSignatureInt means 4/4 and 2 means 3/4. c, with meter 1, is in neither of the lists
    // checked here.
    EXPECT_EQ(names(list->allgrooves), "a0 b0 c0 d1 e1");
    EXPECT_EQ(names(list->grooves44), "a0 d1");
    EXPECT_EQ(names(list->grooves34), "b0 e1");
}

TEST_F(GrooveLists, AParseErrorKeepsTheGroovesCompletedBeforeIt)
{
    const QString path = bundlePath("broken.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second groove never closes, so the parser stops there, and only the first, completed
    // groove stays.
    file.write("<ds><groove><name>kept</name></groove><groove><name>lost</name><oops></ds>");
    file.close();
    QRVDrumsGrooves list(path);
    ASSERT_EQ(list.allgrooves.size(), 1u);
    EXPECT_EQ(list.allgrooves[0]->name, "kept");
}

TEST_F(GrooveLists, AMissingListOrFileLeavesTheListsEmpty)
{
    QRVPianoGrooves list(bundlePath("nothing.xml"));
    EXPECT_TRUE(list.allgrooves.empty());
    EXPECT_TRUE(list.grooves44.empty());
}

TEST_F(GrooveLists, SplitsAreCutInBarOrderAndTheLastEndsBeforeTheFileEnd)
{
    // Eight bars; splits written out of order. The last split runs to the
    // file's bar count minus one (the file's last bar is its tail).
    writeNumberedBars("g", 8);
    auto list = drums("<groove><midifile>g,38,300,0</midifile><fillAMidiDrums>4</fillAMidiDrums>"
                      "<introMidiDrums>1</introMidiDrums><mainAMidiDrums>5</mainAMidiDrums></groove>");
    const auto& parts = list->allgrooves[0]->parts.at(0).parts;
    // Parts come out in order of their start bar, not document order: intro at bar 1, fill A at 4,
    // main A at 5.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->partID, 0);
    // A file bar b carries note 39 + b. The intro runs over bars 1–3 up to the fill, the fill is
    // bar 4 alone, and main A covers 5–7. Bar 8 is the tail and belongs to no part. The ids show
    // intro 0, main A 1, fill A 2.
    EXPECT_EQ(barMarks(*parts[0]), (std::vector<int>{40, 41, 42}));
    EXPECT_EQ(parts[1]->partID, 2);
    EXPECT_EQ(barMarks(*parts[1]), (std::vector<int>{43}));
    EXPECT_EQ(parts[2]->partID, 1);
    EXPECT_EQ(barMarks(*parts[2]), (std::vector<int>{44, 45, 46}));
    // Notes land from the part's first bar, positions intact inside the bar.
    EXPECT_DOUBLE_EQ(parts[2]->midiBarsArray[1].notes[1]->position.beats, 5.0);
}

TEST_F(GrooveLists, SplitsOnOneBarGiveTheFirstOneBar)
{
    writeNumberedBars("g", 8);
    auto list = drums("<groove><midifile>g,38,300,0</midifile><mainAMidiDrums>3</mainAMidiDrums>"
                      "<fillAMidiDrums>3</fillAMidiDrums><endingMidiDrums>6</endingMidiDrums></groove>");
    const auto& parts = list->allgrooves[0]->parts.at(0).parts;
    ASSERT_EQ(parts.size(), 3u);
    // Main A and fill A both split at bar 3. The first one listed gets only bar 3 (42), the second
    // runs over 3–5 up to the ending at 6, and the ending covers 6–7 before tail bar 8.
    EXPECT_EQ(barMarks(*parts[0]), (std::vector<int>{42}));
    EXPECT_EQ(barMarks(*parts[1]), (std::vector<int>{42, 43, 44}));
    // The last split starts at the file's tail bar: it is given one bar.
    EXPECT_EQ(barMarks(*parts[2]), (std::vector<int>{45, 46}));
}

TEST_F(GrooveLists, EveryVariantIsCutAtTheSameBars)
{
    writeNumberedBars("slow", 6);
    writeNumberedBars("mid", 6);
    writeNumberedBars("fast", 6);
    // The slow record's fourth field is 1, so only that variant uses brushes.
    auto list = drums("<groove><midifile>slow,38,90,1</midifile><midifile>mid,91,160,0</midifile>"
                      "<midifile>fast,161,300,0</midifile><introMidiDrums>1</introMidiDrums>"
                      "<mainAMidiDrums>3</mainAMidiDrums></groove>");
    const auto& g = *list->allgrooves[0];
    ASSERT_EQ(g.parts.size(), 3u);
    // Each six-bar file is cut the same way: intro bars 1–2, main A bars 3–5, with bar 6 as the
    // tail.
    for (const auto& variant : g.parts) {
        ASSERT_EQ(variant.parts.size(), 2u);
        EXPECT_EQ(barMarks(*variant.parts[0]), (std::vector<int>{40, 41}));
        EXPECT_EQ(barMarks(*variant.parts[1]), (std::vector<int>{42, 43, 44}));
    }
    EXPECT_TRUE(g.parts[0].usesBrushes);
    EXPECT_EQ(g.parts[1].tempoRange.minTempo, 91);
    EXPECT_EQ(g.parts[2].tempoRange.maxTempo, 300);
}

// The fifth field of a record is the kit's level for that variant in whole
// decibels: absent or not a number it is 0, beyond what a kit is sounded at
// it is held at the limit (an outside file never makes the kit blast), and a
// skipped variant does not hand its level to the next one.
TEST_F(GrooveLists, EachVariantReadsItsDrumLevelWithinTheLimit)
{
    writeNumberedBars("g", 4);
    // Each record maps to the level its single variant should read.
    const struct {
        const char* record;
        qint64 level;
    } cases[] = {{"g,38,300,0", 0},
                 {"g,38,300,1,4", 4},
                 {"g,38,300,0,-3", -3},
                 {"g,38,300,0,loud", 0},
                 {"g,38,300,0,4.5", 0},
                 {"g,38,300,0,+40", QRVGroove::maxDrumsLevelDb},
                 {"g,38,300,0,-99", -QRVGroove::maxDrumsLevelDb}};
    for (const auto& c : cases) {
        // Labels any failure in this pass with the record that caused it.
        SCOPED_TRACE(c.record);
        auto list = drums(QStringLiteral("<groove><midifile>%1</midifile><introMidiDrums>1</introMidiDrums></groove>")
                              .arg(QLatin1String(c.record)));
        const auto& g = *list->allgrooves[0];
        ASSERT_EQ(g.parts.size(), 1u);
        EXPECT_EQ(g.parts[0].drumsLevelDb, c.level);
    }
    // The first record names a file that is not written, so its variant and its 9 are dropped. The
    // remaining variant keeps its own -2.
    auto list = drums("<groove><midifile>absent,38,90,1,9</midifile><midifile>g,91,300,0,-2</midifile>"
                      "<introMidiDrums>1</introMidiDrums></groove>");
    const auto& g = *list->allgrooves[0];
    ASSERT_EQ(g.parts.size(), 1u);
    EXPECT_EQ(g.parts[0].drumsLevelDb, -2);
}

TEST_F(GrooveLists, AMissingMidiFileSkipsItsVariantWithAConsoleLine)
{
    writeNumberedBars("there", 4);
    plat::ConsoleCapture console;
    auto list = drums("<groove><midifile>absent,38,90,1</midifile><midifile>there,91,300,0</midifile>"
                      "<introMidiDrums>1</introMidiDrums></groove>");
    const auto& g = *list->allgrooves[0];
    ASSERT_EQ(g.parts.size(), 1u);
    EXPECT_EQ(g.parts[0].tempoRange.minTempo, 91);
    // The skipped variant is reported on the console, naming the file.
    EXPECT_TRUE(console.contains("Groove MIDI file missing or empty, variant skipped: absent"));
}

TEST_F(GrooveLists, SplitsBeyondTheFileOrBelowBarOneGiveNoNotes)
{
    writeNumberedBars("g", 4);
    auto list = drums("<groove><midifile>g,38,300,0</midifile><introMidiDrums>0</introMidiDrums>"
                      "<mainAMidiDrums>1</mainAMidiDrums><endingMidiDrums>9</endingMidiDrums></groove>");
    const auto& parts = list->allgrooves[0]->parts.at(0).parts;
    ASSERT_EQ(parts.size(), 2u); // the split at bar 0 names no bar
    EXPECT_EQ(parts[0]->partID, 1);
    EXPECT_EQ(parts[1]->partID, 7);
    // The ending split at bar 9 lies past the four-bar file. It still becomes a part (id 7) but
    // has no bars, so asking it for two bars gives no notes.
    EXPECT_EQ(parts[1]->barCount, 0);
    EXPECT_TRUE(parts[1]->randomizedBars(2, 0).empty());
}

class GroovesOfAMaster : public GrooveLists {
protected:
    void SetUp() override
    {
        GrooveLists::SetUp();
        // Each case starts from the default meter, whatever an earlier test left behind.
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        QString grooves;
        // Five 4/4 grooves with styleid 10 + i and styleid2 20 + i. Their records give the tempo
        // ranges 20–90 and 100–300.
        for (int i = 0; i < 5; ++i)
            grooves += QString("<groove><name>four%1</name><styleid>%2</styleid><styleid2>%3</styleid2>"
                               "<midifile>x,20,90,1</midifile><midifile>y,100,300,0</midifile></groove>")
                           .arg(i)
                           .arg(10 + i)
                           .arg(i == 3 ? 11 : 20 + i);
        grooves += "<groove><name>three0</name><timeSignatureInt>2</timeSignatureInt></groove>"
                   "<groove><name>two0</name><timeSignatureInt>1</timeSignatureInt></groove>";
        // All three lists get the same text, so piano, bass and drums agree on each groove's name.
        piano = std::make_unique<QRVPianoGrooves>(writeList("p", grooves));
        bass = std::make_unique<QRVBassGrooves>(writeList("b", grooves));
        drumsList = std::make_unique<QRVDrumsGrooves>(writeList("d", grooves));
        master = std::make_unique<QRVGroovesMaster>(*piano, *bass, *drumsList);
    }
    // The cases switch the shared meter: the tests after find the default.
    void TearDown() override
    {
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        GrooveLists::TearDown();
    }
    // The master is built from these lists and declared after them, so it is destroyed before
    // them.
    std::unique_ptr<QRVGrooves> piano, bass, drumsList;
    std::unique_ptr<QRVGroovesMaster> master;
};

TEST_F(GroovesOfAMaster, CurrentGroovesFollowTheIndexAndTheMeter)
{
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // Meter 2 takes the 3/4 list, and every other meter in the table (0, 1, 3, 6) takes the 4/4
    // list. An index past the list's end (7 in 4/4, 4 in 3/4) gives the first groove.
    const struct {
        qint64 meter, index;
        QString name;
    } cases[] = {{0, 3, "four3"}, {0, 7, "four0"}, {2, 0, "three0"}, {2, 4, "three0"},
                 {1, 2, "four2"}, {3, 1, "four1"}, {6, 4, "four4"}};
    for (const auto& c : cases) {
        rhythm.setTimeSignatureInt(c.meter);
        master->curGrooveIndex = c.index;
        EXPECT_EQ(master->curPianoGroove()->name, c.name) << c.meter << " " << c.index;
        EXPECT_EQ(master->curBassGroove()->name, c.name);
        EXPECT_EQ(master->curDrumsGroove()->name, c.name);
    }
}

TEST_F(GroovesOfAMaster, StyleIdsFindTheFirstGrooveServingThem)
{
    const struct {
        qint64 style, index;
    } cases[] = {{12, 2}, {11, 1}, {24, 4}, {20, 0}, {99, 0}, {-99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(master->grooveIndex(c.style), c.index) << c.style;
    // A groove without style elements matches -99.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(2);
    EXPECT_EQ(master->grooveIndex(-99), 0);
    EXPECT_EQ(drumsList->grooves34[0]->styleid, -99);
}

TEST_F(GroovesOfAMaster, TempoBoundariesShowTheLowerBoundAtLeast38)
{
    // The first record's lower bound of 20 is shown as 38. Index 5 is past the 4/4 list, so only
    // the heading remains.
    EXPECT_EQ(master->tempoBoundariesDescription(1), "Tempo boundaries\n[38...90]\n[100...300]\n");
    EXPECT_EQ(master->tempoBoundariesDescription(5), "Tempo boundaries\n");
}

TEST_F(GroovesOfAMaster, AnEmptyMeterListHasNoCurrentGroove)
{
    QRVPianoGrooves none(bundlePath("none.xml"));
    // One empty list serves all three roles.
    QRVGroovesMaster empty(none, none, none);
    EXPECT_EQ(empty.curPianoGroove(), nullptr);
    // With no groove to search, the style lookup still returns 0.
    EXPECT_EQ(empty.grooveIndex(3), 0);
}

class GrooveForms : public GrooveLists {
protected:
    void SetUp() override
    {
        GrooveLists::SetUp();
        // Two 12-bar files, one for each tempo variant, so both variants get the same splits.
        writeNumberedBars("g1", 12);
        writeNumberedBars("g2", 12);
        // Intro 2 bars, main A 2, fill A 1, main A again 2, var A 2, ending 1, tail bar.
        list = drums("<groove><midifile>g1,38,99,0</midifile><midifile>g2,100,300,0</midifile>"
                     "<introMidiDrums>1</introMidiDrums><mainAMidiDrums>3</mainAMidiDrums>"
                     "<fillAMidiDrums>5</fillAMidiDrums><mainAMidiDrums>6</mainAMidiDrums>"
                     "<varAMidiDrums>8</varAMidiDrums><endingMidiDrums>10</endingMidiDrums></groove>");
        // The groove is shared with the list, which the fixture keeps alive alongside it.
        groove = list->allgrooves[0];
    }
    std::unique_ptr<QRVDrumsGrooves> list;
    std::shared_ptr<QRVGroove> groove;
};

TEST_F(GrooveForms, SectionsMendTheirTypeAndLength)
{
    const struct {
        qint64 type, bars, wantType, wantBars;
    } cases[] = {{4, 0, 0, 2}, {7, -3, 0, 2}, {18, 4, 1, 4}, {-1, 3, 1, 3}, {2, 1, 2, 1}, {7, 1, 7, 1}};
    for (const auto& c : cases) {
        const auto section = groove->formSection(c.type, c.bars, 0);
        ASSERT_TRUE(section->part);
        EXPECT_EQ(section->part->partID, c.wantType) << c.type << " " << c.bars;
        EXPECT_EQ(section->barCount, c.wantBars);
    }
}

TEST_F(GrooveForms, MissingPartTypesFallBackToMainAThenToTheFirstPart)
{
    // Type 4 (main B) is not in the file: main A plays.
    EXPECT_EQ(groove->randomPart(4, 0)->partID, 1);
    // A variant without main A gives its first part.
    writeNumberedBars("h", 4);
    auto other = drums("<groove><midifile>h,38,300,0</midifile><fillAMidiDrums>1</fillAMidiDrums>"
                       "<endingMidiDrums>2</endingMidiDrums></groove>");
    // h has fill A at bar 1 and an ending at bar 2. Type 6 is absent and so is main A, so the
    // first part by start bar, fill A (id 2), is used.
    EXPECT_EQ(other->allgrooves[0]->randomPart(6, 0)->partID, 2);
    // A groove without variants has no part; its sections give no notes.
    QRVGroove empty(true);
    EXPECT_EQ(empty.randomPart(1, 0), nullptr);
    empty.grooveForm->formSections = {empty.formSection(1, 4, 0), empty.formSection(1, 4, 0)};
    EXPECT_TRUE(empty.grooveForm->allFormNotes().empty());
}

TEST_F(GrooveForms, AVariantIndexOutsideUsesTheFirstVariant)
{
    // Indexes 9 and -1 both fall outside the two variants. back() is the ending, the last split of
    // each variant.
    const auto fromFirst = groove->randomPart(7, 9);
    EXPECT_EQ(fromFirst, groove->parts[0].parts.back());
    EXPECT_EQ(groove->randomPart(7, 1), groove->parts[1].parts.back());
    EXPECT_EQ(groove->randomPart(7, -1), groove->parts[0].parts.back());
}

TEST_F(GrooveForms, PartsOfOneTypeAreChosenWithEqualChances)
{
    std::map<QRVMidiPart*, int> seen;
    // The groove has two main A parts (bars 3–4 and 6–7), so 400 draws should give about 200 each.
    // The floor of 140 leaves room for chance.
    for (int i = 0; i < 400; ++i)
        ++seen[groove->randomPart(1, 0).get()];
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [part, count] : seen) {
        EXPECT_EQ(part->partID, 1);
        EXPECT_GT(count, 140);
    }
}

TEST_F(GrooveForms, FormNotesLeaveOutTheSectionsBeforeBarTwo)
{
    auto bars = [](const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes) {
        std::set<int> result;
        for (const auto& n : notes)
            result.insert(int(n->position.beats) / 4);
        return result;
    };
    auto& form = *groove->grooveForm;
    // The intro fills bars 0–1, the fill takes bar 2 and the ending bar 3.
    form.formSections = {groove->formSection(0, 2, 0), groove->formSection(2, 1, 0), groove->formSection(7, 1, 0)};
    EXPECT_EQ(bars(form.allFormNotes()), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(bars(form.formNotes()), (std::set<int>{2, 3}));
    // Ending notes come from the ending part, placed at bar 3.
    const auto notes = form.formNotes();
    // The ending part comes from file bar 10, so its note is 49. Bar 3 starts at beat 12, so the
    // last note, one beat in, lands on 13.
    EXPECT_EQ(notes.back()->noteNumber, 49);
    EXPECT_DOUBLE_EQ(notes.back()->position.beats, 13.0);

    // Fill, fill and ending occupy bars 0, 1 and 2, so only the ending, at bar 2, is left.
    form.formSections = {groove->formSection(2, 1, 0), groove->formSection(2, 1, 0), groove->formSection(7, 1, 0)};
    EXPECT_EQ(bars(form.formNotes()), (std::set<int>{2}));
}

TEST_F(GrooveForms, ASectionRepeatsItsPartToFillItsBars)
{
    auto& form = *groove->grooveForm;
    // A five-bar intro section, while the intro part has only two bars (notes 40 and 41).
    form.formSections = {groove->formSection(0, 5, 0)};
    std::vector<int> marks;
    for (const auto& n : form.allFormNotes())
        if (std::fmod(n->position.beats, 4.0) == 0.0)
            marks.push_back(n->noteNumber);
    EXPECT_EQ(marks, (std::vector<int>{40, 41, 40, 41, 40}));
}

} // namespace
