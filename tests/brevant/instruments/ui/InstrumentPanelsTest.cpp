// The guitar panel and the voicings and scales keyboard panels, driven as
// the chord player drives them.
#include "Brevant/instruments/ui/QRVChordKeyboardViewController.h"
#include "Brevant/instruments/QRVGlobalGuitarSettings.h"
#include "Brevant/instruments/ui/QRVGuitarPanelViewController.h"
#include "Brevant/instruments/ui/QRVGuitarView.h"
#include "Brevant/instruments/ui/QRVInstrumentPanelParts.h"
#include "Brevant/instruments/ui/QRVMIDIKeyKeyboard.h"
#include "Brevant/instruments/ui/QRVScaleKayboardViewController.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "brevant/instruments/GuitarShapePairsSupport.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/ui/Button.h"
#include "common/QtPrinters.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <set>

namespace {

// Linear search of the stored pairs by scale name and normalised chord symbol. Returns the pair's
// catMID, or -1 when nothing matches.
qint64 pairID(const QString& scale, const QString& chord)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster(); // fills the pair database
    for (const auto& p : QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs)
        if (p.name == scale && p.chordSymbolNormalText == chord)
            return p.catMID;
    return -1;
}

// Only the pair and the root vary. The MIDI notes are the same four for every call, whatever the
// root.
QRVEnhanceVoicingInfo chordOn(qint64 pair, qint64 root)
{
    QRVEnhanceVoicingInfo v;
    v.pairCatID = pair;
    v.rootMidiMod12 = root;
    v.midis = {48, 55, 64, 71};
    return v;
}

// Shared fixture for the guitar-panel tests. The last played shape is set to the default shape
// before and after each test: the panel picks the shape nearest the last one played, so this gives
// every test the same starting point and keeps its choices from leaking out.
struct GuitarPanel {
    QRVPairsGuitarChordsMaster& table = guitarpairs::builtTable();
    QRVGuitarPanelViewController panel;
    GuitarPanel()
    {
        QRVStatusMaster::sharedStatusMaster().lastGuitarChordCDataPlayed = QRVGuitarChordData::defaultShape();
        panel.resize(600, 260);
        panel.loadViewIfNeeded();
    }
    ~GuitarPanel()
    {
        QRVStatusMaster::sharedStatusMaster().lastGuitarChordCDataPlayed = QRVGuitarChordData::defaultShape();
    }
    // True only when play, previous and next are all visible.
    bool buttonsShown() const
    {
        return !panel.playButton->isHidden() && !panel.prevVButton->isHidden() && !panel.nextVButton->isHidden();
    }
};

TEST(GuitarPanel, StartsWithAnEmptyFourteenFretNeckAndNoButtons)
{
    GuitarPanel g;
    EXPECT_EQ(QRVGlobalGuitarSettings::sharedGlobalGuitarSettings().fretCount, 14);
    EXPECT_TRUE(g.panel.chordscaleLabel->text().isEmpty());
    EXPECT_TRUE(g.panel.playButton->isHidden());
    EXPECT_TRUE(g.panel.prevVButton->isHidden());
    EXPECT_TRUE(g.panel.voicingIndexLabel->isHidden());
    EXPECT_TRUE(g.panel.guitarView->shownNotes().empty());
}

TEST(GuitarPanel, AMapChordShowsAShapeOfItsPairNearTheLastShapePlayed)
{
    GuitarPanel g;
    const qint64 maj7 = pairID("Ionian", "maj7");
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        plat::RandomSource::seed(seed);
        g.panel.showPlayedChord(chordOn(maj7, 0), "C maj7 - Ionian");
        ASSERT_TRUE(g.panel.curChordData);
        // Only the first line of the label is compared; a second line may follow a newline.
        EXPECT_EQ(g.panel.chordscaleLabel->text().section(QLatin1Char('\n'), 0, 0), "C maj7 - Ionian");
        EXPECT_TRUE(g.buttonsShown());
        EXPECT_TRUE(g.panel.voicingIndexLabel->isHidden());
        // Near fret 1, the relative fret of the default shape's root string.
        EXPECT_LE(std::abs(g.panel.curChordData->fretOnRootString(0) - 1), 5);
        // The fretboard shows the shape's frets.
        const std::vector<qint64> frets = g.panel.curChordData->frets(0);
        for (const auto& note : g.panel.guitarView->shownNotes())
            EXPECT_EQ(note->fretNum, frets[size_t(note->stringNum - 1)]);
        // Without this check, an empty neck would pass the loop above with nothing checked.
        EXPECT_FALSE(g.panel.guitarView->shownNotes().empty());
    }
    plat::RandomSource::reseedFromEntropy();
}

