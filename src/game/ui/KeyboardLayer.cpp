/*
 * Connects the engine's layer events to the hooks that derived layers override.
 */
#include "game/ui/KeyboardLayer.h"

KeyboardLayer* KeyboardLayer::create()
{
    auto* layer = new KeyboardLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool KeyboardLayer::init()
{
    if (!pe::Layer::init())
        return false;
    setKeyboardEnabled(true);
    return true;
}

void KeyboardLayer::onEnter()
{
    pe::Layer::onEnter();
    beginning();
}

void KeyboardLayer::onExit()
{
    // Runs before the engine's exit, mirroring beginning, which runs after the engine's entry.
    endding();
    pe::Layer::onExit();
}

void KeyboardLayer::onKeyReleased(pe::KeyCode code)
{
    if (code == pe::KeyCode::Back)
        onKeyBackClicked();
}
