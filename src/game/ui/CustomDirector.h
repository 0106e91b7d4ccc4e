#pragma once

#include "engine/scene/Director.h"

// The engine's scene manager with one more way to leave a pushed scene; it
// derives only to reach the scene stack and adds no data.
class CustomDirector : public pe::Director {
public:
    // The scene manager as a CustomDirector. The first call installs one in
    // place of the engine's plain scene manager, which must not have run a
    // scene yet: main makes that call before the application starts.
    static CustomDirector* getInstance();

    // Pops the top scene. With none left the main loop ends; otherwise the
    // scene now on top slides in from the right over `duration` seconds.
    void popSceneWithTransition(float duration);

protected:
    CustomDirector() = default;
    ~CustomDirector() override = default;
};