// G7 on Mixolydian offers shapes with tensions low on the neck with the root
// on fret 3 (string 6) and on fret 5 (string 4): the panel shows the one
// nearest the root fret of the shape played last.
TEST(GuitarPanel, TheShapeShownIsTheOneNearestTheShapePlayedLast)
{
    GuitarPanel g;
    const qint64 dominant = pairID("Mixolydian", "7");
    const struct {
        const char* lastPlayed; // an E-form barre, its root on string 6
        qint64 fret;
        qint64 rootString;
    } cases[] = {{"3,5,5,4,3,3,1,0,0,0,0,0,0,0", 3, 6}, {"5,7,7,6,5,5,1,0,0,0,0,0,0,0", 5, 4}};
    for (const auto& c : cases) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(c.lastPlayed);
            plat::RandomSource::seed(seed);
            // Set anew before every show, because playing a shape may overwrite the last played
            // shape.
            QRVStatusMaster::sharedStatusMaster().lastGuitarChordCDataPlayed =
                QRVGuitarChordData(QString::fromLatin1(c.lastPlayed), 0, QStringLiteral("barre"));
            g.panel.showPlayedChord(chordOn(dominant, 7), "G 7 - Mixolydian");
            ASSERT_TRUE(g.panel.curChordData);
            EXPECT_EQ(g.panel.curChordData->fretOnRootString(7), c.fret);
            EXPECT_EQ(g.panel.curChordData->cuerdaRoot, c.rootString);
        }
    }
    plat::RandomSource::reseedFromEntropy();
}

TEST(GuitarPanel, NextAndPreviousWrapThroughThePairsShapesAndPlayEach)
{
    GuitarPanel g;
    const qint64 maj7 = pairID("Ionian", "maj7");
    g.panel.showPlayedChord(chordOn(maj7, 0), "C maj7 - Ionian");
    const auto& list = g.table.shapesOfPair(maj7);
    // At least three shapes, so that stepping back from 0 to the last index is distinguishable
    // from stepping forward from 0 to 1.
    ASSERT_GE(list.size(), 3u);
    const qint64 last = qint64(list.size()) - 1;
    g.panel.curGPairIndex = last;
    g.panel.nextVoicing();
    EXPECT_EQ(g.panel.curGPairIndex, 0);
    EXPECT_EQ(g.panel.curChordData->originalID, list[0].gChordID);
    // Playing stores the shape as the last one played.
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastGuitarChordCDataPlayed.originalID, list[0].gChordID);
    g.panel.previousVoicing();
    EXPECT_EQ(g.panel.curGPairIndex, last);
    EXPECT_EQ(g.panel.curChordData->originalID, list[size_t(last)].gChordID);
    EXPECT_EQ(g.panel.chordscaleLabel->text().section(QLatin1Char('\n'), 0, 0), "C maj7 - Ionian");
}

TEST(GuitarPanel, AnIndexLeftFromALongerListStaysInsideTheNewOne)
{
    GuitarPanel g;
    const qint64 pair = pairID("Lydian", "(b5)maj7");
    g.panel.showPlayedChord(chordOn(pair, 0), "C maj7b5 - Lydian");
    const qint64 count = qint64(g.table.shapesOfPair(pair).size());
    ASSERT_GE(count, 2);
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        // An index well past the end. Next must wrap it to 0, and previous must clamp it to count
        // − 1.
        g.panel.curGPairIndex = count + 7;
        forward ? g.panel.nextVoicing() : g.panel.previousVoicing();
        EXPECT_EQ(g.panel.curGPairIndex, forward ? 0 : count - 1);
    }
}

