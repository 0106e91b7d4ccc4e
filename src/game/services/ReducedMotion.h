#pragma once

#include <functional>

namespace pe {
class ActionInterval;
}

// The player's motion setting, kept as the integer "REDUCED_MOTION" in the
// key-value store (absent means off). On, turns are drawn as fades, and
// pop-ins and flights take kLongestMove seconds at most; what happens, and
// in which order, stays the same.
class ReducedMotion {
public:
    static bool isOn();
    // Stores the setting and applies it.
    static void setOn(bool on);
    // Tells the engine's director the stored setting.
    static void apply();
    // `seconds`, or kLongestMove when that is shorter and the setting is on.
    static float cap(float seconds);
    // A movement that lasts `seconds`: make (seconds), or with the setting on
    // make (cap (seconds)) followed by a wait for the rest, so that whatever
    // follows it comes as late as before.
    static pe::ActionInterval* flight(float seconds, const std::function<pe::ActionInterval*(float seconds)>& make);

    static constexpr const char* kKey = "REDUCED_MOTION";
    static constexpr float kLongestMove = 0.3f; // seconds
};
