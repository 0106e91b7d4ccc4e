#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/LabelStyle.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/VisibleRect.h"

#include <string>

namespace pe {
class ActionInterval;
class Label;
class Node;
} // namespace pe

// The label factory: every text of the game is made here.
namespace StageUtils {

// The node name of a label that shows data as it stands (a level code), not
// a text of the string tables: the layout audit reads no words in it.
inline constexpr const char* kVerbatimLabelName = "Verbatim";

// A label of `text`. A font name with a ":" ("system:Tahoma") names an
// installed family, anything else a TrueType file. The outline is drawn only
// when strokeWidth > 0, its width truncated to whole points. Dimensions
// (0, 0) size the label to its text. Null when the label cannot be made.
pe::Label* createLabel(const std::string& text, const std::string& fontName, float fontSize,
                       const pe::Color4B& textColor, float strokeWidth, const pe::Color4B& strokeColor,
                       const pe::Size& dimensions, pe::TextHAlignment hAlignment, pe::TextVAlignment vAlignment);

// A label with the attribute's look and anchor. When the area is not empty
// the label is placed at area origin + anchor position x area size + offset;
// otherwise its position is left alone. The shadow is on when the shadow
// colour's alpha is not 0.
pe::Label* createLabel(const std::string& text, const LabelAttribute& attribute, const VisibleRect& area);
// The same with the area (0, 0)..size.
pe::Label* createLabel(const std::string& text, const LabelAttribute& attribute, const pe::Size& size);

// Changes the label's text: at once when either action is missing, otherwise
// the out action runs, the text changes and the in action runs. Null label:
// nothing.
void labelUpdateString(pe::Label* label, const std::string& text, pe::ActionInterval* outAction,
                       pe::ActionInterval* inAction);

// A control's title: the owner's label tagged `tag` gets the text; without
// one, a label is made (none for an empty text) at the attribute's anchor
// position in the owner's content size, plus its offset. Null owner: nothing.
void setTitleLabel(pe::Node* owner, const std::string& title, const LabelAttribute& attribute, int tag, int zOrder);

} // namespace StageUtils
