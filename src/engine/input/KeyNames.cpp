/*
 * Maps key names to codes and back through one constant table, whose row order is also the order
 * of the quoted list built for messages. Each look-up stops at the first match, so a second row
 * with the same name or code would be hidden in that direction.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <utility>

namespace pe::KeyNames {

namespace {

struct Row {
    std::string_view name;
    KeyCode key;
};

// In the order messages list them.
constexpr std::array kRows = {
    Row{"back", KeyCode::Back},
    Row{"up", KeyCode::Up},
    Row{"down", KeyCode::Down},
    Row{"left", KeyCode::Left},
    Row{"right", KeyCode::Right},
    Row{"enter", KeyCode::Enter},
    Row{"space", KeyCode::Space},
    Row{"z", KeyCode::Z},
    Row{"y", KeyCode::Y},
    Row{"r", KeyCode::R},
    Row{"h", KeyCode::H},
    Row{"pad-a", KeyCode::GamepadA},
    Row{"pad-b", KeyCode::GamepadB},
    Row{"pad-x", KeyCode::GamepadX},
    Row{"pad-y", KeyCode::GamepadY},
    Row{"pad-start", KeyCode::GamepadStart},
    Row{"pad-up", KeyCode::GamepadUp},
    Row{"pad-down", KeyCode::GamepadDown},
    Row{"pad-left", KeyCode::GamepadLeft},
    Row{"pad-right", KeyCode::GamepadRight},
};

} // namespace

std::optional<KeyCode> keyFromName(std::string_view name)
{
    for (const Row& row : kRows)
        if (row.name == name)
            return row.key;
    return std::nullopt;
}

std::string_view nameOf(KeyCode key)
{
    for (const Row& row : kRows)
        if (row.key == key)
            return row.name;
    // The empty view has a null data pointer, so check it before using it as a C string.
    return {};
}

std::string listText()
{
    std::string text;
    for (const Row& row : kRows) {
        // The separator goes in front of each row but the first, so the list has no trailing
        // comma.
        if (!text.empty())
            text += ", ";
        text += '"';
        text += row.name;
        text += '"';
    }
    return text;
}

} // namespace pe::KeyNames
