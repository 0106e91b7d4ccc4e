#pragma once

namespace pe {
class Scene;
}

// The first scene: entering it creates the application manager (which starts
// the services), then it hands over to the main menu.
class Splash {
public:
    // A new scene holding a new Splash_impl layer; null when either fails.
    static pe::Scene* createScene();
};
