#include "engine/input/EventListener.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

namespace pe::test {
namespace {

// Factories hand out autoreleased objects; the pool is drained after each
// test, as the frame loop drains it after each frame.
class EventListenerTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// A new listener is enabled, unregistered, tied to no node and ordered by
// the scene graph; a touch listener does not swallow until told to. The
// dispatcher's tests rely on these starting values.
TEST_F(EventListenerTest, NewListenersStartEnabledUnregisteredAndUnordered)
{
    RefPtr<EventListenerTouchOneByOne> touch = EventListenerTouchOneByOne::create();
    RefPtr<EventListenerKeyboard> keys = EventListenerKeyboard::create();
    const EventListener* listeners[] = {touch.get(), keys.get()};
    for (const EventListener* listener : listeners) {
        EXPECT_TRUE(listener->isEnabled());
        EXPECT_FALSE(listener->isRegistered());
        EXPECT_EQ(listener->getNode(), nullptr);
        EXPECT_EQ(listener->getFixedPriority(), 0);
    }
    EXPECT_EQ(touch->getType(), EventListener::Type::TouchOneByOne);
    EXPECT_EQ(keys->getType(), EventListener::Type::Keyboard);
    EXPECT_FALSE(touch->isSwallowTouches());
    touch->setSwallowTouches(true);
    EXPECT_TRUE(touch->isSwallowTouches());
    touch->setEnabled(false);
    EXPECT_FALSE(touch->isEnabled());
}

// The platform's back key keeps the value the game's stored key handling
// was written against.
TEST_F(EventListenerTest, TheBackKeyIsSix)
{
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::None), 0);
}

} // namespace
} // namespace pe::test
