/*
 * Checks the audio engine and the devices it plays through, using small WAV files generated into a
 * temporary folder. The engine's own rules on preloading, music state, volumes and missing files
 * are tested on a silent device, so no output is needed. The mixer device is tested directly on
 * SDL's dummy driver, and once on its disk driver, whose file shows what would have been heard.
 * The last tests go through the shared engine instance, which must be ended before and after,
 * because it picks its device when it is created.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pe {
namespace {

// A short mono 16-bit PCM WAV file: a 440 Hz tone.
std::string toneWav(int sampleRate = 22050, int samples = 2205)
{
    std::string out;
    // WAV stores numbers with the low byte first, so the bytes are written one by one and the
    // result does not depend on the machine.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](std::uint16_t v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    };
    // Each mono sample takes two bytes; the default 2205 samples at 22050 Hz make 0.1 s of sound
    // and 4410 bytes.
    const std::uint32_t dataBytes = std::uint32_t(samples) * 2;
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for the form name, 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples, 4446 by default.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(std::uint32_t(sampleRate));
    // Bytes per second, then bytes per sample frame and bits per sample; the three have to agree
    // with one 16-bit channel.
    put32(std::uint32_t(sampleRate) * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataBytes);
    for (int i = 0; i < samples; ++i)
        put16(std::uint16_t(std::int16_t(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / sampleRate))));
    return out;
}

// The folder is declared first because the members after it write their files into it as they are
// initialised. The second tone has another sample rate, the garbage file has just the name of a
// sound, and the missing path is never written.
class AudioEngineTest : public ::testing::Test {
protected:
    test::TempDirectory dir;
    std::string tone = dir.write("sfx/tone.wav", toneWav());
    std::string other = dir.write("sfx/other.wav", toneWav(11025, 500));
    std::string garbage = dir.write("sfx/garbage.wav", "this is not a sound file");
    std::string missing = dir.file("sfx/missing.wav");
};

// Preloading the same file twice lists it once, and a single unload removes it, so loads are not
// counted. The list does not follow the order of loading: the tone was first in but comes last.
TEST_F(AudioEngineTest, PreloadedEffectsAreReportedUntilUnloaded)
{
    AudioEngine engine(std::make_unique<SilentAudioDevice>());
    engine.preloadEffect(tone);
    engine.preloadEffect(other);
    engine.preloadEffect(tone);
    EXPECT_TRUE(engine.isEffectPreloaded(tone));
    EXPECT_EQ(engine.getPreloadedEffects(), (std::vector<std::string>{other, tone}));

    engine.unloadEffect(tone);
    EXPECT_FALSE(engine.isEffectPreloaded(tone));
    EXPECT_EQ(engine.getPreloadedEffects(), (std::vector<std::string>{other}));
    engine.unloadEffect(tone); // twice is harmless
    EXPECT_EQ(engine.getPreloadedEffects().size(), 1u);
}

// Nothing is preloaded here, so playing has to load the file itself. A handle of 0 means that
// nothing was played.
TEST_F(AudioEngineTest, PlayingRecordsTheEffectAndPreloadsOnDemand)
{
    AudioEngine engine(std::make_unique<SilentAudioDevice>());
    EXPECT_NE(engine.playEffect(tone), 0u);
    EXPECT_TRUE(engine.isEffectPreloaded(tone));
    EXPECT_NE(engine.playEffect(other, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(engine.getPlayedEffectCount(), 2u);
    EXPECT_EQ(engine.getLastPlayedEffect(), other);
}

TEST_F(AudioEngineTest, MissingEffectLogsAndPlaysNothing)
{
    AudioEngine engine(std::make_unique<SilentAudioDevice>());
    test::LogCapture log;
    engine.preloadEffect(missing);
    EXPECT_EQ(engine.playEffect(missing), 0u);
    engine.preloadEffect("");
    EXPECT_FALSE(engine.isEffectPreloaded(missing));
    EXPECT_EQ(engine.getPlayedEffectCount(), 0u);
    // The preload and the attempt to play each look for the file and log its path, so a failed
    // lookup is not remembered.
    EXPECT_EQ(log.count("not found"), 2u);
    EXPECT_EQ(log.count(missing), 2u);
}

// Pausing affects only music that is playing, and resuming only music that is paused. Stopping
// ends both states but keeps the file, unless the argument asks for its release.
TEST_F(AudioEngineTest, MusicStopsPausesAndResumes)
{
    AudioEngine engine(std::make_unique<SilentAudioDevice>());
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic(); // nothing started: stays stopped, not paused
    EXPECT_FALSE(engine.isBackgroundMusicPaused());
    engine.resumeBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());

    engine.playBackgroundMusic(tone);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(engine.getBackgroundMusic(), tone);
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_TRUE(engine.isBackgroundMusicPaused());
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());

    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(engine.getBackgroundMusic(), tone) << "stopping keeps the music loaded";
    engine.resumeBackgroundMusic(); // a stopped music does not come back by resuming
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic(true);
    EXPECT_EQ(engine.getBackgroundMusic(), "");
}

// The new file has to be found before the current music is given up; otherwise a wrong path would
// leave the game silent.
TEST_F(AudioEngineTest, MissingMusicKeepsWhatWasPlaying)
{
    AudioEngine engine(std::make_unique<SilentAudioDevice>());
    engine.playBackgroundMusic(tone);
    test::LogCapture log;
    engine.playBackgroundMusic(missing);
    EXPECT_EQ(log.count("not found"), 1u);
    EXPECT_EQ(engine.getBackgroundMusic(), tone);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreKeptWithinRange)
{
    AudioEngine engine(std::make_unique<SilentAudioDevice>());
    engine.setEffectsVolume(1.5f);
    engine.setBackgroundMusicVolume(-0.2f);
    EXPECT_EQ(engine.getEffectsVolume(), 1.0f);
    EXPECT_EQ(engine.getBackgroundMusicVolume(), 0.0f);
}

// A silent device that keeps the music volume it was last given.
class VolumeRecordingDevice : public SilentAudioDevice {
public:
    // The device belongs to the engine, so the value is written to a variable of the test, which
    // must be declared before the engine to outlive it.
    explicit VolumeRecordingDevice(float& volume) : m_volume(volume) {}
    void setMusicVolume(float volume) override { m_volume = volume; }

private:
    float& m_volume;
};

// What reaches the device is volume times fade: 0.8 * 0.5 = 0.4, and 0 * 1 = 0. The starting -1 is
// no valid volume, so the first check also shows that the device was told. A fade of 3 is held at
// 1.
TEST_F(AudioEngineTest, TheMusicFadeScalesTheVolumeAndNeverLiftsSilence)
{
    float played = -1.0f;
    AudioEngine engine(std::make_unique<VolumeRecordingDevice>(played));
    engine.setBackgroundMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(played, 0.8f);
    engine.setBackgroundMusicFade(0.5f);
    EXPECT_FLOAT_EQ(played, 0.4f);
    EXPECT_FLOAT_EQ(engine.getBackgroundMusicVolume(), 0.8f) << "the volume itself is kept";
    engine.setBackgroundMusicVolume(0.0f);
    engine.setBackgroundMusicFade(1.0f);
    EXPECT_FLOAT_EQ(played, 0.0f) << "a fade in while the sound is off stays silent";
    engine.setBackgroundMusicFade(3.0f);
    EXPECT_FLOAT_EQ(engine.getBackgroundMusicFade(), 1.0f);
}

// The mixer device on SDL's dummy audio driver (set by the test main): real
// decoding, resampling and channel handling, no sound card.
class MixerAudioDeviceTest : public AudioEngineTest {
protected:
    void SetUp() override
    {
        std::string error;
        device = MixerAudioDevice::open(&error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // device without checking it.
        ASSERT_TRUE(device) << error;
    }
    std::unique_ptr<MixerAudioDevice> device;
};

TEST_F(MixerAudioDeviceTest, PlaysEffectsWithPitchPanAndGain)
{
    ASSERT_TRUE(device->loadEffect(tone));
    struct Case {
        float pitch, pan, gain;
    };
    // The last case lies far outside the ordinary ranges for pitch, pan and gain, and the device
    // must still play it.
    for (const Case c :
         {Case{1.0f, 0.0f, 1.0f}, Case{1.5f, -0.5f, 0.5f}, Case{0.7f, 1.0f, 0.2f}, Case{9.0f, 3.0f, 2.0f}}) {
        const unsigned handle = device->playEffect(tone, false, c.pitch, c.pan, c.gain);
        EXPECT_NE(handle, 0u) << "pitch " << c.pitch;
        device->stopEffect(handle);
    }
    // Unlike the engine, the device does not load on demand; an effect that is not loaded, or no
    // longer loaded, gives handle 0.
    EXPECT_EQ(device->playEffect(other, false, 1, 0, 1), 0u) << "not loaded";
    device->unloadEffect(tone);
    EXPECT_EQ(device->playEffect(tone, false, 1, 0, 1), 0u);
}

TEST_F(MixerAudioDeviceTest, UnreadableSoundLogsAndIsRefused)
{
    test::LogCapture log;
    EXPECT_FALSE(device->loadEffect(garbage));
    EXPECT_FALSE(device->playMusic(garbage, true));
    EXPECT_EQ(log.count("cannot decode"), 2u);
}

TEST_F(MixerAudioDeviceTest, MusicPausesAndResumes)
{
    ASSERT_TRUE(device->playMusic(tone, true));
    EXPECT_TRUE(device->isMusicPlaying());
    device->pauseMusic();
    EXPECT_FALSE(device->isMusicPlaying());
    device->resumeMusic();
    EXPECT_TRUE(device->isMusicPlaying());
    device->stopMusic(false);
    EXPECT_FALSE(device->isMusicPlaying());
    EXPECT_TRUE(device->playMusic(tone, true)) << "replays the data kept after stopping";
    device->stopMusic(true);
}

// Closing an output someone hears: SDL's disk driver writes what it would
// play to a file, so the last buffers can be read. Music still playing when
// the device goes must fade out, never stop mid-wave (a click), and the
// output must close, so that the next device opens on its own driver.
TEST_F(AudioEngineTest, AHeardOutputFadesToSilenceBeforeItCloses)
{
    const std::string written = dir.file("output.raw");
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", written.c_str(), 1);
    std::string error;
    std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::open(&error);
    // The driver is read when the device opens, so the variable is put back at once, before a
    // failed check can leave the test and pass the disk driver on to later ones.
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_TRUE(device) << error;
    ASSERT_TRUE(device->playMusic(tone, true));
    // The tone lasts 100 ms, so after 60 ms it is still sounding when the device is destroyed.
    SDL_Delay(60);
    device.reset();

    std::FILE* file = std::fopen(written.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<std::int16_t> samples(1 << 20);
    samples.resize(std::fread(samples.data(), sizeof(std::int16_t), samples.size(), file));
    std::fclose(file);
    // Besides showing that something was written, this keeps the subtraction of 64 below from
    // wrapping round.
    ASSERT_GT(samples.size(), 2048u);
    int loudest = 0;
    for (const std::int16_t sample : samples)
        loudest = std::max(loudest, std::abs(int(sample)));
    // The tone peaks at 8000, so the limit leaves room for conversion and for a low volume while
    // still ruling out a silent file.
    EXPECT_GT(loudest, 1000) << "the tone was played";
    for (std::size_t i = samples.size() - 64; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0) << "the output ends in silence, sample " << i << " of " << samples.size();

    device = MixerAudioDevice::open(&error);
    ASSERT_TRUE(device) << error;
    if (!saved.empty())
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), saved.c_str()) << "the disk output was closed";
}

// An output nothing hears (the dummy driver) is left open when its device
// goes, and a device opened afterwards works as a fresh one.
TEST_F(AudioEngineTest, AnUnheardOutputOpensAgainAfterItsDeviceWent)
{
    // Each round destroys its device with an effect and music still playing, and the next must
    // load the effect again, so nothing may carry over from the device before.
    for (int round = 0; round < 3; ++round) {
        std::string error;
        std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::open(&error);
        ASSERT_TRUE(device) << error;
        ASSERT_TRUE(device->loadEffect(tone)) << "round " << round;
        EXPECT_NE(device->playEffect(tone, true, 1, 0, 1), 0u) << "round " << round;
        EXPECT_TRUE(device->playMusic(tone, true)) << "round " << round;
    }
}

TEST(AudioEngineInstanceTest, WithoutASoundOutputFallsBackToSilenceWithOneLogLine)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::LogCapture log;
    // An engine left by an earlier test would be handed out again, so it is ended first to make
    // the next request open a device under the unknown driver.
    AudioEngine::end();
    AudioEngine* engine = AudioEngine::getInstance();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->isSilent());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("sound is off"), 1u);
    EXPECT_EQ(AudioEngine::getInstance(), engine) << "one engine per process";
    // The silent engine is ended too, so that later tests do not get it once the driver is
    // restored.
    AudioEngine::end();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST(AudioEngineInstanceTest, OpensTheMixerWhenADriverIsThere)
{
    AudioEngine::end();
    AudioEngine* engine = AudioEngine::getInstance(); // the dummy driver of the test main
    EXPECT_FALSE(engine->isSilent());
    AudioEngine::end();
}

} // namespace
} // namespace pe
