#pragma once

#include <string>

namespace pe {
class Scene;
}

// `--level-code CODE`: reads the code and selects its level for the play
// scene (as a played record, GameController::selectLevelRecord). A code the
// game cannot read is logged with what is wrong, said on stderr, marks the
// run failed (status 1), and its translated message waits for the main
// menu, which the start-up opens instead.
class LevelCodeLaunch {
public:
    // True with the code's level selected; false leaves the message waiting.
    static bool select(const std::string& code);
    // Shows the waiting message over the scene's menu layer, once; nothing
    // when none waits.
    static void tellWaiting(pe::Scene* scene);

    static constexpr int kMessageTag = 4120;
    static constexpr const char* kTitleKey = "LEVEL_CODE_TITLE";
};
