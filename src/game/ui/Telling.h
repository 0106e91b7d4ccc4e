#pragma once

#include <string>

namespace pe {
class Node;
}
class ModalLayerDelegate;

namespace DialogBox {

class BasicDialogBox;

// Tells the player something over `node` and waits for the nod: the theme's
// "DialogBox:Frame" "General" frame, the title in the theme's title look
// `titleLook` (TitleLook::kPlain or kWarning) above the message, and one
// button, the question's "YesButton"; it and the back key close it. A fixed
// tag keeps one message of a kind up. Returns the dialog, or null when it is
// up already or its button cannot be built (with a log line).
BasicDialogBox* Telling(int tag, ModalLayerDelegate* delegate, pe::Node* node, const std::string& title,
                        const std::string& message, const char* titleLook);

} // namespace DialogBox
