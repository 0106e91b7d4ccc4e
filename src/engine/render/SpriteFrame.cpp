/*
 * Builds frames that each hold a reference to their texture, and works out the texture coordinates
 * of their regions. Both factories end in create(), which retains the texture; the destructor
 * releases it.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace pe {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated, Vec2 offsetInPixels,
                                 Size originalSizeInPixels, float density)
{
    if (!texture) {
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    texture->retain();
    frame->m_texture = texture;
    frame->m_rectInPixels = rectInPixels;
    frame->m_rotated = rotated;
    frame->m_offsetInPixels = offsetInPixels;
    // An untrimmed frame has no separate original size.
    frame->m_originalSizeInPixels =
        (originalSizeInPixels.width > 0 && originalSizeInPixels.height > 0) ? originalSizeInPixels : rectInPixels.size;
    // Sizes and offsets are divided by the density, so zero, negative or NaN becomes 1.
    frame->m_density = density > 0 ? density : 1.0f;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, float density)
{
    if (!texture) {
        return nullptr;
    }
    const Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    return create(texture, whole, false, {}, whole.size, density);
}

SpriteFrame::~SpriteFrame()
{
    if (m_texture) {
        m_texture->release();
    }
}

// A turned 30 x 50 frame at (100, 0) in a 200 x 100 texture is stored 50 wide and 30 high: u runs
// from 0.5 to 0.75 and v from 0 to 0.3.
UvRect SpriteFrame::getUvRect() const
{
    const float tw = static_cast<float>(m_texture->getPixelsWide());
    const float th = static_cast<float>(m_texture->getPixelsHigh());
    const Rect& r = m_rectInPixels;
    const float storedWidth = m_rotated ? r.size.height : r.size.width;
    const float storedHeight = m_rotated ? r.size.width : r.size.height;
    return {r.origin.x / tw, r.origin.y / th, (r.origin.x + storedWidth) / tw, (r.origin.y + storedHeight) / th,
            m_rotated};
}

} // namespace pe
