/*
 * Checks the map's settings cells, for level, key, colours, positions and the cadence editor, each
 * built alone and wired to a RecordingMapChanges that logs every map delegate call by name, keeps
 * the last function move and collects the heights the cells report. Before each test the fixture
 * builds the notes catalogue and registers the shell's cells, which the key cell needs for its
 * keyboard. Key changes pass through queued calls from keyboard to cell to the modulation service,
 * so those tests pump the main queue before reading the shared key. The cadence editor tests
 * change the program's shared cadences, and the first of them reloads the delivered arrows at its
 * end.
 */
#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/ui/QRVCadenceTableViewCell.h"
#include "Brevant/map/ui/QRVMapColorsTableViewCell.h"
#include "Brevant/map/ui/QRVMapKeyTableViewCell.h"
#include "Brevant/map/ui/QRVMapLevelsTableViewCell.h"
#include "Brevant/map/ui/QRVMapPositionsTableViewCell.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/Console.h"
#include "Platform/graphics/SystemColors.h"
#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include "MapKeyGuard.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the map: each delegate call adds a word to log, and the status callback adds the
// reported height to heights.
class RecordingMapChanges : public QRVMapChangesDelegate, public QRVExpandableTableCellViewStatusDelegate {
public:
    void mapChordColorsChanged() override { log << "colours"; }
    void mapColorThemeChanged() override { log << "theme"; }
    void mapLevelChanged() override { log << "level"; }
    void mapFunctionMoved(qint64 index, double relX, double relY) override
    {
        log << QStringLiteral("moved %1").arg(index);
        moved = {index, relX, relY};
    }
    void cellStatusChanged(const QRVIndexPath&, double height) override { heights.push_back(height); }
    QStringList log;
    // Index -1 until a first move arrives.
    std::tuple<qint64, double, double> moved{-1, 0, 0};
    std::vector<double> heights;
};

class MapCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        // The key cell's keyboard is the instruments' chooser, built by the
        // shell.
        QRVScreenRegistry::registerCells();
    }
    // One pass over pending events; a chain of two queued steps needs two calls.
    static void runMainQueue() { QCoreApplication::processEvents(); }
    const MapKeyGuard keyGuard;
    RecordingMapChanges changes;
};

TEST_F(MapCells, ChoosingLevelFourLightsOnlyItsButtonAndNamesIt)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Level 2 shows as button 1, so buttons are numbered from zero: button 3 chooses level 4.
    gms->curMapLevel = 2;
    QRVMapLevelsTableViewCell cell;
    cell.delegate = &changes;
    EXPECT_EQ(cell.titleLabel->text(), "Level: iii & Deceptive");
    EXPECT_EQ(cell.levelButtonsArray[0]->text(), "Basic Diatonic");
    // Before any choice only the current level's button has a look of the cell.
    EXPECT_TRUE(cell.levelButtonsArray[1]->isOn);
    EXPECT_FALSE(cell.levelButtonsArray[0]->isOn);
    cell.levelButtonsArray[3]->click();
    EXPECT_EQ(gms->curMapLevel, 4);
    EXPECT_EQ(cell.titleLabel->text(), "Level: Secondary Dominants");
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(cell.levelButtonsArray[i]->isOn, i == 3) << i;
    EXPECT_EQ(cell.levelButtonsArray[3]->backgroundColor(), QColor(Qt::white));
    // The chosen button has a white background, the others keep a grey title of 0.4.
    EXPECT_EQ(cell.levelButtonsArray[0]->titleColor(), QColor::fromRgbF(0.4f, 0.4f, 0.4f));
    // The level already chosen: looks alone, the map told again.
    cell.levelButtonsArray[3]->click();
    // Two entries: a click on the level already chosen still tells the map.
    EXPECT_EQ(changes.log, QStringList({"level", "level"}));
    EXPECT_EQ(cell.openHeight(), 336);
    EXPECT_EQ(cell.helpTipID(), 41);
}