TEST(GuitarPanel, APairWithoutShapesShowsItsNameOverAnEmptyNeck)
{
    GuitarPanel g;
    const qint64 maj7 = pairID("Ionian", "maj7");
    g.panel.showPlayedChord(chordOn(maj7, 0), "C maj7 - Ionian");
    // A pair id outside the table stands for a pair without shapes.
    g.panel.showPlayedChord(chordOn(100000, 2), "D ? - Unknown");
    EXPECT_EQ(g.panel.chordscaleLabel->text(), "D ? - Unknown\n" + QRVGuitarPanelViewController::noShapeText());
    EXPECT_FALSE(g.panel.chordscaleLabel->isHidden());
    EXPECT_TRUE(g.panel.guitarView->shownNotes().empty());
    EXPECT_TRUE(g.panel.playButton->isHidden());
    EXPECT_TRUE(g.panel.nextVButton->isHidden());
    // The buttons' actions then do nothing.
    g.panel.nextVoicing();
    g.panel.playCurrentGuitarChord();
    // With no shape, next and play leave curChordData empty instead of choosing one.
    EXPECT_FALSE(g.panel.curChordData);
}

// Puts a pair's shapes back when the test is done with the shared table.
struct PairShapesGuard {
    QRVPairsGuitarChordsMaster& table;
    qint64 pair;
    std::vector<QRVGuitarChordInPair> kept;
    PairShapesGuard(QRVPairsGuitarChordsMaster& table, qint64 pair)
        : table(table)
        , pair(pair)
        , kept(table.pairsGuitarChords[size_t(pair)].gChords)
    {
    }
    ~PairShapesGuard() { table.pairsGuitarChords[size_t(pair)].gChords = kept; }
};

// A pair whose only shape carries its root above its lowest fret ("6, root
// 6"): on F it would reach below the nut. The panel shows no shape and says
// so; on G it shows the shape, every fret above the nut.
TEST(GuitarPanel, RegressionAChordNoShapeFitsAboveTheNutShowsNoShapeAndSaysSo)
{
    GuitarPanel g;
    const qint64 six = pairID("Ionian", "6");
    qint64 shapeID = -1;
    for (const QRVGuitarChordData& s : g.panel.guitarChordsMaster.guitarChordsDataArray)
        if (s.name == QLatin1String("6, root 6"))
            shapeID = s.originalID;
    ASSERT_GT(shapeID, 0);
    PairShapesGuard guard(g.table, six);
    // Leaves the pair with exactly one shape.
    g.table.pairsGuitarChords[size_t(six)].gChords = {{shapeID, six, 0}};

    g.panel.showPlayedChord(chordOn(six, 5), "F 6 - Ionian");
    EXPECT_FALSE(g.panel.curChordData);
    EXPECT_TRUE(g.panel.guitarView->shownNotes().empty());
    EXPECT_EQ(g.panel.chordscaleLabel->text(), "F 6 - Ionian\n" + QRVGuitarPanelViewController::noShapeText());
    EXPECT_TRUE(g.panel.playButton->isHidden());

    g.panel.showPlayedChord(chordOn(six, 7), "G 6 - Ionian");
    ASSERT_TRUE(g.panel.curChordData);
    // With a shape shown, the label carries no second line.
    EXPECT_EQ(g.panel.chordscaleLabel->text(), "G 6 - Ionian");
    for (const auto& note : g.panel.guitarView->shownNotes())
        EXPECT_GE(note->fretNum, 1) << "string " << note->stringNum;
}

