#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pe {

// The game's sound: short effects preloaded and played by file name, and one
// looping background music. File names are resolved through the file
// utilities' search paths. When no sound output opens, a silent device takes
// its place (one log line) and every call still works, so the game never
// fails for want of sound.
//
// Besides playing, the engine answers what it holds and did (effects
// preloaded, music state, effects played), which is what code above it is
// tested through.
class AudioEngine {
public:
    // The process-wide engine, opening the sound output on first call.
    static AudioEngine* getInstance();
    // Stops everything and closes the output; the next getInstance opens a new one.
    static void end();

    // An engine over the given device (tests pass a SilentAudioDevice).
    explicit AudioEngine(std::unique_ptr<AudioDevice> device);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool isSilent() const { return m_device->isSilent(); }

    // Effects. A name that does not resolve to a readable sound logs a line
    // and is not preloaded; playing it plays nothing and returns 0.
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Plays once (or looping), preloading first if needed. pitch 1 = as
    // recorded (changed by resampling, kept within 0.5..2); pan -1 left .. 1
    // right; gain 0..1. Returns a handle for stopEffect, 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    bool isEffectPreloaded(const std::string& file) const;
    // The names given to preloadEffect (and not unloaded), sorted.
    std::vector<std::string> getPreloadedEffects() const;
    // Plays asked of an effect that could be loaded (whether or not a free
    // channel took it) since the engine was made, and the name of the last one.
    std::uint64_t getPlayedEffectCount() const { return m_playedEffects; }
    const std::string& getLastPlayedEffect() const { return m_lastEffect; }

    // Background music, looping by default. Starting the music that is
    // already loaded reuses its decoded data.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // Stops the music; releaseData also drops the decoded file.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Started, not stopped, not paused (and, on a real device, not finished).
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicPaused() const { return m_musicPaused; }
    // The name given to the last playBackgroundMusic that found its file.
    const std::string& getBackgroundMusic() const { return m_musicFile; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    // A fade's gain (0 .. 1) on top of the volume: the device plays at
    // volume x gain, so a fade never undoes a volume of 0 (sound off).
    void setBackgroundMusicFade(float gain);
    float getBackgroundMusicFade() const { return m_musicFade; }

private:
    // The full path of an existing file, or empty (and a log line naming what).
    std::string locate(const std::string& file, const char* what) const;

    std::unique_ptr<AudioDevice> m_device;
    // Name as given to preloadEffect -> the full path the device loaded.
    std::map<std::string, std::string> m_preloaded;
    std::uint64_t m_playedEffects = 0;
    std::string m_lastEffect;
    std::string m_musicFile;
    bool m_musicStarted = false;
    bool m_musicPaused = false;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_musicFade = 1.0f;
};

} // namespace pe
