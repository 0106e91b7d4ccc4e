/*
 * Shows one sprite frame as a single quad, sized and placed from the frame's trimming data. The
 * factories for textures, image files and cached names all end in the one that takes a frame, so a
 * failed lookup comes out as a null sprite.
 */
#include "engine/nodes/Sprite.h"

#include "engine/base/Factory.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace pe {

Sprite* Sprite::create()
{
    return makeAutoreleased(new Sprite(), &Sprite::init);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        return nullptr;
    }
    return makeAutoreleased(new Sprite(), &Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Sprite* Sprite::create(const std::string& imageFile)
{
    return createWithTexture(TextureCache::getInstance().addImage(imageFile));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // This goes through the virtual setter, so a subclass that overrides it also sees the first
    // frame.
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    m_frame = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& name)
{
    // The cache is asked first, so a failed lookup never reaches the pointer overload, where null
    // would empty the sprite.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
    }
}

Texture* Sprite::getTexture() const
{
    return m_frame ? m_frame->getTexture() : nullptr;
}

void Sprite::draw(DrawList& list, const Mat4& world)
{
    // Fully faded: nothing to see, nothing to blend.
    if (!m_frame || getDisplayedOpacity() == 0) {
        return;
    }
    // The trimmed picture inside the untrimmed box: centred, then moved by
    // the packer's offset (mirrored along with a flip).
    const Size box = m_frame->getOriginalSize();
    const Size size = m_frame->getSize();
    Vec2 offset = m_frame->getOffset();
    if (m_flippedX) {
        offset.x = -offset.x;
    }
    if (m_flippedY) {
        offset.y = -offset.y;
    }
    // For a 100 x 80 box, a 60 x 40 picture and offset (5, -10), the corner lies at (20 + 5, 20 -
    // 10) = (25, 10); flipped in x it lies at (15, 10).
    const Rect rect((box.width - size.width) * 0.5f + offset.x, (box.height - size.height) * 0.5f + offset.y,
                    size.width, size.height);

    // A turned region runs the picture's x along v and its y along u.
    UvRect uv = m_frame->getUvRect();
    // Swapping the two ends of a texture axis mirrors the picture along it. In a turned region a
    // flip in x therefore has to swap v0 and v1, not u0 and u1.
    const bool swapU = uv.rotated ? m_flippedY : m_flippedX;
    const bool swapV = uv.rotated ? m_flippedX : m_flippedY;
    if (swapU) {
        std::swap(uv.u0, uv.u1);
    }
    if (swapV) {
        std::swap(uv.v0, uv.v1);
    }
    list.addQuad(m_frame->getTexture(), world, rect, uv, Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace pe
