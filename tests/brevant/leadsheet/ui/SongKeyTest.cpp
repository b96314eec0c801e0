// The song's own key as a musician checks it: every book song opened from
// the song list shows that song, spelled in its key, with the map and the key
// button in that key, and plays there.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/Button.h"
#include "brevant/shell/ui/FreshProgramState.h"
#include "brevant/shell/ui/LaunchedProgram.h"

using namespace launched;

namespace {

class SongKey : public shelltest::FreshProgramState, public LaunchedProgram {
protected:
    // Opens a song through the song list, as a user does, and waits for its
    // sheet.
    bool openFromSongList(QRVMasterViewController* main, const QString& id)
    {
        if (!main->menuIsOpen)
            main->toggleOpenClose(main->catalogToolButton);
        auto* list = qobject_cast<QRVSongListTableViewController*>(main->menuController(1));
        if (!list || !list->progressionsDelegate)
            return false;
        list->progressionsDelegate->loadProgression(id);
        return pumpUntil([this, id] {
            const auto song = QRVProgressions::sharedProgressions().loadedProgression;
            return song && song->progHeader && song->progHeader->progID == id && sheetView() &&
                sheetView()->realTitleString == song->progHeader->songName && !sheetView()->notesArray.empty();
        });
    }
    static QString header(const QString& id)
    {
        for (const auto& h : QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList)
            if (h->progID == id)
                return h->songName;
        return {};
    }
};

// The first bass note sounding at each of the song's first chords (given by
// its position in beats from the start of the first chord), read from the
// MIDI export of the play-along sequence. The lead-in before the first chord
// ends where the bass first plays.
std::vector<int> bassPitchClassesAtChords(const QString& exportPath, const std::vector<double>& chordBeats)
{
    std::vector<int> found;
    const auto contents = plat::StandardMidiFile::readFile(exportPath);
    if (!contents || contents->tracks.size() < 3)
        return found;
    const auto& bass = contents->tracks[2].notes;
    if (bass.empty())
        return found;
    double leadIn = bass.front().position.beats;
    for (const auto& note : bass)
        leadIn = std::min(leadIn, note.position.beats);
    for (double beat : chordBeats) {
        int pc = -1;
        for (const auto& note : bass) {
            const double at = note.position.beats - leadIn;
            if (at >= beat - 0.01 && at < beat + 0.5) {
                pc = note.noteNumber % 12;
                break;
            }
        }
        found.push_back(pc);
    }
    return found;
}

} // namespace

TEST_F(SongKey, EveryBookSongOpensInItsOwnKeyAndNoOtherSongStays)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() > 0; }));
    std::vector<std::shared_ptr<QRVProgressionHeader>> book;
    for (const auto& h : QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList)
        if (h && h->comesWithApp)
            book.push_back(h);
    ASSERT_GE(book.size(), 20u);
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    std::vector<std::shared_ptr<QRVProgressionHeader>> order(book);
    order.push_back(book.front()); // and back to the first
    for (const auto& h : order) {
        SCOPED_TRACE(h->songName.toStdString());
        ASSERT_TRUE(openFromSongList(main, h->progID));
        const auto song = QRVProgressions::sharedProgressions().loadedProgression;
        // That song and no other: its title and every one of its chords.
        EXPECT_EQ(sheetTitle(), h->songName);
        EXPECT_EQ(size_t(sheetChordCount()), song->functionsList->list.size());
        // The map key is the song's, and the key button names it.
        const QRVMapKeySharpsMinor key = h->transposedMapKey();
        EXPECT_EQ(gms->mapKeySM().rootMod12, key.rootMod12);
        EXPECT_EQ(gms->mapKeySM().mapIsInMinor, key.mapIsInMinor);
        EXPECT_EQ(main->gKeyButton->text(), gms->mapKeyLSAccRegularFont());
        // The sheet's first chord is spelled from the song's key.
        EXPECT_EQ(sheetView()->notesArray.front()->functionWI
                      ? sheetView()->notesArray.front()->functionWI->savedKeySM.rootMod12
                      : -1,
                  key.rootMod12);
    }
}

struct SpelledSong {
    const char* id;
    const char* keyButton;
    std::vector<QString> firstChords;
    std::vector<int> roots; // pitch classes of those chords' roots
};

TEST_F(SongKey, BookSongsReadAndSoundInTheirKeys)
{
    const SpelledSong songs[] = {
        {"BluesInFBrevant00001",
         "F",
         {"F7", "Bb7", "F7", "F7", "Bb7", "Bb7", "F7", "D7#9", "G-7", "C7", "F7", "D7#9", "G-7", "C7"},
         {5, 10, 5, 5, 10, 10, 5, 2, 7, 0, 5, 2, 7, 0}},
        // A chorale's map (mapa4) writes its chords without jazz symbols.
        {"ChoraleMinorBrevant1", "Dm", {"Dm", "Gm", "A7", "Dm", "Bb", "Gm", "A7"}, {2, 7, 9, 2, 10, 7, 9}},
    };
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() > 0; }));
    for (const auto& expected : songs) {
        SCOPED_TRACE(expected.id);
        ASSERT_TRUE(openFromSongList(main, QString::fromLatin1(expected.id)));
        const auto chords = sheetChords();
        ASSERT_GE(chords.size(), expected.firstChords.size());
        for (size_t i = 0; i < expected.firstChords.size(); ++i)
            EXPECT_EQ(chords[i], expected.firstChords[i]) << "chord " << i;
        EXPECT_TRUE(main->gKeyButton->text().startsWith(QString::fromLatin1(expected.keyButton).left(1)))
            << main->gKeyButton->text().toStdString();

        // Played: the bass's first note of each chord is the chord's root.
        main->playStopAction();
        if (!alerts.empty()) // the song's map differs: the player's alert was answered
            ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
        ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
        std::vector<double> beats;
        for (const auto& note : sheetView()->notesArray)
            if (note->functionWI && beats.size() < expected.roots.size())
                beats.push_back(double(note->globalIndex));
        ASSERT_TRUE(conductor->exportMidiFile(false, QStringLiteral("key check")));
        EXPECT_EQ(bassPitchClassesAtChords(conductor->lastExportPath, beats), expected.roots);
        // The sounding beat lights up and the map's sprite stands on its
        // chord.
        conductor->soundEngine().stop();
        render(16.0);
        ASSERT_TRUE(pumpUntil([this] { return playingNote() >= 0; }));
        std::shared_ptr<QRVStoredFunction> sounding;
        for (int i = playingNote(); i >= 0 && !sounding; --i)
            sounding = sheetView()->notesArray[size_t(i)]->functionWI;
        ASSERT_NE(sounding, nullptr);
        const qint64 mapIndex = QRVMapaDataMaster::sharedMapaDataMaster()->functionOriginalIDToIndexInDataDict.value(
            sounding->activeFunction()->storedFunction->sMFunction.originalID, 0);
        EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed, mapIndex);
        main->playStopAction();
        alerts.clear();
    }
}
