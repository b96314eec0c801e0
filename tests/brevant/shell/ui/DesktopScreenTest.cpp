// The main screen as a desktop user meets it: the map switches on the button
// bar, the window and the split that come back, Space and Escape, tooltips,
// the on/off states, menus that close and help tips that stay out of
// the way.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVChordCaption.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStructure.h"
#include "LaunchedProgram.h"
#include "Platform/ui/Button.h"

#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

// Returns the main screen's map view once it has a positive zoom and its chord labels, or null
// when the map is not open, has no image view, or pumpUntil gives up first.
QRVMapImageView* readyMap(QRVMasterViewController* main)
{
    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    if (!map || !map->mapaImageView)
        return nullptr;
    QRVMapImageView* view = map->mapaImageView;
    if (!pumpUntil([view] { return view->zoomScale() > 0 && !view->mapChordLayersArray.empty(); }))
        return nullptr;
    return view;
}

// Collects the indexes of labels whose container layer exists and is not hidden. Labels with no
// container layer never count as shown.
std::vector<size_t> visibleLabels(const QRVMapImageView& view)
{
    std::vector<size_t> shown;
    for (size_t i = 0; i < view.mapChordLayersArray.size(); ++i) {
        const QRVChordInMap& label = view.mapChordLayersArray[i];
        if (label.containerLayer && !label.containerLayer->isHidden())
            shown.push_back(i);
    }
    return shown;
}

TEST_F(LaunchedProgram, TheAllChordsSwitchShowsTheLevelsChordsAndEachOnePlays)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVMapImageView* view = readyMap(main);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // The song's chords only, as a first start leaves it.
    gms->hideFunctionsNotInProgression = true;
    main->progressionFunctionsVisibilityChanged();
    main->refreshToggleStates();
    plat::Button* allChords = main->gAllChordsButton;
    ASSERT_NE(allChords, nullptr);
    EXPECT_TRUE(allChords->isVisibleTo(main));
    EXPECT_FALSE(allChords->isSelected());
    // The song-only count is the baseline. Turning on all chords must raise it, and turning the
    // switch off again must return to exactly this count.
    const size_t songOnly = visibleLabels(*view).size();

    QTest::mouseClick(allChords, Qt::LeftButton);
    EXPECT_FALSE(gms->hideFunctionsNotInProgression);
    EXPECT_TRUE(allChords->isSelected());
    const std::vector<size_t> shown = visibleLabels(*view);
    EXPECT_GT(shown.size(), songOnly);
    // Every chord of the level shows, and only those.
    for (size_t i = 0; i < view->mapChordLayersArray.size(); ++i) {
        // A label belongs to the level when its chord's minLevel is at most curMapLevel. It must
        // show exactly when that holds, so a label from a higher level showing would also fail.
        const bool ofLevel = view->mapChordLayersArray[i].chordData.minLevel <= gms->curMapLevel;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), i) == 1, ofLevel) << i;
    }

    // A click on each shown chord sounds it.
    for (size_t i : shown) {
        // labelFrameInImage is in image coordinates, and scaling by zoomScale turns it into a
        // widget point. For example, a centre at (100, 40) at zoom 1.5 is clicked at (150, 60).
        // clearCalls runs first so only this click's notes are counted.
        const QRectF frame = view->mapChordLayersArray[i].labelFrameInImage();
        clearCalls();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, (frame.center() * view->zoomScale()).toPoint());
        EXPECT_TRUE(pumpUntil([this] { return !ons("piano").empty() || !ons("bass").empty(); }))
            << "label " << i << " " << view->mapChordLayersArray[i].chordSymbolLayer->string().toStdString();
    }

    QTest::mouseClick(allChords, Qt::LeftButton);
    EXPECT_TRUE(gms->hideFunctionsNotInProgression);
    EXPECT_FALSE(allChords->isSelected());
    EXPECT_EQ(visibleLabels(*view).size(), songOnly);
}

