#pragma once

#include "engine/nodes/Layer.h"

namespace pe {
class Scene;
}

// The main menu's layer. It holds nothing yet: the menu's content is built
// from the theme by the main menu proper, which takes this class's place.
class MainMenu : public pe::Layer {
public:
    // A new scene holding one new MainMenu, its from-splash flag set.
    static pe::Scene* createScene(bool isFromSplash);
    static MainMenu* create();

    virtual bool getIsFromSplash() const { return m_isFromSplash; }
    virtual void setIsFromSplash(bool isFromSplash) { m_isFromSplash = isFromSplash; }

protected:
    MainMenu() = default;

private:
    bool m_isFromSplash = false;
};
