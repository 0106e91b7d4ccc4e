#pragma once

#include "engine/nodes/LayerColor.h"

// The theme select: one theme at a time as a framed preview, arrows to step
// through the themes and a check button that applies the shown one and
// returns to the main menu. The instance is a ThemeSelect_impl.
class ThemeSelect : public pe::LayerColor {
public:
    // Null when it cannot be made.
    static ThemeSelect* create();

    // Applies the theme (when it is not the one current on entering) and
    // goes back to the main menu through a white fade.
    virtual void endThemeSelect(int themeID) = 0;

protected:
    ThemeSelect() = default;
};
