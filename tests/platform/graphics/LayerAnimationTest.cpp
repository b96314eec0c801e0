#include "Platform/graphics/AnimationClock.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/Transaction.h"

#include <QPainterPath>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Every animation here runs on the shared clock switched to manual: time
// moves only when the test advances it, so no step depends on the machine's
// speed or load.
class LayerAnimation : public ::testing::Test {
protected:
    void SetUp() override { AnimationClock::shared().setManual(true); }
    void TearDown() override { AnimationClock::shared().setManual(false); }
    static void advance(double seconds) { AnimationClock::shared().advance(seconds); }
};

} // namespace

// An animation moves the value through the range and stops at the final
// value, telling its callback that it finished.
TEST_F(LayerAnimation, DrivesPositionAndOpacityToTheirFinalValues)
{
    auto layer = std::make_shared<Layer>();
    layer->setPosition(QPointF(0, 0));
    int stops = 0;
    bool finished = false;
    Animation move{"position", QPointF(0, 0), QPointF(100, 50), 0.4, [&](bool f) {
                       ++stops;
                       finished = f;
                   }};
    ASSERT_TRUE(layer->addAnimation("move", move));
    ASSERT_TRUE(layer->addAnimation("fade", Animation{"opacity", 1.0, 0.4, 0.2, {}}));
    EXPECT_EQ(layer->animationKeys().size(), 2u);
    EXPECT_EQ(layer->position(), QPointF(0, 0));

    // A quarter of the way: on the straight line, a quarter along.
    advance(0.1);
    EXPECT_DOUBLE_EQ(layer->position().x(), 25);
    EXPECT_DOUBLE_EQ(layer->position().y(), 12.5);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.7);
    EXPECT_EQ(stops, 0);

    // The fade ends first and leaves its key.
    advance(0.1);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.4);
    EXPECT_EQ(layer->animationKeys(), std::vector<QString>{"move"});
    EXPECT_DOUBLE_EQ(layer->position().x(), 50);

    advance(0.2);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(layer->position(), QPointF(100, 50));
    EXPECT_TRUE(layer->animationKeys().empty());
    // Nothing moves or stops again afterwards.
    advance(1.0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(layer->position(), QPointF(100, 50));
}

TEST_F(LayerAnimation, MissingFromStartsAtCurrentValue)
{
    auto layer = std::make_shared<Layer>();
    layer->setOpacity(0.2);
    ASSERT_TRUE(layer->addAnimation("fade", Animation{"opacity", QVariant(), 1.0, 1.0, {}}));
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.2);
    advance(0.25);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.4);
    advance(0.75);
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_DOUBLE_EQ(layer->opacity(), 1.0);
}

TEST_F(LayerAnimation, PathsOfTheSameShapeMovePointByPoint)
{
    auto shape = std::make_shared<ShapeLayer>();
    QPainterPath from, to, other;
    from.moveTo(0, 0);
    from.lineTo(10, 0);
    to.moveTo(0, 100);
    to.lineTo(10, 100);
    other.addEllipse(0, 0, 5, 5);

    ASSERT_TRUE(
        shape->addAnimation("path", Animation{"path", QVariant::fromValue(from), QVariant::fromValue(to), 0.4, {}}));
    advance(0.1);
    ASSERT_EQ(shape->path().elementCount(), 2);
    EXPECT_DOUBLE_EQ(shape->path().elementAt(0).y, 25);
    EXPECT_DOUBLE_EQ(shape->path().elementAt(1).y, 25);
    EXPECT_DOUBLE_EQ(shape->path().elementAt(1).x, 10);
    advance(0.3);
    EXPECT_TRUE(shape->animationKeys().empty());
    EXPECT_EQ(shape->path(), to);

    // Paths of different shapes cannot be blended: the final one shows.
    ASSERT_TRUE(
        shape->addAnimation("path", Animation{"path", QVariant::fromValue(to), QVariant::fromValue(other), 0.4, {}}));
    advance(0.01);
    EXPECT_EQ(shape->path(), other);
    EXPECT_EQ(shape->animationKeys().size(), 1u);
}

// Stopping an animation leaves the value where it got to; a direct write
// wins over a running animation; unknown properties and wrong types are
// refused without changing anything.
TEST_F(LayerAnimation, RemovingReplacingAndRefusing)
{
    auto layer = std::make_shared<Layer>();
    std::vector<bool> stops;
    auto record = [&](bool f) { stops.push_back(f); };
    ASSERT_TRUE(layer->addAnimation("a", Animation{"position", QPointF(0, 0), QPointF(1000, 0), 2.0, record}));
    advance(0.5);
    layer->removeAllAnimations();
    EXPECT_DOUBLE_EQ(layer->position().x(), 250);
    advance(1.0);
    EXPECT_DOUBLE_EQ(layer->position().x(), 250);
    EXPECT_EQ(stops, std::vector<bool>{false});

    // A second animation under the same key replaces the first.
    ASSERT_TRUE(layer->addAnimation("a", Animation{"opacity", 1.0, 0.0, 2.0, record}));
    ASSERT_TRUE(layer->addAnimation("a", Animation{"opacity", 1.0, 0.5, 0.05, record}));
    EXPECT_EQ(stops, (std::vector<bool>{false, false}));
    advance(0.05);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_TRUE(stops.back());
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.5);

    // Setting the property directly stops its animation.
    ASSERT_TRUE(layer->addAnimation("p", Animation{"position", QPointF(0, 0), QPointF(100, 0), 2.0, record}));
    layer->setPosition(QPointF(7, 7));
    EXPECT_TRUE(layer->animationKeys().empty());
    advance(0.5);
    EXPECT_EQ(layer->position(), QPointF(7, 7));

    EXPECT_FALSE(layer->addAnimation("x", Animation{"path", QVariant(), QVariant::fromValue(QPainterPath()), 1.0, {}}));
    EXPECT_FALSE(layer->addAnimation("x", Animation{"bogus", 0.0, 1.0, 1.0, {}}));
    EXPECT_FALSE(layer->addAnimation("x", Animation{"position", QPointF(0, 0), QVariant(), 1.0, {}}));
    auto shape = std::make_shared<ShapeLayer>();
    EXPECT_FALSE(shape->addAnimation("x", Animation{"path", QVariant(), QPointF(1, 1), 1.0, {}}));
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_EQ(layer->position(), QPointF(7, 7));
}

