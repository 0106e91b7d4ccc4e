#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pe::KeyCode;
using pe::KeyNavigation;

struct NavigationCase {
    KeyCode key;
    KeyNavigation navigation;
    const char* name;
};

// The keyboard and the pad mean the same to a screen; the shortcuts mean
// nothing to it.
constexpr NavigationCase kCases[] = {
    {KeyCode::Up, KeyNavigation::Up, "up"},
    {KeyCode::GamepadUp, KeyNavigation::Up, "pad-up"},
    {KeyCode::Down, KeyNavigation::Down, "down"},
    {KeyCode::GamepadDown, KeyNavigation::Down, "pad-down"},
    {KeyCode::Left, KeyNavigation::Left, "left"},
    {KeyCode::GamepadLeft, KeyNavigation::Left, "pad-left"},
    {KeyCode::Right, KeyNavigation::Right, "right"},
    {KeyCode::GamepadRight, KeyNavigation::Right, "pad-right"},
    {KeyCode::Enter, KeyNavigation::Press, "enter"},
    {KeyCode::Space, KeyNavigation::Press, "space"},
    {KeyCode::GamepadA, KeyNavigation::Press, "pad-a"},
    {KeyCode::Back, KeyNavigation::Back, "back"},
    {KeyCode::GamepadB, KeyNavigation::Back, "pad-b"},
    {KeyCode::Z, KeyNavigation::None, "z"},
    {KeyCode::Y, KeyNavigation::None, "y"},
    {KeyCode::R, KeyNavigation::None, "r"},
    {KeyCode::H, KeyNavigation::None, "h"},
    {KeyCode::GamepadX, KeyNavigation::None, "pad-x"},
    {KeyCode::GamepadY, KeyNavigation::None, "pad-y"},
    {KeyCode::GamepadStart, KeyNavigation::None, "pad-start"},
};

TEST(KeyCodeTest, EveryKeyHasItsNavigationAndANameThatLeadsBack)
{
    for (const NavigationCase& c : kCases) {
        EXPECT_EQ(pe::navigationOf(c.key), c.navigation) << c.name;
        ASSERT_NE(pe::keyName(c.key), nullptr) << c.name;
        EXPECT_EQ(std::string(pe::keyName(c.key)), c.name);
        EXPECT_EQ(pe::keyFromName(c.name), c.key) << c.name;
    }
    EXPECT_EQ(pe::keyName(KeyCode::None), nullptr);
    EXPECT_EQ(pe::keyFromName("escape"), KeyCode::None) << "only the listed names";
    EXPECT_EQ(pe::keyFromName(""), KeyCode::None);
    EXPECT_EQ(pe::keyFromName(nullptr), KeyCode::None);
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6) << "the game relies on the back key's value";
}

} // namespace