TEST_F(MapCells, TouchingEWithSharpsAsksForEMajorWithSharps)
{
    // Root 0, accidental 0, major.
    QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = QRVMapKeySharpsMinor(0, 0, false);
    QRVMapKeyTableViewCell cell;
    cell.resize(320, 196);
    EXPECT_EQ(cell.headerLabel->text().left(5), "Key: ");
    EXPECT_TRUE(cell.headerLabel->text().endsWith(" Major"));
    EXPECT_EQ(cell.headerIconName(), "house");
    auto* keyboard = dynamic_cast<QRVMapKeyKeyboard*>(cell.keyboardView);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->parentWidget(), &cell);
    EXPECT_EQ(keyboard->keysArray.size(), 12u);
    EXPECT_EQ(keyboard->myCurRootMod12, 0);
    // With the enharmonic button selected the E key (pitch class 4) is asked for with accidental
    // 1, the sharps.
    cell.enharmonicButton->setSelected(true);
    QRVKeyLayer* e = keyboard->keyOfPitchClass(4);
    ASSERT_NE(e, nullptr);
    keyboard->keyTouched(*e);
    const QRVMapKeySharpsMinor asked = cell.keyFromControls();
    EXPECT_EQ(asked.rootMod12, 4);
    EXPECT_EQ(asked.accID, 1);
    EXPECT_FALSE(asked.mapIsInMinor);
    runMainQueue(); // the keyboard tells the cell, the cell asks the modulation service
    // The second pass lets the modulation service's change reach the shared key.
    runMainQueue();
    const QRVMapKeySharpsMinor key = QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
    EXPECT_EQ(key.rootMod12, 4);
    EXPECT_FALSE(key.mapIsInMinor);
    // The header is rebuilt from the key now in force, with the settings' accidental font.
    cell.refreshFromMapKey();
    EXPECT_EQ(cell.headerLabel->text(),
              "Key: " + QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mapKeyLSAccRegularFont() + " Major");
    EXPECT_TRUE(keyboard->keyOfPitchClass(4)->isRoot);
}

TEST_F(MapCells, TogglingMinorKeepsTheRootInForce)
{
    // Root 2 in major; toggling must change only the mode.
    QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = QRVMapKeySharpsMinor(2, 0, false);
    QRVMapKeyTableViewCell cell;
    cell.toggleMajorMinor();
    runMainQueue();
    const QRVMapKeySharpsMinor key = QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
    EXPECT_EQ(key.rootMod12, 2);
    EXPECT_TRUE(key.mapIsInMinor);
}

TEST_F(MapCells, TheKeyCellListensOnlyWhileOpen)
{
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = QRVMapKeySharpsMinor(0, 0, false);
    QRVMapKeyTableViewCell cell;
    // A closed cell is not the modulation service's delegate, so key changes do not reach it.
    EXPECT_NE(modulation.modulationMapKeyboardDelegate, &cell);
    modulation.changeMapKey(QRVMapKeySharpsMinor(9, 0, true));
    EXPECT_EQ(cell.headerIconName(), "house"); // closed: not told
    // Opening makes the cell the delegate and shows the key already in force, here 9 in minor,
    // changed while it was closed.
    cell.setOpen(true);
    EXPECT_EQ(modulation.modulationMapKeyboardDelegate, &cell);
    EXPECT_EQ(cell.headerIconName(), "house.circle.fill"); // shows the key in force
    EXPECT_TRUE(cell.headerLabel->text().endsWith(" minor"));
    cell.setOpen(false);
    // Closing clears the delegate to null rather than leaving it on the cell.
    EXPECT_EQ(modulation.modulationMapKeyboardDelegate, nullptr);
}

TEST_F(MapCells, ColoursCellHeightsFollowTheCustomiseViewAndTheSwitch)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->isPairColorsOn = false;
    QRVMapColorsTableViewCell cell;
    cell.statusDelegate = &changes;
    cell.delegate = &changes;
    // Closed height 124; opening the customise view reports 428, the switch adds 90 for 518 with
    // the cover view, and a second open call closes back to 124.
    EXPECT_EQ(cell.realMaxAltura, 124); // laid out closed
    EXPECT_EQ(cell.helpTipID(), 45);
    cell.openCustomizeViewAction();
    EXPECT_EQ(changes.heights.back(), 428);
    EXPECT_TRUE(cell.customizeImageHighlighted());
    EXPECT_FALSE(cell.tapaView->isVisibleTo(&cell));
    cell.colorsEnableSwitch->click();
    EXPECT_TRUE(gms->isPairColorsOn);
    EXPECT_EQ(changes.heights.back(), 518);
    EXPECT_TRUE(cell.tapaView->isVisibleTo(&cell));
    EXPECT_EQ(changes.log.back(), "colours");
    cell.openCustomizeViewAction();
    EXPECT_EQ(changes.heights.back(), 124);
    EXPECT_EQ(cell.openHeight(), 124);
}

