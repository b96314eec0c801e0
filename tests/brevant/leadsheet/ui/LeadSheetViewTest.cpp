// The lead-sheet view without a window: building from songs, systems and
// breaks, geometry, form marks, durations, writing back, taps and tools,
// playback following and modulation.
#include "LeadSheetTestSupport.h"

#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFormLayouts.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/Alert.h"
#include "Platform/ui/AlertPresenter.h"
#include "brevant/shell/ui/ShellTestSupport.h"
#include "brevant/songs/SongFiles.h"
#include "common/QtPrinters.h"
#include <QScrollBar>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

class LeadSheetView : public LeadSheetFixture {
protected:
    // A point inside a slash note, in the view's coordinates.
    QPointF pointOfNote(qint64 n) const
    {
        const auto& layer = view->notesArray[size_t(n)]->containerLayer;
        return view->rootLayer()->convertPointFrom(layer->bounds().center(), layer.get());
    }
    // A point of the left or right barline strip of a bar.
    QPointF pointOfBarSide(qint64 b, bool left) const
    {
        const auto& bar = view->barsArray[size_t(b)];
        const auto& layer =
            left ? bar->leftBarlineContainer.containerLayer : bar->rightBarlineContainerLayer.containerLayer;
        return view->rootLayer()->convertPointFrom(layer->bounds().center(), layer.get());
    }
    static void pump()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    std::vector<qint64> chordNotes() const
    {
        std::vector<qint64> at;
        for (const auto& note : view->notesArray)
            if (note->functionWI)
                at.push_back(note->globalIndex);
        return at;
    }
};

} // namespace

// --- Geometry ---------------------------------------------------------------

TEST_F(LeadSheetView, SystemHeightFollowsTheVisibleCountSpacingAndProportion)
{
    struct Case {
        int width, height;
        qint64 visible;
        double spacing, proportion, staffHeight;
    };
    const Case cases[] = {
        {1000, 2000, 8, 0.2, 0.1, 186.5},    // h between the bounds
        {1000, 2000, 8, 0.2, 6, 1000 / 6.0}, // never taller than width / proportion
        {1000, 300, 8, 0.2, 0.1, 150},       // small area: the minimum
        {1000, 6000, 2, 0.2, 0.1, 250},      // tall area: the maximum
        {600, 300, 8, 0.2, 6, 100},          // narrow: below the minimum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        scroll->resize(c.width, c.height);
        settings().visibleCount = c.visible;
        settings().verticalSpacingBetweenStavesFactor = c.spacing;
        settings().titleHeightFactor = 0.05;
        settings().minProportion = c.proportion;
        EXPECT_NEAR(view->staffHeight(), c.staffHeight, 0.01);
    }
}

TEST_F(LeadSheetView, SystemsStandAtTheirPitchAndTheViewGrowsWithThem)
{
    // Systems of one staff.
    settings().isGrand = false;
    scroll->resize(1000, 2000);
    settings().titleHeightFactor = 0.05;
    settings().verticalSpacingBetweenStavesFactor = 0.2;
    settings().minProportion = 0;
    view->maxStaffHeight = 200;
    view->minStaffHeight = 200;
    // The band is the factor's 24 at the least, grown to hold the composer
    // legibly over systems this tall.
    const double T = view->titleBand();
    ASSERT_GE(T, 24);
    EXPECT_NEAR(view->staffFrame(0).top(), 1.4 * T, 1e-9);
    EXPECT_NEAR(view->staffFrame(2).top(), 1.4 * T + 480, 1e-9);
    buildBars({4, 4, 4, 4, 4});
    view->redrawScore(false, false, true);
    EXPECT_NEAR(view->contentFrame().height(), T + 1440, 1e-9);
    EXPECT_NEAR(view->heightConstraint, T + 1680, 1e-9);
    EXPECT_EQ(view->height(), int(std::ceil(T + 1680)));
}

TEST_F(LeadSheetView, GrandStaffSystemsAreTallerByTheirSecondStaffAndKeepTheirSpacing)
{
    scroll->resize(1000, 2000);
    settings().titleHeightFactor = 0.05;
    settings().verticalSpacingBetweenStavesFactor = 0.2;
    settings().staffHeightFactor = 0.2;
    settings().minProportion = 0;
    view->maxStaffHeight = 200;
    view->minStaffHeight = 200;
    buildBars({4, 4, 4});
    struct Case {
        const char* what;
        bool grand;
        double extraSpaces; // the second staff and the gap
    };
    for (const Case& c : {Case{"single staff", false, 0}, Case{"grand staff", true, 9}}) {
        SCOPED_TRACE(c.what);
        settings().isGrand = c.grand;
        view->redrawScore(false, false, true);
        const double L = 200 * 0.2 / 4.1; // the staff space of a single staff
        const double height = 200 + c.extraSpaces * L;
        for (size_t i = 0; i < view->staffsArray.size(); ++i) {
            const auto& system = *view->staffsArray[i];
            EXPECT_NEAR(system.frame().height(), height, 1e-9);
            EXPECT_NEAR(system.lineSpacing(), L, 1e-9);
            // The gap between systems stays 0.2 x 200 whatever they hold.
            if (i > 0) {
                EXPECT_NEAR(system.frame().top() - view->staffsArray[i - 1]->frame().bottom(), 40, 1e-9);
            }
            // Texts keep their size.
            EXPECT_NEAR(settings().curDimension, 200, 1e-9);
        }
        EXPECT_GE(view->contentFrame().height(), view->staffsArray.back()->frame().bottom());
    }
}

