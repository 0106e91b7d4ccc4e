/*
 * Finds the box around the solid pixels of a label or a sprite by scanning their pictures, and
 * keeps the results for later calls. A label is rasterised again without its shadow, while a
 * sprite's block is read from a copy of its sheet. Both go through one pixel scan, whose rows run
 * downwards, so the callers turn the result over into points with y upwards. The kept results live
 * in one store shared by the whole program, until forget() replaces it.
 */
#include "game/drive/InkBox.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/LabelRasterizer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <map>
#include <string>
#include <tuple>

namespace {

// Columns and rows (y down) of the solid pixels in a block of an image;
// empty when none is.
struct PixelBounds {
    int left = 0;
    int top = 0;
    int right = 0; // one past
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// Scans alpha alone. The caller must pass a block that lies inside the image, since no coordinate
// is checked here; the result counts from the block's corner, not the image's.
PixelBounds solidBounds(const pe::Image& image, int x0, int y0, int width, int height)
{
    // Starts inside out, so the first solid pixel sets all four sides, and a block without one
    // stays empty(). In a 10 x 4 block with solid pixels at (3, 1) and (6, 2) the result is left
    // 3, right 7, top 1, bottom 3.
    PixelBounds bounds{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = image.data() + (y0 + y) * image.pitch() + x0 * pe::Image::kBytesPerPixel;
        for (int x = 0; x < width; ++x) {
            if (row[x * pe::Image::kBytesPerPixel + 3] < InkBox::kSolidAlpha)
                continue;
            bounds.left = std::min(bounds.left, x);
            bounds.right = std::max(bounds.right, x + 1);
            bounds.top = std::min(bounds.top, y);
            bounds.bottom = std::max(bounds.bottom, y + 1);
        }
    }
    return bounds;
}

struct LabelKey {
    std::string text;
    std::string font;
    float size;
    int outline;
    float width;
    float height;
    int hAlignment;
    int vAlignment;
    float scale;
    bool operator<(const LabelKey& o) const
    {
        return std::tie(text, font, size, outline, width, height, hAlignment, vAlignment, scale)
               < std::tie(o.text, o.font, o.size, o.outline, o.width, o.height, o.hAlignment, o.vAlignment, o.scale);
    }
};

struct Kept {
    // A nullopt is kept as well, so a label that paints nothing is not rasterised at each call.
    std::map<LabelKey, std::optional<pe::Rect>> labels;
    // Solid bounds of a frame's block, by sheet path and block.
    std::map<std::tuple<std::string, float, float, float, float>, PixelBounds> frames;
    // One copy per sheet path, shared by the frames cut from it.
    std::map<std::string, pe::Image> sheets;
};

Kept& kept()
{
    static Kept store;
    return store;
}

} // namespace

std::optional<pe::Rect> InkBox::ofLabel(const pe::Label& label)
{
    const pe::LabelStyle& style = label.getStyle();
    // The view's density or more, as the label draws itself.
    const float scale = std::max(1.0f, pe::Director::getInstance()->getContentScaleFactor());
    const LabelKey key{label.getString(),
                       style.fontName,
                       style.fontSize,
                       style.outlineWidth,
                       style.dimensions.width,
                       style.dimensions.height,
                       static_cast<int>(style.hAlignment),
                       static_cast<int>(style.vAlignment),
                       scale};
    auto found = kept().labels.find(key);
    if (found != kept().labels.end())
        return found->second;
    pe::LabelStyle plain = style;
    plain.shadowColor.a = 0; // a shadow is not where the text is
    const pe::LabelRasterizer::Result picture = pe::LabelRasterizer::rasterize(label.getString(), plain, scale);
    std::optional<pe::Rect> box;
    if (!picture.image.empty()) {
        // Rows count down from the top and points count up, so the lower edge is measured back
        // from the area's top. For an area of 50 x 20 points at the origin, drawn as 100 x 40
        // pixels, solid columns 10 to 90 and rows 8 to 30 give the box (5, 5) 40 x 11.
        const PixelBounds solid = solidBounds(picture.image, 0, 0, picture.image.width(), picture.image.height());
        if (!solid.empty()) {
            const pe::Rect& area = picture.imageRect;
            const float perPixelX = area.size.width / static_cast<float>(picture.image.width());
            const float perPixelY = area.size.height / static_cast<float>(picture.image.height());
            box = pe::Rect(area.getMinX() + static_cast<float>(solid.left) * perPixelX,
                           area.getMaxY() - static_cast<float>(solid.bottom) * perPixelY,
                           static_cast<float>(solid.right - solid.left) * perPixelX,
                           static_cast<float>(solid.bottom - solid.top) * perPixelY);
        }
    }
    kept().labels.emplace(key, box);
    return box;
}

std::optional<pe::Rect> InkBox::ofSprite(const pe::Sprite& sprite)
{
    const pe::SpriteFrame* frame = sprite.getSpriteFrame();
    if (!frame)
        return std::nullopt;
    const pe::Size content = sprite.getContentSize();
    const pe::Size original = frame->getOriginalSize();
    if (original.width <= 0.0f || original.height <= 0.0f)
        return std::nullopt;
    const pe::Size trimmed = frame->getSize();
    const float density = frame->getDensity();
    const pe::Rect& block = frame->getRectInPixels();
    // The trimmed picture's lower-left corner in the untrimmed one.
    const pe::Vec2 corner(original.width * 0.5f + frame->getOffset().x - trimmed.width * 0.5f,
                          original.height * 0.5f + frame->getOffset().y - trimmed.height * 0.5f);
    pe::Rect box(corner, trimmed);

    const pe::Texture* texture = frame->getTexture();
    // The scan takes the block as upright and the path as a lasting name for the pixels. A rotated
    // frame, a render target or a texture without a path therefore keeps the trimmed box.
    if (texture && !frame->isRotated() && !texture->isRenderTarget() && !texture->getPath().empty()) {
        const auto key =
            std::make_tuple(texture->getPath(), block.origin.x, block.origin.y, block.size.width, block.size.height);
        auto found = kept().frames.find(key);
        if (found == kept().frames.end()) {
            auto sheet = kept().sheets.find(texture->getPath());
            if (sheet == kept().sheets.end())
                sheet = kept().sheets.emplace(texture->getPath(), texture->copyPixels()).first;
            const pe::Image& pixels = sheet->second;
            const int x = static_cast<int>(block.origin.x), y = static_cast<int>(block.origin.y);
            const int w = static_cast<int>(block.size.width), h = static_cast<int>(block.size.height);
            // Stays the whole block when that reaches outside the copied pixels, so the scan does
            // not read past them.
            PixelBounds solid{0, 0, w, h};
            if (x >= 0 && y >= 0 && x + w <= pixels.width() && y + h <= pixels.height())
                solid = solidBounds(pixels, x, y, w, h);
            found = kept().frames.emplace(key, solid).first;
        }
        const PixelBounds& solid = found->second;
        if (solid.empty())
            return std::nullopt;
        // Pixels become points by the density. With density 2, a corner at (25, 18) and a block 80
        // pixels high, solid columns 10 to 110 and rows 20 to 70 give (30, 23) 50 x 25.
        box = pe::Rect(corner.x + static_cast<float>(solid.left) / density,
                       corner.y + (block.size.height - static_cast<float>(solid.bottom)) / density,
                       static_cast<float>(solid.right - solid.left) / density,
                       static_cast<float>(solid.bottom - solid.top) / density);
    }
    // Mirrors within the untrimmed width: in a frame 100 wide, a box from 30 to 80 moves to 20 to
    // 70.
    if (sprite.isFlippedX())
        box.origin.x = original.width - box.getMaxX();
    if (sprite.isFlippedY())
        box.origin.y = original.height - box.getMaxY();
    // A sprite stretched to another content size stretches its frame with it.
    const float sx = content.width / original.width;
    // Both divisors were found positive above.
    const float sy = content.height / original.height;
    return pe::Rect(box.origin.x * sx, box.origin.y * sy, box.size.width * sx, box.size.height * sy);
}

void InkBox::forget()
{
    // Callers hold copies of the boxes, so replacing the store leaves their results intact.
    kept() = Kept();
}
