#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <string>
#include <vector>

namespace pe {
class Node;
}

// Builds a button's faces, in the order normal, selected, disabled (the last
// may be missing): from three sprite frames, or generated from one sprite
// frame as a flat button with a drop shadow or as a bubble.
class ButtonNodes {
public:
    ButtonNodes() = default;
    // "Nodes" with "Type" "Flat", "Flat-R" (normal and selected swapped) or
    // "Bubble", "Sprite" and "AddSize"; otherwise the sprite frames "Normal",
    // "Selected" and (when not empty) "Disable". No faces at all when the
    // normal or the selected face cannot be made (one log line says why).
    explicit ButtonNodes(const pe::Value& dictionary);
    virtual ~ButtonNodes() = default;

    // A copy of the list.
    virtual std::vector<pe::Node*> getNodes() const;

    // Faces (sprite size + addSize) with the sprite raised over a shadow
    // (normal), pressed into the shadow's place (selected) and pressed and
    // grey (disabled). None when the frame is not loaded.
    static ButtonNodes createFlatNodes(const std::string& spriteFrameName, const pe::Size& addSize);
    // Faces with the sprite centred (normal), swollen to the face (selected)
    // and grey (disabled). None when the frame is not loaded.
    static ButtonNodes createBubbleNodes(const std::string& spriteFrameName, const pe::Size& addSize);

    // The grey of disabled generated faces, and the shadow's opacity.
    static constexpr std::uint8_t kDisabledGrey = 166;
    static constexpr std::uint8_t kShadowOpacity = 77;

private:
    void fromDict(const pe::Value& dictionary);
    void fromSpriteFrames(const pe::Value& dictionary);
    void add(pe::Node* face) { m_nodes.emplace_back(face); }

    std::vector<pe::RefPtr<pe::Node>> m_nodes;
};
