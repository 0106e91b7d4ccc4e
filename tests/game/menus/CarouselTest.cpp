/*
 * Drives a four-item carousel through real touch dispatch and checks both its geometry and the
 * delegate calls it makes. makeCarousel puts the carousel in a running scene and hands it the
 * fixture's delegate, which logs each call as a line of text. drag plays one touch from press to
 * release and then steps two seconds, so the checks after it see the carousel at rest. Because
 * building the carousel already logs "index 0", tests that compare the log after a touch clear it
 * first.
 */
#include "game/app/AppTestFixture.h"

#include "engine/scene/Scene.h"
#include "game/menus/CarouselDelegate.h"
#include "game/menus/Carousel_impl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pe::test::AppTest;

namespace {

// Records every delegate call as one line, in order.
struct RecordingDelegate : CarouselDelegate {
    void carouselSelected(Carousel*, unsigned index) override { calls.push_back("selected " + std::to_string(index)); }
    void carouselIndexChanged(Carousel*, unsigned index) override { calls.push_back("index " + std::to_string(index)); }
    void carouselMoveBegan(Carousel*) override { calls.push_back("began"); }
    void carouselMoveEnded(Carousel*) override { calls.push_back("ended"); }

    // Order matters here: tests compare the whole list, so an extra, missing or swapped call fails
    // them.
    std::vector<std::string> calls;
};

class CarouselTest : public AppTest {
protected:
    // A running scene with a carousel of `count` 40 × 40 items at (160, 240).
    Carousel_impl* makeCarousel(unsigned count)
    {
        // `count` has to be at least 1, because create() returns null for an empty list.
        std::vector<pe::Node*> items;
        for (unsigned i = 0; i < count; ++i) {
            pe::Node* item = pe::Node::create();
            item->setContentSize({40.0f, 40.0f});
            item->setAnchorPoint({0.5f, 0.5f});
            items.push_back(item);
        }
        // The carousel reports to the fixture's own delegate, so "index 0" is in the log by the
        // time this helper returns.
        auto* carousel = Carousel_impl::create(items, &delegate);
        EXPECT_NE(carousel, nullptr);
        carousel->setPosition(160.0f, 240.0f);
        pe::Scene* scene = pe::Scene::create();
        scene->addChild(carousel);
        director->runWithScene(scene);
        step(1.0f / kFramesPerSecond);
        return carousel;
    }

    // Where the item at `index` is on the screen.
    pe::Vec2 onScreen(const Carousel_impl* carousel, unsigned index) const
    {
        // Item positions are in the carousel's space and change as it turns, so ask again after a
        // turn instead of keeping an old point.
        return carousel->convertToWorldSpace(carousel->getItems()[index]->getPosition());
    }

    // Presses at `from`, moves horizontally by `dx` in steps of at most
    // `stepSize` points, releases, and lets homing finish.
    void drag(pe::Vec2 from, float dx, float stepSize = 10.0f)
    {
        pe::EventDispatcher& events = director->getEventDispatcher();
        events.dispatchTouchBegan(1, from);
        pe::Vec2 at = from;
        float left = dx;
        // The last step takes exactly what is left, so `left` ends at exactly zero and the loop
        // stops. A `dx` of 25 gives moves of 10, 10 and 5, and copysign keeps the direction for a
        // negative `dx`. A `dx` of 0 sends no move at all, which makes the call a tap.
        while (std::fabs(left) > 0.0f) {
            const float move = std::fabs(left) > stepSize ? std::copysign(stepSize, left) : left;
            at.x += move;
            left -= move;
            events.dispatchTouchMoved(1, at);
        }
        events.dispatchTouchEnded(1, at);
        step(2.0f);
    }

