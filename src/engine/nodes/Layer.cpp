/*
 * Sizes a node to the window and turns key events from a listener it owns into calls of two
 * virtual handlers, which do nothing until a subclass overrides them.
 */
#include "engine/nodes/Layer.h"

#include "engine/base/Factory.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Director.h"

namespace pe {

Layer* Layer::create()
{
    return pe::makeAutoreleased(new Layer(), &Layer::init);
}

bool Layer::init()
{
    if (!Node::init()) {
        return false;
    }
    coverWindow();
    return true;
}

// A listener that is held but no longer registered counts as off, so enabling again replaces it
// with a new one.
bool Layer::isKeyboardEnabled() const
{
    return m_keyboardListener && m_keyboardListener->isRegistered();
}

void Layer::setKeyboardEnabled(bool enabled)
{
    EventDispatcher& dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (m_keyboardListener) {
            dispatcher.removeEventListener(m_keyboardListener.get());
            m_keyboardListener.reset();
        }
        return;
    }
    // Without this check a second enable would replace a listener that is still registered.
    if (isKeyboardEnabled()) {
        return;
    }
    m_keyboardListener = EventListenerKeyboard::create();
    m_keyboardListener->onKeyPressed = [this](KeyCode code) { onKeyPressed(code); };
    m_keyboardListener->onKeyReleased = [this](KeyCode code) { onKeyReleased(code); };
    dispatcher.addEventListenerWithSceneGraphPriority(m_keyboardListener.get(), this);
}

void Layer::onKeyPressed(KeyCode)
{
}

void Layer::onKeyReleased(KeyCode)
{
}

} // namespace pe
