/*
 * Fills a layer with one colour by storing it as the node's own colour and opacity and drawing an
 * untextured quad over the content box.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/base/Factory.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"

namespace pe {

LayerColor* LayerColor::create(const Color4B& color)
{
    const Director* director = Director::getInstance();
    const Size size = director->getWinSize();
    LayerColor* layer = create(color, size.width, size.height);
    if (layer)
        layer->setPosition(director->getVisibleOrigin());
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return pe::makeAutoreleased(new LayerColor(), &LayerColor::initWithColor, color, width, height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) {
        return false;
    }
    // The fill colour is split: {10, 20, 30, 128} becomes node colour (10, 20, 30) and opacity
    // 128, which draw joins again from the displayed values.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(DrawList& list, const Mat4& world)
{
    const Color4B fill(getDisplayedColor(), getDisplayedOpacity());
    if (fill.a == 0) {
        return;
    }
    list.addQuad(nullptr, world, Rect{{0.0f, 0.0f}, getContentSize()}, UvRect{}, fill);
}

} // namespace pe
