/*
 * Unit tests of the reharmonisation engine on small hand-built chord lists, using the fixture's
 * engine and the song, chord, functions and name helpers from ReharmSupport.h. The random parts
 * are checked first under fixed seeds: how often each level tries a technique, and that a shuffled
 * step order is a permutation. Each technique is then checked for where it inserts chords, and for
 * the lengths and starts it gives them. The filter and merge steps are checked for what they drop
 * and join. Tick totals before and after show that no step changes a song's length. Other checks
 * show that modulations, inversions and the caller's own chord objects come through unchanged.
 */
#include "ReharmSupport.h"

#include "Chordwell/core/QRVRandomBool.h"
#include "common/QtPrinters.h"

#include <algorithm>

using namespace reharmtest;

namespace {

// Map functions of the shipped map, by what they are in C major.
constexpr qint64 I = 0, ii = 1, IV = 2, V7 = 3, iiiChord = 12, viChord = 13;
// These IDs index the functions of the map the fixture loads; every expected result below is
// written in them, so they must match that map.
constexpr qint64 V7ofIV = 23, iiOfIV = 24, V7ofV = 25, V7ofiii = 21, iiOfiii = 22, subVofIV = 47;
constexpr qint64 viiDimOfIV = 61, viiDimOfV = 56, viiDimOfiii = 60, leadingDim = 59, V7sus4 = 67, subV = 15;
constexpr qint64 minorI = 5, minorV7 = 8, minorIV = 7, minorbVII = 10;

// Levels 0, 1 and 2 try a technique 19, 49 and 79 times in 100.
TEST(ReharmLevels, OddsOfEachLevel)
{
    // Seeding makes the 10000 draws repeatable, and the 2-point tolerance covers sampling spread.
    // tried/100.0 turns a count out of 10000 into a percent, so 1900 tries reads as 19. Levels
    // below 0 never try; 3 and above always do.
    plat::RandomSource::seed(17);
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 19}, {1, 49}, {2, 79}, {3, 100}, {7, 100}};
    for (const auto& [level, percent] : cases) {
        int tried = 0;
        for (int i = 0; i < 10000; ++i)
            tried += QRVReharmMaster::levelAllows(level) ? 1 : 0;
        EXPECT_NEAR(tried / 100.0, percent, 2.0) << "level " << level;
    }
}

// A shuffled order of 15 must hold 0 to 14 exactly once each, so sorted it reads back 0 to 14. At
// least one of five runs must differ from sorted order, so an order that never moves fails.
TEST(ReharmLevels, ShuffledOrderKeepsEveryStepOnce)
{
    plat::RandomSource::seed(3);
    bool moved = false;
    for (int run = 0; run < 5; ++run) {
        std::vector<int> order = QRVReharmMaster::shuffledOrder(15);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(sorted[size_t(i)], i);
        moved |= order != sorted;
    }
    EXPECT_TRUE(moved);
}

// The related ii takes the first half of a whole-bar chord: in 4/4 bars of
// 1, 2 or 4 wholes, in 3/4 one and a half or three wholes.
TEST_F(ReharmFixture, IIInterpolationSplitsQualifyingChords)
{
    // ticks is the second chord's length, at 960 ticks a beat; startShift is how many beats later
    // that chord starts once the ii takes its first half. For example, in 4/4 with 7680 ticks, the
    // ii keeps beat 4 for 3840 ticks and V7ofIV moves to beat 8.
    struct Case {
        qint64 numerator;
        qint64 ticks;
        bool inserted;
        qint64 startShift; // beats
    };
    // The rows with false use lengths the ii must leave alone: half a bar or one and a half bars
    // in 4/4, and 3840 or 15360 ticks in 3/4.
    const Case cases[] = {
        {4, 3840, true, 2}, {4, 7680, true, 4},  {4, 15360, true, 8},  {4, 1920, false, 0}, {4, 5760, false, 0},
        {3, 5760, true, 3}, {3, 11520, true, 6}, {3, 15360, false, 0}, {3, 3840, false, 0},
    };
    for (const Case& c : cases) {
        setMeter(c.numerator);
        QRVFunctionsList fl;
        fl.list = {chord(I, 3840, 0), chord(V7ofIV, c.ticks, 4)};
        // The 3 is the level, which by OddsOfEachLevel always tries, so only the chord's length
        // decides the outcome.
        const auto out = engine.applyIIInterpolation(fl, 3);
        if (!c.inserted) {
            EXPECT_EQ(functions(*out), (std::vector<qint64>{I, V7ofIV})) << c.numerator << " " << c.ticks;
            continue;
        }
        ASSERT_EQ(functions(*out), (std::vector<qint64>{I, iiOfIV, V7ofIV})) << c.numerator << " " << c.ticks;
        EXPECT_EQ(out->list[1]->durationInTicks, c.ticks / 2);
        EXPECT_EQ(out->list[1]->noteIndexFromProgressionXML, 4);
        EXPECT_EQ(out->list[2]->durationInTicks, c.ticks / 2);
        EXPECT_EQ(out->list[2]->noteIndexFromProgressionXML, 4 + c.startShift);
    }
}

