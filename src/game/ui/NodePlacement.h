#pragma once

#include "engine/base/Geometry.h"

namespace pe {
class ActionInterval;
class CallFunc;
class Label;
class Node;
} // namespace pe

// Placing nodes and the small animations every screen uses.
namespace StageUtils {

// Sets position and anchor point; the rotation (degrees) only when it is not
// 0; a true flip mirrors a sprite or a button (ButtonControl::setFlippedX/Y),
// a false one changes nothing. The reference node is not used. Returns the
// node (null for a null node).
pe::Node* setNode(pe::Node* node, const pe::Vec2& position, const pe::Vec2& anchor, bool flipX, bool flipY,
                  float rotation, pe::Node* reference);
// The same, with the position at `anchor` of the reference area: (0, 0) to
// the reference node's content size, or the visible rectangle without one.
pe::Node* setNode(pe::Node* node, const pe::Vec2& anchor, bool flipX, bool flipY, float rotation, pe::Node* reference);

// Adds the label to the node (tag given only when the label has none yet)
// with that anchor point, at (position x + width x anchor x, position y +
// height - height x anchor y) of the node's content size. Either null:
// nothing.
void nodeAddLabel(pe::Node* node, pe::Label* label, const pe::Vec2& position, const pe::Vec2& anchor, int tag);

// Fades in over period/2 then out over period/2, forever. Null: nothing.
void blinkAnimate(pe::Node* node, float period);

// One full turn about the vertical axis in four quarter turns of
// duration/4 each (backwards when reverse is true). Null: nothing.
void flipAnimate(pe::Node* node, float duration, bool reverse);

// Runs action then callback on the node; with either of them missing the
// callback runs at once (on the node, or on a stand-in when there is none).
void runActionAndCall(pe::Node* node, pe::ActionInterval* action, pe::CallFunc* callback);

} // namespace StageUtils