// The template editor allows a spacing of -3 and a visible count of 0: the
// height stayed finite and positive only by chance before.
TEST_F(LeadSheetView, NoVisibleSystemOrOverlappingSpacingStillGivesAPositiveSystemPitch)
{
    scroll->resize(1000, 2000);
    settings().minProportion = 0;
    for (const auto& [visible, spacing] :
         std::vector<std::pair<qint64, double>>{{0, 0.2}, {-2, 0.2}, {8, -1}, {8, -3}}) {
        settings().visibleCount = visible;
        settings().verticalSpacingBetweenStavesFactor = spacing;
        const double S = view->staffHeight();
        EXPECT_TRUE(std::isfinite(S) && S >= 150 && S <= 250) << visible << " " << spacing << " " << S;
        EXPECT_GT(view->staffFrame(1).top(), view->staffFrame(0).top());
    }
}

// --- Structure ----------------------------------------------------------------

TEST_F(LeadSheetView, DoubleBreaksCutLongSystemsInTwo)
{
    const std::pair<std::vector<int>, std::vector<size_t>> cases[] = {{{4}, {2, 2}},
                                                                      {{5}, {2, 3}},
                                                                      {{8}, {4, 4}},
                                                                      {{3}, {3}},
                                                                      {{8, 3, 4}, {4, 4, 3, 2, 2}}};
    for (const auto& [systems, expected] : cases) {
        settings().doubleBreaks = false;
        buildBars(systems);
        settings().doubleBreaks = true;
        view->reflowBarsIntoSystems();
        EXPECT_EQ(systemSizes(), expected);
        EXPECT_EQ(view->checkInvariants(), "");
    }
}

// Tools that clear the final barline left the sheet without one; the reflow
// then deleted every bar after the first.
TEST_F(LeadSheetView, ReflowWithoutAFinalBarlineKeepsEveryBarAndEndsTheLast)
{
    buildBars({4, 4, 4});
    view->barsArray.back()->formElement->hasFinalBarlineRight = false;
    view->reflowBarsIntoSystems();
    ASSERT_EQ(view->barsArray.size(), 12u);
    EXPECT_TRUE(view->barsArray.back()->formElement->hasFinalBarlineRight);
    EXPECT_EQ(systemSizes(), (std::vector<size_t>{4, 4, 4}));
    EXPECT_EQ(view->checkInvariants(), "");
}

TEST_F(LeadSheetView, AFixtureLoadsIntoSystemsByItsLinesWithItsChordsOnTheirBeats)
{
    const auto song = loadFixture(QStringLiteral("LeadSheetAABAinBb001"));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(view->realTitleString, "AABA in Bb");
    EXPECT_EQ(view->barsArray.size(), 27u);
    // One system per line of the table (the last bar's break opens an empty
    // last system).
    EXPECT_EQ(systemSizes(), (std::vector<size_t>{4, 4, 1, 4, 4, 4, 4, 2, 0}));
    EXPECT_EQ(view->checkInvariants(), "");
    std::vector<qint64> expected;
    for (const auto& chord : song->functionsList->list)
        expected.push_back(chord->noteIndexFromProgressionXML);
    EXPECT_EQ(chordNotes(), expected);
    // Section letters and bar numbers come from the song.
    EXPECT_EQ(view->barsArray[9]->formElement->sectionLetterID, 1);
    EXPECT_EQ(view->notesArray[5]->indexOfMyBar, 2);
}

TEST_F(LeadSheetView, NoStaffIsDrawnAfterTheLastSystemOfBars)
{
    // The AABA's last bar breaks its system: an empty system follows it,
    // which showed five lines under the song's end.
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetAABAinBb001")), nullptr);
    ASSERT_TRUE(view->staffsArray.back()->barArray.empty());
    size_t drawn = 0;
    size_t holdingBars = 0;
    double lowestBar = 0;
    for (const auto& system : view->staffsArray) {
        const bool lines = !system->staffLines.staffLinesLayer->isHidden();
        drawn += lines ? 1 : 0;
        holdingBars += system->barArray.empty() ? 0 : 1;
        if (!system->barArray.empty())
            lowestBar = std::max(lowestBar, system->frame().bottom());
        else
            EXPECT_FALSE(lines) << "a staff without bars";
    }
    EXPECT_EQ(drawn, holdingBars);
    // Nothing of a staff below the last bar.
    for (const auto& system : view->staffsArray) {
        if (!system->staffLines.staffLinesLayer->isHidden()) {
            EXPECT_LE(system->frame().bottom(), lowestBar);
        }
    }
}

