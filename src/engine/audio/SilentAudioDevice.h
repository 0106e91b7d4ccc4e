#pragma once

#include "engine/audio/AudioDevice.h"

#include <set>

namespace pe {

// Stands in for a sound output when none opens (a server, CI): it accepts
// every call and keeps the state a real device would report, so the game
// behaves the same with or without sound.
class SilentAudioDevice : public AudioDevice {
public:
    bool isSilent() const override { return true; }

    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return m_musicPlaying && !m_musicPaused; }
    void setMusicVolume(float) override {}

private:
    std::set<std::string> m_effects;
    unsigned m_nextHandle = 1;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
};

} // namespace pe
