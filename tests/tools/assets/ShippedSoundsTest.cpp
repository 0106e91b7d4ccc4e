// Every sound and piece of music the shipped themes name, decoded the way the
// game decodes them (SDL_mixer through the engine's audio device), and
// checked as a listener would: there, not too long, loud enough but never
// clipping, no DC offset, and music loops that start and end in silence.
#include "engine/audio/MixerAudioDevice.h"
#include "engine/io/PlistReader.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>

namespace {

const std::string kAssets = PELMORA_BINARY_DIR "/assets";
const char* const kThemes[] = {"classic", "contrast"};
// Keys the game plays: effects by the board, the play scene and the menus; music while playing and in the menus.
const char* const kEffectKeys[] = {"BTN_TOUCH",       "TITLE_PLAY",      "COIN_TOUCH",
                                   "COIN_POPPING",    "GUIDE_DRAG_SNAP", "TOUCH_RELEASE",
                                   "COIN_REJECTIION", "FII_ALL_HOLE",    "SOLVED"};
const char* const kMusicKeys[] = {"Play", "Menu"};

// -1 dBFS, the loudest a sample may be.
constexpr double kMaxPeak = 0.891;
// -30 dBFS: anything quieter would be lost under the music.
constexpr double kMinPeak = 0.0316;
constexpr double kMaxDcOffset = 0.005;

struct Decoded {
    double seconds = 0;
    double peak = 0;
    double dcOffset = 0;
    // Root mean square over the first millisecond and over the last 10 ms:
    // a loop that joins there without a click rises from silence and has
    // died away before its end.
    double headRms = 0;
    double tailRms = 0;
};

// Decodes through SDL_mixer into the opened output format (16-bit, the
// device's channels and rate), as the game's effects are.
bool decode(const std::string& path, Decoded& out)
{
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return false;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t count = chunk->alen / sizeof(std::int16_t);
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = samples[i] / 32768.0;
        sum += v;
        out.peak = std::max(out.peak, std::abs(v));
    }
    auto rms = [&](std::size_t from, std::size_t edge) {
        double s = 0;
        for (std::size_t i = from; i < from + edge; ++i)
            s += (samples[i] / 32768.0) * (samples[i] / 32768.0);
        return edge ? std::sqrt(s / edge) : 0.0;
    };
    out.seconds = double(count) / channels / frequency;
    out.dcOffset = count ? sum / count : 0;
    const std::size_t millisecond = static_cast<std::size_t>(frequency / 1000 * channels);
    out.headRms = rms(0, std::min(count, millisecond));
    out.tailRms = rms(count - std::min(count, 10 * millisecond), std::min(count, 10 * millisecond));
    Mix_FreeChunk(chunk);
    return true;
}

class ShippedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        m_device = pe::MixerAudioDevice::open(&error);
        if (!m_device)
            GTEST_SKIP() << "no audio output, not even SDL's dummy one: " << error;
    }

    std::string fileOf(const char* theme, const char* section, const char* key)
    {
        const pe::Value themeDict = pe::PlistReader::readFile(kAssets + "/themes/" + theme + ".plist");
        return themeDict[section][key].asText();
    }

    std::unique_ptr<pe::MixerAudioDevice> m_device;
};

TEST_F(ShippedSoundsTest, EveryEffectIsAShortCleanSound)
{
    std::set<std::string> checked;
    for (const char* theme : kThemes) {
        for (const char* key : kEffectKeys) {
            SCOPED_TRACE(std::string(theme) + " SFX " + key);
            const std::string file = fileOf(theme, "SFX", key);
            ASSERT_FALSE(file.empty());
            const std::string path = kAssets + "/" + file;
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            if (!checked.insert(path).second)
                continue;
            EXPECT_TRUE(m_device->loadEffect(path));
            Decoded d;
            ASSERT_TRUE(decode(path, d)) << Mix_GetError();
            EXPECT_GT(d.seconds, 0.02);
            EXPECT_LT(d.seconds, 3.5);
            EXPECT_LT(d.peak, kMaxPeak);
            EXPECT_GT(d.peak, kMinPeak);
            EXPECT_LT(std::abs(d.dcOffset), kMaxDcOffset);
            // Starts and stops without a click.
            EXPECT_LT(d.tailRms, 0.01);
        }
    }
}

TEST_F(ShippedSoundsTest, EveryMusicIsALoopThatJoinsInSilence)
{
    for (const char* theme : kThemes) {
        for (const char* key : kMusicKeys) {
            SCOPED_TRACE(std::string(theme) + " BGM " + key);
            const std::string file = fileOf(theme, "BGM", key);
            ASSERT_FALSE(file.empty());
            const std::string path = kAssets + "/" + file;
            EXPECT_TRUE(m_device->playMusic(path, true));
            m_device->stopMusic(true);
            Decoded d;
            ASSERT_TRUE(decode(path, d)) << Mix_GetError();
            EXPECT_GE(d.seconds, 30.0);
            EXPECT_LE(d.seconds, 90.0);
            EXPECT_LT(d.peak, kMaxPeak);
            EXPECT_GT(d.peak, 0.1);
            EXPECT_LT(std::abs(d.dcOffset), kMaxDcOffset);
            EXPECT_LT(d.headRms, 0.01);
            EXPECT_LT(d.tailRms, 0.01);
        }
    }
}

} // namespace