// A chordless song took the fourth form template unchecked.
TEST_F(LeadSheetView, AChordlessSongWithFewerThanFourTemplatesGetsA32BarForm)
{
    auto& layouts = QRVFormLayouts::shared().formLayouts;
    const auto saved = layouts;
    layouts.resize(std::min<size_t>(layouts.size(), 2));
    const QString bar = songfiles::plainBar();
    ASSERT_NE(loadSong(songfiles::song(QStringLiteral("Empty0000000000000001"), QString(), {bar, bar}, {})), nullptr);
    layouts = saved;
    EXPECT_EQ(view->barsArray.size(), 32u);
    EXPECT_EQ(view->realTitleString, "Untitled");
    EXPECT_TRUE(view->barsArray.back()->formElement->hasFinalBarlineRight);
    EXPECT_EQ(view->checkInvariants(), "");
}

TEST_F(LeadSheetView, ChordsPastTheLastBarGetBarsAndAChordBeforeTheFirstBeatIsDropped)
{
    const QString bar = songfiles::plainBar();
    const QString last = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,-1,1");
    ASSERT_NE(loadSong(songfiles::song(QStringLiteral("Past00000000000000001"), QStringLiteral("Past"), {bar, last},
                                       {songfiles::chord(0, 3840, -4), songfiles::chord(0, 3840, 0),
                                        songfiles::chord(4, 3840, 4), songfiles::chord(3, 3840, 13)})),
              nullptr);
    EXPECT_EQ(view->barsArray.size(), 4u);
    EXPECT_EQ(chordNotes(), (std::vector<qint64>{0, 4, 13}));
    EXPECT_TRUE(view->barsArray.back()->formElement->hasFinalBarlineRight);
    view->saveToProgression();
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_EQ(song->functionsList->list.size(), 3u);
    EXPECT_EQ(song->functionsList->list.back()->noteIndexFromProgressionXML, 13);
}

// --- Form marks, durations, writing back ---------------------------------------

// A first ending from bar 4, closed by the end repeat of bar 4 or 5: the
// second ending starts on the next bar and runs as long. The labels count
// the passes by the repeat count of the closing bar: played three times,
// the first ending reads "1.-2." and the second "3.".
TEST_F(LeadSheetView, FirstEndingOverBarsFourAndFiveGivesASecondEndingOnSixAndSeven)
{
    const struct {
        qint64 close; // the bar whose end repeat closes the first ending
        qint64 count; // its end-repeat count
        qint64 number;
        const char* firstLabel;
        const char* secondLabel;
    } cases[] = {
        {5, 1, 1, "1    ", "2"},
        {4, 1, 1, "1    ", "2"},
        {4, 3, 3, "1@@@3    ", "4"},
        {5, 2, 2, "1@@@2    ", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close * 10 + c.count);
        buildBars({4, 4, 4});
        view->barsArray[4]->formElement->hasFirstEndingLeft = true;
        view->barsArray[size_t(c.close)]->formElement->endRepeatCount = c.count;
        view->markEndings();
        const qint64 second = c.close + 1;
        const QRVFormElement& secondBar = *view->barsArray[size_t(second)]->formElement;
        EXPECT_TRUE(secondBar.needsSecondEndingLeft);
        EXPECT_EQ(secondBar.secondEndingNumber, c.number);
        EXPECT_EQ(view->barsArray[4]->formElement->leftMarksGlyphs(),
                  KStaff::opusFirstEnding() + QString::fromLatin1(c.firstLabel));
        EXPECT_EQ(secondBar.leftMarksGlyphs(), KStaff::opusFirstEnding() + QString::fromLatin1(c.secondLabel));
        for (qint64 b = 0; b < qint64(view->barsArray.size()); ++b)
            for (const auto& note : view->barsArray[size_t(b)]->slashNotesArray) {
                EXPECT_EQ(note->isInsideFirstEnding, b >= 4 && b <= c.close) << b;
                EXPECT_EQ(note->isInsideSecondEnding, b >= second && b <= 2 * second - 4 - 1) << b;
            }
    }
}

