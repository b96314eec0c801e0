// The preloaded book as a musician reads it: each song's style plays its
// music, blues sit on dominant sevenths, the ii-V-I drill is one, every song
// ends on its tonic, pivots are one chord in two keys, each chord has one
// name in every view, and the collections the what's-new page names are
// found by their words.
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVMidiPart.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVSongListFilter.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "brevant/songs/SongFiles.h"

#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace {

using Song = std::shared_ptr<QRVProgression>;

// The songs of the book, each with its played order computed.
const std::vector<Song>& bookSongs()
{
    static const std::vector<Song> songs = [] {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        std::vector<Song> read;
        auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        for (const QByteArray& text : songfiles::bookSongTexts()) {
            auto song = std::make_shared<QRVProgression>();
            EXPECT_TRUE(song->loadFromData(text));
            rhythm.setTimeSignatureInt(song->progHeader->timeSignature);
            EXPECT_TRUE(song->form->computePlayedOrder(true, song->progHeader->timeSignature, *song->functionsList, 1));
            read.push_back(song);
        }
        return read;
    }();
    return songs;
}

QStringList tagsOf(const Song& song)
{
    return song->progHeader->tags.split(' ', Qt::SkipEmptyParts);
}

std::string nameOf(const Song& song)
{
    return song->progHeader->songName.toStdString();
}

// Spells the song's chords in its own key as the views do, with the map
// style's symbols (jazz symbols on the jazz maps).
void spellAsShown(const Song& song)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->isJazzOn = QRVMapaDataMaster::jazzMaps().contains(song->progHeader->mapXMLName);
    const QRVMapKeySharpsMinor& key = song->progHeader->originalMapKSM;
    song->refreshChordTexts(key.rootMod12, key.accID);
}

std::vector<std::shared_ptr<QRVStoredFunction>> playedChords(const Song& song)
{
    std::vector<std::shared_ptr<QRVStoredFunction>> played;
    for (qint64 i : song->form->functionListIndexArray)
        played.push_back(song->functionsList->list.at(size_t(i)));
    return played;
}

const QRVFunctionInMapData& mapFunction(const QRVStoredFunction& chord)
{
    return chord.activeFunction()->storedFunction->sMFunction;
}

TEST(PreloadedBookMusic, EverySongsStyleIsItsMusicAndPlaysAGrooveOfItsOwn)
{
    // The styles a tag allows (song style ids); a song keeps to every tag it carries.
    const std::map<QString, QSet<qint64>> allowed{
        {"bossa", {4}},
        {"gospel", {11}},
        {"chorale", {21}},
        {"rock", {7}},
        {"pop", {8, 19}},
        {"ballad", {2, 14, 19}},
        {"waltz", {12, 13, 14}},
        {"hymn", {13, 14, 21}},
        {"folk", {13, 14, 21}},
        {"blues", {0, 10, 15, 18, 20}},
        {"bebop", {0, 1, 15, 20}},
        {"swing", {0, 1, 3, 20}},
        {"jazz", {0, 1, 2, 3, 4, 12, 15, 20}},
    };
    auto& styles = QRVSongStyles::shared();
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    for (const Song& song : bookSongs()) {
        const QRVProgressionHeader& h = *song->progHeader;
        bool styled = false;
        for (const QString& tag : tagsOf(song)) {
            if (!allowed.count(tag))
                continue;
            styled = true;
            EXPECT_TRUE(allowed.at(tag).contains(h.styleID))
                << nameOf(song) << ": style " << h.styleID << ", tag " << tag.toStdString();
        }
        EXPECT_TRUE(styled) << nameOf(song) << " has no tag that names its style";
        // The style exists in the song's meter and a groove of the meter serves it.
        ASSERT_TRUE(styles.styleDict.count(h.styleID)) << nameOf(song);
        EXPECT_EQ(styles.list[size_t(styles.styleDict.at(h.styleID))]->timeSignatureInt, h.timeSignature)
            << nameOf(song);
        rhythm.setTimeSignatureInt(h.timeSignature);
        grooves.curGrooveIndex = grooves.grooveIndex(h.styleID);
        const auto groove = grooves.curDrumsGroove();
        ASSERT_TRUE(groove);
        EXPECT_TRUE(groove->styleid == h.styleID || groove->styleid2 == h.styleID)
            << nameOf(song) << " falls back to " << groove->name.toStdString();
        // A chorale played the jazz ballad's brushes, then a floor tom of the
        // kit standing in for a timpani: no drum plays in a chorale.
        if (tagsOf(song).contains("chorale")) {
            EXPECT_TRUE(groove->usesBrushes.empty()) << nameOf(song);
            EXPECT_TRUE(groove->parts.empty()) << nameOf(song);
        }
    }
    grooves.curGrooveIndex = 0;
    rhythm.setTimeSignatureInt(0);
}

