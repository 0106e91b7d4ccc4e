#pragma once

#include "engine/base/Ref.h"
#include "game/ui/Letters.h"

#include <vector>

namespace pe {
class Label;
}

// The letter group the factories make.
class Letters_impl : public Letters {
public:
    static Letters_impl* create();

    // Space 0, width ratio 1.
    bool onInit() override;
    // With s the stroke width, sp the space and r the ratio: x starts at s;
    // each letter's label is centred at x + w/2 and x advances by
    // s/2 + sp + w x r, except after a joining mark, which sits centred over
    // the slot of the letter before it. A space narrower than 1 point takes
    // 0.6 of the widest letter so far. The group is x wide and as tall as
    // its tallest letter.
    void setText(const std::string& text) override;
    // Moves the letters already shown so every advance changes by the difference.
    void setLetterSpace(float space) override;

    void glitter(float duration, const pe::Color3B& tint, float delay) override;
    void scaleAndFaceIn(float duration, float startScale) override;
    void lettersAction(pe::ActionInterval* action) override;
    void setLettersOpacity(std::uint8_t opacity) override;
    void flip(float duration, float unused) override;
    void moveBackOut(float duration, const pe::Vec2& offset, float step) override;
    // Letters jump to home + offset turned by `rotation`, then fly home and
    // turn back in two halves.
    virtual void moveBackOut(float duration, const pe::Vec2& offset, const pe::Vec3& rotation, float step);

    // One letter per UTF-16 unit (a unit that is half of a surrogate pair
    // gives an empty letter, skipped at layout); Thai marks U+0E31,
    // U+0E34..U+0E3A and U+0E47..U+0E4E join the letter before. Invalid
    // UTF-8: one letter per byte, none joining.
    static std::vector<LETTER> getTextToLetter(const std::string& text);
    // The UTF-8 text of one UTF-16 unit; empty when it does not convert alone.
    static std::string charString(char16_t unit);
    // A copy of a letter's label without outline or shadow, centred on it.
    pe::Label* cloneLabel(const pe::Label* letter) const;

    static constexpr float kSpaceShareOfWidest = 0.6f;
    static constexpr float kLetterStagger = 0.05f; // seconds between letters

protected:
    Letters_impl() = default;

private:
    struct LaidOutLetter {
        pe::RefPtr<pe::Label> label;
        // Advances made before the letter's slot (a joining mark shares its
        // base letter's count).
        int advances = 0;
    };

    std::vector<LaidOutLetter> m_letters;
};
