/*
 * Walks a table of keys and checks for each one the navigation it stands for, its name, the key
 * that name leads back to, and its place in the text that lists the names. Names must match
 * exactly, and one outside the list gives no key. The number of the back key is pinned as well.
 */
#include "engine/input/KeyCode.h"
#include "engine/input/KeyNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pe::KeyCode;
using pe::KeyNavigation;

// One key with the navigation and name expected of it. The loop sees nothing but these rows, so a
// new key needs a row of its own to be checked.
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

// Every key the engine reports has a name for --input scripts that leads back to it.
TEST(KeyCodeTest, EveryKeyHasItsNavigationAndANameThatLeadsBack)
{
    for (const NavigationCase& c : kCases) {
        EXPECT_EQ(pe::navigationOf(c.key), c.navigation) << c.name;
        EXPECT_EQ(pe::KeyNames::nameOf(c.key), c.name);
        EXPECT_EQ(pe::KeyNames::keyFromName(c.name), c.key) << c.name;
        // The quotes are part of the search: without them "up" would also be found inside
        // "pad-up".
        EXPECT_NE(pe::KeyNames::listText().find(std::string("\"") + c.name + "\""), std::string::npos) << c.name;
    }
    // KeyCode::None has no name, and the empty name below gives no key at all rather than leading
    // back to None.
    EXPECT_TRUE(pe::KeyNames::nameOf(KeyCode::None).empty());
    EXPECT_FALSE(pe::KeyNames::keyFromName("escape")) << "only the listed names";
    EXPECT_FALSE(pe::KeyNames::keyFromName("Enter")) << "exact, lower case";
    EXPECT_FALSE(pe::KeyNames::keyFromName(""));
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6) << "the game relies on the back key's value";
}

} // namespace