TEST(PreloadedBookMusic, BluesPlayDominantSeventhsOnTheBluesFunctions)
{
    int checked = 0;
    for (const Song& song : bookSongs()) {
        if (!tagsOf(song).contains("blues") || tagsOf(song).contains("minor"))
            continue;
        for (const auto& chord : song->functionsList->list) {
            const QRVFunctionInMapData& f = mapFunction(*chord);
            if (!f.f2.isEmpty() || (f.f != "I" && f.f != "IV"))
                continue;
            ++checked;
            EXPECT_EQ(f.originalID, f.f == "I" ? 33 : 34) << nameOf(song);
            EXPECT_TRUE(chord->activePair().isDominant) << nameOf(song) << " " << f.f.toStdString();
        }
    }
    EXPECT_GE(checked, 20);
}

// The drill played iii-V-I after its first key, and only three keys.
TEST(PreloadedBookMusic, TwoFiveOneDrillIsIiVIThroughAllTwelveKeys)
{
    for (const char* title : {"Two-Five-One in All Keys", "Minor Two-Five-One"}) {
        const bool minor = QString(title).startsWith("Minor");
        Song drill;
        for (const Song& song : bookSongs())
            if (song->progHeader->songName == title)
                drill = song;
        ASSERT_TRUE(drill) << title;
        spellAsShown(drill);
        const auto played = playedChords(drill);
        std::vector<std::shared_ptr<QRVStoredFunction>> cadence;
        QSet<qint64> tonics;
        for (size_t i = 0; i + 2 < played.size(); ++i) {
            const QRVStoredFunction &two = *played[i], &five = *played[i + 1], &one = *played[i + 2];
            if (mapFunction(two).f != "ii")
                continue;
            EXPECT_EQ(mapFunction(five).f, "V") << title << " chord " << i;
            EXPECT_EQ(mapFunction(one).f, minor ? "i" : "I") << title << " chord " << i;
            EXPECT_EQ((two.myRoot + 5) % 12, five.myRoot) << title << " chord " << i;
            EXPECT_EQ((five.myRoot + 5) % 12, one.myRoot) << title << " chord " << i;
            EXPECT_TRUE(five.activePair().isDominant) << title << " chord " << i;
            tonics.insert(one.myRoot);
        }
        EXPECT_EQ(tonics.size(), 12) << title;
        ASSERT_GE(played.size(), 3u);
        const QStringList first{played[0]->displayChordSymbol(), played[1]->displayChordSymbol(),
                                played[2]->displayChordSymbol()};
        EXPECT_EQ(first.join(' '), minor ? "B-7b5 E7 A-7" : "D-7 G7 Cmaj7");
    }
}

TEST(PreloadedBookMusic, EverySongEndsOnItsTonicTheLastTimeThrough)
{
    for (const Song& song : bookSongs()) {
        spellAsShown(song);
        const auto played = playedChords(song);
        ASSERT_FALSE(played.empty()) << nameOf(song);
        const QRVStoredFunction& last = *played.back();
        const QRVFunctionInMapData& f = mapFunction(last);
        EXPECT_TRUE((f.f == "I" || f.f == "i") && f.f2.isEmpty())
            << nameOf(song) << " ends on " << f.f.toStdString() << "/" << f.f2.toStdString();
        // A song that modulates for good ends on the tonic of its new key.
        if (!tagsOf(song).contains("modulation"))
            EXPECT_EQ(last.myRoot, song->progHeader->originalMapKSM.rootMod12) << nameOf(song);
    }
}

// A pivot was spelled in the old key: "vi>ii-2" sounded D minor in C, the
// iii of the new key instead of its ii.
TEST(PreloadedBookMusic, APivotIsOneChordInTheOldAndTheNewKey)
{
    int pivots = 0;
    for (const Song& song : bookSongs()) {
        spellAsShown(song);
        const auto& chords = song->functionsList->list;
        for (size_t i = 1; i < chords.size(); ++i) {
            const QRVStoredFunction& chord = *chords[i];
            if (!chord.realPivotF)
                continue;
            ++pivots;
            const int oldKey = chords[i - 1]->myMapRootNote.midiMod12;
            EXPECT_EQ(chord.realf->chordRootMidiMod12(oldKey), chord.myRoot)
                << nameOf(song) << " chord " << i << " " << chord.displayChordSymbol().toStdString();
        }
    }
    EXPECT_GE(pivots, 26);
}

