// The chord-chart tool panel over the program's lead sheet: what a long
// press opens, each tool through its button (a table of bar cases), the beat
// tools, the key chooser's modulations, and the panel as a picture against
// its reference (a planted fault exceeds the tolerance).
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/instruments/QRVKeyChooser.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "SongEditingSupport.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/ReferenceImages.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

using namespace songediting;

namespace {

// Share of differing pixels the panel may show against its reference.
constexpr double kTolerance = 0.0005;

// Two keys match only when root, accidental and the minor flag all agree.
bool sameKey(const QRVMapKeySharpsMinor& a, const QRVMapKeySharpsMinor& b)
{
    return a.rootMod12 == b.rootMod12 && a.accID == b.accID && a.mapIsInMinor == b.mapIsInMinor;
}

class ChordChartToolBar : public SongEditing {
protected:
    // Opens the song and switches to edit mode, draining the main queue so the mode is in force
    // before any long press. It returns null when opening fails, and each test asserts against
    // that.
    QRVMasterViewController* openEditing()
    {
        QRVMasterViewController* main = open();
        if (main) {
            main->toggleEditMode();
            shelltest::drainMainQueue();
        }
        return main;
    }
    // A snapshot of one bar's form marks. The defaulted comparison covers every field, so two
    // lists of snapshots are equal only when no mark on any bar differs.
    struct Marks {
        bool segno, startRepeat, firstEnding, coda, dsCoda, dsFine, toCoda, fine, finalBar, doubleBar;
        qint64 repeats, letter;
        bool operator==(const Marks&) const = default;
    };
    Marks marksOf(qint64 bar)
    {
        const QRVFormElement& e = marks(bar);
        return Marks{e.hasSegnoLeft,         e.hasStartRepeatLeft, e.hasFirstEndingLeft, e.hasCodaLeft,
                     e.hasDSalCodaRight,     e.hasDSalFineRight,   e.hasToCodaRight,     e.hasFineRight,
                     e.hasFinalBarlineRight, e.endSectionRight,    e.endRepeatCount,     e.sectionLetterID};
    }
    // One snapshot per bar of the sheet, in bar order.
    std::vector<Marks> allMarks()
    {
        std::vector<Marks> all;
        for (qint64 b = 0; b < qint64(sheetView()->barsArray.size()); ++b)
            all.push_back(marksOf(b));
        return all;
    }
    // The panel as a long press on a beat opens it, told that the press was
    // on that side of that bar.
    QRVProgressionEditorToolBarController* panelAt(qint64 bar, bool left)
    {
        // The press lands on note bar * 4, for example note 20 for bar 5.
        auto* panel = longPress(pointOfNote(bar * 4));
        if (panel)
            panel->lastClickResultado = {bar * 4, bar, left};
        return panel;
    }
};

TEST_F(ChordChartToolBar, ALongPressInEditModeOpensThePanesThatFitThePress)
{
    QRVMasterViewController* main = openEditing();
    ASSERT_NE(main, nullptr);
    // On the last chord: the beat tools, the pane of the side pressed and
    // the key chooser for a pivot-chord modulation.
    auto* panel = longPress(pointOfNote(24));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(QRVMasterControllerManager::sharedManager().isToolBarOpen);
    EXPECT_FALSE(panel->noteView->isHidden());
    // Exactly one of the two side panes is shown.
    EXPECT_NE(panel->leftView->isHidden(), panel->rightView->isHidden());
    EXPECT_FALSE(panel->keyboardContainerView->isHidden());
    EXPECT_EQ(panel->modulationTitleLabel->text(), QStringLiteral("Insert a pivot-chord modulation"));
    // Each of the 21 buttons carries its id, and so does its label button.
    for (const auto& tool : QRVProgressionEditorToolBarController::tools()) {
        const QString name = QString::fromLatin1(tool.name);
        ASSERT_NE(panel->toolButton(name), nullptr) << tool.name;
        ASSERT_NE(panel->toolButton(QStringLiteral("l") + name), nullptr) << tool.name;
        EXPECT_EQ(panel->toolButton(name)->property("tag").toInt(), tool.id) << tool.name;
        EXPECT_EQ(panel->toolButton(QStringLiteral("l") + name)->property("tag").toInt(), tool.id) << tool.name;
    }
    EXPECT_EQ(QRVProgressionEditorToolBarController::tools().size(), 21u);
    // After the last chord: a direct modulation. Before it: no key chooser.
    panel = longPress(pointOfNote(28));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->keyboardContainerView->isHidden());
    EXPECT_EQ(panel->modulationTitleLabel->text(), QStringLiteral("Insert a direct modulation"));
    panel = longPress(pointOfNote(8));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->keyboardContainerView->isHidden());
    EXPECT_TRUE(panel->modulationTitleLabel->isHidden());
    // Closing the panel clears the tool and lets the next press open one.
    closeToolBar();
    EXPECT_FALSE(QRVMasterControllerManager::sharedManager().isToolBarOpen);
    EXPECT_EQ(sss().curToolID, 0);
}

