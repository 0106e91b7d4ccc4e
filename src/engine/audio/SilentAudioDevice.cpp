/*
 * Tracks loaded paths and the music's playing and paused flags without making a sound. playEffect
 * gives a nonzero handle only for a path that loadEffect has stored and unloadEffect has not
 * removed.
 */
#include "engine/audio/SilentAudioDevice.h"

namespace pe {

bool SilentAudioDevice::loadEffect(const std::string& path)
{
    m_effects.insert(path);
    return true;
}

void SilentAudioDevice::unloadEffect(const std::string& path)
{
    m_effects.erase(path);
}

unsigned SilentAudioDevice::playEffect(const std::string& path, bool, float, float, float)
{
    if (!m_effects.count(path))
        return 0;
    const unsigned handle = m_nextHandle++;
    // 0 means "nothing plays"; skip it when the counter wraps.
    if (m_nextHandle == 0)
        m_nextHandle = 1;
    return handle;
}

bool SilentAudioDevice::playMusic(const std::string&, bool)
{
    m_musicPlaying = true;
    m_musicPaused = false;
    return true;
}

void SilentAudioDevice::stopMusic(bool)
{
    m_musicPlaying = false;
    m_musicPaused = false;
}

void SilentAudioDevice::pauseMusic()
{
    // Pausing while nothing plays is ignored, so the paused flag is set only while music counts as
    // playing.
    if (m_musicPlaying)
        m_musicPaused = true;
}

void SilentAudioDevice::resumeMusic()
{
    m_musicPaused = false;
}

} // namespace pe