TEST_F(LeadSheetView, AFirstEndingNeverClosedOrClosingOnTheLastBarMarksNothing)
{
    for (const bool closedOnLast : {false, true}) {
        buildBars({4, 4});
        view->barsArray[5]->formElement->hasFirstEndingLeft = true;
        if (closedOnLast)
            view->barsArray[7]->formElement->endRepeatCount = 1;
        view->markEndings();
        for (const auto& bar : view->barsArray) {
            EXPECT_FALSE(bar->formElement->needsSecondEndingLeft);
            for (const auto& note : bar->slashNotesArray)
                EXPECT_FALSE(note->isInsideFirstEnding || note->isInsideSecondEnding);
        }
    }
}

TEST_F(LeadSheetView, AHeldChordIsShownAgainWhereARepeatBeginsAndSplitThreePlusFive)
{
    const QString bar = songfiles::plainBar();
    const QString repeat = QStringLiteral("0,1,0,0,0,0,0,0,0,0,0,-1,0");
    const QString end = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,-1,1");
    const auto song =
        songfiles::song(QStringLiteral("Held00000000000000001"), QStringLiteral("Held"), {bar, repeat, bar, end},
                        {songfiles::chord(0, 960, 0), songfiles::chord(3, 7680, 1)});
    for (const bool editing : {false, true}) {
        settings().editModeIsOn = editing;
        ASSERT_NE(loadSong(song), nullptr);
        const auto& held = view->notesArray[1]->functionWI;
        const auto& again = view->notesArray[4]->functionWI;
        if (editing) {
            EXPECT_EQ(again, nullptr);
            EXPECT_EQ(held->durationInTicks, 7680);
        } else {
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(held->durationInTicks, 3 * 960);
            EXPECT_EQ(again->durationInTicks, 5 * 960);
            EXPECT_EQ(again->realf, held->realf);
        }
    }
}

TEST_F(LeadSheetView, ChordDurationsRunToTheNextChordOrTheEndOfTheSong)
{
    buildBars({4, 4});
    const auto chord = [&](qint64 n) {
        auto f = std::make_shared<QRVStoredFunction>(map->simpleFunction(0), 0, 65, 2, 0, 0, false, false, 960, n);
        view->notesArray[size_t(n)]->functionWI = f;
        return f;
    };
    const auto first = chord(4);
    const auto second = chord(8);
    view->updateChordDurations(120);
    EXPECT_EQ(QRVRhythmMaster::sharedRhythmMaster().quarter->durationInTicks, 960);
    EXPECT_EQ(first->durationInTicks, 3840);
    EXPECT_EQ(second->durationInTicks, (32 - 8) * 960); // through the last slash of the 8 bars
}

TEST_F(LeadSheetView, LoadWriteBackAndSaveGiveTheSameSongFile)
{
    for (const char* id : {"LeadSheetJazzBlues01", "LeadSheetAABAinBb001", "LeadSheetWaltz000001"}) {
        SCOPED_TRACE(id);
        const QByteArray original = fixtureSong(QString::fromLatin1(id));
        const auto song = loadSong(original);
        ASSERT_NE(song, nullptr);
        // The song's map is the current one (the write-back stores the
        // current map's name).
        QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        status.curMapaInt = status.indexOfMapa(song->progHeader->mapXMLName);
        view->saveToProgression();
        ASSERT_TRUE(song->save(false, true));
        const QByteArray saved = songfiles::read(QString::fromLatin1(id));
        EXPECT_EQ(songfiles::withoutDates(saved).toStdString(), songfiles::withoutDates(original).toStdString());
        // And the saved file loads onto the same slashes.
        const auto chordsBefore = chordNotes();
        ASSERT_NE(loadSong(saved), nullptr);
        EXPECT_EQ(chordNotes(), chordsBefore);
    }
}

// Once every chord was erased, the write-back kept the old chords in the
// song, so the erased chords came back.
TEST_F(LeadSheetView, ErasingEveryChordWritesAnEmptySongBack)
{
    const auto song = loadFixture(QStringLiteral("LeadSheetWaltz000001"));
    ASSERT_NE(song, nullptr);
    for (const auto n : chordNotes())
        view->notesArray[size_t(n)]->functionWI = nullptr;
    view->saveToProgression();
    EXPECT_TRUE(song->functionsList->list.empty());
    EXPECT_EQ(song->form->list.size(), view->barsArray.size());
}

// --- Taps, tools, selection -----------------------------------------------------

TEST_F(LeadSheetView, BarToolsGoToTheBarTheirMarkBelongsTo)
{
    struct Case {
        qint64 tool, bar;
        bool left;
        qint64 marked; // -1: nothing changes
    };
    const Case cases[] = {{1, 5, false, 6}, {2, 5, true, 4}, {2, 0, true, -1}, {1, 5, true, 5}, {2, 5, false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool * 100 + c.bar);
        buildBars({4, 4});
        view->redrawScore(false, false, true);
        settings().curToolID = c.tool;
        view->handleTap(pointOfBarSide(c.bar, c.left));
        for (qint64 b = 0; b < 8; ++b) {
            const auto& f = *view->barsArray[size_t(b)]->formElement;
            const bool marked = c.tool == 1 ? f.hasStartRepeatLeft : f.endRepeatCount != 0;
            EXPECT_EQ(marked, b == c.marked) << b;
        }
    }
}

