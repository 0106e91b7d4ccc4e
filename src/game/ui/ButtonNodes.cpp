/*
 * Turns a dictionary into the list of face nodes for a button, kept in a fixed order so that
 * callers can pick them by index. The constructor hands over to fromDict, which either generates
 * the faces from one sprite frame or looks up a separate frame for each. Generated faces begin as
 * blank nodes of equal size, measured from a first sprite; the flat and bubble makers then decide
 * where the sprites sit on them. When a needed frame is missing the list stays empty, so its
 * length has to be checked before indexing.
 */
#include "game/ui/ButtonNodes.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/data/StageUtils.h"
#include "game/ui/ShapeNode.h"

#include <cstdint>
#include <utility>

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

// The blank normal, selected and disabled faces of a generated button: the
// frame's size grown by addSize. The frame's first sprite (the probe that
// measured it) is handed on for the normal face. Not made() when the frame
// is missing.
struct BlankFaces {
    pe::Sprite* probe = nullptr;
    pe::Size spriteSize;
    pe::Size size;
    ShapeNode* normal = nullptr;
    ShapeNode* selected = nullptr;
    ShapeNode* disabled = nullptr;

    // With a missing frame this returns early and the three faces stay null, which is what made()
    // reports. Otherwise a sprite of 100 by 40 and an addSize of 4 by 6 give faces of 104 by 46.
    BlankFaces(const std::string& spriteFrameName, const pe::Size& addSize)
    {
        probe = frameSprite(spriteFrameName, "Nodes:Sprite");
        if (!probe)
            return;
        spriteSize = probe->getContentSize();
        size = pe::Size(spriteSize.width + addSize.width, spriteSize.height + addSize.height);
        normal = ShapeNode::create(size);
        selected = ShapeNode::create(size);
        disabled = ShapeNode::create(size);
    }
    bool made() const { return normal && selected && disabled; }
    // The frame again, greyed, on the disabled face.
    void addGreyed(const std::string& spriteFrameName, const pe::Vec2& anchor, const pe::Vec2& position) const
    {
        // Call this only after made() has returned true, as the disabled face is used unchecked. A
        // new sprite is created because the probe is meant for the normal face.
        pe::Sprite* grey = placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), anchor, position);
        grey->setColor(pe::Color3B(ButtonNodes::kDisabledGrey, ButtonNodes::kDisabledGrey, ButtonNodes::kDisabledGrey));
        disabled->addChild(grey);
    }
};

} // namespace

ButtonNodes::ButtonNodes(const pe::Value& dictionary)
{
    fromDict(dictionary);
}

// The returned pointers hold no reference of their own: the faces are kept by this object, so a
// caller that outlives it must have taken hold of them before.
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
        // Another type, or none, falls through to the separate sprite frames at the end. Once one
        // of these three matches there is no such fallback, and a missing sprite leaves the list
        // empty.
        if (type == kFlat || type == kFlatReversed || type == kBubble) {
            const std::string& sprite = generated["Sprite"].asText();
            if (sprite.empty()) {
                pe::log("Error: button faces \"Nodes\" of type %s have no \"Sprite\"", type.c_str());
                return;
            }
            const pe::Vec2 add = StageUtils::vec2FromString(generated["AddSize"].asText());
            const pe::Size addSize(add.x, add.y);
            *this = type == kBubble ? createBubbleNodes(sprite, addSize) : createFlatNodes(sprite, addSize);
            // Only the first two entries change places; the disabled face stays third. The length
            // is checked because a frame that is not loaded gives an empty list.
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
    // Both are checked before either is added, so the list holds no face or at least two, never a
    // normal face alone. A disabled frame that cannot be found costs only the third entry.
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
    const BlankFaces blank(spriteFrameName, addSize);
    if (!blank.made())
        return faces;
    const pe::Vec2 bottomRight(blank.size.width, 0.0f);

    // With a 100 by 40 sprite on a 104 by 46 face, the shadow's corner is at (104, 0) and it
    // covers x 4 to 104 and y 0 to 40. The raised sprite hangs from (0, 46) and covers x 0 to 100
    // and y 6 to 46, so the shadow shows 4 to the right and 6 below. The shadow is added first so
    // that the sprite lies over it.
    pe::Sprite* shadow = placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kBottomRight, bottomRight);
    shadow->setColor(pe::Color3B::black());
    shadow->setOpacity(kShadowOpacity);
    blank.normal->addChild(shadow);
    blank.normal->addChild(placed(blank.probe, kTopLeft, pe::Vec2(0.0f, blank.size.height)));
    blank.selected->addChild(placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kBottomRight, bottomRight));
    blank.addGreyed(spriteFrameName, kBottomRight, bottomRight);

    faces.add(blank.normal);
    faces.add(blank.selected);
    faces.add(blank.disabled);
    return faces;
}

ButtonNodes ButtonNodes::createBubbleNodes(const std::string& spriteFrameName, const pe::Size& addSize)
{
    ButtonNodes faces;
    const BlankFaces blank(spriteFrameName, addSize);
    if (!blank.made())
        return faces;
    const pe::Vec2 middle(blank.size.width * 0.5f, blank.size.height * 0.5f);

    blank.normal->addChild(placed(blank.probe, kCentre, middle));
    pe::Sprite* swollen = placed(pe::Sprite::createWithSpriteFrameName(spriteFrameName), kCentre, middle);
    // Each axis is scaled on its own: 100 by 40 on a 104 by 46 face gives 1.04 and 1.15. The test
    // avoids dividing by zero for an empty sprite, which then keeps its scale.
    if (blank.spriteSize.width > 0.0f && blank.spriteSize.height > 0.0f)
        swollen->setScale(blank.size.width / blank.spriteSize.width, blank.size.height / blank.spriteSize.height);
    blank.selected->addChild(swollen);
    blank.addGreyed(spriteFrameName, kCentre, middle);

    faces.add(blank.normal);
    faces.add(blank.selected);
    faces.add(blank.disabled);
    return faces;
}
