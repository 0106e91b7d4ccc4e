#pragma once

#include "engine/base/Geometry.h"

namespace DialogBox {

// The colours of a dialog's title as the theme gives them, so that titles
// read on that theme's dialog frame: the dictionary "DialogBox:<look>" with
// "TextColor" and "TextStrokeColor". Every shipped theme gives both looks;
// where a theme lacks one, the title profile's white with a black outline
// stays.
struct TitleLook {
    // A dialog's title, and that of a question that offers something.
    static constexpr const char* kPlain = "Title";
    // The title of a question whose yes gives something up (progress, a hint, the game).
    static constexpr const char* kWarning = "WarningTitle";

    static TitleLook fromTheme(const char* look);

    pe::Color4B text{255, 255, 255, 255};
    pe::Color4B stroke{0, 0, 0, 255};
};

} // namespace DialogBox
