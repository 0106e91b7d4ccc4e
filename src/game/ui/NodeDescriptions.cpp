/*
 * Turns parsed theme dictionaries into nodes, gradients and labels. createNodeFromDict picks the
 * kind of node and hands it to setNodeFromDict, which places it and then calls back into the node
 * and label builders for nested descriptions, so a tree is built depth first. Each parent serves
 * as the reference area of its children, so its size has to be set before it is placed. The
 * builders return their node without a parent, and whoever asked for it adds it. Gradients stand
 * apart and take no placement.
 */
#include "game/ui/NodeDescriptions.h"

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "game/data/StageUtils.h"
#include "game/services/LocalizeManager.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/VisibleRect.h"

namespace StageUtils {

namespace {

// A reference gives an area starting at (0, 0) wherever the node itself stands, because its
// children are placed in its own coordinates. The screen's rectangle can start elsewhere, so
// callers must add x and y as well.
VisibleRect referenceArea(const pe::Node* reference)
{
    if (!reference)
        return VisibleRect::screen();
    const pe::Size size = reference->getContentSize();
    return VisibleRect(0.0f, 0.0f, size.width, size.height);
}

// Only a pair of zeros falls back to the visible size; 100 by 0 is kept as it is.
pe::Size sizeOrScreen(const std::string& text)
{
    const pe::Vec2 size = vec2FromString(text);
    if (size.x == 0.0f && size.y == 0.0f)
        return pe::Director::getInstance()->getVisibleSize();
    return pe::Size(size.x, size.y);
}

} // namespace

void setNodeFromDict(pe::Node* node, const pe::Value& dictionary, pe::Node* reference)
{
    if (!node)
        return;
    const std::string& anchorText = dictionary["Anchor"].asText();
    const pe::Vec2 anchor = anchorText.empty() ? pe::Vec2(0.5f, 0.5f) : anchorFromString(anchorText);
    const bool flipX = boolFromString(dictionary["FlipX"].asText());
    const bool flipY = boolFromString(dictionary["FlipY"].asText());
    const float rotation = floatFromString(dictionary["Rotate"].asText());
    const pe::Vec2 offset = vec2FromString(dictionary["Offset"].asText());
    const std::string& positionText = dictionary["Position"].asText();
    const std::string& anchorPosText = dictionary["AnchorPos"].asText();

    if (!positionText.empty()) {
        // A given position is taken as plain coordinates: no area origin is added and the
        // reference size plays no part.
        setNode(node, vec2FromString(positionText), anchor, flipX, flipY, rotation, reference);
    } else {
        const VisibleRect area = referenceArea(reference);
        // In a 200 by 100 reference, an AnchorPos of (1, 0.5) puts the node's anchor point at
        // (200, 50). Without that key a centred anchor gives (100, 50).
        const pe::Vec2 at = anchorPosText.empty() ? anchor : anchorFromString(anchorPosText);
        setNode(node, pe::Vec2(area.x + at.x * area.width, area.y + at.y * area.height), anchor, flipX, flipY, rotation,
                reference);
    }
    // Must follow setNode, which overwrites the position; this way the offset shifts both kinds of
    // placement.
    node->setPosition(node->getPosition() + offset);
    node->setName(dictionary["Name"].asText());
    node->setLocalZOrder(intFromString(dictionary["Zorder"].asText()));

    // The text is tested before it is parsed, here and for the next three keys, so a missing key
    // leaves the node's current setting alone.
    if (const std::string& text = dictionary["Visible"].asText(); !text.empty())
        node->setVisible(boolFromString(text));
    if (const std::string& text = dictionary["CascadeOpacityEnabled"].asText(); !text.empty())
        node->setCascadeOpacityEnabled(boolFromString(text));
    if (const std::string& text = dictionary["CascadeColorEnabled"].asText(); !text.empty())
        node->setCascadeColorEnabled(boolFromString(text));
    if (const std::string& text = dictionary["Color"].asText(); !text.empty()) {
        const pe::Color4B color = Color4BFromHexString(text);
        // Only the three colour channels are used; the alpha in the text does not change the
        // node's opacity.
        node->setColor(pe::Color3B(color.r, color.g, color.b));
    }

    const pe::Value::Array& childs = dictionary["Childs"].asArray();
    for (std::size_t i = 0; i < childs.size(); ++i) {
        if (!childs[i].isDictionary())
            continue;
        // The child comes back with its own children already attached, placed relative to this
        // node's content size.
        pe::Node* child = createNodeFromDict(childs[i], node);
        if (!child) {
            // An entry that builds nothing is logged by its index and skipped, so its siblings are
            // still built. A sprite frame that is not loaded also ends up here.
            pe::log("Error: \"Childs\" item %zu of \"%s\" builds no node (no \"Sprite\" or \"Color\")", i,
                    node->getName().c_str());
            continue;
        }
        // The builder stored the z-order from the child's own description, so it is passed on
        // here.
        node->addChild(child, child->getLocalZOrder());
    }
    const pe::Value::Array& labels = dictionary["Labels"].asArray();
    // Labels are added after all the child nodes. Entries that are not dictionaries, or that build
    // no label, are skipped without a log line.
    for (const pe::Value& description : labels)
        if (description.isDictionary())
            if (pe::Label* label = createLabelFromDict(description, node))
                node->addChild(label, label->getLocalZOrder());
}

// "Sprite" wins over "Color": with both given, the colour becomes the sprite's tint in
// setNodeFromDict. A frame that cannot be made returns null and does not fall back to a coloured
// shape.
pe::Node* createNodeFromDict(const pe::Value& dictionary, pe::Node* reference)
{
    if (!dictionary.isDictionary())
        return nullptr;
    if (const std::string& frame = dictionary["Sprite"].asText(); !frame.empty()) {
        pe::Sprite* sprite = pe::Sprite::createWithSpriteFrameName(frame);
        if (!sprite)
            return nullptr;
        setNodeFromDict(sprite, dictionary, reference);
        return sprite;
    }
    const std::string& colorText = dictionary["Color"].asText();
    if (colorText.empty())
        return nullptr;
    const pe::Size size = sizeOrScreen(dictionary["Size"].asText());
    ShapeNode* shape = ShapeNode::create(size);
    if (!shape)
        return nullptr;
    // The fill takes the colour with its alpha. Size and fill come before placement because nested
    // descriptions are laid out against this shape's size.
    shape->fillColor(Color4BFromHexString(colorText), size);
    setNodeFromDict(shape, dictionary, reference);
    return shape;
}

pe::LayerGradient* createGradientFromDict(const pe::Value& dictionary)
{
    pe::LayerGradient* gradient = pe::LayerGradient::create(Color4BFromHexString(dictionary["StartColor"].asText()),
                                                            Color4BFromHexString(dictionary["EndColor"].asText()),
                                                            anchorFromString(dictionary["Direction"].asText()));
    if (!gradient)
        return nullptr;
    const pe::Vec2 size = vec2FromString(dictionary["Size"].asText());
    // One non-zero side is enough to apply the size; only (0, 0) keeps the size the gradient was
    // created with.
    if (size.x != 0.0f || size.y != 0.0f)
        gradient->setContentSize(pe::Size(size.x, size.y));
    return gradient;
}

pe::Label* createLabelFromDict(const pe::Value& dictionary, pe::Node* reference)
{
    const pe::Size area = reference ? reference->getContentSize() : pe::Director::getInstance()->getVisibleSize();
    const LabelAttribute attribute(dictionary);
    const std::string& key = dictionary["Text"].asText();
    // An empty key skips the lookup and gives a single space.
    const std::string text = key.empty() ? " " : LocalizeManager::getInstance()->getLocalizedString(key, key);
    pe::Label* label = createLabel(text, attribute, area);
    if (!label)
        return nullptr;
    label->setPosition(label->getPosition() + vec2FromString(dictionary["Offset"].asText()));
    // Placed in an area from (0, 0) of the visible size: without a reference
    // node that area is the visible one only once moved to its origin (which
    // is not (0, 0) when the window's shape differs from the design's).
    if (!reference)
        label->setPosition(label->getPosition() + pe::Director::getInstance()->getVisibleOrigin());
    label->setName(dictionary["Name"].asText());
    // Stored on the label so that the code adding it can read it back, as setNodeFromDict does.
    label->setLocalZOrder(intFromString(dictionary["Zorder"].asText()));
    return label;
}

} // namespace StageUtils
