#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/ui/ExtensionNode.h"
#include "game/ui/LabelAttribute.h"

#include <cstdint>
#include <string>

namespace pe {
class ActionInterval;
}

// One letter while a text is split: its UTF-8 text and whether it joins the
// letter before it (a Thai vowel or tone mark written above or below).
struct LETTER {
    std::string text;
    bool joinsPrevious = false;
};

// A text shown as one label per letter, so that letters can be animated one
// by one (the level title, result texts). It lays letters out itself, with
// extra letter space and a width ratio, on the baseline y = 0. The factories
// make Letters_impl; these setters only store.
class Letters : public ExtensionNode {
public:
    // An empty group: no text, default attribute, space 0, width ratio 1.
    static Letters* create();
    // Width ratio, space and attribute set, the text laid out, anchor (0.5, 0.5).
    static Letters* create(const std::string& text, const StageUtils::LabelAttribute& attribute, float widthRatio,
                           float letterSpace);
    // The "Letters" component: "WidthRaio", "Space", the label attribute
    // keys, the localised "Text", then the placement keys against the
    // reference node. Null for a value that is not a dictionary.
    static Letters* create(const pe::Value& dictionary, pe::Node* reference);

    virtual std::string getText() const { return m_text; }
    // Lays the text out (Letters_impl); meant to run once per group.
    virtual void setText(const std::string& text) { m_text = text; }
    virtual StageUtils::LabelAttribute getTextAttribute() const { return m_textAttribute; }
    // Used for letters laid out afterwards.
    virtual void setTextAttribute(const StageUtils::LabelAttribute& attribute) { m_textAttribute = attribute; }
    virtual float getLetterSpace() const { return m_letterSpace; }
    virtual void setLetterSpace(float space) { m_letterSpace = space; }
    virtual float getLetterWidthRatio() const { return m_letterWidthRatio; }
    // Used for letters laid out afterwards.
    virtual void setLetterWidthRatio(float ratio) { m_letterWidthRatio = ratio; }
    // The widest and the tallest letter of the last layout.
    virtual pe::Size getMaxCharSize() const { return m_maxCharSize; }

    // Letters flash in the tint one after another (seconds).
    virtual void glitter(float duration, const pe::Color3B& tint, float delay) = 0;
    // The group scales in with an overshoot while its letters fade in.
    virtual void scaleAndFaceIn(float duration, float startScale) = 0;
    // Every letter runs its own copy of the action.
    virtual void lettersAction(pe::ActionInterval* action) = 0;
    virtual void setLettersOpacity(std::uint8_t opacity) = 0;
    // Each letter turns once about the vertical axis, one after another. The
    // second argument is not used.
    virtual void flip(float duration, float unused) = 0;
    // Letters fly back into place from `offset`, turning back from
    // (0, -180, 0); letter k starts k x (step + 0.05) seconds late.
    virtual void moveBackOut(float duration, const pe::Vec2& offset, float step) = 0;

protected:
    Letters() = default;

    std::string m_text;
    StageUtils::LabelAttribute m_textAttribute;
    float m_letterSpace = 0.0f;
    float m_letterWidthRatio = 1.0f;
    pe::Size m_maxCharSize;
};
