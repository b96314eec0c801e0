// A chord touched on the map: the voicing a player chose sounds at once, bass
// first, through the samplers, and the panels hear of it afterwards.
#include "PlaybackTestSupport.h"
#include "StatusVoicingRange.h"

#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <QCoreApplication>

#include <optional>

using namespace playbacktest;

namespace {

// Records what a panel is told, with the number of notes the samplers had
// been asked to play by then.
class RecordingPanel : public QRVChordPlayedDelegate {
public:
    RecordingPanel(const QString& name, std::vector<std::pair<QString, std::size_t>>& log,
                   std::function<std::size_t()> notesSoFar)
        : name(name)
        , log(log)
        , notesSoFar(std::move(notesSoFar))
    {
    }
    void showPlayedChord(const QRVEnhanceVoicingInfo& v, const QString& scale) override
    {
        shown = v.midiString();
        chordScale = scale;
        log.emplace_back(name + " chord", notesSoFar());
    }
    void showPlayedScale(const std::vector<QRVKeyboardMidiNote>& notes, const QString& scale) override
    {
        scaleNoteCount = notes.size();
        chordScale = scale;
        log.emplace_back(name + " scale", notesSoFar());
    }
    void addPlayedChordToHistory(const QRVEnhanceVoicingInfo& v, const QString& scale,
                                 const std::shared_ptr<QRVSimpleFunctionWithInversion>&) override
    {
        shown = v.midiString();
        chordScale = scale;
        log.emplace_back(name + " history", notesSoFar());
    }
    QString name;
    std::vector<std::pair<QString, std::size_t>>& log;
    std::function<std::size_t()> notesSoFar;
    QString shown;
    QString chordScale;
    std::size_t scaleNoteCount = 0;
};

class PlayChordFromMap : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        player = std::make_unique<QRVAudioPlayer>();
        conductor->soundEngine().stop(); // offline from here: the test drives time
        QRVCondutorGlobalSettings::shared().rollChordsEnabled = false;
        // Choosing the player sets the whole process's voicing range to the
        // player's: a song rendered after these tests was voiced in it.
        range.emplace();
        master = std::make_unique<QRVPairVoicingsMaster>();
        master->setPlayer(0, 0);
    }
    void TearDown() override
    {
        range.reset();
        PlaybackFixture::TearDown();
    }
    std::optional<playbacktest::StatusVoicingRange> range;
    // The Dorian minor seventh on D, voiced by the rootless player with its bass.
    QRVEnhanceVoicingInfo dMinorSeventh()
    {
        const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
        for (const auto& pair : pairs) {
            if (pair.name == "Dorian" && pair.chordSymbolNormalText == "m7" && pair.chordTones.size() == 4) {
                scaleNotes = pair.keyboardMidiNotesInScale(2, 60);
                return master->pickVoicing(62, 62, pair.catMID, 0, pair.name, pair.chordSymbol, 84, 48, true);
            }
        }
        ADD_FAILURE() << "no Dorian m7 pair";
        return {};
    }
    std::size_t notesSoFar() const { return ons().size(); }

    std::unique_ptr<QRVAudioPlayer> player;
    std::unique_ptr<QRVPairVoicingsMaster> master;
    std::vector<QRVKeyboardMidiNote> scaleNotes;
    std::vector<std::pair<QString, std::size_t>> told;
};

TEST_F(PlayChordFromMap, TheVoicingSoundsBassFirstAndThePanelsHearOfItAfterwards)
{
    const QRVEnhanceVoicingInfo voicing = dMinorSeventh();
    ASSERT_GE(voicing.midis.size(), 4u);
    EXPECT_EQ(voicing.midis.front(), 50) << "the bass D, placed from 40 to 51";
    auto count = [this] { return notesSoFar(); };
    RecordingPanel keyboard("keyboard", told, count), guitar("guitar", told, count), scale("scale", told, count),
        history("history", told, count);
    player->keyboardInPanelDelegate = &keyboard;
    player->guitarInPanelDelegate = &guitar;
    player->scaleInPanelDelegate = &scale;
    player->historyPanelDelegate = &history;

    player->playChord(voicing, scaleNotes, "D Dorian", nullptr);

    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastChordPlayed.midiString(), voicing.midiString());
    // The samplers got the voicing: the bass, the bass doubled an octave up on
    // the piano, then every further note on the piano.
    const auto played = ons();
    ASSERT_EQ(played.size(), voicing.midis.size() + 1);
    EXPECT_EQ(played[0].sampler, "bass");
    EXPECT_EQ(played[0].note, voicing.midis[0]);
    EXPECT_EQ(played[1].sampler, "piano");
    EXPECT_EQ(played[1].note, voicing.midis[0] + 12);
    for (std::size_t k = 1; k < voicing.midis.size(); ++k) {
        EXPECT_EQ(played[k + 1].sampler, "piano");
        EXPECT_EQ(played[k + 1].note, voicing.midis[k]);
    }
    EXPECT_TRUE(told.empty()) << "the panels are told from the main queue";

    // It is heard.
    const auto audio = render(1.0);
    EXPECT_GT(rmsDb(audio, rate(), 0.0, 1.0), -40.0);

    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[0].first, "keyboard chord");
    EXPECT_EQ(told[1].first, "guitar chord");
    EXPECT_EQ(told[2].first, "scale scale");
    EXPECT_EQ(told[3].first, "history history");
    for (const auto& [who, notes] : told)
        EXPECT_EQ(notes, played.size()) << who.toStdString() << " was told after the chord started";
    EXPECT_EQ(keyboard.shown, voicing.midiString());
    EXPECT_EQ(history.shown, voicing.midiString());
    EXPECT_EQ(scale.scaleNoteCount, scaleNotes.size());
    EXPECT_EQ(guitar.chordScale, "D Dorian");
}

TEST_F(PlayChordFromMap, EmptyPanelSlotsAreSkippedAndAPlayerGoneBeforeTheQueueRunsTellsNoOne)
{
    const QRVEnhanceVoicingInfo voicing = dMinorSeventh();
    auto count = [this] { return notesSoFar(); };
    RecordingPanel history("history", told, count);
    player->historyPanelDelegate = &history;
    player->playChord(voicing, scaleNotes, "D Dorian", nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "history history");

    told.clear();
    player->playChord(voicing, scaleNotes, "D Dorian", nullptr);
    player.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.empty());
}

} // namespace
