#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/ui/ExtensionNode.h"

// Nodes laid out in lines (top to bottom) and columns (left to right) from a
// description: "Lines", each with an "Offset" (start x, gap above) and
// "Cols" of node descriptions, each with its own "Offset" (gap before, shift
// up). Depth is measured downward from the group's top edge while laying
// out; afterwards the content lies between y = 0 and the group's height.
class GroupNode : public ExtensionNode {
public:
    static GroupNode* create();
    // Null dictionary or no "Lines" array: an empty group. The placement keys
    // are relative to `reference` (its content area), or the visible area
    // without one.
    static GroupNode* create(const pe::Value& dictionary, pe::Node* reference = nullptr);

    // Meant to run once on a new group.
    void setupWithDict(const pe::Value& dictionary, pe::Node* reference = nullptr);
    void setupWithLineDict(const pe::Value& line);
    // Places one item at the cursor and returns its bottom depth.
    float putLine(const pe::Value& item);

protected:
    GroupNode() = default;

private:
    pe::Size m_groupSize;
    pe::Vec2 m_cursor;
};
