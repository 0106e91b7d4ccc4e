#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/render/LabelStyle.h"

#include <string>

namespace StageUtils {

// How a label looks and where it sits: font, size, colours, outline, shadow,
// alignment, anchor and placement. A copyable value with fixed defaults, a
// dictionary form read from theme files and four named profiles.
class LabelAttribute {
public:
    // Size (0, 0), then every default (initDefault).
    LabelAttribute();
    // The defaults, then the label keys of the dictionary ("FontSize",
    // "TextColor", "TextStrokeColor", "StrokeWidth", "Offset", "Anchor",
    // "AnchorPos", "Size", "ShadowColor", "ShadowOffset", "StrokeBlur",
    // "HAlign", "VAlign", "FontName"); a key with empty text keeps its default.
    explicit LabelAttribute(const pe::Value& dictionary);
    virtual ~LabelAttribute() = default;
    LabelAttribute(const LabelAttribute&) = default;
    LabelAttribute& operator=(const LabelAttribute&) = default;

    // Every default except the size: white text, black 1-wide outline, 12 pt
    // in the message font, left/top, anchor (0.5, 1) at (0.5, 0) of the area,
    // no shadow.
    void initDefault();

    // A one-line caption centred on its position: the font, size, colour and
    // outline width given, a black outline, centred text and anchor.
    static LabelAttribute centred(const std::string& font, float size, const pe::Color4B& color, float stroke);

    virtual pe::Color4B getTextColor() const { return m_textColor; }
    virtual void setTextColor(const pe::Color4B& color) { m_textColor = color; }
    virtual pe::Color4B getStorkeColor() const { return m_storkeColor; }
    virtual void setStorkeColor(const pe::Color4B& color) { m_storkeColor = color; }
    // Points.
    virtual float getFontSize() const { return m_fontSize; }
    virtual void setFontSize(float size) { m_fontSize = size; }
    // Outline width in points; 0 or less draws none.
    virtual float getStorkeWidth() const { return m_storkeWidth; }
    virtual void setStorkeWidth(float width) { m_storkeWidth = width; }
    // A font file, or "system:" followed by a family.
    virtual std::string getFontName() const { return m_fontName; }
    virtual void setFontName(const std::string& name) { m_fontName = name; }
    virtual pe::TextHAlignment getHAlignment() const { return m_hAlignment; }
    virtual void setHAlignment(pe::TextHAlignment alignment) { m_hAlignment = alignment; }
    virtual pe::TextVAlignment getVAlignment() const { return m_vAlignment; }
    virtual void setVAlignment(pe::TextVAlignment alignment) { m_vAlignment = alignment; }
    // (0, 0) lets the label size itself to its text.
    virtual pe::Size getSize() const { return m_size; }
    virtual void setSize(const pe::Size& size) { m_size = size; }
    // Added to the placed position, in points.
    virtual pe::Vec2 getOffset() const { return m_offset; }
    virtual void setOffset(const pe::Vec2& offset) { m_offset = offset; }
    // The label's anchor point.
    virtual pe::Vec2 getAnchor() const { return m_anchor; }
    virtual void setAnchor(const pe::Vec2& anchor) { m_anchor = anchor; }
    // Where the anchor goes, as fractions of the placement area.
    virtual pe::Vec2 getAnchorPos() const { return m_anchorPos; }
    virtual void setAnchorPos(const pe::Vec2& anchorPos) { m_anchorPos = anchorPos; }
    // Alpha 0 means no shadow.
    virtual pe::Color4B getShadowColor() const { return m_shadowColor; }
    virtual void setShadowColor(const pe::Color4B& color) { m_shadowColor = color; }
    virtual pe::Size getShadowOffset() const { return m_shadowOffset; }
    virtual void setShadowOffset(const pe::Size& offset) { m_shadowOffset = offset; }
    virtual int getShadowBlurRadius() const { return m_shadowBlurRadius; }
    virtual void setShadowBlurRadius(int radius) { m_shadowBlurRadius = radius; }

    // Each profile sets size, text colour, stroke width and stroke colour,
    // picks the title or message font and changes what its name says.
    // Title font; nothing else.
    void setTitleProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                         const pe::Color4B& storkeColor);
    // Message font, centred lines.
    void setMessageProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                           const pe::Color4B& storkeColor);
    // Message font, bottom alignment, anchored by its bottom-right corner on
    // the area's bottom-right corner.
    void setTabContinueProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                               const pe::Color4B& storkeColor);
    // Message font, 10 points up, a soft shadow (0, 0, 0, 127).
    void setButtonLabelProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                               const pe::Color4B& storkeColor);

    // The values the game passes to the profiles.
    static constexpr float kTitleFontSize = 20.0f;
    static constexpr float kTitleStorkeWidth = 2.0f;
    static constexpr float kMessageFontSize = 12.0f;
    static constexpr float kMessageStorkeWidth = 1.0f;

private:
    void setProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth, const pe::Color4B& storkeColor,
                    const std::string& fontName);

    pe::Color4B m_textColor;
    pe::Color4B m_storkeColor;
    float m_fontSize = 0.0f;
    float m_storkeWidth = 0.0f;
    std::string m_fontName;
    pe::TextHAlignment m_hAlignment = pe::TextHAlignment::LEFT;
    pe::TextVAlignment m_vAlignment = pe::TextVAlignment::TOP;
    pe::Size m_size;
    pe::Vec2 m_offset;
    pe::Vec2 m_anchor;
    pe::Vec2 m_anchorPos;
    pe::Color4B m_shadowColor;
    pe::Size m_shadowOffset;
    int m_shadowBlurRadius = 0;
};

} // namespace StageUtils