// No ii when the chord before already is that ii, on a modulation, in an
// inversion, or for the song's first chord.
TEST_F(ReharmFixture, IIInterpolationLeavesItsExceptionsAlone)
{
    QRVFunctionsList before;
    before.list = {chord(iiOfIV, 3840, 0), chord(V7ofIV, 3840, 4)};
    EXPECT_EQ(functions(*engine.applyIIInterpolation(before, 3)), (std::vector<qint64>{iiOfIV, V7ofIV}));
    for (int flag = 0; flag < 2; ++flag) {
        QRVFunctionsList fl;
        fl.list = {chord(I, 3840, 0), chord(V7ofIV, 3840, 4)};
        (flag == 0 ? fl.list[1]->isModulation = true : fl.list[1]->inversionID = 1);
        EXPECT_EQ(fl.list.size(), engine.applyIIInterpolation(fl, 3)->list.size()) << flag;
    }
    QRVFunctionsList first;
    // A song's first chord has nothing before it, so the list stays at one chord.
    first.list = {chord(V7ofIV, 3840, 0)};
    EXPECT_EQ(engine.applyIIInterpolation(first, 3)->list.size(), 1u);
}

// A secondary dominant takes a half or a quarter note from the end of the
// chord before (a quarter in 3/4); none before beat 3 or after a short chord.
TEST_F(ReharmFixture, SecondaryDominantTiming)
{
    struct Case {
        qint64 numerator;
        qint64 previousTicks;
        qint64 start;
        bool inserted;
    };
    const Case cases[] = {
        {4, 3840, 4, true}, {4, 2880, 3, true}, {4, 3840, 2, false}, {4, 1920, 4, false}, {3, 2880, 3, true},
    };
    for (const Case& c : cases) {
        setMeter(c.numerator);
        // Six runs per case; in 4/4 either a quarter or a half note is accepted, so a length that
        // differs between runs still passes.
        for (int run = 0; run < 6; ++run) {
            QRVFunctionsList fl;
            fl.list = {chord(I, c.previousTicks, 0), chord(IV, 3840, c.start)};
            const auto out = engine.applySecondaryV(fl, 3);
            if (!c.inserted) {
                EXPECT_EQ(functions(*out), (std::vector<qint64>{I, IV}));
                continue;
            }
            ASSERT_EQ(functions(*out), (std::vector<qint64>{I, V7ofIV, IV}));
            const qint64 length = out->list[1]->durationInTicks;
            if (c.numerator == 3)
                EXPECT_EQ(length, 960);
            else
                EXPECT_TRUE(length == 960 || length == 1920) << length;
            EXPECT_EQ(out->list[0]->durationInTicks, c.previousTicks - length);
            EXPECT_EQ(out->list[1]->noteIndexFromProgressionXML, c.start - length / 960);
        }
    }
}

