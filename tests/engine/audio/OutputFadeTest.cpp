#include "engine/audio/OutputFade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace pe {
namespace {

// Buffers of a loud square wave, as the mixer hands them over, faded in
// pieces of uneven size: the gain only falls, reaches 0 at the fade's
// length and stays there, and silence is reported only once a buffer has
// ended in it.
TEST(OutputFadeTest, FadesToSilenceAcrossBuffersAndStaysSilent)
{
    constexpr int kChannels = 2;
    constexpr int kLength = 100;
    OutputFade fade(kLength);
    std::vector<std::int16_t> out;
    for (const int frames : {30, 1, 50, 64, 64}) {
        std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames * kChannels));
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = (i / kChannels) % 2 ? 20000 : -20000;
        fade.apply(buffer.data(), frames, kChannels);
        out.insert(out.end(), buffer.begin(), buffer.end());
        EXPECT_EQ(fade.isSilent(), out.size() / kChannels >= kLength) << "after " << out.size() / kChannels;
    }
    int previous = 20000;
    for (std::size_t frame = 0; frame < out.size() / kChannels; ++frame) {
        const int left = std::abs(out[frame * kChannels]);
        EXPECT_EQ(left, std::abs(out[frame * kChannels + 1])) << "both channels alike at frame " << frame;
        EXPECT_LE(left, previous) << "the gain never rises, frame " << frame;
        if (frame + 1 >= kLength)
            EXPECT_EQ(left, 0) << "silent from the fade's end on, frame " << frame;
        previous = left;
    }
    EXPECT_GT(std::abs(out[0]), 19000) << "the fade starts at full level";
}

TEST(OutputFadeTest, FadesFloatSamplesAlike)
{
    OutputFade fade(4);
    std::vector<float> buffer(6, 1.0f);
    fade.apply(buffer.data(), 6, 1);
    EXPECT_FLOAT_EQ(buffer[0], 0.75f);
    EXPECT_FLOAT_EQ(buffer[2], 0.25f);
    EXPECT_FLOAT_EQ(buffer[3], 0.0f);
    EXPECT_FLOAT_EQ(buffer[5], 0.0f);
    EXPECT_TRUE(fade.isSilent());
}

} // namespace
} // namespace pe