TEST_F(LeadSheetView, EraseToolOnTheFinalBarLengthensAndTheFinalBarlineToolShortens)
{
    buildBars({4, 2});
    view->redrawScore(false, false, true);
    settings().curToolID = 11;
    view->handleTap(pointOfBarSide(5, false));
    // The system is filled to four bars and 32 systems of four follow.
    ASSERT_EQ(view->barsArray.size(), 8u + 32u * 4u);
    EXPECT_EQ(systemSizes().size(), 2u + 32u);
    EXPECT_TRUE(view->barsArray.back()->formElement->hasFinalBarlineRight);
    EXPECT_FALSE(view->barsArray[5]->formElement->hasFinalBarlineRight);
    EXPECT_EQ(view->checkInvariants(), "");

    settings().curToolID = 13;
    view->handleTap(pointOfBarSide(7, false));
    ASSERT_EQ(view->barsArray.size(), 8u);
    EXPECT_TRUE(view->barsArray[7]->formElement->hasFinalBarlineRight);
    EXPECT_EQ(systemSizes(), (std::vector<size_t>{4, 4}));
    view->handleTap(pointOfBarSide(5, true)); // left side: the bar before
    EXPECT_EQ(view->barsArray.size(), 5u);
    EXPECT_EQ(view->checkInvariants(), "");
}

TEST_F(LeadSheetView, SectionToolGivesTheNextBarTheFirstLetterExceptAtTheEnd)
{
    for (const auto& [bar, letter] : std::vector<std::pair<qint64, qint64>>{{2, 0}, {6, -1}, {7, -1}}) {
        buildBars({4, 4});
        view->applyCurrentTool(0, false); // tool 0 on a bar changes nothing
        settings().curToolID = 3;
        view->applyCurrentTool(bar, false);
        if (bar + 1 < 8)
            EXPECT_EQ(view->barsArray[size_t(bar + 1)]->formElement->sectionLetterID, letter) << bar;
    }
}

TEST_F(LeadSheetView, FlatListsMatchTheTreeAfterEveryToolAndReflow)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetAABAinBb001")), nullptr);
    settings().editModeIsOn = true;
    for (qint64 tool : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 11, 13}) {
        for (const auto& [bar, left] :
             std::vector<std::pair<qint64, bool>>{{0, true}, {3, false}, {9, true}, {12, false}}) {
            if (bar >= qint64(view->barsArray.size()))
                continue;
            settings().curToolID = tool;
            view->applyCurrentTool(bar, left);
            ASSERT_EQ(view->checkInvariants(), "") << "tool " << tool << " bar " << bar;
            ASSERT_TRUE(std::any_of(view->barsArray.begin(), view->barsArray.end(),
                                    [](const auto& b) { return b->formElement->hasFinalBarlineRight; }));
        }
        settings().doubleBreaks = !settings().doubleBreaks;
        view->reflowBarsIntoSystems();
        ASSERT_EQ(view->checkInvariants(), "") << "reflow after tool " << tool;
    }
}

TEST_F(LeadSheetView, TappingAnEmptyBeatShowsTheChordSoundingThere)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.curMapaInt = status.indexOfMapa(QStringLiteral("mapa1"));
    settings().curToolID = 0;
    view->handleTap(pointOfNote(6)); // bar 2, third beat: the Bb7 of beat 1
    EXPECT_EQ(settings().curNoteIndex, 6);
    EXPECT_EQ(view->notesArray[6]->highlightLayer->backgroundColor(), QRVAppColors::sharedAppColors().slashSelected());
    EXPECT_EQ(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curInversion,
              view->notesArray[4]->functionWI->inversionID);
    // A tap on the title does nothing.
    view->handleTap(view->rootLayer()->convertPointFrom(view->titleLayer->bounds().center(), view->titleLayer.get()));
    EXPECT_EQ(settings().curNoteIndex, 6);
}

TEST_F(LeadSheetView, ASongOfAnotherMapAsksBeforeShowingTheChord)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.curMapaInt = status.indexOfMapa(QStringLiteral("mapa2"));
    std::vector<std::pair<QString, QString>> alerts;
    plat::AlertPresenter::setTestResponder([&](const plat::Alert& alert) {
        alerts.emplace_back(alert.title, alert.message);
        return 0; // "OK"
    });
    settings().curToolID = 0;
    view->handleTap(pointOfNote(8));
    plat::AlertPresenter::setTestResponder({});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].first.endsWith(" says:"));
    EXPECT_EQ(alerts[0].second,
              "Map style was changed. I am not sure I can play the chords in this progression. "
              "Another player will be loaded");
    EXPECT_NE(settings().curNoteIndex, 8);
    pump();                                // the answer's handler runs from the event loop
    EXPECT_EQ(settings().curNoteIndex, 8); // shown after "OK"
}

