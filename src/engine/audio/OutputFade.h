#pragma once

#include <atomic>
#include <cstdint>

namespace pe {

// A fade of the mixed output to silence, for closing a sound output that
// someone hears: cut off mid-wave, the last buffer the device plays ends in
// a step, which a speaker sounds as a click. Applied by the audio thread to
// each buffer just before the device takes it (interleaved samples,
// `channels` per frame): the gain falls linearly from 1 to 0 over `frames`
// frames and stays 0, and once a buffer has ended in silence every later
// one is silent too, so the output may then be closed.
class OutputFade {
public:
    explicit OutputFade(int frames);

    void apply(std::int16_t* samples, int frames, int channels);
    void apply(float* samples, int frames, int channels);

    // True once a buffer has gone out silent to its end; safe from any thread.
    bool isSilent() const { return m_silent.load(std::memory_order_acquire); }

private:
    // The gain of the next frame.
    float nextGain();

    int m_length;
    // Frames of the fade already applied; touched by the audio thread only.
    int m_done = 0;
    std::atomic<bool> m_silent{false};
};

} // namespace pe
