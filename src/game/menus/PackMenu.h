#pragma once

#include "game/ui/KeyboardLayer.h"

namespace pe {
class Scene;
}

// The pack menu: the packs on a turning carousel under a banner naming the
// front pack, and a back button. The instance is a PackMenu_Impl.
class PackMenu : public KeyboardLayer {
public:
    // A new scene (named "PackMenu") holding one new PackMenu_Impl. With
    // `backToMainMenu`, back replaces the scene with the main menu;
    // otherwise it pops this pushed scene. Null when it cannot be made.
    static pe::Scene* createScene(bool backToMainMenu);

protected:
    PackMenu() = default;
};
