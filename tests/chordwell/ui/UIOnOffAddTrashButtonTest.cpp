/*
 * Tests the four-state button (new, on, off and trash), where each state has its own image and
 * tint drawn as a template. Once the trash gestures are registered, a drag out of a pressed on or
 * off button switches it to trash and stores the prior state in previousToTrashState. Lifting
 * outside then sets trashIsShowing. The next drag out while that flag is set restores the stored
 * state, and the release outside that follows clears the flag. The new state ignores drags and
 * toggles, and an unknown state number looks like new.
 */
#include "Chordwell/ui/UIOnOffAddTrashButton.h"
#include "Chordwell/core/K.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opaque, because setColor stores its colours with full alpha; the tints can then be compared
// exactly.
const QColor kRed = QColor::fromRgbF(1, 0, 0, 1);
const QColor kGreen = QColor::fromRgbF(0, 1, 0, 1);
const QColor kBlue = QColor::fromRgbF(0, 0, 1, 1);
const QColor kGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1);
const QColor kWhite = QColor::fromRgbF(1, 1, 1, 1);

// A shown 40 x 40 button with an image and a colour for each state and the
// trash gestures registered.
class TrashButton : public ::testing::Test {
protected:
    // Each state gets its own sprite and colour so that expectShows can tell the states apart;
    // false in loadImage stores an image without switching to its state, and false, 0 in setColor
    // asks for no fade.
    void SetUp() override
    {
        button = std::make_unique<UIOnOffAddTrashButton>(QRectF(0, 0, 40, 40));
        button->loadImage("rsprite", K::statusIsNew, false);
        button->loadImage("fsprite", K::statusIsOn, false);
        button->loadImage("ssprite", K::statusIsOff, false);
        button->loadImage("psprite", K::statusIsTrash, false);
        button->setColor(kGrey, K::statusIsNew, kWhite, false, 0);
        button->setColor(kGreen, K::statusIsOn, kWhite, false, 0);
        button->setColor(kBlue, K::statusIsOff, kWhite, false, 0);
        button->setColor(kRed, K::statusIsTrash, kWhite, false, 0);
        button->addTrashFunctionallity();
        button->addTrashFunctionallity(); // registering twice changes nothing
        button->show();
    }

    // A press inside, dragged out (and a little further), optionally released
    // outside.
    void dragOut(bool releaseOutside)
    {
        // From the centre to (60, 20) crosses the right edge; the second move stays outside, so no
        // second exit fires.
        QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(button.get(), QPoint(60, 20));
        QTest::mouseMove(button.get(), QPoint(70, 30));
        if (releaseOutside)
            QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(70, 30));
    }

    // Checks that the shown image equals the bundle sprite, that it is drawn as a template, and
    // that the tint is the given colour.
    void expectShows(const char* imageName, const QColor& tint)
    {
        ASSERT_TRUE(button->image().has_value());
        EXPECT_EQ(*button->image(), *UIButton::imageNamed(imageName)) << imageName;
        EXPECT_TRUE(button->imageIsTemplate());
        EXPECT_EQ(button->tintColor(), tint);
    }

    std::unique_ptr<UIOnOffAddTrashButton> button;
};

} // namespace

TEST_F(TrashButton, DragOutTrashesThenNextDragOutRestores)
{
    button->on();
    expectShows("fsprite", kGreen);

    // Drag out: trash, remembering "on".
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(20, 20));
    // The first exit while on switches to trash at once and shows the trash look.
    QTest::mouseMove(button.get(), QPoint(60, 20));
    EXPECT_TRUE(button->isTrash());
    EXPECT_EQ(button->previousToTrashState, K::statusIsOn);
    expectShows("psprite", kRed);
    // Back in and out again within the same press: still trash, not shown yet.
    QTest::mouseMove(button.get(), QPoint(20, 20));
    QTest::mouseMove(button.get(), QPoint(-20, 20));
    EXPECT_TRUE(button->isTrash());
    EXPECT_FALSE(button->trashIsShowing);
    // Lifted outside: the trash is showing.
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(-20, 20));
    EXPECT_TRUE(button->trashIsShowing);
    EXPECT_TRUE(button->isTrash());

    // The next drag out brings "on" back; lifting outside clears the mark.
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(20, 20));
    // Exits through the bottom edge (y 70 is past 40); with trashIsShowing set this restores on,
    // and the flag stays set until the release.
    QTest::mouseMove(button.get(), QPoint(20, 70));
    EXPECT_TRUE(button->isOn());
    expectShows("fsprite", kGreen);
    EXPECT_TRUE(button->trashIsShowing);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(20, 70));
    EXPECT_FALSE(button->trashIsShowing);
    EXPECT_TRUE(button->isOn());
}

// Off goes to trash and back the same way, so the stored state is not fixed to on.
TEST_F(TrashButton, OffStateIsRestoredToOff)
{
    button->off();
    dragOut(true);
    EXPECT_TRUE(button->isTrash());
    EXPECT_EQ(button->previousToTrashState, K::statusIsOff);
    // The first dragOut(true) left trashIsShowing set, so this drag restores off and its release
    // clears the flag.
    dragOut(true);
    EXPECT_TRUE(button->isOff());
    expectShows("ssprite", kBlue);
    EXPECT_FALSE(button->trashIsShowing);
}

