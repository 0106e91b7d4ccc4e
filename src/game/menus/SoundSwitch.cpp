/*
 * Keeps the sound setting in the key-value store and turns it into volumes of 1 or 0 for the audio
 * engine.
 */
#include "game/menus/SoundSwitch.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/KeyValueStore.h"

bool SoundSwitch::isOn()
{
    return pe::KeyValueStore::getInstance().getIntegerForKey(kKey, 1) != 0;
}

void SoundSwitch::setOn(bool on)
{
    // Stored before apply, which reads the setting back from the store.
    pe::KeyValueStore::getInstance().setIntegerForKey(kKey, on ? 1 : 0);
    apply();
}

void SoundSwitch::apply()
{
    const float volume = isOn() ? 1.0f : 0.0f;
    pe::AudioEngine* audio = pe::AudioEngine::getInstance();
    audio->setEffectsVolume(volume);
    audio->setBackgroundMusicVolume(volume);
}
