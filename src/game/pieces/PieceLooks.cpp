/*
 * Turns a theme description into a sprite, or null when it is no dictionary or its frame is empty,
 * unloaded or unusable.
 */
#include "game/pieces/PieceLooks.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/ui/StageUtils.h"

namespace PieceLooks {

pe::Node* createNodeFromDict(const pe::Value& description)
{
    if (!description.isDictionary())
        return nullptr;
    const std::string& frame = description["Sprite"].asText();
    if (frame.empty() || !pe::SpriteFrameCache::getInstance().hasSpriteFrame(frame))
        return nullptr;
    pe::Sprite* sprite = pe::Sprite::createWithSpriteFrameName(frame);
    if (!sprite)
        return nullptr;
    // Without a scalar "Scale" the sprite keeps the scale it was created with.
    if (const pe::Value& scale = description["Scale"]; scale.isScalar())
        sprite->setScale(StageUtils::floatFromString(scale.asText()));
    return sprite;
}

} // namespace PieceLooks
