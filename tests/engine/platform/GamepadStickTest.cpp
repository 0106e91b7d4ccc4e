/*
 * Moves one stick through a series of positions and checks that its leaning comes out as presses
 * and releases of the pad's direction keys.
 */
#include "engine/platform/GamepadStick.h"

#include "engine/input/KeyNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pe::GamepadStick;
using pe::KeyCode;
using Type = pe::PlatformEvent::Type;

std::string describe(const std::vector<pe::PlatformEvent>& events)
{
    std::string out;
    for (const pe::PlatformEvent& e : events) {
        out += e.type == Type::KeyPressed ? "+" : "-";
        out += pe::KeyNames::nameOf(e.keyCode);
        out += ' ';
    }
    return out;
}

// The largest signed 16-bit value; the negative side reaches one further, to -32768, which is
// tried too.
constexpr int kFull = 32767;

// The stick remembers which direction is held, so the order of these moves matters. At 6/10
// (19660) it presses; back at 4/10 (13106) it still holds, and only 1/10 (3276) releases it.
TEST(GamepadStickTest, LeaningPastHalfPressesAndComingBackReleases)
{
    GamepadStick stick;
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::X, kFull / 4)), "") << "inside the dead zone";
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::X, kFull * 6 / 10)), "+pad-right ");
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::X, kFull)), "") << "held: no repeat";
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::X, kFull * 4 / 10)), "") << "between the two marks: still held";
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::X, kFull / 10)), "-pad-right ");
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::Y, -kFull)), "+pad-up ") << "y grows downward";
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::Y, kFull)), "-pad-up +pad-down ") << "a swing across";
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::Y, -32768)), "-pad-down +pad-up ");
    EXPECT_EQ(describe(stick.move(GamepadStick::Axis::X, -kFull)), "+pad-left ") << "the axes are apart";
}

} // namespace
