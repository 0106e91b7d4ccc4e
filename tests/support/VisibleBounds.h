#pragma once

// What a screen shows outside the window: every label and button on the
// stage (visible, not faded out entirely) whose box, as drawn, leaves the
// director's visible area.
#include "engine/nodes/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/ui/ButtonControl.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pe::test {

// The node's content rectangle in world points (the box around its corners).
inline Rect worldBox(const Node& node)
{
    const Size size = node.getContentSize();
    const Vec2 corners[] = {node.convertToWorldSpace({0.0f, 0.0f}), node.convertToWorldSpace({size.width, 0.0f}),
                            node.convertToWorldSpace({0.0f, size.height}),
                            node.convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// "label \"Play\"" or "button NAME" for each label and button under root
// that reaches more than `slack` points past the visible area.
inline std::vector<std::string> outsideVisibleArea(const Node& root, float slack = 1.0f)
{
    const Director* director = Director::getInstance();
    const Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    std::vector<std::string> outside;
    auto visit = [&](const Node& node, auto&& self) -> void {
        if (!node.isVisible() || node.getDisplayedOpacity() == 0)
            return;
        const auto* label = dynamic_cast<const Label*>(&node);
        const bool isButton = dynamic_cast<const ButtonControl*>(&node) != nullptr;
        if (label || isButton) {
            const Rect box = worldBox(node);
            if (box.getMinX() < visible.getMinX() - slack || box.getMaxX() > visible.getMaxX() + slack
                || box.getMinY() < visible.getMinY() - slack || box.getMaxY() > visible.getMaxY() + slack)
                outside.push_back(label ? "label \"" + label->getString() + "\"" : "button " + node.getName());
        }
        for (const Node* child : node.getChildren())
            self(*child, self);
    };
    visit(root, visit);
    return outside;
}

} // namespace pe::test
