#pragma once

#include "game/ui/ExtensionNode.h"
#include "game/ui/SenderCallback.h"

#include <string>

// The base of every tappable control (buttons, toggle buttons, folding
// menus): a call-back and a title.
class UIControl : public ExtensionNode {
public:
    // The node's initialisation and onInit, then the anchor point (0.5, 0.5).
    bool init() override;

    virtual SenderCallback getCallback() const { return m_callback; }
    virtual void setCallback(SenderCallback callback) { m_callback = std::move(callback); }
    virtual std::string getTitle() const { return m_title; }
    virtual void setTitle(const std::string& title) { m_title = title; }
    // Runs just before the call-back; does nothing by default.
    virtual void onActive() {}

protected:
    UIControl() = default;

    // Calls the call-back with this control, when there is one.
    void callBack();

private:
    SenderCallback m_callback;
    std::string m_title;
};