TEST_F(TrashButton, ReleaseInsideAfterDragOutLeavesTrashNotShowing)
{
    button->on();
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(button.get(), QPoint(60, 20));
    QTest::mouseMove(button.get(), QPoint(20, 20));
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(button->isTrash());
    EXPECT_FALSE(button->trashIsShowing);
    // Without the mark a further drag out leaves the trash as it is.
    dragOut(false);
    EXPECT_TRUE(button->isTrash());
    EXPECT_EQ(button->previousToTrashState, K::statusIsOn);
}

TEST_F(TrashButton, NewStateIgnoresDragsAndToggle)
{
    // In the new state a drag out does not trash the button, and a toggle does not switch it.
    button->new_();
    expectShows("rsprite", kGrey);
    dragOut(false);
    EXPECT_TRUE(button->isNew());
    button->toggleOnOff();
    EXPECT_TRUE(button->isNew());
    expectShows("rsprite", kGrey);
}

TEST_F(TrashButton, ToggleSwapsOnAndOffOnly)
{
    button->on();
    button->toggleOnOff();
    EXPECT_TRUE(button->isOff());
    expectShows("ssprite", kBlue);
    button->toggleOnOff();
    EXPECT_TRUE(button->isOn());
    // trash() enters trash directly, and toggleOnOff then leaves it there.
    button->trash();
    button->toggleOnOff();
    EXPECT_TRUE(button->isTrash());
    expectShows("psprite", kRed);
}

TEST_F(TrashButton, UnknownStateShowsTheNewLook)
{
    // 7 is stored as given, but no state predicate holds, and both the image and the colour fall
    // back to those of new.
    button->changeState(7);
    EXPECT_EQ(button->statusInt, 7);
    expectShows("rsprite", kGrey);
    EXPECT_FALSE(button->isNew() || button->isOn() || button->isOff() || button->isTrash());
    EXPECT_EQ(*button->curStateColor(), kGrey);
}

TEST(UIOnOffAddTrashButton, SetColorFadesOnlyNewAndOff)
{
    // Alpha 0.5 goes in, and every stored colour below comes out with alpha 1.
    const QColor c = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    const QColor bkg = QColor::fromRgbF(1, 1, 1, 1);
    UIOnOffAddTrashButton button;
    for (qint64 state : {0, 1, 2, 3})
        button.setColor(c, state, bkg, true, 0.5);
    // Faded is c blended halfway with the white background: 0.2 becomes 0.6, 0.4 becomes 0.7 and
    // 0.6 becomes 0.8, made opaque. Only the new and off slots get it.
    const QColor faded = QColor::fromRgbF(0.6f, 0.7f, 0.8f, 1);
    const QColor plain = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 1);
    // Compares all four channels within 1e-4, and is false when the optional is empty.
    auto near = [](const std::optional<QColor>& a, const QColor& b) {
        return a && std::abs(a->redF() - b.redF()) < 1e-4 && std::abs(a->greenF() - b.greenF()) < 1e-4 &&
            std::abs(a->blueF() - b.blueF()) < 1e-4 && std::abs(a->alphaF() - b.alphaF()) < 1e-4;
    };
    EXPECT_TRUE(near(button.newColor, faded));
    EXPECT_TRUE(near(button.offColor, faded));
    EXPECT_TRUE(near(button.onColor, plain));
    EXPECT_TRUE(near(button.trashColor, plain));

    // State 2 is the off slot; without fade it holds c made opaque.
    button.setColor(c, 2, bkg, false, 0.5);
    EXPECT_TRUE(near(button.offColor, plain));
    // Another state changes nothing, and setting a colour shows nothing.
    button.setColor(QColor::fromRgbF(0, 0, 0, 1), 5, bkg, false, 0);
    EXPECT_TRUE(near(button.newColor, faded));
    EXPECT_FALSE(button.image().has_value());
}

TEST(UIOnOffAddTrashButton, LoadImageAsInitialStateShowsIt)
{
    UIOnOffAddTrashButton button;
    // A new button starts in new, with 1 stored as the pre-trash state.
    EXPECT_EQ(button.statusInt, K::statusIsNew);
    EXPECT_EQ(button.previousToTrashState, 1);
    button.setColor(QColor::fromRgbF(0, 1, 0, 1), K::statusIsOff, QColor::fromRgbF(1, 1, 1, 1), false, 0);
    // With false the image is only stored: the state stays new and nothing is shown.
    button.loadImage("tsprite", K::statusIsOn, false);
    EXPECT_EQ(button.statusInt, K::statusIsNew);
    EXPECT_FALSE(button.image().has_value());

    // True stores the off image and also switches to off, showing it tinted in the off colour set
    // earlier.
    button.loadImage("tstaticsprite", K::statusIsOff, true);
    EXPECT_TRUE(button.isOff());
    ASSERT_TRUE(button.image().has_value());
    ASSERT_TRUE(UIButton::imageNamed("tstaticsprite").has_value());
    EXPECT_EQ(*button.image(), *UIButton::imageNamed("tstaticsprite"));
    EXPECT_EQ(*button.curStateImage(), *button.offImage);
    EXPECT_EQ(button.tintColor(), QColor::fromRgbF(0, 1, 0, 1));

    // Any other state number loads the new image.
    button.loadImage("psprite", 9, false);
    EXPECT_EQ(*button.newImage, *UIButton::imageNamed("psprite"));
}

TEST(UIOnOffAddTrashButton, WithoutRegistrationDragsChangeNothing)
{
    // Without addTrashFunctionallity, a drag out and a release outside leave the button on with no
    // trash mark.
    UIOnOffAddTrashButton button(QRectF(0, 0, 40, 40));
    button.show();
    button.on();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&button, QPoint(60, 20));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(button.isOn());
    EXPECT_FALSE(button.trashIsShowing);
}
