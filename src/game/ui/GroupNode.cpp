/*
 * Lays out described nodes in two passes. The first moves a cursor along each line and hangs the
 * items by their top left corners at negative heights, while the group's size grows to fit. The
 * total height is known only after the last line, so the second pass lifts the children by it and
 * gives them centre anchors.
 */
#include "game/ui/GroupNode.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "game/data/StageUtils.h"
#include "game/ui/NodeDescriptions.h"

#include <algorithm>

GroupNode* GroupNode::create()
{
    return pe::makeAutoreleased(new GroupNode(), &GroupNode::init);
}

GroupNode* GroupNode::create(const pe::Value& dictionary, pe::Node* reference)
{
    GroupNode* group = create();
    if (group)
        group->setupWithDict(dictionary, reference);
    return group;
}

void GroupNode::setupWithDict(const pe::Value& dictionary, pe::Node* reference)
{
    const pe::Value& lines = dictionary["Lines"];
    if (!lines.isArray())
        return;
    for (const pe::Value& line : lines.asArray())
        if (line.isDictionary())
            setupWithLineDict(line);
    // A 30 x 20 item hung at (14, -5) in a group 25 high is lifted to (14, 20), and its centre
    // lands at (29, 10). Running this again would lift the same children twice.
    const float height = m_groupSize.height;
    for (pe::Node* child : getChildren()) {
        const pe::Size size = child->getContentSize();
        const pe::Vec2 lifted = child->getPosition() + pe::Vec2(0.0f, height);
        child->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
        child->setPosition(lifted + pe::Vec2(size.width * 0.5f, -size.height * 0.5f));
    }
    StageUtils::setNodeFromDict(this, dictionary, reference);
    setContentSize(m_groupSize);
}

void GroupNode::setupWithLineDict(const pe::Value& line)
{
    const pe::Vec2 offset = StageUtils::vec2FromString(line["Offset"].asText());
    m_cursor = pe::Vec2(offset.x, m_groupSize.height + offset.y);
    // A line without a "Cols" array still counts as a gap: the height grows by its offset alone.
    float depth = m_cursor.y;
    const pe::Value& cols = line["Cols"];
    if (cols.isArray()) {
        depth = 0.0f;
        for (const pe::Value& item : cols.asArray())
            if (item.isDictionary())
                depth = std::max(depth, putLine(item));
        m_cursor.y = depth;
    }
    m_groupSize.width = std::max(m_groupSize.width, m_cursor.x);
    m_groupSize.height = depth;
}

float GroupNode::putLine(const pe::Value& item)
{
    const pe::Vec2 offset = StageUtils::vec2FromString(item["Offset"].asText());
    pe::Node* node = StageUtils::createNodeFromDict(item, nullptr);
    if (!node) {
        // Nothing to place: the cursor stays and the line keeps its depth.
        pe::log("Error: a group item builds no node (no \"Sprite\" or \"Color\"); skipped");
        return m_cursor.y + offset.y;
    }
    node->setAnchorPoint(pe::Vec2(0.0f, 1.0f));
    node->setPosition(m_cursor.x + offset.x, offset.y - m_cursor.y);
    addChild(node);
    // The cursor moves past the gap and the item: from x = 10, a gap of 4 and a width of 30 lead
    // to 44. The line's last cursor position is its width.
    m_cursor.x += node->getContentSize().width + offset.x;
    return m_cursor.y + offset.y + node->getContentSize().height;
}
