#include "game/ui/ButtonNodes.h"

#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/StageUtils.h"

namespace {

constexpr const char* kFlat = "Flat";
constexpr const char* kFlatReversed = "Flat-R";
constexpr const char* kBubble = "Bubble";

const pe::Vec2 kBottomRight(1.0f, 0.0f);
const pe::Vec2 kTopLeft(0.0f, 1.0f);
const pe::Vec2 kCentre(0.5f, 0.5f);

// A sprite of a loaded frame, or null with one log line naming the key.
pe::Sprite* frameSprite(const std::string& frameName, const char* key)
{
    if (!pe::SpriteFrameCache::getInstance().hasSpriteFrame(frameName)) {
        pe::log("Error: button face \"%s\": sprite frame \"%s\" is not loaded", key, frameName.c_str());
        return nullptr;
    }
    return pe::Sprite::createWithSpriteFrameName(frameName);
}

pe::Sprite* placed(pe::Sprite* sprite, const pe::Vec2& anchor, const pe::Vec2& position)
{
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return sprite;
}

} // namespace

ButtonNodes::ButtonNodes(const pe::Value& dictionary)
{
    fromDict(dictionary);
}

std::vector<pe::Node*> ButtonNodes::getNodes() const
{
    std::vector<pe::Node*> nodes;
    nodes.reserve(m_nodes.size());
    for (const pe::RefPtr<pe::Node>& node : m_nodes)
        nodes.push_back(node.get());
    return nodes;
}

void ButtonNodes::fromDict(const pe::Value& dictionary)
{
    const pe::Value& generated = dictionary["Nodes"];
    if (generated.isDictionary()) {
        const std::string& type = generated["Type"].asText();
        if (type == kFlat || type == kFlatReversed || type == kBubble) {
            const std::string& sprite = generated["Sprite"].asText();
            if (sprite.empty()) {
                pe::log("Error: button faces \"Nodes\" of type %s have no \"Sprite\"", type.c_str());
                return;
            }
            const pe::Vec2 add = StageUtils::vec2FromString(generated["AddSize"].asText());
            const pe::Size addSize(add.x, add.y);
            *this = type == kBubble ? createBubbleNodes(sprite, addSize) : createFlatNodes(sprite, addSize);
            if (type == kFlatReversed && m_nodes.size() >= 2)
                std::swap(m_nodes[0], m_nodes[1]);
            return;
        }
    }
    fromSpriteFrames(dictionary);
}

void ButtonNodes::fromSpriteFrames(const pe::Value& dictionary)
{
    const std::string& normalName = dictionary["Normal"].asText();
    const std::string& selectedName = dictionary["Selected"].asText();
    if (normalName.empty() || selectedName.empty()) {
        pe::log("Error: button faces need \"Normal\" and \"Selected\" (or \"Nodes\"); got \"%s\" and \"%s\"",
                normalName.c_str(), selectedName.c_str());
        return;
    }
    pe::Sprite* normal = frameSprite(normalName, "Normal");
    pe::Sprite* selected = frameSprite(selectedName, "Selected");
    if (!normal || !selected)
        return;
    add(normal);
    add(selected);
    const std::string& disabledName = dictionary["Disable"].asText();
    if (!disabledName.empty())
        if (pe::Sprite* disabled = frameSprite(disabledName, "Disable"))
            add(disabled);
}

ButtonNodes ButtonNodes::createFlatNodes(const std::string& spriteFrameName, const pe::Size& addSize)
{
    ButtonNodes faces;
    pe::Sprite* probe = frameSprite(spriteFrameName, "Nodes:Sprite");
    if (!probe)
        return faces;
    const pe::Size sprite = probe->getContentSize();
    const pe::Size size(sprite.width + addSize.width, sprite.height + addSize.height);
    const pe::Vec2 bottomRight(size.width, 0.0f);

    ShapeNode* normal = ShapeNode::create(size);
    ShapeNode* selected = ShapeNode::create(size);
    ShapeNode* disabled = ShapeNode::create(size);
    if (!normal || !selected || !disabled)
        return faces;

    pe::Sprite* shadow = placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kBottomRight, bottomRight);
    shadow->setColor(pe::Color3B::black());
    shadow->setOpacity(kShadowOpacity);
    normal->addChild(shadow);
    normal->addChild(placed(probe, kTopLeft, pe::Vec2(0.0f, size.height)));

    selected->addChild(placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kBottomRight, bottomRight));

    pe::Sprite* grey = placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kBottomRight, bottomRight);
    grey->setColor(pe::Color3B(kDisabledGrey, kDisabledGrey, kDisabledGrey));
    disabled->addChild(grey);

    faces.add(normal);
    faces.add(selected);
    faces.add(disabled);
    return faces;
}

ButtonNodes ButtonNodes::createBubbleNodes(const std::string& spriteFrameName, const pe::Size& addSize)
{
    ButtonNodes faces;
    pe::Sprite* probe = frameSprite(spriteFrameName, "Nodes:Sprite");
    if (!probe)
        return faces;
    const pe::Size sprite = probe->getContentSize();
    const pe::Size size(sprite.width + addSize.width, sprite.height + addSize.height);
    const pe::Vec2 middle(size.width * 0.5f, size.height * 0.5f);

    ShapeNode* normal = ShapeNode::create(size);
    ShapeNode* selected = ShapeNode::create(size);
    ShapeNode* disabled = ShapeNode::create(size);
    if (!normal || !selected || !disabled)
        return faces;

    normal->addChild(placed(probe, kCentre, middle));

    pe::Sprite* swollen = placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kCentre, middle);
    if (sprite.width > 0.0f && sprite.height > 0.0f)
        swollen->setScale(size.width / sprite.width, size.height / sprite.height);
    selected->addChild(swollen);

    pe::Sprite* grey = placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kCentre, middle);
    grey->setColor(pe::Color3B(kDisabledGrey, kDisabledGrey, kDisabledGrey));
    disabled->addChild(grey);

    faces.add(normal);
    faces.add(selected);
    faces.add(disabled);
    return faces;
}