// Next and previous offer only the shapes that fit the root above the nut:
// checked on the first pair and root where some shapes of the pair do not.
TEST(GuitarPanel, SteppingOffersOnlyShapesAboveTheNut)
{
    GuitarPanel g;
    qint64 pair = -1, root = -1;
    for (const QRVPairGuitarChords& p : g.table.pairsGuitarChords)
        for (qint64 r = 0; r < 12 && pair < 0; ++r) {
            const size_t fitting = g.table.shapesAboveTheNut(p.pairCatID, r).size();
            if (fitting >= 2 && fitting < p.gChords.size()) {
                pair = p.pairCatID;
                root = r;
            }
        }
    ASSERT_GE(pair, 0) << "every shape fits every root";
    g.panel.showPlayedChord(chordOn(pair, root), "a chord");
    const size_t fitting = g.table.shapesAboveTheNut(pair, root).size();
    std::set<qint64> shown;
    // fitting + 1 steps forces at least one wrap. A set size equal to fitting shows that every
    // fitting shape appeared and no other did.
    for (size_t i = 0; i < fitting + 1; ++i) {
        g.panel.nextVoicing();
        ASSERT_TRUE(g.panel.curChordData);
        shown.insert(g.panel.curChordData->originalID);
        for (const auto& note : g.panel.guitarView->shownNotes())
            EXPECT_GE(note->fretNum, 1) << g.panel.curChordData->name.toStdString() << " string " << note->stringNum;
    }
    EXPECT_EQ(shown.size(), fitting);
}

TEST(GuitarPanel, ListensToTheChordPlayerWhileOnScreen)
{
    GuitarPanel g;
    g.panel.show();
    // The panel registers as the player's guitar delegate while shown, and clears it on hide.
    EXPECT_EQ(g.panel.player->guitarInPanelDelegate, &g.panel);
    g.panel.hide();
    EXPECT_EQ(g.panel.player->guitarInPanelDelegate, nullptr);
}