TEST_F(MapCells, ColoursCellSelectionShowsTheCustomiseHighlightOfTheOpenView)
{
    QRVMapColorsTableViewCell cell;
    QRVExpandableTableViewCell& row = cell; // the menu selects through the base
    row.setSelected(true, false);
    EXPECT_FALSE(cell.customizeImageHighlighted()) << "closed customise view";
    cell.openCustomizeViewAction();
    // The platform's selection step may take the highlight off the image; the
    // cell puts back what its customise view shows, selected or not.
    for (bool selected : {true, false}) {
        // The highlight is taken off by hand, as the platform's selection step may do; setSelected
        // must restore it whatever the selection.
        cell.customizeImage->setProperty("highlighted", false);
        row.setSelected(selected, true);
        EXPECT_TRUE(cell.customizeImageHighlighted()) << selected;
    }
    cell.openCustomizeViewAction();
    cell.customizeImage->setProperty("highlighted", true);
    // With the customise view closed a stale highlight is removed.
    row.setSelected(true, false);
    EXPECT_FALSE(cell.customizeImageHighlighted());
}

TEST_F(MapCells, ColoursCellDrawsItsSwitchAtThreeQuartersAndAClickOnItSwitches)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->isPairColorsOn = false;
    QRVMapColorsTableViewCell cell;
    cell.resize(340, 518);
    cell.show();
    plat::Switch& toggle = *cell.colorsEnableSwitch;
    // The switch is drawn at 0.75 of its frame, centred on it, so a click at the frame's centre
    // still lands on the drawn switch.
    EXPECT_EQ(toggle.scale(), 0.75);
    const QRectF frame(toggle.rect());
    EXPECT_EQ(toggle.drawnRect().size(), frame.size() * 0.75);
    EXPECT_EQ(toggle.drawnRect().center(), frame.center());
    QTest::mouseClick(&toggle, Qt::LeftButton, Qt::NoModifier, frame.center().toPoint());
    EXPECT_TRUE(gms->isPairColorsOn);
}

TEST_F(MapCells, ColoursCellEditsTheChosenColourOfTheCurrentTheme)
{
    QRVBRVColorMaster& colours = QRVBRVColorMaster::sharedColorMaster();
    colours.curBRVColorTheme = 0;
    QRVMapColorsTableViewCell cell;
    cell.delegate = &changes;
    EXPECT_EQ(cell.hueSlider->titulo->text(), "Hue");
    EXPECT_EQ(cell.brightnessSlider->titulo->text(), "Brihtness");
    // Edit the inside colour, then change to the dark theme: the sliders show
    // the dark theme's inside colour.
    cell.insideButton->click();
    // The inside button makes tag 1 the colour the sliders edit.
    EXPECT_EQ(cell.curModifyingColorButtonTag, 1);
    cell.darkButton->click();
    EXPECT_EQ(colours.curBRVColorTheme, 1);
    // After the theme change the sliders hold the dark theme's inside colour.
    const auto [h, s, b] = hueSaturationBrightness(colours.dark->insideColor);
    EXPECT_NEAR(cell.brightnessSlider->floatValue(), b, 1e-3);
    EXPECT_NEAR(cell.saturationSlider->floatValue(), s, 1e-3);
    // A slider move sets the colour with alpha 1 and tells the map.
    changes.log.clear();
    cell.hueSlider->setFloatValue(0.3f);
    cell.saturationSlider->setFloatValue(0.8f);
    cell.brightnessSlider->setFloatValue(0.6f);
    // The change is handed to the cell explicitly after the three sliders are set.
    cell.valueChanged(cell.brightnessSlider);
    const QColor edited = colours.dark->insideColor;
    EXPECT_NEAR(edited.hsvHueF(), 0.3, 1e-3);
    EXPECT_EQ(edited.alphaF(), 1.0f);
    EXPECT_TRUE(changes.log.contains("colours"));
    // The playing button shows the player images tinted with the sprite colour.
    cell.openCustomizeViewAction();
    // The playing button swaps the inside label for player images tinted with the theme's sprite
    // colour; the outside button hides them again.
    cell.playingButton->click();
    EXPECT_TRUE(cell.playerInsideImage->isVisibleTo(&cell));
    EXPECT_FALSE(cell.insideLabel->isVisibleTo(&cell));
    EXPECT_EQ(QRVMapColorsTableViewCell::tintOf(*cell.playerInsideImage), colours.dark->spriteColor);
    cell.outisdeButton->click();
    EXPECT_FALSE(cell.playerInsideImage->isVisibleTo(&cell));
    // Reset puts only the current theme back.
    const QColor quillonOutside = colours.quillon->outsideColor;
    // Colour 0 is a theme's outside colour; quillon is made red while dark is current, so the
    // reset must leave it red.
    colours.quillon->setColor(0, Qt::red);
    cell.resetButton->click();
    EXPECT_NE(colours.dark->insideColor, edited);
    EXPECT_EQ(colours.quillon->outsideColor, QColor(Qt::red));
    // The colour master is shared by the program, so quillon's colour is put back by hand.
    colours.quillon->setColor(0, quillonOutside);
}

