#pragma once

#include <string>

namespace pe {

// What the audio engine needs of a sound output. Paths are full paths of
// files that exist; the engine has resolved and checked them.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // True for the stand-in used when no sound output could be opened.
    virtual bool isSilent() const = 0;

    // Decodes an effect into memory; false when the file is not a sound the device can read.
    [[nodiscard]] virtual bool loadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Plays a loaded effect. pitch 1 = as recorded; pan -1 (left) .. 1 (right);
    // gain 0..1. Returns a handle for stopEffect, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // 0..1, applied to every effect.
    virtual void setEffectsVolume(float volume) = 0;

    // Starts the music file from its beginning; false when it cannot be read.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    // Stops the music; releaseData also frees the decoded file.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
};

} // namespace pe
