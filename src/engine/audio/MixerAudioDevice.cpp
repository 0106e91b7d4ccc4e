#include "engine/audio/MixerAudioDevice.h"

#include "engine/audio/OutputFade.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef PELMORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pe {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// Samples per output buffer: 11.6 ms at 44.1 kHz. Closing the output waits
// for about three buffers (the one playing and SDL's two-buffer drain).
constexpr int kChunkSize = 512;
// The fade to silence before a heard output closes: 10 ms at 44.1 kHz.
constexpr int kClosingFadeFrames = 441;
// How long closing waits for that fade, in 1 ms steps: a device that has
// stopped taking buffers must not hold the program up.
constexpr int kClosingFadeWaits = 100;

// SDL's output that plays into nothing (tests, CI, benchmarks).
constexpr const char* kUnheardDriver = "dummy";

// An output nothing hears, left open when its device was destroyed: closing
// it would make SDL wait out a drain of two buffers that nobody hears, most
// of a shutdown's time. With nothing left playing, the mixer it goes on
// calling touches only its own state; the process's exit takes it, or the
// next open takes it up again (or closes it, for another driver).
bool parkedOutput = false;

void closeOutput()
{
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void fadeOutput(void* fade, Uint8* stream, int bytes)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (channels <= 0)
        return;
    auto* closing = static_cast<OutputFade*>(fade);
    if (format == AUDIO_S16SYS)
        closing->apply(reinterpret_cast<std::int16_t*>(stream), bytes / int(sizeof(std::int16_t)) / channels, channels);
    else if (format == AUDIO_F32SYS)
        closing->apply(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)) / channels, channels);
}
// Effects that can sound at once.
constexpr int kMixingChannels = 16;

// Clamps before scaling to SDL_mixer's 0..128 range, so 0.5 gives 64 and 1.7 gives 128. A negative
// value must not get through, because SDL_mixer takes it as a query and leaves the volume
// unchanged.
int mixerVolume(float volume)
{
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

#ifdef PELMORA_HAVE_ALSA
// The ALSA library prints every failed probe of a machine without a sound
// card on stderr; SDL loads the same library, so this handler catches them.
void alsaErrorToLog(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    pe::log("ALSA: %s:%d (%s) %s%s%s", file, line, function, message, error ? ": " : "",
            error ? snd_strerror(error) : "");
}
#endif

} // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string* error)
{
#ifdef PELMORA_HAVE_ALSA
    snd_lib_error_set_handler(alsaErrorToLog);
#endif
    if (parkedOutput) {
        parkedOutput = false;
        // Asked for the same output nobody hears: taken up again as it is,
        // with a fresh device's volumes; any other is opened anew.
        const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
        if (wanted && SDL_strcasecmp(wanted, kUnheardDriver) == 0) {
            Mix_Volume(-1, MIX_MAX_VOLUME);
            Mix_VolumeMusic(MIX_MAX_VOLUME);
            return adoptOpenOutput();
        }
        closeOutput();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    // Ogg support is optional: WAV always works, and a file the decoder lacks
    // fails to load with its own log line.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        if (error)
            *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return adoptOpenOutput();
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::adoptOpenOutput()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kMixingChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(frequency, format, channels));
}

MixerAudioDevice::MixerAudioDevice(int frequency, unsigned short format, int channels)
    : m_frequency(frequency), m_format(format), m_channels(channels)
{
}

MixerAudioDevice::~MixerAudioDevice()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool heard = !driver || SDL_strcmp(driver, kUnheardDriver) != 0;
    OutputFade fade(kClosingFadeFrames);
    if (heard && (m_format == AUDIO_S16SYS || m_format == AUDIO_F32SYS)) {
        Mix_SetPostMix(fadeOutput, &fade);
        for (int wait = 0; wait < kClosingFadeWaits && !fade.isSilent(); ++wait)
            SDL_Delay(1);
    }
    // Each call takes the output's lock, so once they return the mixer
    // holds nothing of ours: no chunk or music is freed under it.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        Mix_UnregisterAllEffects(channel);
    Mix_HaltMusic();
    for (auto& [path, effect] : m_effects)
        freeEffect(effect);
    if (m_music)
        Mix_FreeMusic(m_music);
    if (heard)
        closeOutput();
    else
        parkedOutput = true;
}

void MixerAudioDevice::freeEffect(Effect& effect)
{
    // Each chunk goes before its samples: clearing the map first would leave chunks pointing at
    // released memory.
    for (auto& [key, copy] : effect.pitched)
        Mix_FreeChunk(copy.first);
    effect.pitched.clear();
    if (effect.chunk)
        Mix_FreeChunk(effect.chunk);
    effect.chunk = nullptr;
}