// A stop callback may start the next animation, also under the same key.
TEST_F(LayerAnimation, AStopCallbackMayChainTheNextAnimation)
{
    auto layer = std::make_shared<Layer>();
    int legs = 0;
    std::function<void(bool)> next = [&](bool finished) {
        if (finished && ++legs < 3)
            layer->addAnimation("walk",
                                Animation{"position", QVariant(), layer->position() + QPointF(10, 0), 0.1, next});
    };
    ASSERT_TRUE(layer->addAnimation("walk", Animation{"position", QPointF(0, 0), QPointF(10, 0), 0.1, next}));
    advance(0.1);
    EXPECT_EQ(legs, 1);
    EXPECT_EQ(layer->position(), QPointF(10, 0));
    advance(0.05);
    EXPECT_DOUBLE_EQ(layer->position().x(), 15);
    advance(0.05);
    advance(0.1);
    EXPECT_EQ(legs, 3);
    EXPECT_EQ(layer->position(), QPointF(30, 0));
    EXPECT_TRUE(layer->animationKeys().empty());
}

// Inside a transaction with actions disabled an animation jumps to its end.
TEST_F(LayerAnimation, TransactionWithDisabledActionsAppliesAtOnce)
{
    auto layer = std::make_shared<Layer>();
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::begin();
    Transaction::setDisableActions(true);
    bool finished = false;
    ASSERT_TRUE(layer->addAnimation(
        "move", Animation{"position", QPointF(0, 0), QPointF(40, 30), 1.0, [&](bool f) { finished = f; }}));
    EXPECT_EQ(layer->position(), QPointF(40, 30));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(layer->animationKeys().empty());

    // Nested transactions inherit the setting and restore it on commit.
    Transaction::begin();
    EXPECT_TRUE(Transaction::disableActions());
    Transaction::setDisableActions(false);
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::commit();
    EXPECT_TRUE(Transaction::disableActions());
    Transaction::commit();
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::commit(); // unbalanced commit is harmless

    ASSERT_TRUE(layer->addAnimation("move", Animation{"position", QVariant(), QPointF(0, 0), 1.0, {}}));
    EXPECT_EQ(layer->animationKeys().size(), 1u);
    EXPECT_NE(layer->position(), QPointF(0, 0));
    layer->removeAllAnimations();

    // A duration of zero, or one that is no number, ends at once as well.
    for (double duration : {0.0, -1.0, std::nan("")}) {
        ASSERT_TRUE(layer->addAnimation("now", Animation{"opacity", 1.0, 0.25, duration, {}}));
        EXPECT_DOUBLE_EQ(layer->opacity(), 0.25) << duration;
        EXPECT_TRUE(layer->animationKeys().empty()) << duration;
        layer->setOpacity(1.0);
    }
}

// A layer that dies during its animation stops it cleanly.
TEST_F(LayerAnimation, DestroyingAnAnimatedLayerStopsItsAnimations)
{
    bool stopped = false;
    bool finished = true;
    {
        auto layer = std::make_shared<Layer>();
        layer->addAnimation("move", Animation{"position", QPointF(0, 0), QPointF(1, 1), 0.5, [&](bool f) {
                                                  stopped = true;
                                                  finished = f;
                                              }});
        advance(0.1);
        EXPECT_TRUE(AnimationClock::shared().hasListeners());
    }
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(AnimationClock::shared().hasListeners()); // nothing left to touch the freed layer
    advance(1.0);
}

// Outside tests the clock follows real time on the main loop. Only the end
// state is checked, with a generous limit, so a slow machine cannot fail it.
TEST(LayerAnimationOnTheMainLoop, RunsToItsEndByItself)
{
    ASSERT_FALSE(AnimationClock::shared().isManual());
    auto layer = std::make_shared<Layer>();
    bool finished = false;
    ASSERT_TRUE(layer->addAnimation(
        "move", Animation{"position", QPointF(0, 0), QPointF(10, 20), 0.05, [&](bool f) { finished = f; }}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
    EXPECT_EQ(layer->position(), QPointF(10, 20));
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_FALSE(AnimationClock::shared().hasListeners());
}
