#pragma once

namespace pe {
class Scene;
}

namespace PlayScene {

// A new scene playing the game controller's current level; null when it
// cannot be made.
pe::Scene* create();

} // namespace PlayScene
