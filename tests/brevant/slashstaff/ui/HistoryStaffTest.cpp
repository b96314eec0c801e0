// The history panel: the last eight chords touched on the map with their
// marks, pedal chords, tensions, the switches and what they remember, the
// playback at 240 that always gives the tempo back, replaying a chord, and
// the chord-chart input's accidental helpers.
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"

#include "HistoryTestSupport.h"
#include "brevant/slashstaff/SlashStaffTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace historytest;

namespace {

// Another player of the engine, taking the play-along master's reports.
class OtherPlayer : public QRVPlayAlongDelegate {
public:
    void playAlongDidReachEnd() override { }
    void playAlongDidAdvance() override { }
    void playAlongDidReachIndex(qint64) override { }
};

class History : public HistoryFixture {
public:
    std::shared_ptr<QRVPlayAlongDelegate> keepAlive;
    void stopEngine() { conductor->stop(); }
};

TEST_F(History, NineChordsLeaveTheLastEightWithTheirMarks)
{
    // Am7 D7 G7 Cmaj7 Cm7 Db7 Cmaj7 Dm7 G7: the first drops out.
    const qint64 played[] = {Am7, D7, G7, Cmaj7, Cm7, Db7, Cmaj7, Dm7, G7};
    std::vector<QString> symbols;
    for (const qint64 f : played) {
        const Touch t = touch(f);
        symbols.push_back(t.played->simplef->currentChordSymbol());
        screen->addPlayedChordToHistory(t.voicing, t.scaleName, t.played);
    }
    ASSERT_EQ(screen->functionsList->list.size(), 8u);
    ASSERT_EQ(screen->voicingsList.size(), 8u);
    ASSERT_EQ(staff().notesArray.size(), 8u);
    EXPECT_EQ(staffSymbols(), std::vector<QString>(symbols.begin() + 1, symbols.end()));
    // Into each later chord, from the chord now before it: a dominant a
    // fifth down (arrow 0), a major chord to its own minor (line 4), a
    // dominant a half step down (dotted arrow 1), no relation (-1), a minor
    // chord to the dominant a fifth down (bracket 2).
    const qint64 kinds[] = {0, 0, 4, -1, 1, -1, 2};
    for (size_t i = 1; i < 8; ++i)
        EXPECT_EQ(staff().notesArray[i]->arrowBracketID, kinds[i - 1]) << "into chord " << i;
    EXPECT_FALSE(staff().dottedArrowsAndBracketsContainer->path().isEmpty());
    // The voicing kept for each chord is the one played for it.
    EXPECT_EQ(screen->voicingsList.back().midiString(), staff().notesArray[7]->chordMidiString());
}

TEST_F(History, APedalChordKeepsTheBassOfTheChordBefore)
{
    // Cmaj7, then G7 and Dm7 over a C pedal, then G7 on its own bass.
    add(Cmaj7);
    add(G7, 4, 0);
    add(Dm7, 4, 0);
    add(G7);
    ASSERT_EQ(staff().notesArray.size(), 4u);
    const auto bassOf = [this](size_t i) { return screen->staffView->curPureNoteList->list[i]->enotas.front(); };
    const QRVStoredExactNote first = screen->voicingsList[0].exactNotes().front();
    for (const size_t pedal : {size_t(1), size_t(2)}) {
        SCOPED_TRACE(pedal);
        EXPECT_EQ(bassOf(pedal), first) << "spelling and MIDI number";
    }
    EXPECT_EQ(bassOf(3).midi, screen->voicingsList[3].exactNotes().front().midi) << "after the run, its own bass";
}

TEST_F(History, APedalIsSpelledAsTheBassOfTheSymbol)
{
    // The pedal reaches the history as a pitch class and is kept as an
    // interval above the key: the symbol's slash bass is that pitch class.
    struct Case {
        int key;
        int pedal;
        const char* bass;
    };
    const Case cases[] = {{0, 0, "C"}, {0, 7, "G"}, {0, 5, "F"}, {7, 0, "C"}, {2, 9, "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " pedal " << c.pedal);
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->setRootMod12(c.key);
        screen->clearHistory();
        add(G7, 4, c.pedal);
        const QRVStoredFunction& f = *screen->functionsList->list.front();
        EXPECT_EQ(f.pedalMidi, c.pedal);
        EXPECT_TRUE(f.chordSymbol.endsWith(QLatin1Char('/') + QString::fromLatin1(c.bass)))
            << f.chordSymbol.toStdString();
    }
}

TEST_F(History, TensionsRedrawEveryChordAndChangeTheSetting)
{
    add(Dm7);
    add(G7);
    add(Cmaj7);
    screen->updateButtons();
    const std::vector<QString> plain = staffSymbols();
    screen->tensionsButton->click();
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    EXPECT_TRUE(gms->showTensionsInChordSymbols);
    EXPECT_TRUE(screen->tensionsButton->isSelected());
    const std::vector<QString> withTensions = staffSymbols();
    ASSERT_EQ(withTensions.size(), plain.size());
    EXPECT_NE(withTensions, plain);
    for (size_t i = 0; i < plain.size(); ++i) {
        gms->showTensionsInChordSymbols = true;
        EXPECT_EQ(withTensions[i], screen->functionsList->list[i]->realf->currentChordSymbol());
    }
    screen->tensionsButton->click();
    EXPECT_FALSE(gms->showTensionsInChordSymbols);
    EXPECT_EQ(staffSymbols(), plain);
}

TEST_F(History, ChordSymbolsAndArrowsSwitchEachOther)
{
    struct Step {
        const char* press;
        bool arrows, chords;
    };
    // From all off.
    const Step steps[] = {
        {"arrows", true, true},                            // arrows on bring the chord symbols
        {"chords", false, false},                          // chord symbols off take the arrows along
        {"chords", false, true},                           // chord symbols alone
        {"arrows", true, true},   {"arrows", false, true}, // arrows off leave the symbols
    };
    add(Dm7);
    add(G7);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        (std::string(s.press) == "arrows" ? screen->cadenceButton : screen->chordSymbolButton)->click();
        EXPECT_EQ(screen->showArrowsAndBrackets, s.arrows);
        EXPECT_EQ(screen->showChordSymbols, s.chords);
        EXPECT_EQ(screen->cadenceButton->isSelected(), s.arrows);
        EXPECT_EQ(screen->chordSymbolButton->isSelected(), s.chords);
        EXPECT_EQ(staff().arrowsAndBracketsContainer->isHidden(), !s.arrows);
        EXPECT_EQ(staff().dottedArrowsAndBracketsContainer->isHidden(), !s.arrows);
        EXPECT_EQ(staff().chordsLayerContainer->isHidden(), !s.chords);
    }
    screen->scaleButton->click();
    EXPECT_FALSE(staff().scaleLayerContainer->isHidden());
    screen->functionalButton->click();
    EXPECT_FALSE(staff().functionalLayerContainer->isHidden());
}

TEST_F(History, TheSwitchesAreOffAtFirstAndRememberedOnlyWhenThePanelGoes)
{
    EXPECT_FALSE(screen->showArrowsAndBrackets || screen->showChordSymbols || screen->showScales ||
                 screen->showFunctions);
    EXPECT_TRUE(staff().chordsLayerContainer->isHidden());
    screen->cadenceButton->click(); // also the chord symbols
    screen->functionalButton->click();
    EXPECT_FALSE(plat::UserDefaults::standard().boolForKey(QStringLiteral("historyshowFunctions")))
        << "not stored while the panel shows";
    close();
    open(); // as after a restart: the next panel reads the stored switches
    EXPECT_TRUE(screen->showArrowsAndBrackets);
    EXPECT_TRUE(screen->showChordSymbols);
    EXPECT_FALSE(screen->showScales);
    EXPECT_TRUE(screen->showFunctions);
    EXPECT_TRUE(screen->cadenceButton->isSelected());
    EXPECT_FALSE(screen->scaleButton->isSelected());
    EXPECT_FALSE(staff().functionalLayerContainer->isHidden());
}

TEST_F(History, ShowingThePanelAgainStartsEmptyInTheMapsKey)
{
    add(Dm7);
    add(G7);
    close();
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->setRootMod12(2); // D major: two sharps
    open();
    EXPECT_TRUE(screen->functionsList->list.empty());
    EXPECT_TRUE(staff().notesArray.empty());
    EXPECT_EQ(screen->rootMod12, 2);
    const auto& acc = screen->keySignature->accArray;
    EXPECT_EQ(std::count(acc.begin(), acc.end(), 1), 2) << "F sharp and C sharp";
}

TEST_F(History, PlaybackRunsAt240AndTheSongsTempoComesBackOnEveryEnd)
{
    struct Ending {
        const char* what;
        std::function<void(History&)> end;
        bool enginePlaysOn;
    };
    const Ending endings[] = {
        {"the end of the pass", [](History& t) { t.screen->playAlongDidReachEnd(); }, false},
        {"the play button", [](History& t) { t.screen->playButton->click(); }, false},
        {"the engine stopped elsewhere", [](History& t) { t.stopEngine(); }, false},
        {"another player takes the engine",
         [](History& t) {
             auto other = std::make_shared<OtherPlayer>();
             QRVPlayAlongMaster::shared()->delegate = other;
             t.keepAlive = other;
         },
         true},
        {"the panel goes", [](History& t) { t.close(); }, true},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        if (!screen)
            open();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(96);
        add(Dm7);
        add(G7);
        add(Cmaj7);
        screen->playButton->click();
        EXPECT_TRUE(conductor->sequenceIsPlaying);
        EXPECT_TRUE(screen->playButton->isSelected());
        EXPECT_DOUBLE_EQ(tempo(), 240.0);
        e.end(*this);
        shelltest::pumpUntil([this] { return tempo() != 240.0; });
        EXPECT_DOUBLE_EQ(tempo(), 96.0);
        EXPECT_EQ(conductor->sequenceIsPlaying, e.enginePlaysOn);
        if (screen) {
            shelltest::drainMainQueue();
            EXPECT_FALSE(screen->playButton->isSelected());
            EXPECT_EQ(litNote(), -1);
        }
        conductor->stop();
        keepAlive.reset();
    }
}

TEST_F(History, PressingPlayWhileTheEngineRunsStopsItAndKeepsTheTempo)
{
    add(Dm7);
    conductor->play(false); // a song playing
    screen->playButton->click();
    EXPECT_FALSE(conductor->sequenceIsPlaying);
    EXPECT_DOUBLE_EQ(tempo(), 96.0);
    EXPECT_FALSE(screen->historyPlaybackIsRunning());
}

TEST_F(History, PlayWithAnEmptyHistoryLeavesTheButtonOff)
{
    screen->playButton->click();
    shelltest::drainMainQueue();
    EXPECT_FALSE(screen->playButton->isSelected());
    EXPECT_FALSE(conductor->sequenceIsPlaying);
    EXPECT_DOUBLE_EQ(tempo(), 96.0);
}

TEST_F(History, TheSoundingChordIsLitAndIndexesOutsideAreIgnored)
{
    add(Dm7);
    add(G7);
    add(Cmaj7);
    for (const qint64 index : {0, 2, 1}) {
        screen->playAlongDidReachIndex(index);
        EXPECT_EQ(litNote(), index);
    }
    screen->playAlongDidReachIndex(3);
    screen->playAlongDidReachIndex(-1);
    EXPECT_EQ(litNote(), 1);
}

TEST_F(History, ATapReplaysTheChordWithoutAddingOne)
{
    add(Dm7);
    add(G7);
    add(Cmaj7);
    screen->updateButtons();
    screen->chordSymbolButton->click();
    clearCalls();
    std::vector<std::shared_ptr<plat::TextLayer>> texts;
    for (const auto& layer : staff().chordsLayerContainer->sublayers())
        texts.push_back(std::dynamic_pointer_cast<plat::TextLayer>(layer));
    ASSERT_EQ(texts.size(), 3u);
    screen->handleTap(texts[1]->frame().center());
    EXPECT_EQ(screen->functionsList->list.size(), 3u);
    EXPECT_EQ(staff().notesArray.size(), 3u);
    EXPECT_EQ(litNote(), 1);
    std::set<int> sounded;
    for (const auto& call : ons())
        sounded.insert(call.note);
    std::set<int> voicing;
    for (const quint8 m : screen->voicingsList[1].midis)
        voicing.insert(m);
    for (const int m : voicing)
        EXPECT_TRUE(sounded.count(m) || sounded.count(m + 12)) << "note " << m;
    // The pair the chord was played on is the function's current pair again.
    const auto& f = *screen->functionsList->list[1];
    EXPECT_EQ(f.realf->currentPair().catMID, f.realPair.catMID);
}

TEST_F(History, ReplayingAChordOnAPairTheMapLacksAddsThatPair)
{
    add(G7);
    const auto& f = *screen->functionsList->list.front();
    auto& stored = *f.realf->storedFunction;
    // The map's pairs for G7 change (another map style), losing the one played.
    const auto kept = stored.pairs;
    stored.pairs.clear();
    screen->playAndShowChord(0);
    EXPECT_EQ(stored.pairs.size(), 1u);
    EXPECT_EQ(f.realf->curPairIndex, 0);
    EXPECT_EQ(f.realf->currentPair().catMID, f.realPair.catMID);
    stored.pairs = kept;
    // Outside the history: nothing.
    clearCalls();
    screen->playAndShowChord(1);
    screen->playAndShowChord(-1);
    EXPECT_TRUE(ons().empty());
}

TEST_F(History, ANewColourThemeReachesTheStaffAtTheNextRepaint)
{
    add(Dm7);
    add(G7);
    QRVColor::sharedQRVColor().setThemeIndex(1);
    const QColor background = QRVAppColors::sharedAppColors().scoreBackgroundUIColor();
    const QColor ink = QRVAppColors::sharedAppColors().normalNoteStaffCGColor();
    screen->repaint(); // what the main screen asks of the panel after a theme change
    QRVColor::sharedQRVColor().setThemeIndex(0);
    EXPECT_EQ(staff().backgroundColor(), background);
    EXPECT_EQ(staff().arrowsAndBracketsContainer->strokeColor(), ink);
    EXPECT_EQ(staff().dottedArrowsAndBracketsContainer->strokeColor(), ink);
    EXPECT_NE(background, QRVAppColors::sharedAppColors().scoreBackgroundUIColor()) << "the two themes differ";
}

// How far a button's glyph stands out from the bar behind it: the contrast
// of its most contrasting pixels (the glyph's tint).
double glyphContrast(QWidget& button, const QColor& bar)
{
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto lum = [](QColor c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
    std::vector<double> contrasts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            contrasts.push_back(std::abs(lum(image.pixelColor(x, y)) - lum(bar)));
    std::sort(contrasts.begin(), contrasts.end());
    return contrasts.empty() ? 0.0 : contrasts[contrasts.size() * 98 / 100];
}

// The switches' greys were made for a dark bar: on the light theme's bar a
// switched-on button was the fainter one. In both themes an "on" switch must
// stand out more than an "off" one.
TEST_F(History, SwitchedOnButtonsLookedFainterInTheLightTheme)
{
    for (qint64 theme : {0, 1}) {
        QRVColor::sharedQRVColor().setThemeIndex(theme);
        close();
        open();
        const QColor bar = QRVAppColors::sharedAppColors().mapContainerBackgroundCGColor();
        // The panel remembers its switches from the round before.
        for (QRVOnOffButtonTwoImages* button : {screen->chordSymbolButton.data(), screen->functionalButton.data()})
            if (!button->isSelected())
                button->click();
        if (screen->scaleButton->isSelected())
            screen->scaleButton->click();
        ASSERT_TRUE(screen->chordSymbolButton->isSelected());
        ASSERT_FALSE(screen->scaleButton->isSelected());
        const double on = glyphContrast(*screen->chordSymbolButton, bar);
        const double off = glyphContrast(*screen->scaleButton, bar);
        EXPECT_GT(on, off + 0.15) << "theme " << theme;
        EXPECT_GT(glyphContrast(*screen->functionalButton, bar), off + 0.15) << "theme " << theme;
        EXPECT_GT(off, 0.1) << "theme " << theme << ": an off switch stays visible";
    }
    QRVColor::sharedQRVColor().setThemeIndex(0);
}

TEST(AccidentalTexts, AlterationsMatchOnlyTheExactTexts)
{
    struct Case {
        const char* text;
        int alteration;
    };
    const Case cases[] = {{"#", 1}, {"b", -1}, {"x", 2},  {"bb", -2}, {"#b", 0}, {"", 0},
                          {"B", 0}, {"##", 0}, {" #", 0}, {"X", 0},   {"bbb", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(alterationOfAccidental(QString::fromUtf8(c.text)), c.alteration) << '"' << c.text << '"';
    EXPECT_EQ(letterNamesFromA(), (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(accidentalTexts(), (QStringList{"#", "b", "x", "bb"}));
}

} // namespace

namespace {

// The panel with eight chords, every row and mark shown, against the
// committed picture; a missing arrow exceeds the tolerance.
class HistoryRender : public HistoryFixture {
protected:
    static constexpr double tolerance = 0.0005;
    QImage render(int missingArrowInto = -1)
    {
        // The voicing player picks among close voicings at random: a fixed
        // seed gives the same voicings every run.
        plat::RandomSource::seed(31);
        for (const qint64 f : {Dm7, G7, Cmaj7, Am7, D7, G7, Cmaj7, Cm7})
            add(f);
        screen->updateButtons();
        for (auto* button : {screen->cadenceButton.data(), screen->scaleButton.data(), screen->functionalButton.data()})
            button->click();
        if (missingArrowInto >= 0) {
            staff().notesArray[size_t(missingArrowInto)]->arrowBracketID = -1;
            staff().drawArrowsAndBrackets();
        }
        const QSize size = staff().frame().size().toSize();
        return plat::LayerRenderer::renderToImage(*staff().layer(), size, 1.0, Qt::white);
    }
};

TEST_F(HistoryRender, EightChordsWithTheirRowsAndMarksMatchTheReference)
{
    slashtest::matchReference(render(), QStringLiteral("history-eight-chords.png"), tolerance);
}

TEST_F(HistoryRender, AMissingArrowExceedsTheTolerance)
{
    const QImage reference(testenv::fixturePath(QStringLiteral("slashstaff/history-eight-chords.png")));
    ASSERT_FALSE(reference.isNull());
    // The arrow G7 to Cmaj7, the bracket Dm7 to G7.
    for (const int missing : {2, 1}) {
        SCOPED_TRACE(missing);
        close();
        open();
        EXPECT_GT(stafftest::compareImages(render(missing), reference).share, tolerance);
    }
}

} // namespace
