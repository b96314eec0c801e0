/*
 * These tests check QRVPlayingChordInMap, the marker placed under a parent layer at the chord
 * being played: its shape chosen by the inversion, its place relative to the label's rectangle,
 * and its flash-and-fade opacity. SetUp switches the shared AnimationClock to manual, so animation
 * time moves only when a test calls advance, and TearDown switches it back because the clock is
 * shared by other tests. SetUp also clears isMovingSprite, so the marker jumps to each new place
 * unless a test turns sliding on.
 */
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVPlayingChordInMap.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/AnimationClock.h"
#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

class PlayingSprite : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::AnimationClock::shared().setManual(true);
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isMovingSprite = false;
    }
    void TearDown() override { plat::AnimationClock::shared().setManual(false); }

    // processEvents runs the events queued so far; the fade is queued by show and starts only
    // after this turn.
    static void runMainQueue() { QCoreApplication::processEvents(); }

    // Declared before the sprite, because members are initialised in declaration order and the
    // sprite takes the parent in its constructor.
    std::shared_ptr<plat::Layer> parent = std::make_shared<plat::Layer>();
    QRVPlayingChordInMap sprite{parent};
};

TEST_F(PlayingSprite, InvisibleUntilTheFirstChord)
{
    EXPECT_EQ(sprite.circleLayer->opacity(), 0.0);
    EXPECT_EQ(sprite.circleLayer->superlayer(), parent);
    EXPECT_EQ(sprite.circleLayer->fillColor(), QRVBRVColorMaster::sharedColorMaster().currentTheme().spriteColor);
}

TEST_F(PlayingSprite, ALabelFortyByTwentyGivesASixtyBoxCentredSlightlyBelow)
{
    const QRectF label(100, 50, 40, 20); // mid (120, 60)
    sprite.show(0, label);
    EXPECT_EQ(sprite.circleLayer->path().boundingRect(), QRectF(0, 0, 60, 60));
    // The 60-wide box is centred on the label's mid x: 120 - 30 = 90. It sits at 60 - 27.6 = 32.4
    // in y, so its centre at 62.4 is 2.4 below the label's middle.
    EXPECT_NEAR(sprite.circleLayer->position().x(), 120 - 30, 1e-9);
    EXPECT_NEAR(sprite.circleLayer->position().y(), 60 - 27.6, 1e-9);
}

TEST_F(PlayingSprite, ShapeFollowsTheInversion)
{
    const QRectF label(0, 0, 40, 20);
    // Element counts of the drawn paths: circle (an ellipse of 4 curves),
    // teardrop (3 quadratic curves), pentagon and heptagon (closed polygons
    // of n + 1 points), bell (two lines and two curves).
    auto elementsFor = [&](qint64 inversion) {
        sprite.show(inversion, label);
        return sprite.circleLayer->path().elementCount();
    };
    const int circle = elementsFor(0);
    // Inversion 5 and inversion -1 both fall back to the circle.
    EXPECT_EQ(elementsFor(5), circle);
    EXPECT_EQ(elementsFor(-1), circle);
    EXPECT_NE(elementsFor(1), circle);
    EXPECT_EQ(elementsFor(2), 6); // move + 5 lines back to the start
    EXPECT_EQ(elementsFor(3), 8); // move + 7 lines back to the start
    const int bell = elementsFor(4);
    EXPECT_NE(bell, circle);
    // The bell's flat top runs from 0.7 e back to 0.3 e.
    const QPainterPath path = sprite.circleLayer->path();
    // With the 60-wide box, the bell's top runs from 0.7 × 60 = 42 back to 0.3 × 60 = 18.
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(42, 0));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(18, 0));
}

TEST_F(PlayingSprite, PolygonPointsCloseOnThemselvesTurnedBack)
{
    // With five sides, six points come back, the last repeating the first; the expected first
    // point (10, 0) is the top of the circle.
    const auto points = QRVPlayingChordInMap::circlePoints(5, 10, 10, 10, 90);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_NEAR(points[0].x(), 10, 1e-9); // turned back by 90 degrees: the top
    EXPECT_NEAR(points[0].y(), 0, 1e-9);
    EXPECT_NEAR(points[5].x(), points[0].x(), 1e-9);
    EXPECT_NEAR(points[5].y(), points[0].y(), 1e-9);
    // A negative count gives no points.
    EXPECT_TRUE(QRVPlayingChordInMap::circlePoints(-1, 0, 0, 1, 0).empty());
}

TEST_F(PlayingSprite, FlashesThenFadesToRestingOpacityInTwoSeconds)
{
    sprite.show(0, QRectF(0, 0, 40, 20));
    // The fade starts one main-queue turn later; until then the sprite rests.
    EXPECT_NEAR(sprite.circleLayer->opacity(), 0.4, 1e-6);
    EXPECT_TRUE(sprite.circleLayer->animationKeys().empty());
    runMainQueue();
    ASSERT_EQ(sprite.circleLayer->animationKeys(), std::vector<QString>{"opacity"});
    plat::AnimationClock::shared().advance(0.0);
    EXPECT_NEAR(sprite.circleLayer->opacity(), 1.0, 1e-6);
    // The clock's advances add up: after 1 of the 2 seconds, the opacity is halfway from 1.0 to
    // 0.4, which is 0.7. The next 1.5 seconds pass the end of the fade, so the opacity rests at
    // 0.4 and the animation is removed.
    plat::AnimationClock::shared().advance(1.0);
    EXPECT_NEAR(sprite.circleLayer->opacity(), 0.7, 1e-3);
    plat::AnimationClock::shared().advance(1.5);
    EXPECT_NEAR(sprite.circleLayer->opacity(), 0.4, 1e-6);
    EXPECT_TRUE(sprite.circleLayer->animationKeys().empty());
}

TEST_F(PlayingSprite, AChordShownAgainDuringTheFadeStartsFromFullOpacity)
{
    sprite.show(0, QRectF(0, 0, 40, 20));
    runMainQueue();
    plat::AnimationClock::shared().advance(1.0);
    // Showing a chord again drops the running fade back to the resting 0.4, and the next queue
    // turn starts a new fade from 1.0.
    sprite.show(1, QRectF(100, 0, 40, 20));
    EXPECT_NEAR(sprite.circleLayer->opacity(), 0.4, 1e-6);
    runMainQueue();
    plat::AnimationClock::shared().advance(0.0);
    EXPECT_NEAR(sprite.circleLayer->opacity(), 1.0, 1e-6);
}

TEST_F(PlayingSprite, WithoutMovingSpriteTheMarkerJumps)
{
    sprite.show(0, QRectF(0, 0, 40, 20));
    sprite.show(0, QRectF(200, 0, 40, 20));
    // Jumping: the new label's mid x is 220, so the marker's x is 220 - 30 = 190.
    EXPECT_NEAR(sprite.circleLayer->position().x(), 220 - 30, 1e-9);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isMovingSprite = true;
    sprite.show(0, QRectF(0, 0, 40, 20));
    // Moving: it slides, so it is still on its way.
    plat::AnimationClock::shared().advance(0.0);
    plat::AnimationClock::shared().advance(0.1);
    // Sliding back towards x = 20 - 30 = -10, the marker is still short of it after 0.1 seconds,
    // and it has arrived after a further second.
    EXPECT_GT(sprite.circleLayer->position().x(), -10.0 + 1);
    plat::AnimationClock::shared().advance(1.0);
    EXPECT_NEAR(sprite.circleLayer->position().x(), -10, 1e-9);
}

} // namespace