TEST_F(LaunchedProgram, TheFunctionsSwitchShowsRomanNumeralsOnTheMap)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVMapImageView* view = readyMap(main);
    ASSERT_NE(view, nullptr);
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    ASSERT_FALSE(gms->isFuntionalOn());
    plat::Button* functions = main->gFunctionalButton;
    ASSERT_NE(functions, nullptr);
    EXPECT_FALSE(functions->isSelected());
    // Letter names start with A to G. Roman numerals may carry a leading flat or sharp sign,
    // either as ASCII b and # or as the music signs. The pattern is anchored only at the start, so
    // suffixes such as "7" still match.
    const QRegularExpression letters(QStringLiteral("^[A-G]"));
    const QRegularExpression roman(QStringLiteral("^[b#♭♯]?(VII|VI|V|IV|III|II|I|vii|vi|v|iv|iii|ii|i)"));
    const std::vector<size_t> shown = visibleLabels(*view);
    ASSERT_FALSE(shown.empty());
    for (size_t i : shown)
        EXPECT_TRUE(letters.match(view->mapChordLayersArray[i].chordSymbolLayer->string()).hasMatch()) << i;

    QTest::mouseClick(functions, Qt::LeftButton);
    EXPECT_TRUE(gms->isFuntionalOn());
    EXPECT_TRUE(functions->isSelected());
    for (size_t i : shown) {
        const QString text = view->mapChordLayersArray[i].chordSymbolLayer->string();
        EXPECT_TRUE(roman.match(text).hasMatch()) << i << " " << text.toStdString();
    }
    QTest::mouseClick(functions, Qt::LeftButton);
    EXPECT_FALSE(gms->isFuntionalOn());
    EXPECT_FALSE(functions->isSelected());
    for (size_t i : shown)
        EXPECT_TRUE(letters.match(view->mapChordLayersArray[i].chordSymbolLayer->string()).hasMatch()) << i;
}

TEST_F(LaunchedProgram, ATouchedChordShowsItsNameAndNotesNearTheSpriteWhileItSounds)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    app->window()->show();
    QRVMapImageView* view = readyMap(main);
    ASSERT_NE(view, nullptr);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = false;
    main->progressionFunctionsVisibilityChanged();
    const size_t dominant = 3;
    const QRectF frame = view->mapChordLayersArray[dominant].labelFrameInImage();
    // Both the corner and the size are scaled, so shown is the label's rectangle in widget
    // coordinates. Its centre is clicked here and its edges are used again for the caption checks.
    const QRectF shown(frame.topLeft() * view->zoomScale(), frame.size() * view->zoomScale());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, shown.center().toPoint());
    ASSERT_NE(view->chordCaption, nullptr);
    EXPECT_TRUE(view->chordCaption->isVisible());
    const QString text = view->chordCaption->text();
    EXPECT_TRUE(text.startsWith(
        QRVStructure::chordSymbolAsNormalText(view->mapChordLayersArray[dominant].chordSymbolLayer->string())))
        << text.toStdString();
    // Every caption is plain text: no chord-font sign ("F^" for Fmaj7) is left.
    for (size_t label = 0; label < std::min<size_t>(view->mapChordLayersArray.size(), 8); ++label) {
        const QRectF at = view->mapChordLayersArray[label].labelFrameInImage();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, (at.center() * view->zoomScale()).toPoint());
        // Only the first caption line, the chord name, is checked. The note names on the following
        // lines can legitimately contain characters such as "#".
        const QString caption = view->chordCaption->text().section('\n', 0, 0);
        for (const QChar sign : {QChar('^'), QChar('.'), QChar('@'), QChar('&'), QChar(0x201C)})
            EXPECT_FALSE(caption.contains(sign)) << caption.toStdString();
    }
    // The dominant's label is clicked again so that a caption is showing while its geometry and
    // its fading are checked below.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, shown.center().toPoint());
    // The notes that sound, lowest first: the root of the dominant of the
    // open song's key (the map's key) is among them.
    const QStringList notes = text.section('\n', 1).split(' ', Qt::SkipEmptyParts);
    EXPECT_GE(notes.size(), 3) << text.toStdString();
    // The dominant's root lies seven semitones above the key's root. With the key at 2 this gives
    // (2 + 7) % 12 = 9, note 69, "A4", which becomes "A" once chopped(1) drops the octave digit.
    // Both flat and sharp spellings are accepted, because enharmonic names such as Bb and A# can
    // both appear.
    const int key = int(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mapKeySM().rootMod12);
    const QString flatName = QRVChordCaption::noteName(60 + (key + 7) % 12, false).chopped(1);
    const QString sharpName = QRVChordCaption::noteName(60 + (key + 7) % 12, true).chopped(1);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const QString& n) {
        return n.chopped(1) == flatName || n.chopped(1) == sharpName;
    })) << text.toStdString();
    // Beside the label, inside the map.
    const QRect caption = view->chordCaption->geometry();
    // The caption is horizontally centred on the label within half its own width plus one pixel.
    EXPECT_LT(std::abs(caption.center().x() - shown.center().x()), caption.width() / 2.0 + 1);
    // The caption sits either above the label (its bottom within 12 px of the label's top) or
    // below it (its top within 12 px of the label's bottom).
    EXPECT_LT(std::min(std::abs(caption.bottom() - shown.top()), std::abs(caption.top() - shown.bottom())), 12.0);
    EXPECT_TRUE(view->rect().contains(caption));
    EXPECT_TRUE(pumpUntil([view] { return !view->chordCaption->isVisible(); })) << "gone when the chord has faded";
    EXPECT_EQ(QRVChordCaption::noteName(60, false), "C4");
    EXPECT_EQ(QRVChordCaption::noteName(46, false), "Bb2");
    EXPECT_EQ(QRVChordCaption::noteName(66, true), "F#4");
}