TEST_F(MapCells, ColoursSliderResetReturnsToTheShownColourWithoutChangingIt)
{
    QRVBRVColorMaster& colours = QRVBRVColorMaster::sharedColorMaster();
    colours.curBRVColorTheme = 1;
    QRVMapColorsTableViewCell cell;
    cell.delegate = &changes;
    const QColor before = colours.dark->outsideColor;
    const auto [h, s, b] = hueSaturationBrightness(before);
    changes.log.clear();
    {
        // Signals are blocked so the moved slider tells neither the cell nor the map; the reset
        // must then snap back to the shown saturation on its own, with no colour change and no
        // log.
        const QSignalBlocker block(cell.saturationSlider);
        cell.saturationSlider->setFloatValue(s > 0.5 ? 0.1f : 0.9f);
    }
    cell.resetAction(cell.saturationSlider);
    EXPECT_NEAR(cell.saturationSlider->floatValue(), s, 1e-3);
    EXPECT_EQ(colours.dark->outsideColor, before);
    EXPECT_TRUE(changes.log.isEmpty());
    // A touch shows the slider's labels in white, and light grey after it.
    emit cell.hueSlider->sliderPressed();
    EXPECT_EQ(cell.hueSlider->titulo->styleSheet(), QStringLiteral("color: %1;").arg(QColor(Qt::white).name()));
    cell.touchUpOutsideAction(cell.hueSlider);
    EXPECT_EQ(cell.hueSlider->valueView->styleSheet(),
              QStringLiteral("color: %1;").arg(plat::SystemColors::lightGray().name()));
}

TEST_F(MapCells, ColoursCellLabelsAreTheStandardDarkGreyExceptTheEditedOneInWhite)
{
    QRVMapColorsTableViewCell cell;
    // Tag 1 makes label 1 white and leaves every other label dark grey.
    cell.insideButton->click();
    for (size_t i = 0; i < cell.labelsArray.size(); ++i)
        EXPECT_EQ(cell.labelsArray[i]->property("textColour").value<QColor>(),
                  i == 1 ? QColor(Qt::white) : plat::SystemColors::darkGray())
            << i;
    // The theme names follow the same rule, with the current theme's name in white.
    const size_t current = size_t(QRVBRVColorMaster::sharedColorMaster().curBRVColorTheme);
    for (size_t i = 0; i < cell.namesLabelsArray.size(); ++i)
        EXPECT_EQ(cell.namesLabelsArray[i]->property("textColour").value<QColor>(),
                  i == current ? QColor(Qt::white) : plat::SystemColors::darkGray())
            << i;
}

TEST_F(MapCells, MovingTheXSliderSendsTheFunctionWithTheYLastShown)
{
    QRVMapPositionsTableViewCell cell;
    cell.delegate = &changes;
    EXPECT_EQ(cell.functionLabel->text(), QRVMapPositionsTableViewCell::mapLabel(0));
    // Choosing function 3 loads the y slider with its stored relY.
    cell.functionStepper->setValue(3);
    const QRVChordMapData& data = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray[3].chordFunctionData;
    EXPECT_NEAR(cell.ySlider->floatValue(), data.relY, 1e-6);
    cell.xSlider->setFloatValue(0.42f);
    cell.valueChanged(cell.xSlider);
    // The move carries function 3, the new x of 0.42 and the y shown, not a changed one.
    const auto [index, x, y] = changes.moved;
    EXPECT_EQ(index, 3);
    EXPECT_NEAR(x, 0.42, 1e-6);
    EXPECT_NEAR(y, data.relY, 1e-6);
    // The reset puts the slider back to the stored place without moving the label.
    changes.log.clear();
    // The reset returns x to the stored relX and sends no move.
    cell.resetAction(cell.xSlider);
    EXPECT_NEAR(cell.xSlider->floatValue(), data.relX, 1e-6);
    EXPECT_TRUE(changes.log.isEmpty());
}

