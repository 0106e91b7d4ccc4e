/*
 * Reads a title's two colours from the theme section named after the look, keeping the struct's
 * default for each missing entry.
 */
#include "game/ui/TitleLook.h"

#include "game/services/ThemeManager.h"

#include <string>

namespace DialogBox {

namespace {

constexpr const char* kSection = "DialogBox";
constexpr const char* kTextKey = "TextColor";
constexpr const char* kStrokeKey = "TextStrokeColor";

} // namespace

TitleLook TitleLook::fromTheme(const char* look)
{
    const ThemeManager* themes = ThemeManager::getInstance();
    // The look must not be null, as it is appended as a C string; "Title" gives "DialogBox:Title".
    const std::string section = std::string(kSection) + ":" + look;
    TitleLook colours;
    if (!themes->getValue(section, kTextKey).empty())
        colours.text = themes->getColor(section, kTextKey);
    if (!themes->getValue(section, kStrokeKey).empty())
        colours.stroke = themes->getColor(section, kStrokeKey);
    return colours;
}

} // namespace DialogBox
