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
    return {};
}

std::string listText()
{
    std::string text;
    for (const Row& row : kRows) {
        if (!text.empty())
            text += ", ";
        text += '"';
        text += row.name;
        text += '"';
    }
    return text;
}

} // namespace pe::KeyNames
