#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace pe {

// Where lines sit across a label's width; the values are those the theme files use.
enum class TextHAlignment {
    LEFT = 0,
    CENTER = 1,
    RIGHT = 2
};
// Where the block of lines sits in a label's height.
enum class TextVAlignment {
    TOP = 0,
    CENTER = 1,
    BOTTOM = 2
};

// Everything about a label's look that its picture depends on. Sizes are in
// points; the rasteriser multiplies them by the content scale factor.
struct LabelStyle {
    // A font file, or "system:" followed by a family.
    std::string fontName;
    float fontSize = 12.0f;
    Color4B textColor = Color4B(255, 255, 255, 255);
    Color4B outlineColor = Color4B(0, 0, 0, 255);
    // 0 = no outline.
    int outlineWidth = 0;
    // Alpha 0 = no shadow.
    Color4B shadowColor = Color4B(0, 0, 0, 0);
    // Shadow displacement, y up.
    Size shadowOffset = Size(1.0f, -0.5f);
    int shadowBlurRadius = 0;
    // (0, 0) sizes the label to its text; a width wraps lines to it; a height
    // fixes the box (text outside it is cut off) and a 0 height follows the text.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;

    bool hasOutline() const { return outlineWidth > 0; }
    bool hasShadow() const { return shadowColor.a != 0; }
    bool operator==(const LabelStyle&) const = default;
};

} // namespace pe
