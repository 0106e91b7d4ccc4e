#pragma once

#include "engine/base/Geometry.h"

#include <optional>

namespace pe {
class Label;
class Sprite;
} // namespace pe

// Where a label or a sprite paints, in its own space (points, origin at the
// lower left of its content box): the box around its
// pixels of at least kSolidAlpha, so that soft shadows and the empty line
// space of a text do not count as what a player sees. The pictures are read
// once each (labels rasterised again, sprite sheets copied from their
// textures) and kept until forget().
class InkBox {
public:
    static constexpr int kSolidAlpha = 128;

    // Nullopt for a label that paints nothing.
    static std::optional<pe::Rect> ofLabel(const pe::Label& label);
    // The trimmed frame's box where the sheet's pixels cannot be read;
    // nullopt for a sprite without a frame or painting nothing.
    static std::optional<pe::Rect> ofSprite(const pe::Sprite& sprite);
    // Lets the kept pictures and boxes go (the sheets of another theme).
    static void forget();
};
