#include "engine/nodes/Scale9Sprite.h"

#include "engine/base/Factory.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {

// The part of a frame's region between the shares s0..s1 (left to right)
// and t0..t1 (bottom to top) of the upright picture.
UvRect subRegion(const UvRect& uv, float s0, float s1, float t0, float t1)
{
    const float du = uv.u1 - uv.u0;
    const float dv = uv.v1 - uv.v0;
    if (uv.rotated) {
        // Turned clockwise: the picture's y runs along u, its x along v.
        return {uv.u0 + t0 * du, uv.v0 + s0 * dv, uv.u0 + t1 * du, uv.v0 + s1 * dv, true};
    }
    // v runs down the picture.
    return {uv.u0 + s0 * du, uv.v1 - t1 * dv, uv.u0 + s1 * du, uv.v1 - t0 * dv, false};
}

// Cuts one axis of length `target` into three spans, keeping the caps
// `low` and `high` of the `source` length, shrinking them if they do not fit.
struct Spans {
    float edges[4];
};

Spans spansFor(float low, float high, float target)
{
    const float caps = low + high;
    if (caps > target && caps > 0.0f) {
        const float k = target / caps;
        low *= k;
        high *= k;
    }
    return {{0.0f, low, target - high, target}};
}

// Moves the spans' edges to whole pixels of the frame shown. The software
// renderer copies an upright quad as a rectangle of whole pixels, cutting
// its corner and its size down each on its own: two slices that meet at a
// fraction of a pixel then leave a one-pixel seam between them. An edge at
// local x lies at pixel (scale * x + offset - origin) * viewScale.
void snapToPixels(Spans& spans, float scale, float offset, float origin, float viewScale)
{
    if (scale == 0.0f || viewScale <= 0.0f)
        return;
    for (float& edge : spans.edges) {
        const float pixel = std::round((scale * edge + offset - origin) * viewScale);
        edge = (pixel / viewScale + origin - offset) / scale;
    }
}

} // namespace

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) {
        return nullptr;
    }
    return pe::makeAutoreleased(new Scale9Sprite(), &Scale9Sprite::initWithSpriteFrame, frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame || !Node::init()) {
        return false;
    }
    m_frame = frame;
    m_capInsets = capInsets;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(frame->getSize());
    return true;
}

Rect Scale9Sprite::getEffectiveCapInsets() const
{
    const Size size = m_frame ? m_frame->getSize() : Size();
    if (m_capInsets.size.width == 0.0f && m_capInsets.size.height == 0.0f) {
        return Rect(size.width / 3.0f, size.height / 3.0f, size.width / 3.0f, size.height / 3.0f);
    }
    // Keep the centre inside the frame.
    const float x = std::clamp(m_capInsets.origin.x, 0.0f, size.width);
    const float y = std::clamp(m_capInsets.origin.y, 0.0f, size.height);
    return Rect(x, y, std::clamp(m_capInsets.size.width, 0.0f, size.width - x),
                std::clamp(m_capInsets.size.height, 0.0f, size.height - y));
}

void Scale9Sprite::draw(DrawList& list, const Mat4& world)
{
    const Size target = getContentSize();
    if (!m_frame || target.width <= 0.0f || target.height <= 0.0f || getDisplayedOpacity() == 0) {
        return;
    }
    const Size source = m_frame->getSize();
    const Rect centre = getEffectiveCapInsets();
    // Shares of the frame where the slices are cut.
    const float sx[4] = {0.0f, centre.getMinX() / source.width, centre.getMaxX() / source.width, 1.0f};
    const float ty[4] = {0.0f, centre.getMinY() / source.height, centre.getMaxY() / source.height, 1.0f};
    Spans xs = spansFor(centre.getMinX(), source.width - centre.getMaxX(), target.width);
    Spans ys = spansFor(centre.getMinY(), source.height - centre.getMaxY(), target.height);
    // Only an upright frame is copied as rectangles; a turned one is drawn
    // as triangles, which meet without a seam.
    if (world.m[1] == 0.0f && world.m[4] == 0.0f && !world.hasDepth()) {
        const Director* director = Director::getInstance();
        const Vec2 origin = director->getVisibleOrigin();
        snapToPixels(xs, world.m[0], world.m[12], origin.x, director->getViewScale());
        snapToPixels(ys, world.m[5], world.m[13], origin.y, director->getViewScale());
    }

    const UvRect uv = m_frame->getUvRect();
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect slice(xs.edges[col], ys.edges[row], xs.edges[col + 1] - xs.edges[col],
                             ys.edges[row + 1] - ys.edges[row]);
            if (slice.size.width <= 0.0f || slice.size.height <= 0.0f) {
                continue;
            }
            list.addQuad(m_frame->getTexture(), world, slice, subRegion(uv, sx[col], sx[col + 1], ty[row], ty[row + 1]),
                         color);
        }
    }
}

} // namespace pe
