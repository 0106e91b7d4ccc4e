/*
 * Places nodes and runs small shared animations on them. Both setNode overloads end in the one
 * that takes a position; the other first works that position out from an anchor. Flips and
 * rotation are only applied, never cleared, so placing a node again does not undo an earlier flip.
 * The animations are handed to the node as actions and play after the call returns, while
 * runActionAndCall can also fire its callback on the spot.
 */
#include "game/ui/NodePlacement.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/VisibleRect.h"

#include <vector>

namespace StageUtils {

namespace {

constexpr float kQuarterTurn = 90.0f; // degrees
constexpr int kQuartersPerTurn = 4;

// Sprites and buttons are told apart by casts; a node of another type is left unchanged.
void flip(pe::Node* node, bool horizontally)
{
    if (auto* sprite = dynamic_cast<pe::Sprite*>(node)) {
        if (horizontally)
            sprite->setFlippedX(true);
        else
            sprite->setFlippedY(true);
    } else if (auto* button = dynamic_cast<ButtonControl*>(node)) {
        if (horizontally)
            button->setFlippedX(true);
        else
            button->setFlippedY(true);
    }
}

} // namespace

pe::Node* setNode(pe::Node* node, const pe::Vec2& position, const pe::Vec2& anchor, bool flipX, bool flipY,
                  float rotation, pe::Node*)
{
    if (!node)
        return nullptr;
    node->setPosition(position);
    node->setAnchorPoint(anchor);
    // A rotation of 0 keeps the angle the node already has instead of resetting it.
    if (rotation != 0.0f)
        node->setRotation(rotation);
    if (flipX)
        flip(node, true);
    if (flipY)
        flip(node, false);
    return node;
}

pe::Node* setNode(pe::Node* node, const pe::Vec2& anchor, bool flipX, bool flipY, float rotation, pe::Node* reference)
{
    VisibleRect area = VisibleRect::screen();
    if (reference)
        area = VisibleRect(0.0f, 0.0f, reference->getContentSize().width, reference->getContentSize().height);
    // The anchor is used twice, for the point in the area and for the node's own anchor point.
    // With (1, 1) the node's top right corner meets the area's top right corner.
    const pe::Vec2 position(area.x + anchor.x * area.width, area.y + anchor.y * area.height);
    return setNode(node, position, anchor, flipX, flipY, rotation, reference);
}

void nodeAddLabel(pe::Node* node, pe::Label* label, const pe::Vec2& position, const pe::Vec2& anchor, int tag)
{
    if (!node || !label)
        return;
    node->addChild(label);
    if (label->getTag() == pe::Node::kInvalidTag)
        label->setTag(tag);
    label->setAnchorPoint(anchor);
    const pe::Size size = node->getContentSize();
    // The horizontal share counts from the left edge but the vertical one from the top. In a 200
    // by 80 node with position (0, 0), anchor (0.5, 0.5) gives (100, 40) and anchor (0, 1) gives
    // (0, 0).
    label->setPosition(position.x + size.width * anchor.x, position.y + size.height - size.height * anchor.y);
}

void blinkAnimate(pe::Node* node, float period)
{
    if (!node)
        return;
    // The action repeats until it is stopped from outside or the node goes away.
    node->runAction(pe::RepeatForever::create(
        pe::Sequence::create({pe::FadeIn::create(period * 0.5f), pe::FadeOut::create(period * 0.5f)})));
}

void flipAnimate(pe::Node* node, float duration, bool reverse)
{
    if (!node)
        return;
    const float quarter = reverse ? -kQuarterTurn : kQuarterTurn;
    std::vector<pe::ActionInterval*> turns;
    // The turns are relative and add up to 360 degrees, so the node ends facing as it began. A
    // duration of 2 gives four steps of 0.5 seconds.
    for (int i = 0; i < kQuartersPerTurn; ++i)
        turns.push_back(pe::RotateBy::create(duration * 0.25f, pe::Vec3(0.0f, quarter, 0.0f)));
    node->runAction(pe::Sequence::create(turns));
}

void runActionAndCall(pe::Node* node, pe::ActionInterval* action, pe::CallFunc* callback)
{
    if (node && action) {
        node->runAction(pe::Sequence::create({action, callback}));
        return;
    }
    if (!callback)
        return;
    // A call-back action needs a target to run on.
    pe::RefPtr<pe::Node> target(node ? node : pe::Node::create());
    // Holds the callback until stop has returned, even if the called function releases other
    // references to it.
    pe::RefPtr<pe::CallFunc> held(callback);
    // Driven by hand instead of through runAction, so the call has happened before this function
    // returns.
    callback->startWithTarget(target.get());
    callback->step(0.0f);
    callback->stop();
}

} // namespace StageUtils