TEST_F(MapCells, PositionsSliderLabelsTurnWhiteWhileTouchedAndGreyAfter)
{
    QRVMapPositionsTableViewCell cell;
    cell.delegate = &changes;
    const QString white = QStringLiteral("color: %1;").arg(QColor(Qt::white).name());
    const QString grey = QStringLiteral("color: %1;").arg(plat::SystemColors::lightGray().name());
    // Both sliders behave alike: white while pressed, light grey once released, and grey after a
    // touch that ends outside.
    for (QRVSlider* slider : {cell.xSlider.data(), cell.ySlider.data()}) {
        changes.log.clear();
        emit slider->sliderPressed();
        EXPECT_EQ(slider->titulo->styleSheet(), white);
        EXPECT_EQ(slider->valueView->styleSheet(), white);
        emit slider->sliderReleased();
        EXPECT_EQ(slider->titulo->styleSheet(), grey);
        EXPECT_EQ(slider->valueView->styleSheet(), grey);
        cell.touchDownAction(slider);
        cell.touchUpOutsideAction(slider);
        EXPECT_EQ(slider->titulo->styleSheet(), grey);
        // Touching alone moves no label.
        EXPECT_TRUE(changes.log.isEmpty());
    }
}

TEST_F(MapCells, CadenceEditorWritesTheControlsIntoTheArrow)
{
    QRVCadenceTableViewCell cell;
    const auto& arrow = cell.cadencesMaster->cadenceSpritesArray[0];
    // Drawing at 600 by 400 records that size in savedSize.
    arrow->drawPath(600, 400);
    const QPointF p0 = arrow->p0;
    cell.xcpSlider->setFloatValue(0.75f);
    cell.valueChanged(cell.xcpSlider);
    // The control point's x is the slider's float widened to double, and p0 stays put.
    EXPECT_EQ(arrow->cp.x(), double(0.75f));
    EXPECT_NEAR(arrow->p0.x(), p0.x(), 1e-6);
    EXPECT_EQ(arrow->savedSize, QSizeF(600, 400));
    cell.isArrowSwitch->setChecked(false);
    EXPECT_FALSE(arrow->needsArrow);
    // Without an arrowhead the path is drawn with four elements.
    EXPECT_EQ(arrow->shape->path().elementCount(), 4); // a bracket
    cell.dashPatternSegmented->button(1)->click();
    // Dash buttons 1 and 2 give patterns 5-3 and 2-4.
    EXPECT_EQ(arrow->shape->lineDashPattern(), (std::vector<double>{5, 3}));
    cell.dashPatternSegmented->button(2)->click();
    EXPECT_EQ(arrow->shape->lineDashPattern(), (std::vector<double>{2, 4}));
    // The edited arrow belongs to the program's shared cadences: the tests
    // after this one (the map's reference renders) see the delivered arrows,
    // with the levels from which each shows.
    cell.cadencesMaster->loadCadencesXML(QStringLiteral("cadences"));
    cell.cadencesMaster->buildPreviousFunctionCadences();
}

TEST_F(MapCells, CadenceEditorFollowsTheHighlightedArrowAndPrintsEveryCadence)
{
    QRVCadenceTableViewCell cell;
    const auto& master = cell.cadencesMaster;
    // The master tells the cell which arrow is highlighted only while the cell is its delegate;
    // the delegate is cleared again before the cell goes away.
    master->delegate = &cell;
    const auto target = master->cadenceSpritesArray[5];
    master->highlightCadence(target, 0, 0);
    EXPECT_EQ(cell.curCadIndex, 5);
    EXPECT_NEAR(cell.x0Slider->floatValue(), target->p0.x(), 1e-6);
    master->delegate = nullptr;
    // printXML both returns the text and writes it to the console, which is captured here.
    plat::ConsoleCapture console;
    const QString printed = cell.printXML();
    EXPECT_TRUE(printed.startsWith("<cadences>"));
    // One cadence element for each arrow of the master.
    EXPECT_EQ(printed.count("<cadence>"), qsizetype(master->cadenceSpritesArray.size()));
    EXPECT_TRUE(console.lines().join("\n").contains("<cadences>"));
}

} // namespace