// The main screen at the two window sizes of a laptop and a desktop, with
// every chord of the level and roman numerals: the bar shows every button
// whole. With BREVANT_ARTIFACTS set, the renders are kept as PNG files.
TEST_F(LaunchedProgram, TheMainScreenAt1024And1600WithAllChordsAndFunctions)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    // Tips are switched off so that no tip covers the bar or the map in the checks and renders.
    QRVHelpTipsMaster::sharedHelpTipsMaster().setHelpTipsOn(false);
    plat::MainWindow* window = app->window();
    window->show();
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Each switch is clicked only when it is still off, so both end up on whatever state the
    // launch left.
    if (gms->hideFunctionsNotInProgression)
        QTest::mouseClick(main->gAllChordsButton, Qt::LeftButton);
    if (!gms->isFuntionalOn())
        QTest::mouseClick(main->gFunctionalButton, Qt::LeftButton);
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        window->resize(size);
        // A condition that is always true only drains pending events. The extra 200 ms gives the
        // resize time to settle before the sizes are read.
        pumpUntil([] { return true; });
        QTest::qWait(200);
        EXPECT_EQ(window->size(), size);
        for (QAbstractButton* b : main->globalButtonsContainer->findChildren<QAbstractButton*>()) {
            EXPECT_LE(b->geometry().right(), main->globalButtonsContainer->width()) << b->objectName().toStdString();
            // A button narrower than its size hint would show its title cut off. The button's
            // object name identifies it in the failure message.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString() << " is cut";
        }
        QRVMapImageView* view = readyMap(main);
        ASSERT_NE(view, nullptr);
        EXPECT_GT(visibleLabels(*view).size(), 7u);
        const QString folder = qEnvironmentVariable("BREVANT_ARTIFACTS");
        if (!folder.isEmpty())
            window->grab().save(QStringLiteral("%1/main-%2x%3.png").arg(folder).arg(size.width()).arg(size.height()));
    }
}

TEST(MainWindowFrame, AFirstStartFillsTheAvailableAreaUpTo1600By1000)
{
    struct Case {
        QRect available;
        QRect frame;
    };
    // An area no larger than 1600 by 1000 is filled whole. A larger area gets a centred 1600 by
    // 1000 frame: 2560 wide gives x = (2560 − 1600) / 2 = 480, and y = 28 + (1412 − 1000) / 2 =
    // 234. A side that fits is kept as it is, so a 1280-wide area keeps its width while its 1024
    // height shrinks to 1000 at y = 12.
    for (const Case& c :
         {Case{QRect(0, 0, 1024, 740), QRect(0, 0, 1024, 740)}, Case{QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 1000)},
          Case{QRect(0, 28, 2560, 1412), QRect(480, 234, 1600, 1000)},
          Case{QRect(1920, 0, 1280, 1024), QRect(1920, 12, 1280, 1000)}})
        EXPECT_EQ(plat::MainWindow::firstFrame(c.available), c.frame) << c.available.width();
}

