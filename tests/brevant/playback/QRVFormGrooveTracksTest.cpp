// The groove side of the song tracks: the piano notes with their chromatic
// approach chords, the target-note line.
#include "brevant/playback/VoicingTestSupport.h"
#include "brevant/playback/SharedVoicingsMasterScope.h"
#include "brevant/playback/StatusVoicingRange.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVChordNote.h"
#include "Brevant/playback/QRVFormGrooveTracks.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Brevant/songs/QRVStoredFunctionSaver.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

// Chord notes of V7/ii (A7 in C) on a master whose table gives its pair one
// four-note shape (root, third, fifth, seventh), and of ii (another
// function).
class FormTracks : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        auto map = QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
        a7 = std::make_shared<QRVStoredFunction>(map->simpleFunction(19), 1, 77, 2, 0, 0, false, false, 480, 0);
        a7->refreshDerivedValues(0, 0, false, false, false, false, false);
        auto master = std::make_shared<QRVPairVoicingsMaster>();
        master->curPlayer = QRVVoicingPlayerProfile{};
        const qint64 pair = a7->realPair.catMID;
        master->pairsPianoVoicings[std::size_t(pair)].pianoVoicingsRoot = {
            voicingtest::storedShape({0, 4, 7, 10}, 4, 0, pair)};
        sharedMaster.emplace(master);
        this->master = master;
        // The range is the whole process's: it goes back when the test ends.
        range.emplace();
        auto& status = QRVStatusMaster::sharedStatusMaster();
        status.nonTransposedVoicingsMaxMidi = 84;
        status.nonTransposedVoicingsMinMidi = 48;
        status.playerUsesChromaticeApproaches = true;
    }
    void TearDown() override
    {
        range.reset();
        sharedMaster.reset();
    }
    std::optional<playbacktest::SharedVoicingsMasterScope> sharedMaster;
    std::optional<playbacktest::StatusVoicingRange> range;

    std::shared_ptr<QRVChordNote> hit(const std::shared_ptr<QRVStoredFunction>& f, double position, double duration)
    {
        QRVMIDINoteData data;
        data.velocity = quint8(80 + position * 10);
        data.position = plat::MusicDuration(position);
        data.duration = plat::MusicDuration(duration);
        return std::make_shared<QRVChordNote>(f, data);
    }

    // The note numbers at each position.
    static std::map<double, std::vector<int>> byPosition(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes)
    {
        std::map<double, std::vector<int>> positions;
        for (const auto& n : notes)
            positions[n->position.beats].push_back(n->noteNumber);
        return positions;
    }

    std::shared_ptr<QRVStoredFunction> a7;
    std::shared_ptr<QRVPairVoicingsMaster> master;
};

TEST_F(FormTracks, ApproachChordsComeNowAndThenASemitoneLowInTheSlotBefore)
{
    QRVForm form;
    const QRVFormGrooveTracks tracks(form);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->setRootMod12(5);
    int approached = 0, plain = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        plat::RandomSource::seed(seed);
        const auto notes = tracks.pianoVoicingNotes({hit(a7, 0, 0.5), hit(a7, 0.5, 0.5)}, false);
        const auto positions = byPosition(notes);
        ASSERT_EQ(positions.size(), 2u);
        const std::vector<int>& first = positions.at(0.0);
        const std::vector<int>& second = positions.at(0.5);
        ASSERT_EQ(second.size(), 4u);
        std::vector<int> lowered;
        for (int n : second)
            lowered.push_back(n - 1);
        if (first == lowered) {
            ++approached;
            // The approach takes the slot's velocity and length.
            EXPECT_EQ(notes.front()->velocity, 80);
            EXPECT_DOUBLE_EQ(notes.front()->duration.beats, 0.5);
        } else {
            ++plain;
        }
    }
    EXPECT_GT(approached, 0);
    EXPECT_GT(plain, approached);
    EXPECT_EQ(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->rootMod12(), 5);
}

TEST_F(FormTracks, NoApproachAcrossABeatOrWithApproachesOff)
{
    QRVForm form;
    const QRVFormGrooveTracks tracks(form);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        plat::RandomSource::seed(seed);
        // A beat apart: never.
        auto positions = byPosition(tracks.pianoVoicingNotes({hit(a7, 0, 1), hit(a7, 1, 1)}, false));
        ASSERT_EQ(positions.at(0.0).size(), 4u);
        std::vector<int> lowered;
        for (int n : positions.at(1.0))
            lowered.push_back(n - 1);
        EXPECT_NE(positions.at(0.0), lowered);
    }
    QRVStatusMaster::sharedStatusMaster().playerUsesChromaticeApproaches = false;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        plat::RandomSource::seed(seed);
        auto positions = byPosition(tracks.pianoVoicingNotes({hit(a7, 0, 0.5), hit(a7, 0.5, 0.5)}, false));
        std::vector<int> lowered;
        for (int n : positions.at(0.5))
            lowered.push_back(n - 1);
        EXPECT_NE(positions.at(0.0), lowered);
    }
}

