#pragma once

#include <string>

// The music of the screens, by key of the current theme's "BGM" section
// ("Menu" on the splash and the menus, "Play" on the board). A change of
// key fades the playing music out, then the new one in (kFadeTime each), on
// top of the volume, so the sound switch's silence holds through a fade.
// One per process; the director's scheduler steps a running fade.
class BackgroundMusic {
public:
    // Plays `key`; nothing when that key already plays or is being faded to.
    static void play(const std::string& key);
    // Advances a running fade by `dt` seconds.
    static void step(float dt);
    // The key playing or being faded in; empty before the first play.
    static const std::string& current();
    static bool isFading();
    // Forgets the state and the scheduled fade (tests, a new director).
    static void reset();

    static constexpr float kFadeTime = 0.4f; // seconds, for each half of a change
};
