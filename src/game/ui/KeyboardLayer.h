#pragma once

#include "engine/nodes/Layer.h"

// The base of every scene layer and modal layer: the platform's back key
// becomes onKeyBackClicked, and beginning / endding run as the layer enters
// and leaves the stage.
class KeyboardLayer : public pe::Layer {
public:
    static KeyboardLayer* create();

    // The engine's layer initialisation, then keyboard events on.
    bool init() override;
    // The engine's entry, then beginning.
    void onEnter() override;
    // endding, then the engine's exit.
    void onExit() override;
    // The back key (code 6) calls onKeyBackClicked.
    void onKeyReleased(pe::KeyCode code) override;

    // Each does nothing by default.
    virtual void onKeyBackClicked() {}
    virtual void beginning() {}
    virtual void endding() {}

protected:
    KeyboardLayer() = default;
};
