#pragma once

#include "engine/base/Geometry.h"

namespace pe {
class Node;
}
class ModalLayerDelegate;

namespace DialogBox {

class BasicDialogBox;

// Shows the language list (LocaleNode) in the theme's general frame over
// `parent`, placed by anchor and offset on the visible area. Returns the
// dialog (owned by `parent` once shown), or null.
BasicDialogBox* LanguageDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent, const pe::Vec2& anchor,
                               const pe::Vec2& offset);

} // namespace DialogBox