// Two hits of one chord at generated distances and lengths (the first often
// held past the second, the second often long enough to roll): an approach
// chord is let go before its target's first note is struck, and a hit closer
// than a sixteenth to its target is never turned into one.
TEST_F(FormTracks, RegressionApproachChordNeverSoundsWithItsTarget)
{
    QRVForm form;
    const QRVFormGrooveTracks tracks(form);
    const double gaps[] = {0.008, 0.02, 0.1, 0.25, 0.5, 0.75, 0.9};
    int approached = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        plat::RandomSource::seed(seed);
        const double gap = gaps[plat::RandomSource::uniform(std::size(gaps))];
        const double firstLength = gap * (0.5 + 2.0 * plat::RandomSource::unit());
        const double secondLength = 0.5 + 1.5 * plat::RandomSource::unit();
        auto before = hit(a7, 0, firstLength);
        auto after = hit(a7, gap, secondLength);
        before->velocity = 70;
        after->velocity = 100;
        const auto notes = tracks.pianoVoicingNotes({before, after}, true);
        std::vector<std::shared_ptr<QRVMIDINoteData>> first, target;
        for (const auto& n : notes)
            (n->velocity == 70 ? first : target).push_back(n);
        ASSERT_EQ(target.size(), 4u) << "seed " << seed;
        double targetStart = gap;
        std::set<int> lowered;
        for (const auto& n : target) {
            targetStart = std::min(targetStart, n->position.beats);
            lowered.insert(n->noteNumber - 1);
        }
        std::set<int> heard;
        for (const auto& n : first)
            heard.insert(n->noteNumber);
        if (first.empty() || heard != lowered)
            continue;
        ++approached;
        EXPECT_GE(gap, 0.25) << "seed " << seed << ": an approach " << gap << " beat before its target";
        for (const auto& n : first)
            EXPECT_LE(n->position.beats + n->duration.beats, targetStart + 1e-9)
                << "seed " << seed << ": approach note " << int(n->noteNumber) << " held into its target";
    }
    EXPECT_GT(approached, 10);
}

// A voicing holding a half step (the seventh under the thirteenth) lowered
// by a half step holds a half step its chord does not name: such a chord is
// never approached, and the hit before it keeps its own voicing.
TEST_F(FormTracks, RegressionAVoicingHoldingAHalfStepIsNeverApproached)
{
    master->pairsPianoVoicings[std::size_t(a7->realPair.catMID)].pianoVoicingsRoot = {
        voicingtest::storedShape({0, 4, 9, 10}, 4, 0, a7->realPair.catMID)};
    QRVForm form;
    const QRVFormGrooveTracks tracks(form);
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        plat::RandomSource::seed(seed);
        const auto positions = byPosition(tracks.pianoVoicingNotes({hit(a7, 0, 0.5), hit(a7, 0.5, 0.5)}, false));
        ASSERT_EQ(positions.size(), 2u) << "seed " << seed;
        EXPECT_EQ(positions.at(0.0), positions.at(0.5)) << "seed " << seed;
    }
}

// The target-note line over a form's played order, in 4/4 and the other
// meters.
class FormTargetNotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        rhythm.setTimeSignatureInt(0);
        rhythm.metronomeIsInHalfTime = false;
    }
    static QRVForm plainForm(int bars)
    {
        QRVForm form;
        for (int i = 0; i < bars; ++i)
            form.list.push_back(std::make_shared<QRVFormElement>());
        return form;
    }
};

TEST_F(FormTargetNotes, TargetNotesStartAfterTheLeadIn)
{
    struct Case {
        qint64 code;
        double firstBeat; // two bars of the meter; 0: read from the settings
    };
    // 4/4, 3/4 and the other meters, whose lead-in is not 6 beats.
    for (const Case& c : {Case{0, 8}, Case{2, 6}, Case{3, 0}, Case{1, 0}, Case{4, 0}}) {
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(c.code);
        const qint64 barBeats = static_cast<qint64>(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().barInBeats());
        const qint64 beatTicks = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().barInTicks() / barBeats;
        QRVFunctionsList list;
        const qint64 slotCount = QRVForm::slotsPerBar(c.code);
        for (qint64 bar = 0; bar < 2; ++bar)
            list.list.push_back(QRVStoredFunctionSaver::shared().storedFunction(
                QStringLiteral("0,0,0,-1,,,0,0,0,%1,0,%2,0").arg(barBeats * beatTicks).arg(bar * slotCount)));
        QRVForm form = plainForm(2);
        ASSERT_TRUE(form.computePlayedOrder(true, c.code, list, 1)) << c.code;
        const auto notes = QRVFormGrooveTracks(form).makeMidiNoteData(list, c.code);
        ASSERT_EQ(notes.size(), 2u) << c.code;
        const double leadIn = c.firstBeat > 0 ? c.firstBeat : 2.0 * static_cast<double>(barBeats);
        EXPECT_EQ(form.beatToFunctionIndex[static_cast<size_t>(leadIn)], 0) << c.code;
        EXPECT_EQ(form.beatToFunctionIndex[static_cast<size_t>(leadIn) - 1], -1) << c.code;
        EXPECT_DOUBLE_EQ(notes[0]->position.beats, leadIn) << c.code;
        EXPECT_DOUBLE_EQ(notes[1]->position.beats, leadIn + static_cast<double>(barBeats)) << c.code;
        EXPECT_EQ(notes[0]->velocity, 75);
        EXPECT_EQ(notes[0]->channel, 0);
    }
}

} // namespace
