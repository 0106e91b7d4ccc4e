#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/ui/UIControl.h"

#include <string>
#include <vector>

namespace pe {
class ActionInterval;
}
class ButtonControl;

// A button that opens and closes a bar of further buttons above it: tapping
// it folds or unfolds the bar with a scale animation and calls the
// call-back. Folding type 0 opens upward (the only type the game uses);
// type 1 hangs the bar below the menu's origin; 2 and 3 build no bar. The
// factories make FoldingMenu_impl; these setters only store.
class FoldingMenu : public UIControl {
public:
    // The folding button: tag 256, z-order 2; the bar: tag 257, z-order 0.
    static constexpr int kFoldingButtonTag = 256;
    static constexpr int kFoldingButtonZOrder = 2;
    static constexpr int kBarTag = 257;
    static constexpr int kBarZOrder = 0;

    static FoldingMenu* create();
    static FoldingMenu* create(SenderCallback callback);
    // With a folding button of these faces.
    static FoldingMenu* create(pe::Node* normal, pe::Node* selected, pe::Node* disabled, SenderCallback callback);

    virtual ButtonControl* getFoldingButton() const { return m_foldingButton; }
    virtual void setFoldingButton(ButtonControl* button) { m_foldingButton = button; }
    virtual bool isFolded() const { return m_folded; }
    virtual void setFolded(bool folded) { m_folded = folded; }
    // Flips the flag without animation and returns the new value.
    virtual bool toggleFolded() { return m_folded = !m_folded; }
    // Only the width is used: the bar's width.
    virtual pe::Size getBarSize() const { return m_barSize; }
    virtual void setBarSize(const pe::Size& size) { m_barSize = size; }
    // Only the height is used: the gap between items.
    virtual pe::Size getPadSize() const { return m_padSize; }
    virtual void setPadSize(const pe::Size& size) { m_padSize = size; }
    virtual int getFoldingType() const { return m_foldingType; }
    virtual void setFoldingType(int type) { m_foldingType = type; }
    virtual pe::Color4F getBarColor() const { return m_barColor; }
    virtual void setBarColor(const pe::Color4F& color) { m_barColor = color; }
    // Added to the bar's position.
    virtual pe::Vec2 getMenuOffset() const { return m_menuOffset; }
    virtual void setMenuOffset(const pe::Vec2& offset) { m_menuOffset = offset; }
    // Seconds.
    virtual float getFoldingDuration() const { return m_foldingDuration; }
    virtual void setFoldingDuration(float seconds) { m_foldingDuration = seconds; }
    // Run on the folding button after a tap that opened (folding action) or
    // closed (unfold action) the bar; may be null.
    virtual pe::ActionInterval* getFoldingAction() const;
    virtual void setFoldingAction(pe::ActionInterval* action);
    virtual pe::ActionInterval* getUnFoldAction() const;
    virtual void setUnFoldAction(pe::ActionInterval* action);
    // The bar's child of that name when it is a button; otherwise null.
    virtual ButtonControl* getMenuItemByName(const std::string&) const { return nullptr; }
    virtual void addItems(const std::vector<ButtonControl*>&) {}

protected:
    FoldingMenu();
    ~FoldingMenu() override;

    // A child of the menu (the child list owns it), or null.
    ButtonControl* m_foldingButton = nullptr;
    bool m_folded = true;
    pe::Size m_barSize{10.0f, 10.0f};
    pe::Size m_padSize{20.0f, 20.0f};
    int m_foldingType = 0;
    pe::Color4F m_barColor{0.0f, 0.0f, 0.0f, 0.4f};
    pe::Vec2 m_menuOffset{0.0f, -10.0f};
    float m_foldingDuration = 0.3f;
    pe::RefPtr<pe::ActionInterval> m_foldingAction;
    pe::RefPtr<pe::ActionInterval> m_unFoldAction;
};
