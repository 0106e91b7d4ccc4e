/*
 * Scales interleaved samples frame by frame, carrying the fade's position from one buffer to the
 * next through m_done.
 */
#include "engine/audio/OutputFade.h"

#include <algorithm>
#include <cmath>

namespace pe {

// At least one frame, so nextGain never divides by zero.
OutputFade::OutputFade(int frames) : m_length(std::max(1, frames))
{
}

float OutputFade::nextGain()
{
    if (m_done >= m_length)
        return 0.0f;
    // Counting before dividing makes the last fade frame fully silent: a length of 4 gives 0.75,
    // 0.5, 0.25, 0.
    ++m_done;
    return 1.0f - static_cast<float>(m_done) / static_cast<float>(m_length);
}

void OutputFade::apply(std::int16_t* samples, int frames, int channels)
{
    for (int frame = 0; frame < frames; ++frame) {
        const float gain = nextGain();
        for (int channel = 0; channel < channels; ++channel) {
            std::int16_t& sample = samples[frame * channels + channel];
            sample = static_cast<std::int16_t>(std::lround(static_cast<float>(sample) * gain));
        }
    }
    // Set after the loop, so a thread that sees the flag knows this buffer's samples are already
    // scaled.
    if (m_done >= m_length)
        m_silent.store(true, std::memory_order_release);
}

void OutputFade::apply(float* samples, int frames, int channels)
{
    for (int frame = 0; frame < frames; ++frame) {
        const float gain = nextGain();
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * channels + channel] *= gain;
    }
    if (m_done >= m_length)
        m_silent.store(true, std::memory_order_release);
}

} // namespace pe
