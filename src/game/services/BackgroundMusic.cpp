/*
 * Changes background music by fading the old track out and then the new one in, never both at
 * once. play chooses the target and schedules step, which moves the gain each update and
 * unschedules itself once the fade ends. All of it shares one static State.
 */
#include "game/services/BackgroundMusic.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "game/services/ThemeManager.h"

namespace {

enum class Phase {
    Still,
    Out,
    In,
};

struct State {
    std::string current;
    std::string pending;
    Phase phase = Phase::Still;
    float gain = 1.0f;
    bool scheduled = false;
};

State& state()
{
    static State music;
    return music;
}

void schedule()
{
    State& music = state();
    if (music.scheduled)
        return;
    music.scheduled = true;
    // The state's address is the scheduler key, and the flag keeps it to one entry.
    pe::Director::getInstance()->getScheduler().scheduleUpdate([](float dt) { BackgroundMusic::step(dt); }, &music, 0,
                                                               false);
}

void unschedule()
{
    State& music = state();
    if (!music.scheduled)
        return;
    music.scheduled = false;
    pe::Director::getInstance()->getScheduler().unscheduleUpdate(&music);
}

void startFadingIn(const std::string& key)
{
    State& music = state();
    music.current = key;
    music.phase = Phase::In;
    music.gain = 0.0f;
    // Silenced before playback starts, so the track is not heard at full volume first.
    pe::AudioEngine::getInstance()->setBackgroundMusicFade(0.0f);
    ThemeManager::getInstance()->playBGM(key);
}

} // namespace

void BackgroundMusic::play(const std::string& key)
{
    State& music = state();
    const bool playing = pe::AudioEngine::getInstance()->isBackgroundMusicPlaying();
    // While A fades out for B, asking for B changes nothing; asking for A makes A the pending
    // track, which restarts after the fade.
    if (music.phase == Phase::Out ? key == music.pending : playing && key == music.current)
        return;
    if (playing && music.phase != Phase::Out) {
        music.pending = key;
        // Gain is kept: a track interrupted at 0.4 fades out from 0.4.
        music.phase = Phase::Out;
    } else if (music.phase == Phase::Out) {
        music.pending = key;
    } else {
        startFadingIn(key);
    }
    schedule();
}

void BackgroundMusic::step(float dt)
{
    State& music = state();
    const float change = dt / kFadeTime;
    if (music.phase == Phase::Out) {
        music.gain -= change;
        if (music.gain > 0.0f) {
            pe::AudioEngine::getInstance()->setBackgroundMusicFade(music.gain);
            return;
        }
        startFadingIn(music.pending);
        return;
    }
    if (music.phase == Phase::In) {
        music.gain += change;
        if (music.gain < 1.0f) {
            pe::AudioEngine::getInstance()->setBackgroundMusicFade(music.gain);
            return;
        }
    }
    music.gain = 1.0f;
    music.phase = Phase::Still;
    pe::AudioEngine::getInstance()->setBackgroundMusicFade(1.0f);
    unschedule();
}

const std::string& BackgroundMusic::current()
{
    return state().current;
}

bool BackgroundMusic::isFading()
{
    return state().phase != Phase::Still;
}

void BackgroundMusic::reset()
{
    // Must precede the reset, which clears the scheduled flag that unschedule checks.
    unschedule();
    state() = State{};
    pe::AudioEngine::getInstance()->setBackgroundMusicFade(1.0f);
}
