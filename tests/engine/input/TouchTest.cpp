#include "engine/input/Touch.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace pe::test {
namespace {

// Factories hand out autoreleased objects; the pool is drained after each
// test, as the frame loop drains it after each frame.
class TouchTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// A touch keeps where it went down; each move makes the old location the
// previous one, so the delta is always the last step, not the whole drag.
TEST_F(TouchTest, MovesKeepTheStartAndMakeTheOldLocationThePreviousOne)
{
    RefPtr<Touch> touch = Touch::create(7, {10.0f, 20.0f});
    EXPECT_EQ(touch->getId(), 7);
    EXPECT_EQ(touch->getLocation(), (Vec2{10.0f, 20.0f}));
    EXPECT_EQ(touch->getPreviousLocation(), (Vec2{10.0f, 20.0f}));
    EXPECT_EQ(touch->getDelta(), (Vec2{0.0f, 0.0f})) << "no step before the first move";

    touch->moveTo({13.0f, 16.0f});
    touch->moveTo({20.0f, 16.0f});
    EXPECT_EQ(touch->getStartLocation(), (Vec2{10.0f, 20.0f}));
    EXPECT_EQ(touch->getPreviousLocation(), (Vec2{13.0f, 16.0f}));
    EXPECT_EQ(touch->getLocation(), (Vec2{20.0f, 16.0f}));
    EXPECT_EQ(touch->getDelta(), (Vec2{7.0f, 0.0f}));
}

// Factories hand out autoreleased objects: a touch nobody holds is gone when
// the pool drains, one held by a RefPtr stays.
TEST_F(TouchTest, ATouchIsAutoreleased)
{
    RefPtr<Touch> held = Touch::create(1, {0.0f, 0.0f});
    Touch* loose = Touch::create(2, {0.0f, 0.0f});
    EXPECT_EQ(held->getReferenceCount(), 2u);
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

} // namespace
} // namespace pe::test
