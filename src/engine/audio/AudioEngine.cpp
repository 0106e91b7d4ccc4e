/*
 * Keeps the game-side record of sound (names, volumes, music state, play count) and passes the
 * work to one AudioDevice. A file name is resolved to a full path first, and the device only
 * receives that path. Effects stay in a name-to-path map from load to unload, while music is
 * tracked by two flags that gate pausing, resuming and the playing query. The shared instance is
 * built on first use and lives until it is ended or the process exits.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>

namespace pe {

namespace {

std::unique_ptr<AudioEngine>& instanceSlot()
{
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

} // namespace

AudioEngine* AudioEngine::getInstance()
{
    auto& instance = instanceSlot();
    if (!instance) {
        std::string error;
        std::unique_ptr<AudioDevice> device = MixerAudioDevice::open(&error);
        if (!device) {
            pe::notice("sound is off: no sound output could be opened (%s)", error.c_str());
            device = std::make_unique<SilentAudioDevice>();
        }
        instance = std::make_unique<AudioEngine>(std::move(device));
    }
    return instance.get();
}

void AudioEngine::end()
{
    instanceSlot().reset();
}

AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device) : m_device(std::move(device))
{
    // A null device is replaced here, so the other methods can use m_device without checking it.
    if (!m_device)
        m_device = std::make_unique<SilentAudioDevice>();
}

AudioEngine::~AudioEngine()
{
    m_device->stopAllEffects();
    m_device->stopMusic(true);
}

std::string AudioEngine::locate(const std::string& file, const char* what) const
{
    // An empty name gives an empty path without a log line, unlike a name that cannot be found.
    if (file.empty())
        return {};
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty())
        pe::log("Audio: %s \"%s\" not found", what, file.c_str());
    return path;
}

void AudioEngine::preloadEffect(const std::string& file)
{
    if (m_preloaded.count(file))
        return;
    const std::string path = locate(file, "effect");
    // A failed load leaves no entry, so the next preload or play of that name tries again.
    if (path.empty() || !m_device->loadEffect(path))
        return;
    m_preloaded.emplace(file, path);
}

void AudioEngine::unloadEffect(const std::string& file)
{
    const auto found = m_preloaded.find(file);
    if (found == m_preloaded.end())
        return;
    m_device->unloadEffect(found->second);
    m_preloaded.erase(found);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    // Returns at once when the name is already held; otherwise the lookup below tells whether
    // loading worked.
    preloadEffect(file);
    const auto found = m_preloaded.find(file);
    if (found == m_preloaded.end())
        return 0;
    const unsigned handle = m_device->playEffect(found->second, loop, pitch, pan, gain);
    // Counted even when the device returns 0, for example because all its channels are busy.
    ++m_playedEffects;
    m_lastEffect = file;
    return handle;
}

void AudioEngine::stopEffect(unsigned handle)
{
    m_device->stopEffect(handle);
}
void AudioEngine::stopAllEffects()
{
    m_device->stopAllEffects();
}
void AudioEngine::pauseAllEffects()
{
    m_device->pauseAllEffects();
}
void AudioEngine::resumeAllEffects()
{
    m_device->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    m_device->setEffectsVolume(m_effectsVolume);
}

bool AudioEngine::isEffectPreloaded(const std::string& file) const
{
    return m_preloaded.count(file) != 0;
}

std::vector<std::string> AudioEngine::getPreloadedEffects() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_preloaded)
        names.push_back(entry.first);
    return names;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    const std::string path = locate(file, "music");
    if (path.empty())
        return;
    if (!m_device->playMusic(path, loop))
        return;
    m_musicFile = file;
    m_musicStarted = true;
    m_musicPaused = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    m_device->stopMusic(releaseData);
    m_musicStarted = false;
    m_musicPaused = false;
    // Without releaseData the name stays, so getBackgroundMusic still reports the stopped track.
    if (releaseData)
        m_musicFile.clear();
}

void AudioEngine::pauseBackgroundMusic()
{
    if (!m_musicStarted)
        return;
    m_device->pauseMusic();
    m_musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic()
{
    // Only music paused through this engine resumes; stopping clears both flags, so a later resume
    // does nothing.
    if (!m_musicStarted || !m_musicPaused)
        return;
    m_device->resumeMusic();
    m_musicPaused = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    // The device is asked too because a track that does not loop can end by itself while
    // m_musicStarted stays true.
    return m_musicStarted && !m_musicPaused && m_device->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // Volume and fade are stored apart and multiplied on each change of either: volume 0.5 with
    // fade 0.5 sends 0.25, and returning the fade to 1 restores 0.5.
    m_device->setMusicVolume(m_musicVolume * m_musicFade);
}

void AudioEngine::setBackgroundMusicFade(float gain)
{
    m_musicFade = std::clamp(gain, 0.0f, 1.0f);
    m_device->setMusicVolume(m_musicVolume * m_musicFade);
}

} // namespace pe
