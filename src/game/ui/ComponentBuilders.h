#pragma once

#include "engine/base/Value.h"

namespace pe {
class Node;
}
class ButtonControl;
class FoldingMenu;
class ToggleButton;

// Builders for the composite descriptions of theme files. Each also takes
// the placement keys (setNodeFromDict) against the reference node. The
// controls' call-backs do nothing: callers set their own afterwards.
namespace StageUtils {

// The button keys ("Title", "Nodes" or "Normal"/"Selected"/"Disable"). Null,
// with one log line, when the description gives fewer than two faces.
ButtonControl* createButtonFromDict(const pe::Value& dictionary, pe::Node* reference = nullptr);

// The folding button from "Nodes", the localised "Title" and the bar of
// "Items" (button descriptions, in order), "ItemGap" points apart (20
// without it). Null, with one log line, when the
// description gives fewer than two faces.
FoldingMenu* createFoldingMenu(const pe::Value& dictionary, pe::Node* reference = nullptr);

// The localised "Title" and the states of "items" (lower case; button
// descriptions, in order), index 0 shown. Null, with one log line, for a
// value that is not a dictionary or has no item that builds.
ToggleButton* createToggleButtonFromDict(const pe::Value& dictionary, pe::Node* reference = nullptr);

} // namespace StageUtils
