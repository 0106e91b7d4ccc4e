#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <string>

namespace pe {

class SpriteFrame;
class Texture;

// A node that shows one sprite frame. Its content size is the frame's
// untrimmed size, and the trimmed picture sits where the packer cut it from,
// so trimmed and untrimmed frames lay out alike. The picture is tinted by
// the displayed colour and faded by the displayed opacity.
class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a frame.
    static Sprite* create();
    // Null when frame is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; null (with the cache's log line) when the
    // frame is not loaded.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // The whole texture; null when texture is null.
    static Sprite* createWithTexture(Texture* texture);
    // The whole picture of an image file (through the texture cache); null
    // and a log line when it cannot be read.
    static Sprite* create(const std::string& imageFile);

    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows another frame; the content size follows it. Null empties the sprite.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // From the cache; an unknown name leaves the sprite as it was (logged).
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    Texture* getTexture() const;

    // Mirrors the picture about its vertical (x) or horizontal (y) centre
    // line; the content box and anchor stay where they are.
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedY() const { return m_flippedY; }

    void draw(DrawList& list, const Mat4& world) override;

protected:
    Sprite() = default;

private:
    RefPtr<SpriteFrame> m_frame;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

} // namespace pe
