#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pe {

// Sound through SDL_mixer: effects decoded into memory and mixed on channels,
// one music stream.
class MixerAudioDevice : public AudioDevice {
public:
    // Opens the default output; null when none opens, with SDL's reason in *error.
    [[nodiscard]] static std::unique_ptr<MixerAudioDevice> open(std::string* error);
    ~MixerAudioDevice() override;

    bool isSilent() const override { return false; }

    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    // Pitch changes are made by resampling the decoded effect, so the sound
    // also gets shorter or longer, as a tape played faster would. Pitches are
    // kept to this range and rounded to hundredths, one resampled copy each.
    static constexpr float kMinPitch = 0.5f;
    static constexpr float kMaxPitch = 2.0f;

private:
    MixerAudioDevice(int frequency, unsigned short format, int channels);
    // A device on the mixer's output, which is open.
    static std::unique_ptr<MixerAudioDevice> adoptOpenOutput();

    struct Effect {
        Mix_Chunk* chunk = nullptr;
        // Pitch in hundredths -> resampled copy; the samples are owned here
        // because SDL_mixer does not own a chunk made from a raw buffer.
        std::map<int, std::pair<Mix_Chunk*, std::vector<unsigned char>>> pitched;
    };

    Mix_Chunk* chunkFor(Effect& effect, float pitch);
    void freeEffect(Effect& effect);

    int m_frequency;
    unsigned short m_format;
    int m_channels;
    float m_effectsVolume = 1.0f;
    std::map<std::string, Effect> m_effects;
    Mix_Music* m_music = nullptr;
    std::string m_musicPath;
};

} // namespace pe
