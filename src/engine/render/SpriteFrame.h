#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"

namespace pe {

class Texture;

// A named picture inside a texture (an atlas region), as texture packers
// describe it: the region, whether it is stored turned by 90 degrees
// clockwise, and how the transparent border that was trimmed away is put back
// (offset of the trimmed centre from the original centre, original size).
//
// Two units meet here: the region is in texture pixels (origin top-left, y
// down, the size of the picture before it was turned); the offset and sizes a
// node lays out with are in points, pixels divided by the sheet's density
// (2 for high-density art).
class SpriteFrame : public Ref {
public:
    // Null when there is no texture. Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated = false,
                               Vec2 offsetInPixels = {}, Size originalSizeInPixels = {}, float density = 1.0f);
    // The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture* texture, float density = 1.0f);

    Texture* getTexture() const { return m_texture; }
    const Rect& getRectInPixels() const { return m_rectInPixels; }
    bool isRotated() const { return m_rotated; }
    float getDensity() const { return m_density; }

    // The trimmed picture's size in points (before turning).
    Size getSize() const { return m_rectInPixels.size * (1.0f / m_density); }
    // Centre of the trimmed picture minus centre of the original, in points, y up.
    Vec2 getOffset() const { return m_offsetInPixels / m_density; }
    // The untrimmed picture's size in points: the content size of a sprite.
    Size getOriginalSize() const { return m_originalSizeInPixels * (1.0f / m_density); }
    Size getOriginalSizeInPixels() const { return m_originalSizeInPixels; }

    // The region in texture coordinates (0..1, v down) as it is stored: for
    // a turned frame it is h wide and w high, flagged `rotated`.
    UvRect getUvRect() const;

protected:
    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    Texture* m_texture = nullptr; // retained
    Rect m_rectInPixels;
    bool m_rotated = false;
    Vec2 m_offsetInPixels;
    Size m_originalSizeInPixels;
    float m_density = 1.0f;
};

} // namespace pe