TEST(MainWindowFrame, AStoredFrameIsKeptInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    struct Case {
        const char* stored;
        QRect frame;
    };
    // A frame that overflows is pushed back so that its far edge meets the screen's: 900 + 900
    // exceeds 1280, so x = 1280 − 900 = 380, and 500 + 600 exceeds 800, so y = 200. Empty text,
    // text that does not parse and a zero width all fall back to the first frame, which is the
    // whole 1280 by 800 area.
    for (const Case& c : {Case{"100,50,900,600", QRect(100, 50, 900, 600)},
                          Case{"900,500,900,600", QRect(380, 200, 900, 600)},   // moved back on screen
                          Case{"-400,-20,3000,2000", QRect(0, 0, 1280, 800)},   // never larger than the screen
                          Case{"3000,3000,500,400", QRect(780, 400, 500, 400)}, // a screen that went away
                          Case{"", QRect(0, 0, 1280, 800)},                     // nothing stored: first frame
                          Case{"1,2,x,4", QRect(0, 0, 1280, 800)}, Case{"10,10,0,300", QRect(0, 0, 1280, 800)}})
        EXPECT_EQ(plat::MainWindow::restoredFrame(QString::fromLatin1(c.stored), screen), c.frame) << c.stored;
}

TEST_F(LaunchedProgram, TheWindowAndTheSplitComeBackAtTheNextLaunchAndThePanelsGrowWithTheWindow)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    plat::MainWindow* window = app->window();
    window->show();
    window->setGeometry(QRect(30, 40, 1100, 720));
    main->splitController->setSplitProportion(0.35);
    pumpUntil([] { return true; });
    const QSize content = main->contentView->size();
    window->resize(1180, 780);
    pumpUntil([] { return true; });
    // The content view grows by exactly the window's growth of 80 by 60 pixels. The split keeps
    // its 0.35 share, with a one-pixel offset and a tolerance of 1.5.
    EXPECT_EQ(main->contentView->width(), content.width() + 80) << "the panels grow with the window";
    EXPECT_EQ(main->contentView->height(), content.height() + 60);
    EXPECT_NEAR(main->splitController->topView->height(), main->splitController->height() * 0.35 + 1, 1.5);

    // Opening a song kept the split no longer: the share stays the user's.
    main->loadProgression(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID);
    pumpUntil([] { return true; });
    EXPECT_DOUBLE_EQ(QRVGmsExtension::shared().splitTopPercentageHeight, 0.35);
    EXPECT_NEAR(main->splitController->topView->height(), main->splitController->height() * 0.35 + 1, 1.5);

    const QRect frame = window->geometry();
    // Terminating writes the split share and the window frame to the defaults. A fresh
    // QRVGmsExtension and a new MainWindow then read them back as the next start would.
    app->terminate();
    // The next start reads the split and the window's frame back.
    EXPECT_DOUBLE_EQ(QRVGmsExtension().splitTopPercentageHeight, 0.35);
    const QString stored = plat::UserDefaults::standard().stringForKey("windowFrame");
    EXPECT_EQ(stored,
              QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    plat::MainWindow next;
    EXPECT_EQ(next.geometry(), plat::MainWindow::restoredFrame(stored, next.screen()->availableGeometry()));
    // The restored size equals the saved one, shrunk to the available area only on a screen that
    // is too small for it.
    EXPECT_EQ(next.geometry().size(), frame.size().boundedTo(next.screen()->availableGeometry().size()));
}

