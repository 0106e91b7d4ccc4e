/*
 * Keeps a text with its style and makes their picture lazily, when it is first needed at the
 * current scale. Setters return early when nothing differs; otherwise they mark the picture stale,
 * and those that go through changed() also measure again, so the content size is right before
 * anything is drawn. getTexture() is the one place that rasterizes, and it reuses its result until
 * the label is stale or the scale moves. draw() calls it for visible labels and, within a budget,
 * for faded-out ones.
 */
#include "engine/nodes/Label.h"

#include "engine/base/Factory.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontResolver.h"
#include "engine/render/LabelRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace pe {

namespace {

constexpr const char* kSystemPrefix = "system:";

} // namespace

Label* Label::create()
{
    return makeAutoreleased(new Label(), &Label::init);
}

bool Label::init()
{
    if (!Node::init())
        return false;
    // Labels are placed by their centre unless told otherwise.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    Label* label = create();
    if (!label)
        return nullptr;
    LabelStyle style;
    style.fontName = fontFile;
    style.fontSize = fontSize;
    style.dimensions = dimensions;
    style.hAlignment = hAlignment;
    style.vAlignment = vAlignment;
    // The fields are set directly and followed by one changed(), so the text is measured once with
    // its full style instead of once per setter.
    label->m_text = text;
    label->m_style = style;
    label->changed();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    // A name FontResolver already takes for a system font is kept; any other gets the prefix, so
    // an unrecognised "Serif" becomes "system:Serif".
    const std::string fontName = FontResolver::isSystemFontName(family) ? family : kSystemPrefix + family;
    return createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label::~Label()
{
    // Gives back the reference that getTexture() retained.
    if (m_texture)
        m_texture->release();
}

float Label::rasterScale() const
{
    // The art's density, or the screen's when it shows points larger (a
    // window between the sd and hd sizes), so glyphs are never magnified.
    const Director* director = Director::getInstance();
    // The larger of the two wins: an art density of 1 with a view scale of 1.5 rasterizes at 1.5.
    const float scale = std::max(director->getContentScaleFactor(), director->getViewScale());
    return scale > 0.0f ? scale : 1.0f;
}

void Label::changed()
{
    // The old texture stays until the next getTexture(), so several setters in a row cost a
    // measurement each but a single rasterization.
    m_stale = true;
    setContentSize(LabelRasterizer::measure(m_text, m_style, rasterScale()));
}

void Label::setString(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void Label::setStyle(const LabelStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void Label::setFontName(const std::string& fontName)
{
    if (fontName == m_style.fontName)
        return;
    m_style.fontName = fontName;
    changed();
}

void Label::setFontSize(float points)
{
    if (points == m_style.fontSize)
        return;
    m_style.fontSize = points;
    changed();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == m_style.textColor)
        return;
    m_style.textColor = color;
    // Colour does not affect the measured size, so the content size is left alone.
    m_stale = true;
}

void Label::enableOutline(const Color4B& color, int width)
{
    if (width <= 0) {
        disableOutline();
        return;
    }
    if (color == m_style.outlineColor && width == m_style.outlineWidth)
        return;
    m_style.outlineColor = color;
    m_style.outlineWidth = width;
    changed();
}

void Label::disableOutline()
{
    if (m_style.outlineWidth == 0)
        return;
    // The outline colour is kept; the width alone switches the outline off.
    m_style.outlineWidth = 0;
    changed();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius)
{
    if (color == m_style.shadowColor && offset == m_style.shadowOffset && blurRadius == m_style.shadowBlurRadius)
        return;
    m_style.shadowColor = color;
    m_style.shadowOffset = offset;
    m_style.shadowBlurRadius = blurRadius < 0 ? 0 : blurRadius;
    m_stale = true;
}

void Label::disableShadow()
{
    if (!m_style.hasShadow())
        return;
    // Clearing the alpha leaves the offset and blur radius in the style.
    m_style.shadowColor.a = 0;
    m_stale = true;
}

void Label::setDimensions(const Size& dimensions)
{
    if (dimensions == m_style.dimensions)
        return;
    m_style.dimensions = dimensions;
    changed();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == m_style.hAlignment && vAlignment == m_style.vAlignment)
        return;
    m_style.hAlignment = hAlignment;
    m_style.vAlignment = vAlignment;
    m_stale = true;
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    setAlignment(alignment, m_style.vAlignment);
}
void Label::setVerticalAlignment(TextVAlignment alignment)
{
    setAlignment(m_style.hAlignment, alignment);
}

bool Label::needsPicture() const
{
    // Empty text never needs a picture, so it does not use up ahead-of-time work in draw().
    return !m_text.empty() && (m_stale || rasterScale() != m_textureScale);
}

Texture* Label::getTexture()
{
    const float scale = rasterScale();
    // The cached answer may be null, for an empty text or an image that came out empty.
    if (!m_stale && scale == m_textureScale)
        return m_texture;
    // changed() measured at the scale of its own time, so a new scale needs a new measurement; at
    // an unchanged scale that size still holds.
    if (scale != m_textureScale)
        setContentSize(LabelRasterizer::measure(m_text, m_style, scale));
    // Recorded before the early return below, so an empty label is not handled again on each call.
    m_stale = false;
    m_textureScale = scale;
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
    if (m_text.empty())
        return nullptr;
    LabelRasterizer::Result result = LabelRasterizer::rasterize(m_text, m_style, scale);
    ++m_rasterizations;
    // draw() places the quad by this rectangle, not by the content size.
    m_imageRect = result.imageRect;
    m_texture = result.image.empty() ? nullptr : Texture::createWithImage(result.image);
    // The label's own reference keeps the texture alive between frames, until the next rebuild or
    // the destructor.
    if (m_texture)
        m_texture->retain();
    return m_texture;
}

void Label::draw(DrawList& list, const Mat4& world)
{
    // A label faded out entirely draws nothing; from its second frame on
    // its picture is made ahead, a few labels a frame, so that texts that
    // fade in later (a menu's captions) weigh neither on the frame that
    // builds them nor all on the one they appear in.
    if (getDisplayedOpacity() == 0) {
        // The budget is asked last, so a label with nothing to make does not spend it.
        if (m_drawnFaded && needsPicture() && list.spendAheadWork())
            getTexture();
        m_drawnFaded = true;
        return;
    }
    Texture* texture = getTexture();
    if (!texture)
        return;
    // Displayed colour and opacity travel with the quad, so a fade or tint leaves the cached
    // picture valid.
    list.addQuad(texture, world, m_imageRect, UvRect{}, Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace pe