// The resolution filter keeps a diminished seventh before the chord it
// leads to and gives the time of one that does not resolve to the chord
// before it.
TEST_F(ReharmFixture, ResolutionFilter)
{
    struct Case {
        std::vector<qint64> song;
        std::vector<qint64> kept;
    };
    // Each row is a song of half-note chords followed by what must remain. A diminished chord is
    // dropped when it does not lead to the chord after it, as viiDimOfIV before V7 is. It is kept
    // when it leads there, or when it stands first or last.
    const Case cases[] = {
        {{I, viiDimOfIV, IV}, {I, viiDimOfIV, IV}},
        {{I, viiDimOfIV, minorIV}, {I, viiDimOfIV, minorIV}},
        {{I, viiDimOfIV, V7}, {I, V7}},
        {{I, viiDimOfiii, iiiChord}, {I, viiDimOfiii, iiiChord}},
        {{IV, leadingDim, I}, {IV, leadingDim, I}},
        {{IV, leadingDim, minorI}, {IV, leadingDim, minorI}},
        {{I, viiDimOfV, viChord, viiDimOfV, V7}, {I, viChord, viiDimOfV, V7}},
        {{viiDimOfIV, V7}, {viiDimOfIV, V7}},
        {{I, V7, viiDimOfV}, {I, V7, viiDimOfV}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<qint64, qint64>> chords;
        for (qint64 f : c.song)
            chords.push_back({f, 1920});
        const QRVFunctionsList fl = song(chords);
        const auto out = QRVReharmMaster::removeUnresolvedLeadingChords(fl);
        EXPECT_EQ(functions(*out), c.kept) << c.song.size();
        qint64 total = 0;
        for (const auto& x : out->list)
            total += x->durationInTicks;
        // Dropping a chord must not shorten the song: three half notes still add to 5760 ticks, so
        // the dropped chord's time goes to a neighbour.
        EXPECT_EQ(total, qint64(c.song.size()) * 1920);
    }
}

TEST_F(ReharmFixture, MergeJoinsEqualNeighbours)
{
    struct Case {
        std::vector<qint64> song;
        std::vector<qint64> merged;
        std::vector<qint64> ticks;
    };
    const Case cases[] = {
        {{I, I, IV}, {I, IV}, {7680, 3840}},
        {{IV, I, I}, {IV, I}, {3840, 7680}},
        {{I, I, I}, {I}, {11520}},
        {{I}, {I}, {3840}},
        {{I, IV, I}, {I, IV, I}, {3840, 3840, 3840}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<qint64, qint64>> chords;
        for (qint64 f : c.song)
            chords.push_back({f, 3840});
        const auto out = QRVReharmMaster::mergeRepeatedChords(song(chords));
        EXPECT_EQ(functions(*out), c.merged);
        std::vector<qint64> ticks;
        for (const auto& x : out->list)
            ticks.push_back(x->durationInTicks);
        EXPECT_EQ(ticks, c.ticks);
    }
    // A different key or pair, or a pivot, keeps the chords apart.
    QRVFunctionsList fl = song({{I, 3840}, {I, 3840}});
    fl.list[1]->intervalIDToStartingMapRoot = 17;
    EXPECT_EQ(QRVReharmMaster::mergeRepeatedChords(fl)->list.size(), 2u);
    EXPECT_EQ(QRVReharmMaster::mergeRepeatedChords(QRVFunctionsList())->list.size(), 0u);
}

TEST_F(ReharmFixture, AllLevelsNeverOnlyMergeAndFilter)
{
    for (bool shuffle : {false, true}) {
        const QRVFunctionsList fl =
            song({{ii, 3840}, {V7, 3840}, {I, 3840}, {I, 3840}, {viiDimOfIV, 1920}, {V7, 1920}});
        const auto out = engine.reharmonize(fl, -1, -1, -1, -1, -1, -1, -1, -1, shuffle);
        EXPECT_EQ(functions(*out), (std::vector<qint64>{ii, V7, I, V7}));
        const QRVFunctionsList one = song({{IV, 3840}});
        const auto single = engine.reharmonize(one, 3, 3, 3, 3, 3, 3, 3, 3, shuffle);
        ASSERT_EQ(single->list.size(), 1u);
        EXPECT_EQ(fid(*single->list[0]), IV);
    }
}

// The steps split and merge chords in place; the song's own chords (still on
// the lead sheet until it redraws) keep their lengths and starts.
TEST_F(ReharmFixture, ReharmonisingLeavesTheSongsChordsUntouched)
{
    // Only the first level is on, and the 15360-tick V7ofIV qualifies for a ii, so iiOfIV must
    // appear. Every output chord must be a new object, the total must stay at 26880 ticks, and
    // fl's own chords must keep their lengths and starts.
    const QRVFunctionsList fl = song({{I, 3840}, {V7ofIV, 15360}, {IV, 3840}, {IV, 3840}});
    std::vector<std::pair<qint64, qint64>> before;
    for (const auto& c : fl.list)
        before.emplace_back(c->durationInTicks, c->noteIndexFromProgressionXML);
    const auto out = engine.reharmonize(fl, 3, -1, -1, -1, -1, -1, -1, -1, false);
    const auto ids = functions(*out);
    EXPECT_NE(std::find(ids.begin(), ids.end(), iiOfIV), ids.end());
    qint64 total = 0;
    for (const auto& c : out->list) {
        total += c->durationInTicks;
        for (const auto& original : fl.list)
            EXPECT_NE(c.get(), original.get());
    }
    EXPECT_EQ(total, 3840 + 15360 + 3840 + 3840);
    for (size_t i = 0; i < fl.list.size(); ++i) {
        EXPECT_EQ(fl.list[i]->durationInTicks, before[i].first) << i;
        EXPECT_EQ(fl.list[i]->noteIndexFromProgressionXML, before[i].second) << i;
    }
}

// What a jazz player writes for each technique over C major (and A minor for
// the minor-key rows).
TEST_F(ReharmFixture, EachTechniqueWritesWhatAMusicianExpects)
{
    struct Case {
        const char* what;
        std::vector<qint64> song;
        std::function<std::shared_ptr<QRVFunctionsList>(const QRVFunctionsList&)> step;
        QStringList written;
    };
    // Each row runs one step at level 3 on whole-bar chords and compares the chord names written;
    // three runs check that the result repeats.
    const std::vector<Case> cases{
        {"tritone substitute of C7",
         {I, V7ofIV},
         [&](auto& fl) { return engine.applySubV(fl, 3); },
         {"Cmaj7", "Gb7#11"}},
        {"tritone substitute of G7", {ii, V7}, [&](auto& fl) { return engine.applySubV(fl, 3); }, {"Dm7", "Db7#11"}},
        {"ii before C7",
         {I, V7ofIV},
         [&](auto& fl) { return engine.applyIIInterpolation(fl, 3); },
         {"Cmaj7", "Gm7", "C7"}},
        {"ii before G7", {I, V7}, [&](auto& fl) { return engine.applyIIInterpolation(fl, 3); }, {"Cmaj7", "Dm7", "G7"}},
        {"ii before Db7",
         {ii, subV},
         [&](auto& fl) { return engine.applyIIInterpolation(fl, 3); },
         {"Dm7", "Abm7", "Db7#11"}},
        {"F#o7 before G7",
         {I, V7},
         [&](auto& fl) { return engine.applySecondaryVIIDim(fl, 3); },
         {"Cmaj7", "F#o7", "G7"}},
        {"A7 before Dm7", {I, ii}, [&](auto& fl) { return engine.applySecondaryV(fl, 3); }, {"Cmaj7", "A7", "Dm7"}},
        {"G7sus4 before G7",
         {I, V7},
         [&](auto& fl) { return engine.applySus4Interpolation(fl, 3); },
         {"Cmaj7", "G7sus4", "G7"}},
        {"backdoor for the minor iv",
         {I, minorIV},
         [&](auto& fl) { return engine.applyModalInterchange(fl, 3); },
         {"Cmaj7", "Bb7"}},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 3; ++run) {
            std::vector<std::pair<qint64, qint64>> chords;
            for (qint64 f : c.song)
                chords.push_back({f, 3840});
            const auto out = c.step(song(chords));
            QStringList written;
            for (const auto& x : out->list)
                written << name(*x);
            EXPECT_EQ(written, c.written) << c.what;
        }
    }
}

// In A minor the minor-key rows give E7sus4 on the Phrygian pair before E7.
TEST_F(ReharmFixture, MinorKeySus4TakesThePhrygianPair)
{
    // Marking every chord isMapInMinor selects the minor-key rows; the inserted chord must carry
    // the engine's minor sus4 scale and chord IDs and stay in minor before its symbol is read.
    QRVFunctionsList fl = song({{minorI, 3840}, {minorV7, 3840}});
    for (auto& c : fl.list)
        c->isMapInMinor = true;
    const auto out = engine.applyMinorSus4Interpolation(fl, 3);
    ASSERT_EQ(functions(*out), (std::vector<qint64>{minorI, V7sus4, minorV7}));
    EXPECT_EQ(out->list[1]->realScaleID, QRVReharmMaster::minorSus4ScaleID);
    EXPECT_EQ(out->list[1]->realChordID, QRVReharmMaster::minorSus4ChordID);
    EXPECT_TRUE(out->list[1]->isMapInMinor);
    out->list[1]->refreshDerivedValues(9, 0, true, false, true, false, false);
    EXPECT_EQ(out->list[1]->displayChordSymbol(), QStringLiteral("E7sus4"));
}

// Modulation chords and inversions are never changed by any step, nor does
// anything get inserted before them.
TEST_F(ReharmFixture, ModulationsAndInversionsStayUntouched)
{
    // Every chord after the first gets the flag; with all eight levels at 3 the functions must
    // come back the same, in the same order.
    for (int flag = 0; flag < 2; ++flag) {
        QRVFunctionsList fl = song({{I, 3840}, {V7ofIV, 7680}, {IV, 7680}, {V7, 3840}, {I, 7680}});
        for (size_t i = 1; i < fl.list.size(); ++i)
            (flag == 0 ? fl.list[i]->isModulation = true : fl.list[i]->inversionID = 1);
        const auto ids = functions(fl);
        const auto out = engine.reharmonize(fl, 3, 3, 3, 3, 3, 3, 3, 3, false);
        EXPECT_EQ(functions(*out), ids) << flag;
    }
}

} // namespace