TEST_F(ChordChartToolBar, EachBarToolChangesTheMarksOfTheBarItActsOn)
{
    QRVMasterViewController* main = openEditing();
    ASSERT_NE(main, nullptr);
    // Clears every right-side end mark, so the D.S. case starts from a bar with none.
    const auto clearAll = [](QRVFormElement& e) {
        e.hasDSalCodaRight = e.hasDSalFineRight = e.hasToCodaRight = e.hasFineRight = e.endSectionRight = false;
    };
    // Each row gives the button, the bar and side it is pressed on, and the number of presses. It
    // also gives a setup for the checked bar, that bar, and the condition the bar must meet
    // afterwards. The checked bar differs from the pressed one where a side belongs to the
    // neighbouring bar: the right side of bar 1 starts bar 2, and the left side of bar 4 ends bar
    // 3.
    struct Case {
        const char* what;
        const char* button;
        qint64 bar;
        bool left;
        int presses;
        std::function<void(QRVFormElement&)> before; // on the bar checked
        qint64 checked;
        std::function<bool(const QRVFormElement&)> expected;
    };
    // All cases act on the same sheet, so marks left by one case stay for the next. That is why
    // each setup sets the fields its check depends on.
    const std::vector<Case> cases{
        {"start repeat, right side of bar 1: bar 2",
         "startRepeatButton",
         1,
         false,
         1,
         {},
         2,
         [](const QRVFormElement& e) { return e.hasStartRepeatLeft; }},
        {"increase repeat at 8 wraps to 0", "increaseRepeatButton", 3, false, 1,
         [](QRVFormElement& e) { e.endRepeatCount = 8; }, 3,
         [](const QRVFormElement& e) { return e.endRepeatCount == 0; }},
        {"increase repeat clears the double barline", "increaseRepeatButton", 3, false, 1,
         [](QRVFormElement& e) { e.endSectionRight = true; }, 3,
         [](const QRVFormElement& e) { return e.endRepeatCount == 1 && !e.endSectionRight; }},
        {"decrease repeat at 0 stays 0 and clears the end marks", "decreaseRepatButton", 3, false, 1,
         [](QRVFormElement& e) {
             e.endRepeatCount = 0;
             e.hasDSalCodaRight = e.hasDSalFineRight = e.hasToCodaRight = e.hasFineRight = true;
             e.endSectionRight = true;
         },
         3,
         [](const QRVFormElement& e) {
             return e.endRepeatCount == 0 && !e.hasDSalCodaRight && !e.hasDSalFineRight && !e.hasToCodaRight &&
                 !e.hasFineRight && !e.endSectionRight;
         }},
        {"D.S. al Coda, left side of bar 4: bar 3", "dscButton", 4, true, 1, clearAll, 3,
         [](const QRVFormElement& e) { return e.hasDSalCodaRight && !e.hasFineRight; }},
        {"To Coda clears Fine", "alCodaButton", 2, false, 1, [](QRVFormElement& e) { e.hasFineRight = true; }, 2,
         [](const QRVFormElement& e) { return e.hasToCodaRight && !e.hasFineRight; }},
        {"segno clears a coda sign", "segnoButton", 5, true, 1, [](QRVFormElement& e) { e.hasCodaLeft = true; }, 5,
         [](const QRVFormElement& e) { return e.hasSegnoLeft && !e.hasCodaLeft; }},
        {"first ending clears segno and coda", "firstEdningButton", 5, true, 1,
         [](QRVFormElement& e) { e.hasSegnoLeft = true; }, 5,
         [](const QRVFormElement& e) { return e.hasFirstEndingLeft && !e.hasSegnoLeft; }},
        {"erasing a left side clears its start marks", "leftBarlineEraseButton", 5, true, 1,
         [](QRVFormElement& e) {
             e.hasStartRepeatLeft = e.hasSegnoLeft = true;
             e.sectionLetterID = 1;
         },
         5,
         [](const QRVFormElement& e) { return !e.hasStartRepeatLeft && !e.hasSegnoLeft && e.sectionLetterID == -1; }},
        {"section letter eight times runs A to G and back to none", "rehearsalButton", 4, true, 8,
         [](QRVFormElement& e) { e.sectionLetterID = -1; }, 4,
         [](const QRVFormElement& e) { return e.sectionLetterID == -1; }},
    };
    // Each case gets a fresh panel. The setup runs after the panel opens and before the first
    // press.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* panel = panelAt(c.bar, c.left);
        ASSERT_NE(panel, nullptr);
        if (c.before)
            c.before(marks(c.checked));
        std::vector<qint64> letters;
        for (int i = 0; i < c.presses; ++i) {
            press(panel, c.button);
            // The letter after each press is kept so the eight-press case can check the whole run:
            // 0 to 6 for A to G, then -1.
            letters.push_back(marks(c.checked).sectionLetterID);
        }
        EXPECT_TRUE(c.expected(marks(c.checked)));
        if (c.presses == 8)
            EXPECT_EQ(letters, (std::vector<qint64>{0, 1, 2, 3, 4, 5, 6, -1}));
    }
}

