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

SpriteFrame::Corners SpriteFrame::getTextureCorners() const
{
    const float tw = static_cast<float>(m_texture->getPixelsWide());
    const float th = static_cast<float>(m_texture->getPixelsHigh());
    const float x = m_rectInPixels.origin.x;
    const float y = m_rectInPixels.origin.y;
    const float w = m_rectInPixels.size.width;
    const float h = m_rectInPixels.size.height;
    if (!m_rotated) {
        return {{x / tw, (y + h) / th}, {(x + w) / tw, (y + h) / th}, {(x + w) / tw, y / th}, {x / tw, y / th}};
    }
    // Stored turned clockwise: the region is h wide and w high, the upright
    // picture's top edge runs down its right side.
    return {{x / tw, y / th}, {x / tw, (y + w) / th}, {(x + h) / tw, (y + w) / th}, {(x + h) / tw, y / th}};
}

} // namespace pe
