#pragma once

#include "engine/base/Ref.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/UIControl.h"

#include <string>
#include <vector>

class ButtonControl;

// Several buttons stacked on one spot, one of them shown: tapping the shown
// one shows the next (wrapping to the first) and calls the call-back. The
// factories make ToggleButton_impl; these setters only store.
class ToggleButton : public UIControl {
public:
    // Item k has tag 4096 + k and z-order 15 - k (0 from the fifteenth on);
    // the title label tag 256, z-order 3.
    static constexpr int kItemTagBase = 4096;
    static constexpr int kItemTopZOrder = 15;
    static constexpr int kTitleTag = 256;
    static constexpr int kTitleZOrder = 3;

    static ToggleButton* create();
    static ToggleButton* create(SenderCallback callback);
    // Then addItems and, when the title is not empty, setTitle.
    static ToggleButton* create(SenderCallback callback, const std::vector<ButtonControl*>& items,
                                const std::string& title);

    virtual StageUtils::LabelAttribute getTitleAttribute() const { return m_titleAttribute; }
    virtual void setTitleAttribute(const StageUtils::LabelAttribute& attribute) { m_titleAttribute = attribute; }
    virtual int getSelectedIndex() const { return m_selectedIndex; }
    virtual void setSelectedIndex(int index) { m_selectedIndex = index; }
    // Hooks: an item is about to be shown / the shown item about to be hidden.
    virtual void selected() {}
    virtual void unselected() {}
    virtual void active() {}
    // The selected item is disabled with false; the others are not touched.
    virtual void setEnabled(bool enabled);
    virtual void addItems(const std::vector<ButtonControl*>& items);

    // The items, in the order added.
    const std::vector<pe::RefPtr<ButtonControl>>& getItems() const { return m_items; }

protected:
    ToggleButton();

    StageUtils::LabelAttribute m_titleAttribute;
    int m_selectedIndex = 0;
    std::vector<pe::RefPtr<ButtonControl>> m_items;
    // The item last made visible; -1 before any.
    int m_shownIndex = -1;
};
