/*
 * Tests the map configuration cell. Five on/off buttons each flip a setting in the shared
 * QRVGlobalMusicSettings and rewrite infoLabel, and with a delegate each flip sends one named
 * redraw request. A slider sets the cadence transparency and a switch sets the chord animation.
 * All tests share the settings singleton, so each sets the values it depends on before building
 * the cell. setOpen(true) makes the cell read the settings again.
 */
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "MenusTestSupport.h"
#include "Platform/ui/Switch.h"

#include <functional>

namespace {

using MapConfigurationCell = playbacktest::PlaybackFixture;
using Cell = QRVMapConfigurationTableViewCell;

// Shorthand for the shared settings that every cell in these tests reads and writes.
std::shared_ptr<QRVGlobalMusicSettings> gms()
{
    return QRVGlobalMusicSettings::sharedGlobalMusicSettings();
}

// Each button: the setting it shows, the call it makes and how its
// explanation begins in each state.
struct ButtonCase {
    const char* name;
    // Returns the cell's button as a raw pointer.
    std::function<QRVOnOffButtonTwoImages*(Cell&)> button;
    // Calls the cell's toggle slot directly rather than clicking the button.
    std::function<void(Cell&, QRVOnOffButtonTwoImages*)> action;
    // What the button should show, worked out from the settings. "functional" needs both flags,
    // and "all chords" is the negation of hideFunctionsNotInProgression.
    std::function<bool()> settingShown;
    const char* call;
    // For simplified accidentals the "on" text says odd accidentals are off, because the button
    // shows simpleAccidentals().
    const char* onText;
    const char* offText;
};

const std::vector<ButtonCase>& buttonCases()
{
    // Built once; the lambdas read the settings only when called.
    static const std::vector<ButtonCase> cases{
        {"functional", [](Cell& c) { return c.functionalButton.data(); },
         [](Cell& c, QRVOnOffButtonTwoImages* b) { c.toggleFunctional(b); },
         [] { return gms()->isFuntionalOn() && gms()->isMapFunctional; }, "mapChordSymbolsChanged",
         "Functional view is on.", "Functional view is off."},
        {"secondary", [](Cell& c) { return c.secondaryButton.data(); },
         [](Cell& c, QRVOnOffButtonTwoImages* b) { c.toggleSecondary(b); }, [] { return gms()->showOfWhatInFunctions; },
         "mapChordSymbolsChanged", "Secondary functions are on.", "Secondary functions are off."},
        {"simplified accidentals", [](Cell& c) { return c.simpleAccBtton.data(); },
         [](Cell& c, QRVOnOffButtonTwoImages* b) { c.toggleAcc(b); }, [] { return gms()->simpleAccidentals(); },
         "mapChordSymbolsChanged", "Odd accidentals are off.", "Odd accidentals are on."},
        {"all chords", [](Cell& c) { return c.showAllButton.data(); },
         [](Cell& c, QRVOnOffButtonTwoImages* b) { c.toggleShowAll(b); },
         [] { return !gms()->hideFunctionsNotInProgression; }, "progressionFunctionsVisibilityChanged",
         "Show all chords available is on.", "Show all chords is off."},
        {"cadences", [](Cell& c) { return c.cadenceButton.data(); },
         [](Cell& c, QRVOnOffButtonTwoImages* b) { c.toggleCadences(b); }, [] { return gms()->showCadencesIsOn; },
         "cadencesVisibilityChanged", "Show cadences is on.", "Show cadences is off."},
    };
    return cases;
}

TEST_F(MapConfigurationCell, EachButtonFlipsItsSettingExplainsItAndAsksForItsRedraw)
{
    for (const ButtonCase& c : buttonCases()) {
        // The setting and text must change either way; requests are recorded only when a delegate
        // is set.
        for (bool withDelegate : {true, false}) {
            Cell cell;
            menustest::RecordedMapChanges changes;
            if (withDelegate)
                cell.delegate = &changes;
            QRVOnOffButtonTwoImages* button = c.button(cell);
            const bool before = button->isSelected();
            EXPECT_EQ(before, c.settingShown()) << c.name;
            // Two flips bring the setting back to its start, so the shared settings end as the
            // test found them.
            for (int flip = 1; flip <= 2; ++flip) {
                c.action(cell, button);
                const bool on = flip == 1 ? !before : before;
                EXPECT_EQ(button->isSelected(), on) << c.name;
                EXPECT_EQ(c.settingShown(), on) << c.name << " flip " << flip;
                EXPECT_TRUE(cell.infoLabel->text().startsWith(on ? c.onText : c.offText))
                    << c.name << ": " << cell.infoLabel->text().toStdString();
            }
            const std::vector<QString> expected =
                withDelegate ? std::vector<QString>{c.call, c.call} : std::vector<QString>{};
            // One request per flip, both named after the button's call.
            EXPECT_EQ(changes.calls, expected) << c.name;
        }
    }
}

TEST_F(MapConfigurationCell, TurningShowAllOffHidesTheFunctionsOutsideTheSong)
{
    gms()->hideFunctionsNotInProgression = false;
    Cell cell;
    menustest::RecordedMapChanges changes;
    cell.delegate = &changes;
    // Holds because the setting was cleared just before the cell was built.
    ASSERT_TRUE(cell.showAllButton->isSelected());
    cell.showAllButton->click();
    EXPECT_TRUE(gms()->hideFunctionsNotInProgression);
    EXPECT_EQ(changes.calls, std::vector<QString>{"progressionFunctionsVisibilityChanged"});
    EXPECT_EQ(cell.infoLabel->text(),
              "Show all chords is off. The map is only showing the chords in the current progression.");
}

TEST_F(MapConfigurationCell, ReopeningFollowsAShowAllChangedElsewhere)
{
    gms()->hideFunctionsNotInProgression = false;
    Cell cell;
    // The main screen's "All chords" switch changes the setting meanwhile.
    gms()->hideFunctionsNotInProgression = true;
    // Opening reads the setting again, so the button follows the change made outside the cell.
    cell.setOpen(true);
    EXPECT_FALSE(cell.showAllButton->isSelected());
    gms()->hideFunctionsNotInProgression = false;
    cell.setOpen(false);
    cell.setOpen(true);
    EXPECT_TRUE(cell.showAllButton->isSelected());
}

TEST_F(MapConfigurationCell, TransparencyStartsAtOneWhateverIsStoredAndResetsToIt)
{
    // The stored 0.3 is deliberately not what the slider shows at start.
    gms()->mainCadencesAlpha = 0.3;
    Cell cell;
    menustest::RecordedMapChanges changes;
    cell.delegate = &changes;
    QRVSlider* slider = cell.cadencesTransparencySlider;
    EXPECT_EQ(slider->titulo->text(), "Cad. Transparency");
    EXPECT_FLOAT_EQ(slider->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider->snapTo, 1.0f);
    EXPECT_DOUBLE_EQ(gms()->mainCadencesAlpha, 0.3);

    slider->setFloatValue(0.25f);
    // The signal is emitted by the test itself; the cell's handler writes the value into the
    // settings.
    emit slider->floatValueChanged(0.25f);
    EXPECT_DOUBLE_EQ(gms()->mainCadencesAlpha, 0.25);
    // Resetting returns the slider to 1 and writes 1.0. Together with the change above, that is
    // two cadence redraw requests.
    cell.resetAction(slider);
    EXPECT_FLOAT_EQ(slider->floatValue(), 1.0f);
    EXPECT_DOUBLE_EQ(gms()->mainCadencesAlpha, 1.0);
    EXPECT_EQ(changes.calls, (std::vector<QString>{"cadencesVisibilityChanged", "cadencesVisibilityChanged"}));
}

// The animation switch writes isMovingSprite and rewrites the text, but sends no delegate call.
TEST_F(MapConfigurationCell, TheAnimationSwitchWritesItsSettingAndExplainsWithoutAskingForARedraw)
{
    gms()->isMovingSprite = true;
    Cell cell;
    menustest::RecordedMapChanges changes;
    cell.delegate = &changes;
    EXPECT_TRUE(cell.movingSpriteSwitch->isChecked());
    EXPECT_DOUBLE_EQ(cell.movingSpriteSwitch->scale(), 0.75);
    cell.movingSpriteSwitch->click();
    EXPECT_FALSE(gms()->isMovingSprite);
    EXPECT_TRUE(cell.infoLabel->text().startsWith("Animated playing chord is off."));
    cell.movingSpriteSwitch->click();
    EXPECT_TRUE(gms()->isMovingSprite);
    EXPECT_TRUE(cell.infoLabel->text().startsWith("Animated playing chord is on."));
    EXPECT_TRUE(changes.calls.empty());
}

TEST_F(MapConfigurationCell, TheTextsKeepTheirWording)
{
    Cell cell;
    // Six texts each: one per button at tags 0 to 4, plus the switch at tag 5.
    ASSERT_EQ(cell.onMessages.size(), 6);
    ASSERT_EQ(cell.offMessages.size(), 6);
    // The wording is compared character for character.
    EXPECT_EQ(cell.onMessages[2],
              "Odd accidentals are off. Double sharps, double flats and enhramonics of natural notes are show "
              "enharmonically. i.e. E# shown as F. Gx shown as A.");
    EXPECT_EQ(cell.onMessages[1],
              "Secondary functions are on. All secondary functions are shown with their target "
              "function. i.e.V7/VI");
    ASSERT_EQ(cell.buttonsArray.size(), 5u);
    for (size_t tag = 0; tag < cell.buttonsArray.size(); ++tag)
        EXPECT_EQ(cell.buttonsArray[tag]->property("tag").toInt(), int(tag));
    EXPECT_EQ(cell.movingSpriteSwitch->property("tag").toInt(), 5);
    EXPECT_EQ(cell.openHeight(), 280.0);
    EXPECT_EQ(cell.helpTipID(), 43);
}

} // namespace
