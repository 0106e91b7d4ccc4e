#pragma once

#include "engine/scene/Node.h"

// The base of every game node that is not a layer. It adds a lifecycle of its
// own (onInit once after construction, beginning on every entry to the stage,
// endding on every exit) and makes pausing and visibility reach the children:
// through ExtensionNode children, a whole tree pauses, resumes, hides and
// shows together.
class ExtensionNode : public pe::Node {
public:
    // A plain group node; null when initialisation fails.
    static ExtensionNode* create();

    // The engine's node initialisation, then onInit; false discards the node.
    bool init() override;
    // The engine's entry (children enter, actions and timers start), then beginning.
    void onEnter() override;
    // endding while the children are still on stage, then the engine's exit.
    void onExit() override;
    // This node's actions, timers and listeners, then pauseChilds(true).
    void pause() override;
    void resume() override;
    // Every direct child first (so extension children recurse), then this
    // node: showing a node shows all of its children, whatever they were.
    void setVisible(bool visible) override;

    // Runs on every entry to the stage; must be repeatable.
    virtual void beginning();
    // Runs once, from init; false makes the factory fail.
    virtual bool onInit();
    // Runs on every exit from the stage; must be repeatable.
    virtual void endding();
    // Pauses (true) or resumes (false) every direct child through its own pause.
    virtual void pauseChilds(bool pause);

protected:
    ExtensionNode() = default;
};
