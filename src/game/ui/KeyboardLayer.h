#pragma once

#include "engine/nodes/Layer.h"
#include "game/ui/KeyFocus.h"

#include <memory>

// The base of every scene layer and modal layer: the platform's back key
// (Escape, Backspace, pad B) becomes onKeyBackClicked, arrows and Enter /
// Space / pad A move and press the layer's key focus, and beginning /
// endding run as the layer enters and leaves the stage.
class KeyboardLayer : public pe::Layer {
public:
    static KeyboardLayer* create();

    // The engine's layer initialisation, then keyboard events on.
    bool init() override;
    // The engine's entry, then beginning.
    void onEnter() override;
    // endding, then the engine's exit.
    void onExit() override;
    // A layer that hears no keys shows no focus.
    void setKeyboardEnabled(bool enabled) override;
    // handleKeyPressed first; what it leaves moves or presses the focus.
    void onKeyPressed(pe::KeyCode code) override;
    // handleKeyReleased first; then the back key calls onKeyBackClicked,
    // unless handleKeyPressed took its press.
    void onKeyReleased(pe::KeyCode code) override;

    // Each does nothing by default.
    virtual void onKeyBackClicked() {}
    virtual void beginning() {}
    virtual void endding() {}

    KeyFocus& getKeyFocus() { return *m_keyFocus; }

protected:
    KeyboardLayer();
    ~KeyboardLayer() override;

    // A layer's own keys (the play scene's shortcuts and board cursor):
    // true when the key was used and the focus should not see it.
    virtual bool handleKeyPressed(pe::KeyCode) { return false; }
    virtual bool handleKeyReleased(pe::KeyCode) { return false; }
    // Whether this layer's focus hears the keys now; a modal layer under
    // another one does not.
    virtual bool takesKeyFocus() const { return true; }

private:
    std::unique_ptr<KeyFocus> m_keyFocus;
    // The back key's press went to handleKeyPressed: its release is not a back key.
    bool m_backTaken = false;
};
