/*
 * Parses short text scores and renders one of them to samples. Parsing fills a score with
 * instruments and with notes timed in beats, or returns false with messages; the synthesizer then
 * turns that score into a buffer of floats. Its output must depend on the score alone, noise
 * included.
 */
#include "assets/SoundScore.h"
#include "assets/Synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using assets::SoundScore;
using assets::Synthesizer;

TEST(SoundScoreTest, PitchNamesGiveEqualTemperedFrequencies)
{
    EXPECT_DOUBLE_EQ(SoundScore::frequencyOf("A4"), 440.0);
    // C4 lies nine semitones below A4, so 440 * 2^(-9/12) = 261.626; F#3 lies fifteen below, which
    // gives 184.997.
    EXPECT_NEAR(SoundScore::frequencyOf("C4"), 261.626, 0.001);
    EXPECT_NEAR(SoundScore::frequencyOf("F#3"), 184.997, 0.001);
    EXPECT_DOUBLE_EQ(SoundScore::frequencyOf("Bb5"), SoundScore::frequencyOf("A#5"));
    // 0.0 is the answer for a name that cannot be read. The octave is required and has one digit,
    // the letter is a capital, and nothing may follow.
    for (const char* bad : {"", "H4", "C", "C10", "c4", "C#", "C4x"})
        EXPECT_EQ(SoundScore::frequencyOf(bad), 0.0) << bad;
}

TEST(SoundScoreTest, SeqLaysNotesOutStepByStepWithRestsAndLongNotes)
{
    SoundScore score;
    std::vector<std::string> errors;
    ASSERT_TRUE(SoundScore::parse("tempo 120 # two beats a second\n"
                                  "instrument harp wave=pluck decay=0.5\n"
                                  "seq 1 0.5 harp 0.8 : C4 - F#4/3 G4\n",
                                  score, errors))
        << errors.front();
    EXPECT_DOUBLE_EQ(score.secondsPerBeat(), 0.5);
    ASSERT_EQ(score.notes.size(), 3u);
    // The sequence starts at beat 1 with steps of 0.5: C4 at 1, the rest at 1.5, F#4 at 2 for
    // three steps or 1.5 beats, then G4 at 3.5. The rest takes up time but leaves no note, hence
    // three notes for four entries.
    EXPECT_DOUBLE_EQ(score.notes[1].startBeats, 2.0);
    EXPECT_DOUBLE_EQ(score.notes[1].lengthBeats, 1.5);
    EXPECT_DOUBLE_EQ(score.notes[2].startBeats, 3.5);
    EXPECT_DOUBLE_EQ(score.notes[2].velocity, 0.8);
    EXPECT_EQ(score.instruments.at("harp").wave, SoundScore::Wave::Pluck);
}

TEST(SoundScoreTest, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"note 0 1 C4 piano", "line 1: instrument \"piano\" is not defined above"},
        {"instrument a\nnote 0 1 H4 a", "line 2: \"H4\" is not a pitch such as C4, F#3 or Bb5"},
        {"instrument a wave=square", "line 1: unknown wave \"square\" (sine, triangle, pluck, noise)"},
        {"instrument a decay=fast", "line 1: the value of decay is not a number"},
        {"peak 0\ninstrument a\nnote 0 1 C4 a", "line 1: peak must lie between -40 and -1 dBFS"},
        {"loud 3", "line 1: unknown statement \"loud\""},
        {"instrument a", "the score plays no note"},
        {"instrument a\nnote 0 700 C4 a", "line 2: the note ends after 10 minutes"},
    };
    for (const Case& c : cases) {
        SoundScore score;
        std::vector<std::string> errors;
        EXPECT_FALSE(SoundScore::parse(c.text, score, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the first message is compared, so a mistake may lead to further ones.
        EXPECT_EQ(errors.front(), c.message);
    }
}

TEST(SynthesizerTest, RendersTheSameSamplesEveryTimeAtThePeakAsked)
{
    SoundScore score;
    std::vector<std::string> errors;
    ASSERT_TRUE(SoundScore::parse("peak -6\necho 0.1 0.3 0.2\n"
                                  "instrument hiss wave=noise cutoff=2000 decay=0.05\n"
                                  "instrument bell harmonics=1:1,2.76:0.4 decay=0.2 release=0.1\n"
                                  "note 0 0.1 C4 hiss\nnote 0.05 0.2 E5 bell\n",
                                  score, errors));
    const std::vector<float> first = Synthesizer::render(score);
    EXPECT_EQ(first, Synthesizer::render(score));
    ASSERT_GT(first.size(), static_cast<std::size_t>(0.3 * Synthesizer::kSampleRate));
    float peak = 0;
    double sum = 0;
    for (float s : first) {
        peak = std::max(peak, std::abs(s));
        sum += s;
    }
    // A peak of -6 dB is 10^(-6/20), about 0.501 of full scale.
    EXPECT_NEAR(peak, std::pow(10.0, -6.0 / 20.0), 0.01);
    EXPECT_LT(std::abs(sum / first.size()), 0.002);
    // Starting and ending on exact silence keeps the sound from clicking at its edges.
    EXPECT_EQ(first.front(), 0.0f);
    EXPECT_EQ(first.back(), 0.0f);
}

} // namespace