TEST_F(LaunchedProgram, SpacePlaysAndStopsAndTheOnOffButtonsShowTheirState)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return leadSheet() && sheetChordCount() > 0; }));
    app->window()->show();
    // Space works both on a child widget, the inversions panel, and on the main screen itself, and
    // it toggles playback in both directions.
    QTest::keyClick(main->inversionsPanelVC, Qt::Key_Space);
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    QTest::keyClick(main, Qt::Key_Space);
    EXPECT_TRUE(pumpUntil([main] { return !main->playButton->isSelected(); }));

    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    struct Toggle {
        plat::Button* button;
        std::function<bool()> setting;
    };
    for (const Toggle& t : {Toggle{main->gDoubleBreaksButton, [&sss] { return sss.doubleBreaks; }},
                            Toggle{main->gAutoSpacingButton, [&sss] { return sss.autoStaffLayout; }},
                            Toggle{main->gStageModeButton, [&sss] { return sss.stageModeIsOn; }}}) {
        // Each toggle is clicked twice. Before and after every click, the button's selected state
        // must equal its setting, so a button that drifts out of step fails on either transition.
        for (int click = 0; click < 2; ++click) {
            EXPECT_EQ(t.button->isSelected(), t.setting()) << t.button->objectName().toStdString();
            QTest::mouseClick(t.button, Qt::LeftButton);
            EXPECT_EQ(t.button->isSelected(), t.setting()) << t.button->objectName().toStdString();
        }
    }
}

TEST_F(LaunchedProgram, EveryIconButtonNamesWhatItDoes)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    std::vector<QAbstractButton*> buttons;
    for (QWidget* area : {static_cast<QWidget*>(main->rightToolBarView), static_cast<QWidget*>(main->inversionsPanelVC),
                          static_cast<QWidget*>(main->globalButtonsContainer)})
        for (QAbstractButton* b : area->findChildren<QAbstractButton*>())
            buttons.push_back(b);
    for (QWidget* item : main->rightNavigationItems())
        if (auto* b = qobject_cast<QAbstractButton*>(item))
            buttons.push_back(b);
    // The four button groups together must give at least 34 buttons, so an area that fails to
    // build its buttons cannot pass by having none.
    EXPECT_GE(buttons.size(), 9u + 6u + 15u + 4u);
    for (QAbstractButton* b : buttons)
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
}

TEST_F(LaunchedProgram, EscapeAndCloseEndTheVoicingPlayersCatalogueAndTheSongEditorMenu)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    app->window()->show();
    for (bool byEscape : {true, false}) {
        main->showVoicingPlayersCatalog();
        auto* catalogue = main->presentedScreen();
        ASSERT_NE(catalogue, nullptr);
        auto* close = catalogue->findChild<QAbstractButton*>(QStringLiteral("dismissButton"));
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(pumpUntil([close] { return close->isVisible(); }));
        EXPECT_EQ(close->text(), "Close");
        // Escape is sent to the button bar, not to the catalogue, so the key has to reach the
        // presented screen from elsewhere in the window.
        if (byEscape)
            QTest::keyClick(main->globalButtonsContainer, Qt::Key_Escape);
        else
            QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; })) << byEscape;
    }

    // The song editor menu: Escape closes it, and so does its button again
    // (the first Escape closes a tip when one shows).
    QRVHelpTipsMaster::sharedHelpTipsMaster().setHelpTipsOn(false);
    for (bool byEscape : {true, false}) {
        main->toggleOpenClose(main->editorToolButton);
        ASSERT_TRUE(main->menuIsOpen);
        ASSERT_NE(main->menuController(7), nullptr);
        if (byEscape)
            QTest::keyClick(main, Qt::Key_Escape);
        else
            main->toggleOpenClose(main->editorToolButton);
        EXPECT_TRUE(pumpUntil([main] { return !main->menuIsOpen; })) << byEscape;
        EXPECT_FALSE(main->rightMenuView->isVisible());
    }
}

