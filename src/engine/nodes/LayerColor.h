#pragma once

#include "engine/nodes/Layer.h"

namespace pe {

// A layer filled with one colour: the node's colour and opacity (so colour
// and opacity actions and cascading apply to the fill).
class LayerColor : public Layer {
public:
    // The size of the visible area, placed on it (at the visible origin).
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(DrawList& list, const Mat4& world) override;

protected:
    LayerColor() = default;
};

} // namespace pe
