#pragma once

#include "game/ui/ToggleButton.h"

// The toggle button the factories make.
class ToggleButton_impl : public ToggleButton {
public:
    static ToggleButton_impl* create();

    // The title attribute gets the button label profile.
    bool init() override;
    // Nothing happens on entering the stage.
    void beginning() override {}
    // As a button's title, under tag 256.
    void setTitle(const std::string& title) override;
    // Shows item `index` (0 when out of range), hiding the one selected
    // before; nothing without items or when it is already shown.
    void setSelectedIndex(int index) override;
    void setEnabled(bool enabled) override;
    // Each item's call-back becomes: advance the selection (when the toggle
    // button is visible), then the toggle button's call-back. Items are
    // centred in the toggle button, which takes the first item's size.
    void addItems(const std::vector<ButtonControl*>& items) override;

protected:
    ToggleButton_impl() = default;

private:
    void itemTapped();
};