bool MixerAudioDevice::loadEffect(const std::string& path)
{
    if (m_effects.count(path))
        return true;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        pe::log("Audio: cannot decode effect \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    // The entry is made only after decoding succeeds, so a failed path stays unknown to playEffect
    // and a later call tries again.
    m_effects[path].chunk = chunk;
    return true;
}

void MixerAudioDevice::unloadEffect(const std::string& path)
{
    auto found = m_effects.find(path);
    if (found == m_effects.end())
        return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        // A channel remembers its last chunk after finishing, so the pointer alone does not show
        // that the chunk is in use.
        Mix_Chunk* playing = Mix_GetChunk(channel);
        if (!Mix_Playing(channel) || !playing)
            continue;
        bool ours = playing == found->second.chunk;
        for (auto& [key, copy] : found->second.pitched)
            ours = ours || playing == copy.first;
        if (ours)
            Mix_HaltChannel(channel);
    }
    freeEffect(found->second);
    m_effects.erase(found);
}

// Pitch 1.5 becomes key 150: on a 44100 Hz output the samples are treated as recorded at 66150 Hz
// and converted to 44100 Hz, leaving about two thirds as many. Pitch 1.004 rounds to 100 and uses
// the original chunk. If a copy cannot be made, the effect plays at its recorded pitch.
Mix_Chunk* MixerAudioDevice::chunkFor(Effect& effect, float pitch)
{
    const int hundredths = int(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f));
    if (hundredths == 100)
        return effect.chunk;
    auto found = effect.pitched.find(hundredths);
    if (found != effect.pitched.end())
        return found->second.first;

    // Played as if recorded at frequency * pitch: higher pitch, shorter sound.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, m_format, Uint8(m_channels), m_frequency * hundredths / 100, m_format,
                          Uint8(m_channels), m_frequency)
        < 0)
        return effect.chunk;
    // SDL converts in place, so the buffer needs room for the largest intermediate size, up to
    // len_mult times the input.
    std::vector<unsigned char> samples(std::size_t(effect.chunk->alen) * std::size_t(std::max(1, cvt.len_mult)));
    std::memcpy(samples.data(), effect.chunk->abuf, effect.chunk->alen);
    cvt.buf = samples.data();
    cvt.len = int(effect.chunk->alen);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return effect.chunk;
    samples.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), Uint32(samples.size()));
    if (!chunk)
        return effect.chunk;
    // Moving the vector hands over its memory block unchanged, so the pointer held by the chunk
    // stays valid.
    effect.pitched.emplace(hundredths, std::make_pair(chunk, std::move(samples)));
    return chunk;
}

unsigned MixerAudioDevice::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    auto found = m_effects.find(path);
    if (found == m_effects.end())
        return 0;
    Mix_Chunk* chunk = chunkFor(found->second, pitch);
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0)
        return 0; // every channel busy: the effect is dropped
    Mix_Volume(channel, mixerVolume(gain * m_effectsVolume));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the side turned away from gets quieter: pan 0.5 gives left 128 and right 255, and pan 0
    // leaves both at 255.
    const auto left = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return unsigned(channel) + 1;
}

void MixerAudioDevice::stopEffect(unsigned handle)
{
    // Handle 0 must not pass: it would become channel -1, which halts every channel.
    if (handle > 0)
        Mix_HaltChannel(int(handle) - 1);
}

void MixerAudioDevice::stopAllEffects()
{
    Mix_HaltChannel(-1);
}
void MixerAudioDevice::pauseAllEffects()
{
    Mix_Pause(-1);
}
void MixerAudioDevice::resumeAllEffects()
{
    Mix_Resume(-1);
}
void MixerAudioDevice::setEffectsVolume(float volume)
{
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool MixerAudioDevice::playMusic(const std::string& path, bool loop)
{
    if (!m_music || m_musicPath != path) {
        Mix_HaltMusic();
        if (m_music)
            Mix_FreeMusic(m_music);
        m_music = Mix_LoadMUS(path.c_str());
        m_musicPath = m_music ? path : std::string();
        if (!m_music) {
            pe::log("Audio: cannot decode music \"%s\": %s", path.c_str(), Mix_GetError());
            return false;
        }
    }
    // This count is of plays, so 1 means once, whereas Mix_PlayChannel counts repeats and takes 0
    // for once.
    return Mix_PlayMusic(m_music, loop ? -1 : 1) == 0;
}

void MixerAudioDevice::stopMusic(bool releaseData)
{
    Mix_HaltMusic();
    if (releaseData && m_music) {
        Mix_FreeMusic(m_music);
        m_music = nullptr;
        m_musicPath.clear();
    }
}

void MixerAudioDevice::pauseMusic()
{
    Mix_PauseMusic();
}
void MixerAudioDevice::resumeMusic()
{
    Mix_ResumeMusic();
}
bool MixerAudioDevice::isMusicPlaying() const
{
    // Mix_PlayingMusic still reports paused music as playing, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}
void MixerAudioDevice::setMusicVolume(float volume)
{
    Mix_VolumeMusic(mixerVolume(volume));
}

} // namespace pe
