#include "game/ui/KeyboardLayer.h"

#include "engine/base/Factory.h"

KeyboardLayer* KeyboardLayer::create()
{
    return pe::makeAutoreleased(new KeyboardLayer(), &KeyboardLayer::init);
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
    endding();
    pe::Layer::onExit();
}

void KeyboardLayer::onKeyReleased(pe::KeyCode code)
{
    if (code == pe::KeyCode::Back)
        onKeyBackClicked();
}