// The first chord at or after the note stayed put when it was the song's
// last chord.
TEST_F(LeadSheetView, InsertingABeatMovesTheLastChordToo)
{
    const auto song = loadFixture(QStringLiteral("LeadSheetWaltz000001"));
    ASSERT_NE(song, nullptr);
    const auto before = chordNotes();
    const qint64 last = before.back();
    view->insertBeat(last - 1);
    auto after = chordNotes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back(), last + 1);
    EXPECT_EQ(std::vector<qint64>(after.begin(), after.end() - 1),
              std::vector<qint64>(before.begin(), before.end() - 1));
    // Before the first chord: every chord one beat later.
    view->insertBeat(0);
    after = chordNotes();
    EXPECT_EQ(after.front(), before.front() + 1);
}

// isNoteVisible compared with the content size, so a system below the
// visible area counted as visible and selection never scrolled down.
TEST_F(LeadSheetView, ASystemBelowTheVisibleAreaIsNotVisible)
{
    scroll->resize(1000, 500);
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetAABAinBb001")), nullptr);
    const qint64 lastNote = qint64(view->notesArray.size()) - 1;
    EXPECT_TRUE(view->isNoteVisible(0));
    EXPECT_FALSE(view->isNoteVisible(lastNote));
    view->scrollToNote(lastNote);
    scroll->setContentOffset(scroll->targetContentOffset(), false);
    EXPECT_TRUE(view->isNoteVisible(lastNote));
    EXPECT_FALSE(view->isNoteVisible(0));
}

TEST_F(LeadSheetView, PlaybackScrollsOnlyWhenThePlayingSystemLeavesTheProbe)
{
    scroll->resize(1000, 500);
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetAABAinBb001")), nullptr);
    scroll->setContentOffset(QPointF(0, 0), false);
    view->showPlayingNote(4); // first system: no scrolling
    EXPECT_EQ(scroll->targetContentOffset(), QPointF(0, 0));
    EXPECT_EQ(view->notesArray[4]->highlightLayer->backgroundColor(), QRVAppColors::sharedAppColors().slashPlaying());
    const auto& far = view->notesArray[size_t(view->barsArray[17]->slashNotesArray.front()->globalIndex)];
    view->showPlayingNote(far->globalIndex);
    const QRectF frame = view->staffsArray[size_t(far->staffIndexInProgression)]->frame();
    EXPECT_NEAR(scroll->targetContentOffset().y(),
                std::min(frame.top() - 10, double(scroll->verticalScrollBar()->maximum())), 1);
}

// The long press acted at every message of the recogniser.
TEST_F(LeadSheetView, ALongPressActsOncePerPress)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    const QPointF at = pointOfNote(5);
    view->handleLongPress(at, true);
    EXPECT_EQ(view->lastClickResultado.noteIndex, std::optional<qint64>(5));
    view->lastClickResultado = {std::nullopt, std::nullopt, true};
    view->handleLongPress(at, false);
    view->handleLongPress(at, false);
    EXPECT_EQ(view->lastClickResultado.noteIndex, std::nullopt);
    pump();
    EXPECT_EQ(settings().loopStartingBar, 1);
}