// A7#9 on the map, A7(b9 #9 b13) in the chord list: the views named one
// chord with different tension switches.
TEST(PreloadedBookMusic, EachChordHasOneNameOnTheMapInTheChordListAndInTheTextChart)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    QRVStatusMaster::sharedStatusMaster().curFunctionList.reset();
    for (bool tensions : {false, true}) {
        gms->setIsTensionsOn(tensions);
        for (const Song& song : bookSongs()) {
            spellAsShown(song);
            const QString chart = song->textProgressionData().texto;
            qsizetype at = 0;
            for (const auto& chord : song->functionsList->list) {
                const QString shown = chord->displayChordSymbol();
                // The map label: the function with this chord's pair, in the chord's key, no slash bass.
                QRVSimpleFunction& f = *chord->activeFunction();
                const qint64 remembered = f.curPairIndex;
                const QRVStoredStructureChordPair& pair = chord->activePair();
                const auto found = f.storedFunction->scPairs->isMapPairIncluded(pair.stGlobalIndex, pair.chGlobalIndex,
                                                                                f.storedFunction->pairs);
                ASSERT_TRUE(found.isIncluded) << nameOf(song);
                f.curPairIndex = found.index;
                const QString label = QRVStoredFunction::plainChordSymbol(
                    f.chordSymbol(chord->myMapRootNote.midiMod12, chord->myMapRootNote.accID, gms->simpleAccidentals(),
                                  gms->isTensionsOn(), 0, -1, 0, gms->isJazzOn, gms->isBerkleeOn));
                f.curPairIndex = remembered;
                // The map writes the bass of a fixed inversion (the Neapolitan's), never a song's slash.
                EXPECT_TRUE(label == shown || label == shown.section('/', 0, 0))
                    << nameOf(song) << ": " << label.toStdString() << " on the map, " << shown.toStdString();
                const qsizetype in = chart.indexOf(shown, at);
                EXPECT_GE(in, 0) << nameOf(song) << ": " << shown.toStdString() << " not in the chart";
                at = in < 0 ? at : in + shown.size();
            }
        }
    }
    gms->setIsTensionsOn(false);
    gms->isJazzOn = true;
}

TEST(PreloadedBookMusic, AChoraleReadsAsAChorale)
{
    for (const auto& [title, expected] :
         std::vector<std::pair<QString, QString>>{{"Chorale in D Minor", "Dm Gm A7 Dm Bb Gm A7 Dm F Gm A7 Dm Gm Dm"},
                                                  {"Neapolitan Sixth", "Am Dm Bb/D E7 Am Am"}}) {
        int found = 0;
        for (const Song& song : bookSongs()) {
            if (song->progHeader->songName != title)
                continue;
            ++found;
            spellAsShown(song);
            QStringList names;
            for (const auto& chord : playedChords(song))
                names << chord->displayChordSymbol();
            EXPECT_EQ(names.join(' ').toStdString(), expected.toStdString());
        }
        EXPECT_EQ(found, 1) << title.toStdString() << " is in the book once";
    }
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isJazzOn = true;
}

TEST(PreloadedBookMusic, TheWhatsNewSearchesFindTheirCollections)
{
    QRVSongListFilter::HeaderList headers;
    for (const Song& song : bookSongs())
        headers.push_back(song->progHeader);
    for (const char* word : {"cadence", "blues", "folk", "jazz"})
        EXPECT_GE(QRVSongListFilter::filtered(headers, -1, false, word).size(), 5u) << word;
}

TEST(PreloadedBookMusic, TheBookKeepsItsSongIds)
{
    QSet<QString> ids;
    for (const Song& song : bookSongs())
        ids << song->progHeader->progID;
    EXPECT_EQ(ids.size(), qsizetype(bookSongs().size())) << "ids are unique";
    for (const char* id :
         {"IqGDr3MhZJ5DFpMWTi0u", "BluesInFBrevant00001", "BluesInBbBrevant0001", "MinorBluesBrevant001",
          "MinorBluesGBrevant01", "TwoFiveOneMajorBrv01", "TwoFiveOneMinorBrv01", "TurnaroundsBrevant01",
          "SecondaryDominants01", "TritoneSubsBrevant01", "ModalInterchangeBrv1", "ChoraleOldHundredth1",
          "ChoraleCadencesBrv01", "ChoraleMinorBrevant1", "ChoraleModulatingBr1", "NeapolitanBrevant001",
          "ScarboroughFair00001", "AmazingGraceBrevant1", "GreensleevesBrevant1", "WaltzForTeaBrevant01",
          "GospelSundayBrevant1", "GospelPassingBrv0001", "PopBalladBrevant0001", "PopRockRiffBrevant01",
          "QuartalModesBrevant1", "AABAOriginalBrevant1", "ABACOriginalBrevant1", "BossaBrevantOriginal",
          "ModulatingUpBrevant1"})
        EXPECT_TRUE(ids.contains(id)) << id;
}

} // namespace
