#pragma once

#include "game/ui/QuaterDialog.h"

// The corner dialog the factory makes.
class QuaterDialog_impl : public QuaterDialog {
public:
    static QuaterDialog_impl* create();

    // The modal layer's initialisation, the defaults (not ready) and the
    // background gradient.
    bool init() override;
    // Also recomputes the fan's radius.
    void setDistanceRatio(float ratio) override;
    void onKeyBackClicked() override;
    // No dim layer: the background gradient covers the screen.
    void initLayout() override {}
    void onTab() override {}
    // Step 90 degrees for up to two buttons, else 90 / (n - 2), starting left
    // of the corner button and ending straight below it.
    void addButtons(const std::vector<ButtonControl*>& buttons) override;

    // Closes with the fold-back animation, once ready.
    virtual void dismiss();
    virtual void buttonSetupTopRight(const std::vector<ButtonControl*>& buttons, float start, float step);
    // Button k' of the fan at (cx + distance cos θ, cy - distance sin θ),
    // θ = angle + k' step degrees.
    virtual void buttonSetup(const std::vector<ButtonControl*>& buttons, float angle, float step);

protected:
    QuaterDialog_impl() = default;

private:
    void foldBack();
};
