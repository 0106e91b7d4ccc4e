/*
 * Writes short mono signals as WAV and Ogg files into a temporary folder and reads the raw bytes
 * back. The WAV test checks header fields and sample values; the Ogg test checks that equal input
 * gives identical files and that a missing folder makes the write fail.
 */
#include "assets/AudioFileWriter.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using assets::AudioFileWriter;

std::vector<float> tone(int count)
{
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(std::sin(i * 0.05));
    return samples;
}

// Copies the bytes in the host's order, so the result is the little-endian value only on a
// little-endian machine. The caller must make sure that four bytes follow at.
std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST(AudioFileWriterTest, WavIsSixteenBitMonoPcmWithEverySample)
{
    pe::test::TempDirectory dir;
    ASSERT_TRUE(AudioFileWriter::writeWav(dir.file("a.wav"), {0.0f, 0.5f, -1.0f, 2.0f}, 44100));
    const std::string wav = pe::test::TempDirectory::read(dir.file("a.wav"));
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le32(wav, 40), 8u);
    std::int16_t samples[4];
    std::memcpy(samples, wav.data() + 44, sizeof samples);
    // Full scale is 32767: 0.5 gives 16383.5, which rounds up to 16384, and -1.0 gives -32767
    // rather than -32768.
    EXPECT_EQ(samples[1], 16384);
    EXPECT_EQ(samples[2], -32767);
    EXPECT_EQ(samples[3], 32767) << "clipped, not wrapped";
}

TEST(AudioFileWriterTest, TheSameSamplesGiveTheSameOggBytes)
{
    pe::test::TempDirectory dir;
    const std::vector<float> samples = tone(44100);
    ASSERT_TRUE(AudioFileWriter::writeOgg(dir.file("a.ogg"), samples, 44100));
    ASSERT_TRUE(AudioFileWriter::writeOgg(dir.file("b.ogg"), samples, 44100));
    const std::string a = pe::test::TempDirectory::read(dir.file("a.ogg"));
    EXPECT_EQ(a.substr(0, 4), "OggS");
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, pe::test::TempDirectory::read(dir.file("b.ogg")));
    EXPECT_FALSE(AudioFileWriter::writeOgg(dir.file("no/such/folder/c.ogg"), samples, 44100));
}

} // namespace