    RecordingDelegate delegate;
};

TEST_F(CarouselTest, BuildingPutsItemZeroInFrontAndReportsIt)
{
    Carousel_impl* carousel = makeCarousel(4);
    // A full turn shared by four items: 360 / 4 = 90 degrees.
    EXPECT_FLOAT_EQ(carousel->getAngleStep(), 90.0f);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"index 0"});
    // Item 2 is two steps of 90 degrees from item 0, so it stands directly behind. The two
    // therefore show the extremes of scale, opacity and z order.
    const pe::Node* front = carousel->getItems()[0].get();
    const pe::Node* back = carousel->getItems()[2].get();
    EXPECT_NEAR(front->getPositionY(), -20.0f, 1e-4f);
    EXPECT_NEAR(front->getScaleX(), 1.5f, 1e-5f);
    EXPECT_EQ(front->getOpacity(), 255);
    EXPECT_EQ(front->getLocalZOrder(), 60);
    EXPECT_NEAR(back->getScaleX(), 0.5f, 1e-5f);
    EXPECT_EQ(back->getOpacity(), 215);
    EXPECT_EQ(back->getLocalZOrder(), 20);
    EXPECT_EQ(carousel->frontIndex(), 0u);
}

TEST_F(CarouselTest, NoItemsMakeNoCarousel)
{
    // An empty list gives null and reports nothing, not even the first index.
    EXPECT_EQ(Carousel_impl::create({}, &delegate), nullptr);
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(CarouselTest, AngleArithmetic)
{
    struct Case {
        float angle;
        float normalised;
    };
    // Whole turns are added or taken away: 190 - 360 = -170 and -190 + 360 = 170. Both ends of the
    // range stay as they are: 180 remains 180, and -540 ends at -180 and is not flipped to 180.
    for (const Case& c : {Case{190.0f, -170.0f}, Case{-190.0f, 170.0f}, Case{180.0f, 180.0f}, Case{100.0f, 100.0f},
                          Case{-540.0f, -180.0f}}) {
        EXPECT_FLOAT_EQ(Carousel_impl::normalisedAngle(c.angle), c.normalised) << c.angle;
    }
    // Four items, the angle at 100: item 3 is nearest the front (its home is
    // 360 - 270 = 90, within 180 of 100).
    EXPECT_FLOAT_EQ(Carousel_impl::homeAngle(3, 90.0f, 100.0f), 90.0f);
    // Item 0's home 360 is brought down to 0 near the angle 10, and item 1's
    // 270 down to -90 near -100.
    EXPECT_FLOAT_EQ(Carousel_impl::homeAngle(0, 90.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(Carousel_impl::homeAngle(1, 90.0f, -100.0f), -90.0f);
}

TEST_F(CarouselTest, ADragSettlesOnTheNearestItem)
{
    Carousel_impl* carousel = makeCarousel(4);
    delegate.calls.clear();
    // Setting the angle changes frontIndex() at once but sends no delegate call, as the list at
    // the end shows. At 95, item 3's home at 90 is 5 degrees away and item 2's home at 180 is 85
    // away.
    carousel->setAngle(95.0f);
    EXPECT_EQ(carousel->frontIndex(), 3u) << "at 95 degrees item 3 is nearest the front";

    // One move of 5 points is enough to count as a move, so "began" is logged; homing then brings
    // the angle back to 90.
    drag(onScreen(carousel, 3), 5.0f, 5.0f);
    EXPECT_FALSE(carousel->isMoving());
    EXPECT_EQ(carousel->getCurrentIndex(), 3u);
    EXPECT_FLOAT_EQ(carousel->getAngle(), 90.0f);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "ended", "index 3"}));
}

TEST_F(CarouselTest, ADragFromTheFrontBringsAnotherItemOnlyReportsTheNewIndex)
{
    Carousel_impl* carousel = makeCarousel(4);
    delegate.calls.clear();
    // Eight moves of -10 points. Dragging left makes the angle negative, so item 1's home of 270
    // is reached as -90. The index is reported once, after the end of the move, and no selection
    // follows a drag.
    drag(onScreen(carousel, 0), -80.0f);
    EXPECT_EQ(carousel->getCurrentIndex(), 1u);
    EXPECT_FLOAT_EQ(carousel->getAngle(), -90.0f);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "ended", "index 1"}));
}

