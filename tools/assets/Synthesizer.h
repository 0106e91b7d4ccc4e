#pragma once

#include "SoundScore.h"

#include <vector>

namespace assets {

// Renders a score to mono samples at kSampleRate in -1..1: every note is an
// oscillator (additive sines, a triangle, a plucked string or filtered
// noise) shaped by its envelope; then the echo, a DC blocker and the
// normalisation to the score's peak; the first and last milliseconds fade
// so the sound starts and ends at zero. The same score always gives the
// same samples (noise comes from a generator seeded by the note's line).
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    static std::vector<float> render(const SoundScore& score);
};

} // namespace assets
