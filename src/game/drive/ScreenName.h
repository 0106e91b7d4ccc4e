#pragma once

#include <string>

namespace pe {
class Scene;
}

// The name of what a frame shows, as `--frame-times` records it: the
// topmost dialog when one is up ("level-select", "hint-question", ...),
// otherwise the running scene by its `--scene` name ("menu", "game", ...;
// "splash" for the splash). During a scene transition the scene coming in
// names the frame, so a screen's opening begins with its transition.
class ScreenName {
public:
    // What the running scene shows now; "none" without a scene.
    static std::string current();
    // The name of a scene (a transition names its incoming scene); "scene"
    // for a scene the table does not know.
    static std::string ofScene(const pe::Scene* scene);
    // The name of a dialog by its tag; "dialog" for one the table does not know.
    static std::string ofDialog(int tag);
};