// The left side of bar 0 has no bar before it to take an end mark. Each of these presses must
// therefore leave every bar's marks as they were.
TEST_F(ChordChartToolBar, ALeftSidePressOnTheFirstBarWithAnEndMarkChangesNothing)
{
    QRVMasterViewController* main = openEditing();
    ASSERT_NE(main, nullptr);
    for (const char* button : {"fineButton", "dscButton", "increaseRepeatButton", "doubleBarlineButton"}) {
        SCOPED_TRACE(button);
        auto* panel = panelAt(0, true);
        ASSERT_NE(panel, nullptr);
        const auto before = allMarks();
        press(panel, button);
        EXPECT_EQ(allMarks(), before);
    }
}

TEST_F(ChordChartToolBar, InsertBeatBeforeTheLastChordMovesThatChord)
{
    QRVMasterViewController* main = openEditing();
    ASSERT_NE(main, nullptr);
    auto* panel = longPress(pointOfNote(23));
    ASSERT_NE(panel, nullptr);
    // The panel must hold the pressed note 23, so the beat goes in before the chord on note 24.
    ASSERT_EQ(panel->lastClickResultado.noteIndex, std::optional<qint64>(23));
    press(panel, "insertBeatButton");
    // The insert shows up only after the press returns, so the test pumps until note 25 holds a
    // chord.
    ASSERT_TRUE(
        pumpUntil([this] { return sheetView()->notesArray.size() > 25 && sheetView()->notesArray[25]->functionWI; }));
    EXPECT_EQ(sheetView()->notesArray[24]->functionWI, nullptr) << "the last chord moved one beat later";
    EXPECT_EQ(sheetChordCount(), 7);
    // Deleting the beat brings it back; erasing removes it.
    panel = longPress(pointOfNote(24));
    ASSERT_NE(panel, nullptr);
    press(panel, "deleteBeatButton");
    // Deleting the beat at note 24 brings the chord back to that note.
    ASSERT_TRUE(pumpUntil([this] { return bool(sheetView()->notesArray[24]->functionWI); }));
    panel = longPress(pointOfNote(24));
    ASSERT_NE(panel, nullptr);
    press(panel, "eraseChordButton");
    // Erasing leaves one chord fewer: 6.
    EXPECT_EQ(sheetChordCount(), 6);
}

