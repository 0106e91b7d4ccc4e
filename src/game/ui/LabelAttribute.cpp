/*
 * Holds the look of a label as plain values, without making a label. Construction starts from one
 * set of defaults, and the dictionary constructor then lays theme text over them, key by key. The
 * profiles and centred take ready values instead and pass them through the virtual setters. The
 * title and message fonts are looked up in LocalizeManager at that moment and stored as text, so a
 * later change of font there does not reach an attribute already built.
 */
#include "game/ui/LabelAttribute.h"

#include "game/data/StageUtils.h"
#include "game/services/LocalizeManager.h"

#include <cstdlib>

namespace StageUtils {

namespace {

constexpr const char* kTitleFontKeyword = "Title";
constexpr const char* kMessageFontKeyword = "Message";

const pe::Color4B kOpaqueWhite(255, 255, 255, 255);
const pe::Color4B kOpaqueBlack(0, 0, 0, 255);
const pe::Vec2 kButtonLabelOffset(0.0f, 10.0f);
const pe::Color4B kButtonLabelShadow(0, 0, 0, 127);

std::string messageFont()
{
    return LocalizeManager::getInstance()->getMessageFont();
}

std::string titleFont()
{
    return LocalizeManager::getInstance()->getTitleFont();
}

// The text under key, or null when it is missing or empty.
const std::string* present(const pe::Value& dictionary, const char* key)
{
    // The pointer refers to the text itself, not to a copy, so it must not be kept; the callers
    // below use it only inside the if that fetched it. Non-null also guarantees at least one
    // character, which the alignment keys rely on for front().
    const std::string& text = dictionary[key].asText();
    return text.empty() ? nullptr : &text;
}

} // namespace

LabelAttribute::LabelAttribute()
{
    initDefault();
}

LabelAttribute::LabelAttribute(const pe::Value& dictionary) : LabelAttribute()
{
    if (const std::string* text = present(dictionary, "FontSize"))
        m_fontSize = static_cast<float>(std::strtod(text->c_str(), nullptr));
    if (const std::string* text = present(dictionary, "TextColor"))
        m_textColor = Color4BFromHexString(*text);
    if (const std::string* text = present(dictionary, "TextStrokeColor"))
        m_storkeColor = Color4BFromHexString(*text);
    if (const std::string* text = present(dictionary, "StrokeWidth"))
        m_storkeWidth = floatFromString(*text);
    // No present check here: an empty text is converted too, and its result replaces the default
    // offset.
    m_offset = vec2FromString(dictionary["Offset"].asText());
    if (const std::string* text = present(dictionary, "Anchor"))
        m_anchor = anchorFromString(*text);
    if (const std::string* text = present(dictionary, "AnchorPos"))
        m_anchorPos = anchorFromString(*text);
    if (const std::string* text = present(dictionary, "Size")) {
        const pe::Vec2 size = vec2FromString(*text);
        m_size = pe::Size(size.x, size.y);
    }
    if (const std::string* text = present(dictionary, "ShadowColor"))
        m_shadowColor = Color4BFromHexString(*text);
    if (const std::string* text = present(dictionary, "ShadowOffset")) {
        const pe::Vec2 offset = vec2FromString(*text);
        m_shadowOffset = pe::Size(offset.x, offset.y);
    }
    if (const std::string* text = present(dictionary, "StrokeBlur"))
        m_shadowBlurRadius = static_cast<int>(floatFromString(*text));
    if (const std::string* text = present(dictionary, "HAlign")) {
        // Only the first letter counts, in either case: "Center" and "c" both centre, "Right" goes
        // right, and anything else, such as "Middle", ends up left.
        const char first = text->front();
        m_hAlignment = (first == 'C' || first == 'c')   ? pe::TextHAlignment::CENTER
                       : (first == 'R' || first == 'r') ? pe::TextHAlignment::RIGHT
                                                        : pe::TextHAlignment::LEFT;
    }
    if (const std::string* text = present(dictionary, "VAlign")) {
        const char first = text->front();
        m_vAlignment = (first == 'B' || first == 'b')   ? pe::TextVAlignment::BOTTOM
                       : (first == 'C' || first == 'c') ? pe::TextVAlignment::CENTER
                                                        : pe::TextVAlignment::TOP;
    }
    if (const std::string* text = present(dictionary, "FontName")) {
        // The keywords match exactly, case included; "title" would be taken as a font name.
        if (*text == kTitleFontKeyword)
            m_fontName = titleFont();
        else if (*text == kMessageFontKeyword)
            m_fontName = messageFont();
        else
            m_fontName = *text;
    }
}

LabelAttribute LabelAttribute::centred(const std::string& font, float size, const pe::Color4B& color, float stroke)
{
    LabelAttribute result;
    result.setFontName(font);
    result.setFontSize(size);
    result.setTextColor(color);
    result.setStorkeWidth(stroke);
    result.setStorkeColor({0, 0, 0, 255});
    result.setHAlignment(pe::TextHAlignment::CENTER);
    result.setAnchor({0.5f, 0.5f});
    return result;
}

// m_size is not touched, so a call on an attribute in use resets the look but keeps its
// dimensions.
void LabelAttribute::initDefault()
{
    m_textColor = kOpaqueWhite;
    m_storkeColor = kOpaqueBlack;
    m_fontSize = kMessageFontSize;
    m_storkeWidth = kMessageStorkeWidth;
    m_fontName = messageFont();
    m_hAlignment = pe::TextHAlignment::LEFT;
    m_vAlignment = pe::TextVAlignment::TOP;
    m_offset = pe::Vec2(0.0f, 0.0f);
    // The label's top centre goes on the area's bottom centre, so by default it hangs below: for
    // an area 100 x 40 at the origin that point is (50, 0).
    m_anchor = pe::Vec2(0.5f, 1.0f);
    m_anchorPos = pe::Vec2(0.5f, 0.0f);
    // Alpha 0 keeps the shadow off, yet the offset and blur below are ready, so setting a visible
    // colour is enough to turn it on, as setButtonLabelProfile does.
    m_shadowColor = pe::Color4B(0, 0, 0, 0);
    m_shadowOffset = pe::Size(1.0f, -0.5f);
    m_shadowBlurRadius = 1;
}

// Sets five values and leaves the rest as they are. A profile applied to a used attribute
// therefore inherits what came before: setTitleProfile after setMessageProfile still has centred
// lines, and after setButtonLabelProfile it still has the offset and shadow.
void LabelAttribute::setProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                                const pe::Color4B& storkeColor, const std::string& fontName)
{
    setFontSize(fontSize);
    setTextColor(textColor);
    setStorkeWidth(storkeWidth);
    setStorkeColor(storkeColor);
    setFontName(fontName);
}

void LabelAttribute::setTitleProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                                     const pe::Color4B& storkeColor)
{
    setProfile(fontSize, textColor, storkeWidth, storkeColor, titleFont());
}

void LabelAttribute::setMessageProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                                       const pe::Color4B& storkeColor)
{
    setProfile(fontSize, textColor, storkeWidth, storkeColor, messageFont());
    setHAlignment(pe::TextHAlignment::CENTER);
}

void LabelAttribute::setTabContinueProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                                           const pe::Color4B& storkeColor)
{
    setProfile(fontSize, textColor, storkeWidth, storkeColor, messageFont());
    setVAlignment(pe::TextVAlignment::BOTTOM);
    setAnchor(pe::Vec2(1.0f, 0.0f));
    setAnchorPos(pe::Vec2(1.0f, 0.0f));
}

void LabelAttribute::setButtonLabelProfile(float fontSize, const pe::Color4B& textColor, float storkeWidth,
                                           const pe::Color4B& storkeColor)
{
    setProfile(fontSize, textColor, storkeWidth, storkeColor, messageFont());
    setOffset(kButtonLabelOffset);
    setShadowColor(kButtonLabelShadow);
}

} // namespace StageUtils
