#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <string>

namespace pe {

class SpriteFrame;

// A sprite frame stretched to any size in nine slices: the corners keep their
// size, the edges stretch along one axis and the centre along both. The cap
// insets give the centre slice as a rectangle in points of the frame (origin
// bottom-left); an empty one (zero size) means the middle third. When the
// node is smaller than the corners, the corners shrink in proportion.
class Scale9Sprite : public Node {
public:
    // Null when the frame is null; the content size starts as the frame's size.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // From the sprite-frame cache; null (logged) when the frame is not loaded.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    // The centre slice in frame points, with the middle-third default applied.
    Rect getEffectiveCapInsets() const;
    // The size the frame is stretched to (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    void draw(DrawList& list, const Mat4& world) override;

protected:
    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
};

} // namespace pe