TEST_F(ChordChartToolBar, TheKeyChooserModulatesOnAPivotChordInTheChosenSpelling)
{
    QRVMasterViewController* main = openEditing();
    ASSERT_NE(main, nullptr);
    auto* panel = longPress(pointOfNote(24));
    ASSERT_NE(panel, nullptr);
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const auto chord = sheetView()->notesArray[24]->functionWI;
    ASSERT_NE(chord, nullptr);
    // The root of the map already: nothing but the grooves to rebuild.
    const auto startKey = gms->mapKeySM();
    // Cleared first, so a set flag afterwards can only come from the touch below.
    sss().needsToRecreateMidiGrooves = false;
    const QString title = panel->modulationTitleLabel->text();
    panel->keyView->showKey(gms->curMapKey());
    panel->keyboardKeyTouched(gms->curMapKey());
    EXPECT_TRUE(sss().needsToRecreateMidiGrooves);
    EXPECT_EQ(panel->modulationTitleLabel->text(), title);
    EXPECT_TRUE(sameKey(gms->mapKeySM(), startKey));
    // A chord no function of the key carries: no modulation.
    chord->realPair.chordSymbolNormalText = QStringLiteral("no such chord");
    panel->keyView->showKey(7);
    panel->keyboardKeyTouched(7);
    EXPECT_EQ(panel->modulationTitleLabel->text(), QStringLiteral("No pivot chord found"));
    EXPECT_TRUE(sameKey(gms->mapKeySM(), startKey));
    // The tonic of F sharp / G flat major read as the pivot: flats give
    // G flat, the enharmonic switch searches again and gives F sharp.
    chord->realPair.chordSymbolNormalText = QString();
    chord->rootLSAcc = QStringLiteral("F#");
    panel->majorMinorButton->setSelected(false);
    panel->flatSharpsButton->setSelected(false);
    panel->keyView->showKey(6);
    panel->insertModulation();
    const QString flatsTitle = panel->modulationTitleLabel->text();
    const auto flatsKey = gms->mapKeySM();
    // Switching the spelling selects sharps and searches again. That search must find the pivot
    // and set F sharp (root 6, accidental 1).
    panel->toggleEnharmonic();
    EXPECT_TRUE(panel->flatSharpsButton->isSelected());
    // The flats search is not required to find the pivot. Only when it did is its key checked to
    // be G flat (root 6, accidental -1).
    if (flatsTitle == QStringLiteral("Close panel & enter new chord")) {
        EXPECT_EQ(flatsKey.rootMod12, 6);
        EXPECT_EQ(flatsKey.accID, -1);
    }
    EXPECT_EQ(panel->modulationTitleLabel->text(), QStringLiteral("Close panel & enter new chord"));
    EXPECT_EQ(gms->mapKeySM().rootMod12, 6);
    EXPECT_EQ(gms->mapKeySM().accID, 1);
    // An empty root name counts as found.
    chord->rootLSAcc.clear();
    // With an empty root name the unmatched symbol does not matter, and key 2 is taken.
    chord->realPair.chordSymbolNormalText = QStringLiteral("no such chord");
    panel->keyView->showKey(2);
    panel->insertModulation();
    EXPECT_EQ(panel->modulationTitleLabel->text(), QStringLiteral("Close panel & enter new chord"));
    EXPECT_EQ(gms->mapKeySM().rootMod12, 2);
}

TEST_F(ChordChartToolBar, ThePanelOnTheLastChordMatchesItsReferencePicture)
{
    QRVMasterViewController* main = openEditing();
    ASSERT_NE(main, nullptr);
    auto* panel = longPress(pointOfNote(24));
    ASSERT_NE(panel, nullptr);
    // The press as on the right side of the last chord's bar.
    panel->lastClickResultado = {24, 6, false};
    panel->leftView->setHidden(true);
    panel->rightView->setHidden(false);
    // The container is resized to its content and the queue drained, so the layout is final before
    // the grab.
    panel->containerView->adjustSize();
    shelltest::drainMainQueue();
    // Both grabs are converted to the same 32-bit format before they are compared.
    const QImage picture = panel->containerView->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    referenceimages::matchReference(picture, QStringLiteral("songs"), QStringLiteral("chord-chart-tools.png"),
                                    kTolerance);
    // A planted fault: the pictures of three tools gone.
    for (const char* name : {"dscButton", "fineButton", "endBarlineButton"})
        panel->toolButton(QString::fromLatin1(name))->setNormalImage(std::nullopt);
    const QImage faulty = panel->containerView->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Removing three tool pictures must push the share of differing pixels above the tolerance,
    // which shows the comparison can see such a fault.
    EXPECT_GT(stafftest::compareImages(picture, faulty).share, kTolerance);
}

} // namespace
