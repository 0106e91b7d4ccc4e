#pragma once

#include "engine/nodes/Layer.h"

namespace pe {
class Scene;
}

// The splash scene's only layer. On entering it creates the application
// manager, shows the logo and name from the application's own sheet on a
// backdrop, and then checks every 0.2 s whether the manager is initialised;
// the first check that finds it so cross-fades to the main menu.
class Splash_impl : public pe::Layer {
public:
    static Splash_impl* create();

    void onEnter() override;
    // The readiness timer; elapsed in seconds.
    void checkCompleteActoin(float elapsed);
    // Replaces the running scene by the main menu (or the scene the command
    // line asked for) through a 0.5 s cross-fade.
    void endSplash();

    static constexpr float kCheckInterval = 0.2f;  // seconds
    static constexpr float kTransitionTime = 0.5f; // seconds
    static constexpr const char* kCheckKey = "checkCompleteActoin";

protected:
    Splash_impl() = default;

private:
    void showLogo();
    // The scene named by --scene, made now; null for the usual start.
    static pe::Scene* askedScene();
};
