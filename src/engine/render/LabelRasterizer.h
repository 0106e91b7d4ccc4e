#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/LabelStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace pe {

// Draws a text in a LabelStyle into an RGBA picture: lines broken to the
// label's width, shaped by HarfBuzz (through SDL_ttf) with the text's script,
// then shadow, outline and fill composed. Labels call it only when their text
// or look changes.
class LabelRasterizer {
public:
    struct Result {
        // Null-sized for an empty text or when no font could be opened.
        Image image;
        // The label's size in points.
        Size contentSize;
        // Where the picture lies relative to the content box (points, origin
        // at the box's lower-left, y up); larger than the box when a shadow
        // reaches outside it.
        Rect imageRect;
    };

    // scale: pixels per point (the content scale factor).
    static Result rasterize(std::string_view text, const LabelStyle& style, float scale);

    // The content size rasterize would give, without drawing anything.
    static Size measure(std::string_view text, const LabelStyle& style, float scale);

    // How many pictures have been made since the process started.
    static std::uint64_t rasterizationCount();

    // Byte ranges [begin, end) of the lines the text breaks into at
    // wrapWidth pixels (0 = no wrapping). Lines break at newlines, after
    // spaces, between Thai syllables, between Japanese characters (never
    // before a closing mark, a small kana or "ー", never after an opening
    // bracket), and inside a word only when the word alone is wider than the
    // line; a mark never leaves its letter.
    static std::vector<std::pair<std::size_t, std::size_t>> breakLines(_TTF_Font* font, std::string_view text,
                                                                       int wrapWidth);
};

} // namespace pe
