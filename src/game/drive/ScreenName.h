#pragma once

#include <string>

namespace pe {
class Scene;
}

// The name of what a frame shows, as `--frame-times` records it: the
// topmost dialog when one is up, otherwise the running scene, both named as
// the trace names them (SessionTrace: "level-select", "menu", "game", ...).
// During a scene transition the scene coming in names the frame, so a
// screen's opening begins with its transition.
class ScreenName {
public:
    // What the running scene shows now; "none" without a scene.
    static std::string current();
    // The name of a scene (a transition names its incoming scene); "none" for null.
    static std::string ofScene(const pe::Scene* scene);
};