TEST_F(LaunchedProgram, ATipShowsOnceInsideTheWindowUntilTipsAreSwitchedOnAgain)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    app->window()->show();
    QRVHelpTipsMaster& tips = QRVHelpTipsMaster::sharedHelpTipsMaster();
    tips.setHelpTipsOn(false);
    main->helpTipButton->setSelected(false);
    // The button is deselected first so that toggleTips switches tips on, which lets every tip
    // show once more.
    main->toggleTips(); // on again: every tip may show once more
    ASSERT_TRUE(tips.helpTipsIsOn);
    pumpUntil([] { return true; });
    // Any tips left over from the launch are closed, so count() starts from zero and sees only the
    // tips this test causes.
    for (auto* tip : main->window()->findChildren<QRVPopOverTipViewController*>())
        tip->close();
    pumpUntil([] { return true; });
    const auto count = [main] {
        int n = 0;
        for (auto* tip : main->window()->findChildren<QRVPopOverTipViewController*>())
            n += tip->isVisible();
        return n;
    };

    // The split-line tip came back at every layout change.
    main->splitController->setNeedsLayout();
    pumpUntil([] { return true; });
    ASSERT_EQ(count(), 1);
    auto* tip = main->window()->findChildren<QRVPopOverTipViewController*>().last();
    const QRect window(main->window()->mapToGlobal(QPoint(0, 0)), main->window()->size());
    EXPECT_TRUE(window.contains(tip->globalFrame())) << "inside the window";
    tip->close();
    pumpUntil([] { return true; });
    // Three more layout changes and song loads must not bring the closed split tip back.
    for (int i = 0; i < 3; ++i) {
        main->splitController->setNeedsLayout();
        main->loadProgression(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID);
        pumpUntil([] { return true; });
    }
    EXPECT_EQ(count(), 0) << "a tip shows once";

    // The menu tips at the tips button, at the window's right edge, also
    // stay inside the window.
    main->toggleOpenClose(main->shareMenuButton);
    pumpUntil([] { return true; });
    ASSERT_EQ(count(), 1);
    tip = main->window()->findChildren<QRVPopOverTipViewController*>().last();
    EXPECT_TRUE(window.contains(tip->globalFrame()));
    tip->close();
    // The menu is closed and opened once more. Its tip has already been shown, so none appears.
    main->toggleOpenClose(main->shareMenuButton);
    main->toggleOpenClose(main->shareMenuButton);
    pumpUntil([] { return true; });
    EXPECT_EQ(count(), 0);

    // Turning tips off and then on resets what was shown, so the menu's tip appears again on the
    // next opening.
    main->toggleTips(); // off
    main->toggleTips(); // on: the tips show again
    main->toggleOpenClose(main->shareMenuButton);
    main->toggleOpenClose(main->shareMenuButton);
    pumpUntil([] { return true; });
    EXPECT_EQ(count(), 1);
}

TEST_F(LaunchedProgram, AClickOutsideATipClosesItAndReachesWhatWasClicked)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    app->window()->show();
    QRVHelpTipsMaster& tips = QRVHelpTipsMaster::sharedHelpTipsMaster();
    tips.setHelpTipsOn(true);
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    const bool before = sss.doubleBreaks;
    QRVPopOverTipViewController* tip = presentPopOverTip(main, QStringLiteral("A tip"), main->helpTipButton, true);
    ASSERT_NE(tip, nullptr);
    QPointer<QRVPopOverTipViewController> watched(tip);
    // The click goes to the toggle button while the tip is open. The button must still flip
    // doubleBreaks, and the tip must be deleted, which clears the QPointer.
    QTest::mouseClick(main->gDoubleBreaksButton, Qt::LeftButton);
    EXPECT_NE(sss.doubleBreaks, before) << "the click reached the button";
    EXPECT_TRUE(pumpUntil([watched] { return !watched; })) << "and closed the tip";

    // A click on the tip itself closes it and goes nowhere else.
    tip = presentPopOverTip(main, QStringLiteral("Another tip"), main->gDoubleBreaksButton, false);
    ASSERT_NE(tip, nullptr);
    watched = tip;
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_TRUE(pumpUntil([watched] { return !watched; }));
    // doubleBreaks still differs from before only because of the first click: the click on the tip
    // changed nothing.
    EXPECT_NE(sss.doubleBreaks, before);
}

} // namespace
