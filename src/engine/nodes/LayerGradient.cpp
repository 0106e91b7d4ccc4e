#include "engine/nodes/LayerGradient.h"

#include "engine/base/Factory.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
const Vec2 kDefaultDirection{0.0f, -1.0f};
// The picture's clear colour: every pixel is drawn over, opaque.
const Color4B kPictureBackground{0, 0, 0, 255};
// How far, in design points, a corner may lie from the frame's and still count as on it.
constexpr float kFrameFitTolerance = 1e-3f;

// Rounds to nearest instead of truncating: 0 to 255 at t = 0.5 gives 127.5, stored as 128. t must
// lie in 0..1 for the result to fit a byte; colorAt clamps it first.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t)
{
    return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}

std::uint8_t scale(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color4B mixColor(Color4B a, Color4B b, float t)
{
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

// The gradient's pixels, rows top down, each shaded at its centre. One
// column when the colour changes only from top to bottom: the copy into
// the picture stretches it across.
Texture* shadedPixels(const QuadColors& colors, int width, int height)
{
    const bool columnOnly = colors.bottomLeft == colors.bottomRight && colors.topLeft == colors.topRight;
    Image image(columnOnly ? 1 : width, height);
    for (int y = 0; y < height; ++y) {
        const float t = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const Color4B left = mixColor(colors.bottomLeft, colors.topLeft, t);
        const Color4B right = mixColor(colors.bottomRight, colors.topRight, t);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, mixColor(left, right, (static_cast<float>(x) + 0.5f) / static_cast<float>(width)));
    }
    return Texture::createWithImage(image);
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
    // colorAt divides by |x| + |y|, so a zero vector must not be stored.
    m_direction = direction.length() > 0.0f ? direction : kDefaultDirection;
}

Color4B LayerGradient::colorAt(float s, float t) const
{
    // Corner offsets from the centre in -1..1; their projection on the
    // direction, normalised by the largest one, places the corner on 0..1.
    const float px = s * 2.0f - 1.0f;
    const float py = t * 2.0f - 1.0f;
    // For direction (1, 1) reach is 2: the top right corner gets 2 / 2 = 1, the end colour, and
    // the bottom right gets 0, which becomes k = 0.5. The vector's length cancels out.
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
    const Rect local{{0.0f, 0.0f}, getContentSize()};
    if (!coversFrameOpaquely(list, world, colors)) {
        list.addQuad(nullptr, world, local, UvRect{}, colors);
        return;
    }
    const Director* director = Director::getInstance();
    const int width = static_cast<int>(director->getFrameSize().width);
    const int height = static_cast<int>(director->getFrameSize().height);
    if (!m_picture || m_picture->getPixelsWide() != width || m_picture->getPixelsHigh() != height) {
        m_picture = Texture::createRenderTarget(width, height);
        if (!m_picture) {
            list.addQuad(nullptr, world, local, UvRect{}, colors);
            return; // logged by the texture
        }
    }
    // A new renderer starts the picture empty; new colours draw it again.
    if (!m_picture->hasDrawnContent() || m_pictureColors != colors) {
        // Shaded here and copied in: the software renderer's triangle filler
        // takes several milliseconds over a whole frame, in one frame.
        m_pictureSource = shadedPixels(colors, width, height);
        list.beginTarget(m_picture.get(), kPictureBackground);
        if (m_pictureSource)
            list.addQuad(m_pictureSource.get(), world, local, UvRect{0.0f, 0.0f, 1.0f, 1.0f},
                         Color4B(255, 255, 255, 255));
        else
            list.addQuad(nullptr, world, local, UvRect{}, colors);
        list.endTarget();
        m_pictureColors = colors;
    } else {
        // The picture holds them now: the list that copied them has been drawn.
        m_pictureSource.reset();
    }
    // The picture's rows run top to bottom, as the frame's.
    list.addQuad(m_picture.get(), world, local, UvRect{0.0f, 0.0f, 1.0f, 1.0f}, Color4B(255, 255, 255, 255));
}

bool LayerGradient::coversFrameOpaquely(const DrawList& list, const Mat4& world, const QuadColors& colors) const
{
    for (const Color4B& corner : {colors.bottomLeft, colors.bottomRight, colors.topLeft, colors.topRight})
        if (corner.a != 255)
            return false;
    if (list.getClipDepth() > 0 || list.getOpacity() < 1.0f)
        return false;
    // The picture is the frame's size: only a list drawn into the frame
    // itself, or into a picture of the frame (a scene's under a transition,
    // drawn with the frame's view), may use it.
    const Director* director = Director::getInstance();
    if (list.getFramePixels() != director->getFrameSize() || director->getFrameSize().width <= 0.0f)
        return false;
    const Vec2 origin = director->getVisibleOrigin();
    // A frame wider or taller than the design area (its visible area starts
    // off the design's origin) draws the picture's pass misplaced: such
    // frames draw the gradient itself.
    if (origin.x != 0.0f || origin.y != 0.0f)
        return false;
    const Size visible = director->getVisibleSize();
    const Size size = getContentSize();
    const Vec2 corners[] = {{0.0f, 0.0f}, {size.width, 0.0f}, {0.0f, size.height}, {size.width, size.height}};
    const Vec2 expected[] = {origin, origin + Vec2{visible.width, 0.0f}, origin + Vec2{0.0f, visible.height},
                             origin + Vec2{visible.width, visible.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 at = list.project(world, corners[i]);
        if (std::fabs(at.x - expected[i].x) > kFrameFitTolerance
            || std::fabs(at.y - expected[i].y) > kFrameFitTolerance)
            return false;
    }
    return true;
}

} // namespace pe
