/*
 * Converts between key codes and their lower-case names by scanning one constant table in either
 * direction. Both look-ups share that table and keep no other state, so a row added there serves
 * both.
 */
#include "engine/input/KeyCode.h"

#include <cstring>
#include <iterator>

namespace pe {

namespace {

struct NamedKey {
    KeyCode code;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Back, "back"},        {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},        {KeyCode::Left, "left"},
    {KeyCode::Right, "right"},      {KeyCode::Enter, "enter"},
    {KeyCode::Space, "space"},      {KeyCode::H, "h"},
    {KeyCode::R, "r"},              {KeyCode::Y, "y"},
    {KeyCode::Z, "z"},              {KeyCode::GamepadA, "pad-a"},
    {KeyCode::GamepadB, "pad-b"},   {KeyCode::GamepadX, "pad-x"},
    {KeyCode::GamepadY, "pad-y"},   {KeyCode::GamepadStart, "pad-start"},
    {KeyCode::GamepadUp, "pad-up"}, {KeyCode::GamepadDown, "pad-down"},
    {KeyCode::GamepadLeft, "pad-left"}, {KeyCode::GamepadRight, "pad-right"},
};

} // namespace

const char* keyName(KeyCode code)
{
    for (const NamedKey& key : kNamedKeys)
        if (key.code == code)
            return key.name;
    // Null, not an empty string, marks a code without a row, such as None, so test the result
    // before printing it.
    return nullptr;
}

KeyCode keyFromName(const char* name)
{
    // strcmp must not be given null, so a null name is answered like an unknown one.
    if (!name)
        return KeyCode::None;
    for (const NamedKey& key : kNamedKeys)
        if (std::strcmp(key.name, name) == 0)
            return key.code;
    return KeyCode::None;
}

} // namespace pe
