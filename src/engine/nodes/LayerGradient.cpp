#include "engine/nodes/LayerGradient.h"

#include "engine/base/Factory.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
const Vec2 kDefaultDirection{0.0f, -1.0f};

std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t)
{
    return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}

std::uint8_t scale(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}
} // namespace

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end)
{
    return create(start, end, kDefaultDirection);
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction)
{
    return pe::makeAutoreleased(new LayerGradient(), &LayerGradient::initWithColor, start, end, direction);
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction)
{
    // White fill: the node's own colour and opacity then scale the gradient.
    const Size size = Director::getInstance()->getWinSize();
    if (!LayerColor::initWithColor(Color4B{255, 255, 255, 255}, size.width, size.height)) {
        return false;
    }
    m_start = start;
    m_end = end;
    setVector(direction);
    return true;
}

void LayerGradient::setVector(const Vec2& direction)
{
    m_direction = direction.length() > 0.0f ? direction : kDefaultDirection;
}

Color4B LayerGradient::colorAt(float s, float t) const
{
    // Corner offsets from the centre in -1..1; their projection on the
    // direction, normalised by the largest one, places the corner on 0..1.
    const float px = s * 2.0f - 1.0f;
    const float py = t * 2.0f - 1.0f;
    const float reach = std::fabs(m_direction.x) + std::fabs(m_direction.y);
    const float along = (px * m_direction.x + py * m_direction.y) / reach;
    const float k = std::clamp((along + 1.0f) * 0.5f, 0.0f, 1.0f);
    return {mix(m_start.r, m_end.r, k), mix(m_start.g, m_end.g, k), mix(m_start.b, m_end.b, k),
            mix(m_start.a, m_end.a, k)};
}

void LayerGradient::draw(DrawList& list, const Mat4& world)
{
    const Color3B tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    auto shade = [&](Color4B c) {
        return Color4B{scale(c.r, tint.r), scale(c.g, tint.g), scale(c.b, tint.b), scale(c.a, opacity)};
    };
    const QuadColors colors{shade(colorAt(0, 0)), shade(colorAt(1, 0)), shade(colorAt(0, 1)), shade(colorAt(1, 1))};
    list.addQuad(nullptr, world, Rect{{0.0f, 0.0f}, getContentSize()}, UvRect{}, colors);
}

} // namespace pe
