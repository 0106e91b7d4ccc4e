#pragma once

// The player's sound setting: effects and music on or off together, kept as
// the integer "SOUND_ON" in the key-value store (absent means on).
class SoundSwitch {
public:
    static bool isOn();
    // Stores the setting and applies it.
    static void setOn(bool on);
    // Sets the audio engine's effect and music volumes from the stored setting.
    static void apply();

    static constexpr const char* kKey = "SOUND_ON";
};