TEST_F(CarouselTest, ATapOnTheFrontItemIsSelectedAfterTurnsBothWays)
{
    Carousel_impl* carousel = makeCarousel(4);
    // At rest, then after a turn to the left, then after turns to the right
    // (one of which leaves the angle beyond -180 before normalising).
    const std::vector<float> turns = {0.0f, -90.0f, 180.0f, 90.0f};
    unsigned expectedFront = 0;
    for (float turn : turns) {
        // The first pass skips the turn to test the carousel as it was built.
        if (turn != 0.0f)
            drag(onScreen(carousel, carousel->getCurrentIndex()), turn);
        // Where a turn settles is read from the carousel, so the check holds whichever item came
        // to the front.
        expectedFront = carousel->getCurrentIndex();
        // Clearing after the turn leaves just the tap's own calls in the log.
        delegate.calls.clear();
        drag(onScreen(carousel, expectedFront), 0.0f);
        // A tap logs no "began", since nothing moved, and the selection comes last, after the
        // index report.
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ended", "index " + std::to_string(expectedFront),
                                                            "selected " + std::to_string(expectedFront)}))
            << "after a turn of " << turn << ", angle " << carousel->getAngle();
    }
}

TEST_F(CarouselTest, ATapBesideTheFrontItemOrWithATurnIsNoSelection)
{
    Carousel_impl* carousel = makeCarousel(4);
    delegate.calls.clear();
    // Far from every item.
    drag({10.0f, 10.0f}, 0.0f);
    // The touch is still heard this far out, so its end and the index are reported, but nothing is
    // selected.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ended", "index 0"}));

    // On the front item, turning away and back by small steps: no move
    // starts, but the carousel turned.
    delegate.calls.clear();
    pe::EventDispatcher& events = director->getEventDispatcher();
    const pe::Vec2 front = onScreen(carousel, 0);
    // The finger goes out to 0.8 points and ends at 0.4, well inside the 40-point item, so the
    // place of release alone would not rule out a selection.
    events.dispatchTouchBegan(1, front);
    events.dispatchTouchMoved(1, front + pe::Vec2{0.4f, 0.0f});
    events.dispatchTouchMoved(1, front + pe::Vec2{0.8f, 0.0f});
    events.dispatchTouchMoved(1, front + pe::Vec2{0.4f, 0.0f});
    events.dispatchTouchEnded(1, front + pe::Vec2{0.4f, 0.0f});
    step(2.0f);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ended", "index 0"}));
}

TEST_F(CarouselTest, ATouchWhileMovingIsNotClaimed)
{
    Carousel_impl* carousel = makeCarousel(4);
    pe::EventDispatcher& events = director->getEventDispatcher();
    const pe::Vec2 front = onScreen(carousel, 0);
    events.dispatchTouchBegan(1, front);
    // No time is stepped after the release, so homing is still under way when the second touch
    // arrives.
    events.dispatchTouchMoved(1, front + pe::Vec2{30.0f, 0.0f});
    events.dispatchTouchEnded(1, front + pe::Vec2{30.0f, 0.0f});
    // If the carousel were already at rest, the rest of the test would prove nothing, so it stops
    // here.
    ASSERT_TRUE(carousel->isMoving());
    const float angle = carousel->getAngle();
    events.dispatchTouchBegan(2, front);
    // Had this touch been claimed, a move of 50 points would have changed the angle.
    events.dispatchTouchMoved(2, front + pe::Vec2{50.0f, 0.0f});
    EXPECT_FLOAT_EQ(carousel->getAngle(), angle) << "the second touch is not heard";
    events.dispatchTouchEnded(2, front + pe::Vec2{50.0f, 0.0f});
    step(2.0f);
    EXPECT_FALSE(carousel->isMoving());
    // The first touch's 30 points were too few to reach another item, so homing returns to item 0.
    EXPECT_EQ(carousel->getCurrentIndex(), 0u);
}

} // namespace