TEST(InstrumentPanels, InstrumentsFitTheirContainersAtTheirProportions)
{
    struct Case {
        QSizeF container;
        double ratio;
        QRectF box;
    };
    // The box keeps the ratio and is centred in the container. For 400×100 at 2.9 the height
    // limits it: width 290, x = (400 − 290) / 2 = 55. For 255×100 at 5.1 the width limits it:
    // height 50, y = 25.
    const Case cases[] = {
        {{290, 100}, 2.9, {0, 0, 290, 100}},
        {{400, 100}, 2.9, {55, 0, 290, 100}},
        {{200, 100}, 2.9, {0, (100 - 200 / 2.9) / 2, 200, 200 / 2.9}},
        {{1020, 100}, 5.1, {255, 0, 510, 100}},
        {{255, 100}, 5.1, {0, 25, 255, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.container.width() << "x" << c.container.height() << " " << c.ratio);
        const QRectF box = QRVInstrumentPanelParts::fittedBox(c.container, c.ratio);
        EXPECT_NEAR(box.x(), c.box.x(), 1e-9);
        EXPECT_NEAR(box.y(), c.box.y(), 1e-9);
        EXPECT_NEAR(box.width(), c.box.width(), 1e-9);
        EXPECT_NEAR(box.height(), c.box.height(), 1e-9);
    }
    GuitarPanel g;
    g.panel.keyboardContainer->resize(400, 100);
    g.panel.layoutGuitarView();
    // The same result as the 400×100 case at ratio 2.9, so the guitar view is laid out through
    // that fit.
    EXPECT_EQ(g.panel.guitarView->geometry(), QRect(55, 0, 290, 100));
}

TEST(ChordKeyboardPanel, ShowsTheVoicingPlayedAndStepsThroughThePlayersVoicings)
{
    // Looked up first because loading a player reads the pair database.
    const qint64 maj7 = pairID("Ionian", "maj7"); // the pair database first: the players read it
    auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    voicings->loadPlayer(0);
    // The voicings are indexed by pair id, so the table must reach past maj7's id.
    ASSERT_GT(voicings->pairsPianoVoicings.size(), size_t(maj7));
    const auto& list = voicings->pairsPianoVoicings[size_t(maj7)].pianoVoicingsRoot;
    ASSERT_GE(list.size(), 2u);
    QRVChordKeyboardViewController panel;
    panel.resize(800, 200);
    panel.loadViewIfNeeded();
    EXPECT_TRUE(panel.playButton->isHidden());
    // A 49-key keyboard starting at MIDI 36, so the keys cover 36 through 84.
    EXPECT_EQ(panel.keyboardView->realMinMidi, 36);
    EXPECT_EQ(panel.keyboardView->keysArray.size(), 49u);
    const QRVEnhanceVoicingInfo played = list[0].voicingInfo(0, 0, "Ionian", "maj7", 48, true);
    panel.showPlayedChord(played, "C maj7 - Ionian");
    EXPECT_FALSE(panel.playButton->isHidden());
    EXPECT_TRUE(panel.voicingIndexLabel->isHidden());
    EXPECT_EQ(panel.chordscaleLabel->text(), "C maj7 - Ionian");
    const QString text = played.midiString();
    const qint64 first = text.section('-', 0, 0).toLongLong();
    // The first dash-separated MIDI is the lowest note. Its key is at index MIDI − 36 because key
    // 0 is MIDI 36.
    EXPECT_TRUE(panel.keyboardView->keysArray[size_t(first - 36)].isRoot);
    // Stepping back from the first voicing shows the last, numbered by the
    // list's length; forward again shows number 1.
    panel.stepVoicing(false);
    EXPECT_FALSE(panel.voicingIndexLabel->isHidden());
    const QString count = panel.voicingIndexLabel->text();
    EXPECT_GE(count.toInt(), 2);
    panel.stepVoicing(true);
    EXPECT_EQ(panel.voicingIndexLabel->text(), "1");
    // One step back and one forward returns to the voicing first played.
    EXPECT_EQ(panel.lastEVPlayed.indexInPVI, played.indexInPVI);
    // The keyboard shows the voicing stepped to.
    const qint64 bass = panel.lastEVPlayed.midiString().section('-', 0, 0).toLongLong();
    EXPECT_TRUE(panel.keyboardView->keysArray[size_t(bass - 36)].isMarked);
    EXPECT_EQ(panel.chordscaleLabel->text(), "C maj7 - Ionian");
}

TEST(ScaleKeyboardPanel, TheTensionSwitchShowsFromTheNextScaleOn)
{
    QRVScaleKayboardViewController panel;
    panel.resize(600, 220);
    panel.loadViewIfNeeded();
    // A 25-key keyboard. The tension switch stays hidden until a scale has been shown.
    EXPECT_EQ(panel.keyboardView->keysArray.size(), 25u);
    EXPECT_TRUE(panel.chordtonesButton->isHidden());
    EXPECT_FALSE(panel.chordtonesButton->isChecked());
    const std::vector<QRVKeyboardMidiNote> scale{{0, true, false, false},
                                                 {2, false, true, false},
                                                 {4, true, false, false},
                                                 {5, false, false, true}};
    panel.showPlayedScale(scale, "C maj7 - Ionian");
    EXPECT_FALSE(panel.chordtonesButton->isHidden());
    EXPECT_EQ(panel.scaleNameLabel->text(), "C maj7 - Ionian");
    // Key 2's colour before the switch, compared after toggling. Turning the switch on sets
    // realShowTensions but repaints nothing until the next showPlayedScale.
    const QColor selected = panel.keyboardView->keysArray[2].layer->fillColor();
    panel.chordtonesButton->setChecked(true);
    EXPECT_TRUE(panel.keyboardView->realShowTensions);
    EXPECT_EQ(panel.keyboardView->keysArray[2].layer->fillColor(), selected) << "nothing changes before the next chord";
    panel.showPlayedScale(scale, "C maj7 - Ionian");
    EXPECT_NE(panel.keyboardView->keysArray[2].layer->fillColor(), selected);
    // After the redraw, keys 5 and 2 take different colours.
    EXPECT_NE(panel.keyboardView->keysArray[5].layer->fillColor(), panel.keyboardView->keysArray[2].layer->fillColor());
}

} // namespace
