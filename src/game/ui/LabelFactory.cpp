/*
 * Turns text and a look into engine labels and changes their text later. The attribute overloads
 * unpack a LabelAttribute into the long createLabel, then add what that one does not handle:
 * anchor, placement and shadow. setTitleLabel does its own placement against the owning node, and
 * labelUpdateString swaps the text between two actions.
 */
#include "game/ui/LabelFactory.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/CallFunc.h"
#include "engine/nodes/Label.h"
#include "game/data/StandardUtils.h"
#include "game/ui/NodePlacement.h"

#include <vector>

namespace StageUtils {

pe::Label* createLabel(const std::string& text, const std::string& fontName, float fontSize,
                       const pe::Color4B& textColor, float strokeWidth, const pe::Color4B& strokeColor,
                       const pe::Size& dimensions, pe::TextHAlignment hAlignment, pe::TextVAlignment vAlignment)
{
    std::vector<std::string> pieces;
    StandardUtils::split(fontName, ':', pieces);
    // A second piece is all it takes to select a system font; the word before the colon is not
    // checked.
    pe::Label* label =
        pieces.size() >= 2
            ? pe::Label::createWithSystemFont(text, pieces[1], fontSize, dimensions, hAlignment, vAlignment)
            : pe::Label::createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    if (!label)
        return nullptr;
    label->setTextColor(textColor);
    if (strokeWidth > 0.0f)
        label->enableOutline(strokeColor, static_cast<int>(strokeWidth));
    return label;
}

pe::Label* createLabel(const std::string& text, const LabelAttribute& attribute, const VisibleRect& area)
{
    pe::Label* label = createLabel(text, attribute.getFontName(), attribute.getFontSize(), attribute.getTextColor(),
                                   attribute.getStorkeWidth(), attribute.getStorkeColor(), attribute.getSize(),
                                   attribute.getHAlignment(), attribute.getVAlignment());
    if (!label)
        return nullptr;
    label->setAnchorPoint(attribute.getAnchor());
    // One non-zero side is enough; a zero-size area leaves the position alone even if it has an
    // origin. Example: area (10, 20, 200, 100), anchor position (0.5, 0) and offset (0, 10) give
    // (10 + 100, 20 + 0 + 10) = (110, 30).
    if (area.width != 0.0f || area.height != 0.0f) {
        const pe::Vec2 anchorPos = attribute.getAnchorPos();
        const pe::Vec2 offset = attribute.getOffset();
        label->setPosition(area.x + anchorPos.x * area.width + offset.x, area.y + anchorPos.y * area.height + offset.y);
    }
    if (attribute.getShadowColor().a != 0)
        label->enableShadow(attribute.getShadowColor(), attribute.getShadowOffset(), attribute.getShadowBlurRadius());
    return label;
}

pe::Label* createLabel(const std::string& text, const LabelAttribute& attribute, const pe::Size& size)
{
    return createLabel(text, attribute, VisibleRect(0.0f, 0.0f, size.width, size.height));
}

void labelUpdateString(pe::Label* label, const std::string& text, pe::ActionInterval* outAction,
                       pe::ActionInterval* inAction)
{
    if (!label)
        return;
    // Both actions are needed; a single one is dropped and the text changes without animation.
    if (!outAction || !inAction) {
        label->setString(text);
        return;
    }
    // The in action must outlive the frame it was made in: the call-back
    // holds it until the out action has run. It reaches the label as its
    // target, so the label does not hold itself through its own action.
    pe::RefPtr<pe::ActionInterval> heldIn(inAction);
    // The text is captured by value, as the caller's string may be gone when the call-back runs.
    runActionAndCall(label, outAction, pe::CallFunc::createWithNode([heldIn, text](pe::Node* target) {
                         static_cast<pe::Label*>(target)->setString(text);
                         target->runAction(heldIn.get());
                     }));
}

void setTitleLabel(pe::Node* owner, const std::string& title, const LabelAttribute& attribute, int tag, int zOrder)
{
    if (!owner)
        return;
    // An existing label gets the text and nothing else: attribute and zOrder are ignored, and an
    // empty title blanks it rather than removing it.
    if (auto* label = dynamic_cast<pe::Label*>(owner->getChildByTag(tag))) {
        label->setString(title);
        return;
    }
    // An empty title needs no label; one is made when a text comes.
    if (title.empty())
        return;
    pe::Label* label = createLabel(title, attribute, VisibleRect());
    if (!label)
        return;
    const pe::Size size = owner->getContentSize();
    const pe::Vec2 anchorPos = attribute.getAnchorPos();
    const pe::Vec2 offset = attribute.getOffset();
    // Done even for a zero-size owner, where the label lands on the offset alone; the area
    // overload would leave it unplaced.
    label->setPosition(anchorPos.x * size.width + offset.x, anchorPos.y * size.height + offset.y);
    owner->addChild(label, zOrder, tag);
}

} // namespace StageUtils
