#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/SenderCallback.h"

#include <string>

namespace pe {
class Node;
}
class ModalLayerDelegate;

namespace DialogBox {

class BasicDialogBox;

// Asks a yes/no question over `node`: the frame "DialogBox:Frame" "General"
// of the theme, the "YesButton" (index 0) and "NoButton" (index 1) of
// section "DialogBox", the title in the title profile with the given
// colours above the message; the back key answers no. The call-back runs
// after the closing animation and reads getSelectedItemIndex. Each kind of
// question has a fixed tag, so the same question cannot open twice. The
// theme may give "DialogBox" "DimColor" to darken what lies below.
// Returns the dialog shown, or null when it is already up or its buttons
// cannot be built (with a log line naming the key).
BasicDialogBox* Asking(int tag, ModalLayerDelegate* delegate, pe::Node* node, SenderCallback callback,
                       const std::string& title, const std::string& message, const pe::Vec2& anchor,
                       const pe::Vec2& offset, const pe::Color4B& titleColor, const pe::Color4B& titleStrokeColor);

// The same question with its title in the theme's look `titleLook`
// (TitleLook::kPlain or kWarning), so that it reads on that theme's frame.
BasicDialogBox* Asking(int tag, ModalLayerDelegate* delegate, pe::Node* node, SenderCallback callback,
                       const std::string& title, const std::string& message, const pe::Vec2& anchor,
                       const pe::Vec2& offset, const char* titleLook);

} // namespace DialogBox
