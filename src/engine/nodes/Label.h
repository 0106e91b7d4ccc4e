#pragma once

#include "engine/render/LabelStyle.h"
#include "engine/scene/Node.h"

#include <string>

namespace pe {

class Texture;

// A node that shows a text. The text is laid out and measured as soon as it
// or its look changes, so the content size is always current; the picture
// itself is made at the next draw after a change (several changes in a row
// make one picture) and reused for every frame after that.
//
// The content size is in points: the self-sized text box including the
// outline, or the fixed dimensions. A shadow may reach outside it. The
// picture is drawn at the content scale factor's pixel density, or the
// view's when that is higher, so text is sharp on high-resolution frames. The node's colour and opacity tint the
// whole picture; the text colour is part of the picture.
class Label : public Node {
public:
    static Label* create();
    // A label from a TrueType file (a full path or a name on the search paths).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // A label in an installed family ("Tahoma" or "system:Tahoma").
    static Label* createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    // A font file, or "system:" followed by a family.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_style.fontName; }
    void setFontSize(float points);
    float getFontSize() const { return m_style.fontSize; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_style.textColor; }
    // An outline `width` points wide around every glyph; a width of 0 or less removes it.
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    // offset in points, y up; blurRadius in points (0 = sharp).
    void enableShadow(const Color4B& color, const Size& offset, int blurRadius);
    void disableShadow();

    // (0, 0) sizes the label to its text; see LabelStyle::dimensions.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_style.dimensions; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_style.vAlignment; }

    const LabelStyle& getStyle() const { return m_style; }
    void setStyle(const LabelStyle& style);

    // The picture of the current text, made now if a change is pending;
    // null for an empty text. The label keeps it.
    Texture* getTexture();
    // Pictures this label has made.
    unsigned getRasterizationCount() const { return m_rasterizations; }

    bool init() override;
    void draw(DrawList& list, const Mat4& world) override;

protected:
    Label() = default;
    ~Label() override;

private:
    // Measures again and marks the picture stale.
    void changed();
    // The next getTexture would make a picture.
    bool needsPicture() const;
    float rasterScale() const;

    std::string m_text;
    LabelStyle m_style;
    // The picture and where it lies around the content box (points).
    Texture* m_texture = nullptr;
    Rect m_imageRect;
    bool m_stale = true;
    // The scale the picture was made at; a new content scale factor redraws it.
    float m_textureScale = 0.0f;
    unsigned m_rasterizations = 0;
    // It has been drawn faded out in an earlier frame: its picture may be made ahead.
    bool m_drawnFaded = false;
};

} // namespace pe
