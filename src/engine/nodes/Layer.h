#pragma once

#include "engine/base/Ref.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

namespace pe {

// A full-screen node (the visible area's size, placed by its lower-left
// corner) that can hear the keyboard.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    // Registers (or removes) the layer's keyboard listener; the keys reach
    // onKeyPressed / onKeyReleased while the layer is on stage and not paused.
    virtual void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const;

    virtual void onKeyPressed(KeyCode code);
    virtual void onKeyReleased(KeyCode code);

protected:
    Layer() = default;

private:
    RefPtr<EventListenerKeyboard> m_keyboardListener;
};

} // namespace pe
