/*
 * Turns key events into focus moves, presses and a back action for one layer. Each key goes first
 * to the layer's own handler, and what that leaves goes to the key focus. Back acts on release,
 * and only if the handler did not take its press. While the layer is on stage, a timer keeps the
 * focus ring up to date.
 */
#include "game/ui/KeyboardLayer.h"

#include "engine/base/Factory.h"

namespace {

const char* const kRingTimerKey = "KeyFocusRing";

} // namespace

KeyboardLayer::KeyboardLayer() : m_keyFocus(std::make_unique<KeyFocus>(*this))
{
}

KeyboardLayer::~KeyboardLayer() = default;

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
    // Every frame: the focused control may move, fade or go away.
    schedule(
        [this](float) {
            if (isKeyboardEnabled() && takesKeyFocus())
                m_keyFocus->updateRing();
        },
        0.0f, kRingTimerKey);
    beginning();
}

void KeyboardLayer::onExit()
{
    endding();
    unschedule(kRingTimerKey);
    pe::Layer::onExit();
}

void KeyboardLayer::setKeyboardEnabled(bool enabled)
{
    pe::Layer::setKeyboardEnabled(enabled);
    // The timer skips a layer with its keyboard off, so a ring left visible here would stay on
    // screen.
    if (!enabled && m_keyFocus)
        m_keyFocus->hideRing();
}

void KeyboardLayer::onKeyPressed(pe::KeyCode code)
{
    const bool back = pe::navigationOf(code) == pe::KeyNavigation::Back;
    if (handleKeyPressed(code)) {
        // Remembered so that the release of this same key press does not also trigger the back
        // action.
        if (back)
            m_backTaken = true;
        return;
    }
    // Clears a mark left by an earlier press whose release never got as far as resetting it.
    if (back)
        m_backTaken = false;
    // A press may open a dialog over this layer: it shows the focus then.
    if (takesKeyFocus() && m_keyFocus->navigate(pe::navigationOf(code)) && isKeyboardEnabled() && takesKeyFocus())
        m_keyFocus->updateRing();
}

void KeyboardLayer::onKeyReleased(pe::KeyCode code)
{
    if (handleKeyReleased(code))
        return;
    if (pe::navigationOf(code) != pe::KeyNavigation::Back)
        return;
    if (m_backTaken) {
        m_backTaken = false;
        return;
    }
    onKeyBackClicked();
}
