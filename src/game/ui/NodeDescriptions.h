#pragma once

#include "engine/base/Value.h"

namespace pe {
class Label;
class LayerGradient;
class Node;
} // namespace pe

// Builders for the node descriptions of theme files: the placement keys
// every description takes, plain nodes (a sprite or a coloured shape),
// gradients and labels. A missing key reads as empty text and takes its
// kind's default. Nodes returned are new; null means no node.
namespace StageUtils {

// Applies the placement keys, in this order: "Anchor" (centre when empty),
// "FlipX", "FlipY", "Rotate"; the position from "Position", else the
// reference area's point at "AnchorPos", else at the node's own anchor; plus
// "Offset"; "Name" and "Zorder" (always set); "Visible",
// "CascadeOpacityEnabled", "CascadeColorEnabled" and "Color" (only when
// given); then the "Childs" node descriptions and the "Labels" label
// descriptions, built with this node as reference. The reference area is
// (0, 0)..the reference node's content size, or the visible rectangle.
void setNodeFromDict(pe::Node* node, const pe::Value& dictionary, pe::Node* reference = nullptr);

// A sprite of the frame "Sprite", or else a ShapeNode of "Size" (the visible
// size when empty or 0,0) filled with "Color"; placed by setNodeFromDict.
// Null with neither "Sprite" nor "Color", or when the frame is not loaded.
pe::Node* createNodeFromDict(const pe::Value& dictionary, pe::Node* reference = nullptr);

// A gradient layer from "StartColor" to "EndColor" along "Direction" (an
// anchor name or x,y), sized "Size" unless that is 0,0 (then the full
// window). No placement keys: it lies at its parent's origin.
pe::LayerGradient* createGradientFromDict(const pe::Value& dictionary);

// A label of the localised "Text" (" " when empty) with the label attribute
// keys, placed in (0, 0)..the reference node's size (or the visible size),
// then moved by "Offset" (which the attribute has already added once), named
// "Name" and given the z-order "Zorder".
pe::Label* createLabelFromDict(const pe::Value& dictionary, pe::Node* reference = nullptr);

} // namespace StageUtils
