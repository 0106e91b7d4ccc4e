#pragma once

#include "engine/nodes/LayerColor.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace pe {

// A layer shaded from a start colour to an end colour along a direction
// vector: the start colour sits on the corner the vector points away from,
// the end colour on the corner it points to, linear in between. The default
// vector (0, -1) runs from the top edge (start) to the bottom edge (end).
// The node's displayed opacity and colour scale both ends.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& color) { m_start = Color4B(color, m_start.a); }
    void setEndColor(const Color3B& color) { m_end = Color4B(color, m_end.a); }
    void setStartOpacity(std::uint8_t opacity) { m_start.a = opacity; }
    void setEndOpacity(std::uint8_t opacity) { m_end.a = opacity; }
    Color4B getStartColor() const { return m_start; }
    Color4B getEndColor() const { return m_end; }
    // A zero vector falls back to the default (0, -1).
    void setVector(const Vec2& direction);
    const Vec2& getVector() const { return m_direction; }

    // The colour at a corner given by its share s (left to right) and t
    // (bottom to top) of the layer, before the node's colour and opacity.
    Color4B colorAt(float s, float t) const;

    // A gradient covering the whole frame at full opacity, in a list that
    // knows it is drawn into the frame (or into a picture of the frame), is
    // shaded once into a picture of the frame and copied from it after: the
    // software renderer shades a full-frame quad through its triangle filler
    // (4 to 5 ms a frame at 640 x 960) but copies an opaque picture of the
    // frame's size as a block. Its pixels are shaded at their centres, within
    // a level of the filler's.
    void draw(DrawList& list, const Mat4& world) override;

    // The picture the gradient is copied from, or null while it is drawn directly.
    Texture* getPicture() const { return m_picture.get(); }

protected:
    LayerGradient() = default;

private:
    // Whether this frame may copy the gradient from its picture.
    bool coversFrameOpaquely(const DrawList& list, const Mat4& world, const QuadColors& colors) const;

    Color4B m_start{0, 0, 0, 255};
    Color4B m_end{0, 0, 0, 255};
    Vec2 m_direction{0.0f, -1.0f};
    RefPtr<Texture> m_picture;
    // The shaded pixels the picture is being drawn from, until it holds them.
    RefPtr<Texture> m_pictureSource;
    // The corner colours the picture holds.
    QuadColors m_pictureColors{};
};

} // namespace pe
