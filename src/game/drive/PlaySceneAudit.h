#pragma once

namespace pe {
class Scene;
}

// What `pelmora --audit` opens in the play scene so that every theme entry
// and text it can show is looked up: every question of the hint, reset and
// main-menu flows, the option fan, the hint guide and the result dialog.
class PlaySceneAudit {
public:
    // Called on the running play scene; does nothing on any other scene.
    static void exercise(pe::Scene* scene);
};
