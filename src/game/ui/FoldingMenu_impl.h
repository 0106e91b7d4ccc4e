#pragma once

#include "game/ui/FoldingMenu.h"

class ShapeNode;

// The folding menu the factories make.
class FoldingMenu_impl : public FoldingMenu {
public:
    static FoldingMenu_impl* create();

    // The engine's entry and beginning, then prepare.
    void onEnter() override;
    // The button's call-back becomes `folding`; the menu takes its size and
    // centres it.
    void setFoldingButton(ButtonControl* button) override;
    // Scales the bar shut (or open) over the folding duration.
    void setFolded(bool folded) override;
    ButtonControl* getMenuItemByName(const std::string& name) const override;
    // A bar (bar width x the items' height and gaps) in the bar colour with
    // the items threaded on it, top to bottom; none for types 2 and 3, an
    // empty list or a bar width of 0 or less.
    void addItems(const std::vector<ButtonControl*>& items) override;

    // Sets the bar's scale to the folded state without animation.
    virtual void prepare();
    // A tap on the folding button: the bar opens or closes, the button is
    // disabled until the tap's action has run, then the call-back.
    virtual void folding();
    virtual void active();

    static constexpr const char* kNotImplemented = "Not imeplement yet!!!";

protected:
    FoldingMenu_impl() = default;

private:
    ShapeNode* bar() const;
    void finishFolding();
};
