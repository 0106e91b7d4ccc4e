#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/UIControl.h"

#include <string>
#include <vector>

namespace pe {
class ActionInterval;
}

// A tappable control with a normal, a selected and an optional disabled
// face, an optional title label, an idle animation while it rests and an
// active animation when pressed. A touch that began on the button and ends
// on it calls the call-back. These setters only store; the factories make
// ButtonControl_impl, whose setters also refresh what is shown.
class ButtonControl : public UIControl {
public:
    // Fixed tags and z-orders of a button's children and actions.
    static constexpr int kNormalTag = 256;
    static constexpr int kSelectedTag = 257;
    static constexpr int kDisabledTag = 258;
    static constexpr int kTitleTag = 259;
    static constexpr int kFaceZOrder = 1;
    static constexpr int kTitleZOrder = 3;
    static constexpr int kIdleActionTag = 512;
    static constexpr int kActiveActionTag = 513;

    // Every factory returns a new ButtonControl_impl, or null. The call-back
    // defaults to one that does nothing.
    static ButtonControl* create();
    static ButtonControl* create(SenderCallback callback);
    static ButtonControl* create(pe::Node* normal, pe::Node* selected, pe::Node* disabled,
                                 SenderCallback callback = {});
    static ButtonControl* create(pe::Node* normal, pe::Node* selected, pe::Node* disabled, const std::string& title,
                                 SenderCallback callback);
    static ButtonControl* create(pe::Node* normal, pe::Node* selected, const std::string& title,
                                 SenderCallback callback);
    // Faces 0 and 1 are normal and selected, face 2 (if any) disabled; null
    // with fewer than two faces.
    static ButtonControl* create(const std::vector<pe::Node*>& faces, const std::string& title,
                                 SenderCallback callback);
    // Title from "Title" (localised), faces from createNodes; null for a
    // dictionary that is not one or gives fewer than two faces.
    static ButtonControl* create(const pe::Value& dictionary, SenderCallback callback);
    // The faces a button dictionary describes (ButtonNodes).
    static std::vector<pe::Node*> createNodes(const pe::Value& dictionary);
    // The three flat faces of a sprite frame made `addSize` larger.
    static std::vector<pe::Node*> createFlatNodes(const std::string& spriteFrameName, const pe::Size& addSize);

    virtual StageUtils::LabelAttribute getTitleAttribute() const { return m_titleAttribute; }
    // Copies every property; an existing title label stays as it is.
    virtual void setTitleAttribute(const StageUtils::LabelAttribute& attribute) { m_titleAttribute = attribute; }
    virtual bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    // Flips the flag and returns the new value; faces are not refreshed.
    virtual bool toggleSelected() { return m_selected = !m_selected; }
    virtual bool isDisabled() const { return m_disabled; }
    virtual void setDisabled(bool disabled) { m_disabled = disabled; }
    virtual bool toggleDisabled() { return m_disabled = !m_disabled; }
    virtual pe::Node* getNormalNode() const { return m_normalNode; }
    virtual void setNormalNode(pe::Node* node) { m_normalNode = node; }
    virtual pe::Node* getSelectedNode() const { return m_selectedNode; }
    virtual void setSelectedNode(pe::Node* node) { m_selectedNode = node; }
    virtual pe::Node* getDisabledNode() const { return m_disabledNode; }
    virtual void setDisabledNode(pe::Node* node) { m_disabledNode = node; }
    virtual bool getFlippedX() const { return m_flippedX; }
    virtual void setFlippedX(bool flipped) { m_flippedX = flipped; }
    virtual bool getFlippedY() const { return m_flippedY; }
    virtual void setFlippedY(bool flipped) { m_flippedY = flipped; }
    // The animation run on the selected face when pressed; may be null.
    virtual pe::ActionInterval* getActiveAction() const;
    virtual void setActiveAction(pe::ActionInterval* action);
    // The animation repeated on the normal face while it rests; may be null.
    virtual pe::ActionInterval* getIdleAction() const;
    virtual void setIdleAction(pe::ActionInterval* action);

protected:
    ButtonControl();
    ~ButtonControl() override;

    StageUtils::LabelAttribute m_titleAttribute;
    bool m_selected = false;
    bool m_disabled = false;
    // Children of the button (the child list owns them), or null.
    pe::Node* m_normalNode = nullptr;
    pe::Node* m_selectedNode = nullptr;
    pe::Node* m_disabledNode = nullptr;
    bool m_flippedX = false;
    bool m_flippedY = false;
    pe::RefPtr<pe::ActionInterval> m_activeAction;
    pe::RefPtr<pe::ActionInterval> m_idleAction;
};
