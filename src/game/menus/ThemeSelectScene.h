#pragma once

namespace pe {
class Scene;
}

namespace ThemeSelectScene {

// A new scene (named "ThemeSelect") holding a new theme select; null when it
// cannot be made.
pe::Scene* create();

} // namespace ThemeSelectScene