// A press held on a chord while the sheet was laid out anew (the song list
// closing right after a song was opened widens the sheet and moves its bars)
// acted, once held long enough, on whatever lay under the point in the new
// layout: another chord, or the room before a bar's first slash, where no
// loop panel opened.
TEST_F(LeadSheetView, RegressionAPressHeldWhileTheSheetWidensActsOnThePressedChord)
{
    scroll->resize(700, 800);
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    view->redrawScore(false, false, true);
    view->gestures().onLongPress = [this](plat::GestureHelper::State state, const QPointF& at) {
        view->handleLongPress(at, state == plat::GestureHelper::State::began);
    };
    const qint64 pressed = view->barsArray[5]->slashNotesArray.front()->globalIndex;
    const QPointF at = pointOfNote(pressed);
    shelltest::sendMouse(view, QEvent::MouseButtonPress, at);
    // Wider while the press is held: the pressed chord no longer lies under
    // the point.
    scroll->resize(1400, 800);
    view->resize(scroll->viewport()->width(), view->height());
    view->redrawScore(false, false, true);
    ASSERT_NE(view->pressTargetAt(at).click.noteIndex, std::optional<qint64>(pressed));
    settings().loopStartingBar = -1;
    QElapsedTimer held;
    held.start();
    while (settings().loopStartingBar < 0 && held.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    shelltest::sendMouse(view, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(view->lastClickResultado.noteIndex, std::optional<qint64>(pressed));
    EXPECT_EQ(settings().loopStartingBar, 5) << "the loop starts at the pressed chord's bar";
}

// --- Map and modulation -----------------------------------------------------------

TEST_F(LeadSheetView, ModulationLabelsNameTheRiseToTheNewKey)
{
    const std::pair<qint64, const char*> cases[] = {{0, ""},    {1, "↑H"},  {2, "↑W"},   {3, "↑m3"}, {4, "↑M3"},
                                                    {5, "↓P5"}, {6, "↑A4"}, {7, "↑P5"},  {8, "↓M3"}, {9, "↓m3"},
                                                    {10, "↓W"}, {11, "↓H"}, {17, "↓P5"}, {-7, "↓P5"}};
    for (const auto& [rise, label] : cases)
        EXPECT_EQ(QRVSlashMultiStaffView::modulationIntervalLabel(rise), QString::fromUtf8(label)) << rise;
    // The bridge of the AABA turns to Eb (a fourth up) and back.
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetAABAinBb001")), nullptr);
    view->updateModulationLabels();
    QStringList labels;
    for (const auto& note : view->notesArray)
        if (!note->modulationIntervalString.isEmpty())
            labels << note->modulationIntervalString;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("↓P5"), QStringLiteral("↑P5")}));
}

TEST_F(LeadSheetView, AChordChosenOnTheMapIsWrittenAndTheSelectionSteps)
{
    const std::pair<qint64, qint64> steps[] = {{0, 2}, {1, 3}, {3, 4}};
    for (const auto& [from, to] : steps) {
        buildBars({4, 4});
        view->redrawScore(false, false, true);
        settings().autoSteps = 2;
        settings().curNoteIndex = from;
        auto chord = std::make_shared<QRVStoredFunction>(map->simpleFunction(3), 1, 77, 2, 0, 0, false, false, 960, 0);
        view->mapChordWasSelected(chord);
        EXPECT_EQ(view->notesArray[size_t(from)]->functionWI, chord);
        EXPECT_EQ(settings().curNoteIndex, to) << from;
    }
}

// The step after a chord entered from the map follows the loaded song's
// meter: two beats in 4/4 (two chords a bar), three in 3/4 (a bar); never
// past the next bar's first beat.
TEST_F(LeadSheetView, AMapChordStepsTwoBeatsInFourFourAndABarInThreeFour)
{
    const struct {
        const char* song;
        qint64 from, to;
    } cases[] = {
        {"LeadSheetJazzBlues01", 0, 2}, {"LeadSheetJazzBlues01", 2, 4}, {"LeadSheetJazzBlues01", 3, 4},
        {"LeadSheetWaltz000001", 0, 3}, {"LeadSheetWaltz000001", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.song) + " from " + std::to_string(c.from));
        ASSERT_NE(loadFixture(QString::fromLatin1(c.song)), nullptr);
        settings().autoSteps = 0;
        view->redrawScore(false, false, true);
        settings().curNoteIndex = c.from;
        view->mapChordWasSelected(
            std::make_shared<QRVStoredFunction>(map->simpleFunction(3), 1, 77, 2, 0, 0, false, false, 960, 0));
        EXPECT_EQ(settings().curNoteIndex, c.to);
    }
}

TEST_F(LeadSheetView, KeyChangesAndMapChordsOnASheetWithoutNotesDoNothing)
{
    view->resetToEmptyScore(true);
    EXPECT_EQ(view->realTitleString, "Title");
    settings().editModeIsOn = true;
    settings().curNoteIndex = 3;
    view->applyModulationChange();
    view->mapChordWasSelected(
        std::make_shared<QRVStoredFunction>(map->simpleFunction(0), 0, 65, 2, 0, 0, false, false, 960, 0));
    EXPECT_TRUE(view->notesArray.empty());
}

TEST_F(LeadSheetView, AKeyChangeAtALaterBeatWhileEditingMarksAModulation)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    settings().editModeIsOn = true;
    settings().curNoteIndex = 9;
    view->applyModulationChange();
    EXPECT_TRUE(view->notesArray[9]->isMarkedForModulation);
    auto chord = std::make_shared<QRVStoredFunction>(map->simpleFunction(0), 0, 65, 2, 0, 0, false, false, 960, 0);
    view->writeMapChord(9, chord);
    EXPECT_TRUE(chord->isModulation);
    EXPECT_FALSE(view->notesArray[9]->isMarkedForModulation);
}

