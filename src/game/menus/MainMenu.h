#pragma once

#include "game/menus/LevelSelectDialog.h"
#include "game/ui/KeyboardLayer.h"

namespace pe {
class Scene;
}

// The scene the player sees after the splash and comes back to from the
// game, the pack menu and the theme select. Its layout is the theme's
// "MainMenu" component tree; the instance is a MainMenu_Impl.
class MainMenu : public KeyboardLayer {
public:
    // A new scene (named "MainMenu") holding one new MainMenu_Impl whose
    // from-splash flag is set before it is shown; null when it cannot be made.
    static pe::Scene* createScene(bool isFromSplash);
    // The same with the level select open on `page` over the menu (where a
    // player's own level leaves to).
    static pe::Scene* createScene(bool isFromSplash, DialogBox::LevelSelectPage page);

    // True right after the splash: the entrance takes its slower timings.
    virtual bool getIsFromSplash() const { return m_isFromSplash; }
    virtual void setIsFromSplash(bool isFromSplash) { m_isFromSplash = isFromSplash; }

protected:
    MainMenu() = default;

    bool m_isFromSplash = false;
};
