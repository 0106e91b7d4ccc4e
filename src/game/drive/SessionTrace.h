#pragma once

#include <string>

namespace pe {
class Scene;
}
class ModalLayer;

// Screens and dialogs in the trace (`--trace FILE`, beside the board's
// events): a "screen" line whenever another scene is shown, named as
// `--scene` names it, and a "dialog" line whenever a modal layer opens or
// closes, so that a whole session can be checked from outside.
class SessionTrace {
public:
    // Hears the scene manager and the modal layers from now on, writing into
    // the open trace; stop() ends that.
    static void start();
    static void stop();

    // "menu" for the main menu's scene and so on: the `--scene` name of the
    // screen a scene shows; a scene of no known screen keeps its node name.
    static std::string screenName(const pe::Scene& scene);
    // The name of the kind of dialog a modal layer is ("exit-question",
    // "result", ...), known from its fixed tag; "dialog-TAG" for another.
    static std::string dialogName(const ModalLayer& layer);

    // The lines written, without writing them.
    static std::string screenLine(const std::string& name);
    static std::string dialogLine(const std::string& name, bool open);
};