// Erasing a chord saved the song without what was entered since.
TEST_F(LeadSheetView, ErasingAChordKeepsTheChordsEnteredBefore)
{
    settings().editModeIsOn = true;
    const auto song = loadFixture(QStringLiteral("LeadSheetWaltz000001"));
    ASSERT_NE(song, nullptr);
    auto entered = std::make_shared<QRVStoredFunction>(map->simpleFunction(3), 1, 77, 2, 0, 0, false, false, 960, 0);
    view->writeMapChord(1, entered);
    view->eraseChord(0);
    const QByteArray saved = songfiles::read(song->progHeader->progID);
    ASSERT_FALSE(saved.isEmpty());
    auto reread = std::make_shared<QRVProgression>();
    ASSERT_TRUE(reread->loadFromData(saved));
    std::vector<qint64> at;
    for (const auto& chord : reread->functionsList->list)
        at.push_back(chord->noteIndexFromProgressionXML);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.front(), 1);
}

TEST_F(LeadSheetView, WorkoutKeyTablesFollowTheModulationPattern)
{
    // Degree index 2 is the unison, 17 a fourth up, 6 a half step up, 32 a
    // half step down, 12 a major third up, 11 a minor third up.
    const std::pair<qint64, std::array<int, 3>> cases[] = {{0, {2, 17, 31}}, {1, {2, 6, 7}},   {2, {2, 32, 31}},
                                                           {3, {2, 12, 26}}, {4, {2, 11, 21}}, {9, {2, 17, 31}}};
    for (const auto& [pattern, first] : cases) {
        const auto& table = QRVSlashMultiStaffView::workoutKeyTable(pattern);
        EXPECT_EQ((std::array<int, 3>{table[0], table[1], table[2]}), first) << pattern;
    }
}

TEST_F(LeadSheetView, ATwelveKeyWorkoutRepeatsThePatternInElevenKeysWithItsBreaks)
{
    // (pattern bars, bars of a system)
    for (const auto& [patternBars, systemBars] : std::vector<std::pair<qint64, size_t>>{{4, 4}, {2, 4}, {3, 3}}) {
        SCOPED_TRACE(patternBars);
        ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
        settings().modulationPattern = 0;
        settings().drumHitsOnWorkouts = true;
        view->buildTwelveKeyWorkout(patternBars - 1);
        ASSERT_EQ(qint64(view->barsArray.size()), 12 * patternBars);
        EXPECT_EQ(view->checkInvariants(), "");
        EXPECT_TRUE(view->barsArray.back()->formElement->hasFinalBarlineRight);
        for (const auto& size : systemSizes())
            EXPECT_EQ(size, systemBars);
        const qint64 N = patternBars * 4;
        const auto& table = QRVSlashMultiStaffView::workoutKeyTable(0);
        for (qint64 k = 1; k < 12; ++k) {
            const auto& first = view->notesArray[size_t(k * N)]->functionWI;
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->intervalIDToStartingMapRoot, table[size_t(k)]);
            EXPECT_TRUE(first->isModulation);
            EXPECT_EQ(first->realf, view->notesArray[0]->functionWI->realf);
        }
        // Drum hits end each block.
        EXPECT_TRUE(view->barsArray[size_t(patternBars - 1)]->formElement->endSectionRight);
        EXPECT_TRUE(view->barsArray[size_t(2 * patternBars - 1)]->formElement->endSectionRight);
    }
}

// In target-note mode every chord of the sheet gets its target from the
// target-note service and a figure as long as the chord; out of it the chords
// keep none.
TEST_F(LeadSheetFixture, TargetNoteModeGivesEachChordItsTargetAndFigure)
{
    settings().isGrand = false;
    settings().targetNoteID = 2; // the third of each chord
    settings().isTargetNotesStemless = false;
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    view->redrawScore(false, true, true);
    struct Expected {
        qint64 note;
        int pitchClass; // the chord's third in F
        const char* figure;
    };
    const Expected cases[] = {
        {0, 9, "w"},   // F7: A, a whole bar
        {4, 2, "w"},   // Bb7: D
        {12, 3, "h"},  // C-7 (ii of IV): Eb, two beats
        {14, 9, "h"},  // F7 (V of IV): A
        {28, 6, "w"},  // D7 (V of ii): F#
        {32, 10, "w"}, // G-7: Bb
        {36, 4, "w"},  // C7: E
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.note);
        const auto& chord = view->notesArray[size_t(c.note)]->functionWI;
        ASSERT_TRUE(chord);
        ASSERT_TRUE(chord->curTargetExactNote);
        EXPECT_EQ(chord->curTargetExactNote->midi % 12, c.pitchClass);
        EXPECT_EQ(chord->figuraSymbol, QString::fromLatin1(c.figure));
    }
    // The beats under a chord's figure show no slash.
    EXPECT_FALSE(view->notesArray[1]->showSlash);
}
