#include "game/app/AppTestFixture.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/DelayTime.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "game/services/ReducedMotion.h"

#include <gtest/gtest.h>

using pe::test::AppTest;

namespace {

class ReducedMotionTest : public AppTest {
protected:
    void TearDown() override
    {
        pe::Director::getInstance()->setReducedMotion(false);
        AppTest::TearDown();
    }
};

// Off until chosen; once stored it holds across starts and reaches the
// engine's director at start-up.
TEST_F(ReducedMotionTest, TheSettingHoldsAcrossStarts)
{
    manager();
    EXPECT_FALSE(ReducedMotion::isOn());
    EXPECT_FALSE(pe::Director::getInstance()->isReducedMotion());
    pe::KeyValueStore::getInstance().setIntegerForKey(ReducedMotion::kKey, 1);
    manager();
    ReducedMotion::apply();
    EXPECT_TRUE(pe::Director::getInstance()->isReducedMotion());
    ReducedMotion::setOn(false);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ReducedMotion::kKey, -1), 0);
    EXPECT_FALSE(pe::Director::getInstance()->isReducedMotion());
}

// With the setting on a movement is cut to 0.3 s and waits out the rest, so
// what follows it comes as late as before; short movements stay as they are.
TEST_F(ReducedMotionTest, FlightsAreShortButTakeTheirTime)
{
    float asked = 0.0f;
    const auto make = [&asked](float seconds) {
        asked = seconds;
        return pe::DelayTime::create(seconds);
    };
    struct Case {
        bool reduced;
        float seconds;
        float moving;
    };
    for (const Case& c : {Case{false, 1.0f, 1.0f}, Case{true, 1.0f, 0.3f}, Case{true, 0.2f, 0.2f}}) {
        pe::Director::getInstance()->setReducedMotion(c.reduced);
        pe::ActionInterval* flight = ReducedMotion::flight(c.seconds, make);
        ASSERT_NE(flight, nullptr);
        EXPECT_FLOAT_EQ(asked, c.moving) << c.reduced << " " << c.seconds;
        EXPECT_FLOAT_EQ(flight->getDuration(), c.seconds) << c.reduced << " " << c.seconds;
        EXPECT_FLOAT_EQ(ReducedMotion::cap(c.seconds), c.moving);
    }
}

} // namespace
