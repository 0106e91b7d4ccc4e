/*
 * Turns a score into one mono track in two stages. renderNote adds a note into a shared buffer of
 * doubles, which grows when the note runs past its end, so overlapping notes simply sum. render
 * then works on the whole buffer in a fixed order: echo, cut or pad to the score's length, DC
 * blocker, peak scaling, fades. The peak is measured after the steps that reshape the signal, so
 * single notes need no limit of their own.
 */
#include "Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace assets {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Fades at both ends, in seconds: long enough that no edge clicks. A loop
// (a score of fixed length) fades in longer: its first notes strike at once
// and must still rise from the silence its end leaves.
constexpr double kFadeIn = 0.002;
constexpr double kLoopFadeIn = 0.01;
constexpr double kFadeOut = 0.03;
// Pole of the DC blocker (a high-pass near 7 Hz at 44.1 kHz).
constexpr double kDcPole = 0.999;
// An echo tail is kept until it has fallen to this share of its start.
constexpr double kEchoFloor = 0.001;

// A small deterministic noise source (32-bit xorshift).
class Noise {
public:
    // The added 1 turns seed 0 into state 1. A xorshift state of 0 would stay 0 and give no noise
    // at all.
    explicit Noise(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Maps the 32-bit state onto -1 up to just under 1; a state of 2147483648 gives 0.
        return m_state / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

// Level of a note t seconds after its start. The release falls from the level reached at noteOff,
// not from sustain, so a short note does not jump: with attack 0.1 and noteOff 0.05 it starts at
// 0.5, and halfway through the release it is 0.5 * 0.125 = 0.0625.
double envelope(const SoundScore::Instrument& ins, double t, double noteOff)
{
    auto held = [&](double at) {
        if (at < ins.attack)
            return at / ins.attack;
        return ins.sustain + (1.0 - ins.sustain) * std::exp(-(at - ins.attack) / ins.decay);
    };
    if (t < noteOff)
        return held(t);
    if (ins.release <= 0)
        return 0.0;
    const double u = (t - noteOff) / ins.release;
    if (u >= 1.0)
        return 0.0;
    const double fall = 1.0 - u;
    return held(noteOff) * fall * fall * fall;
}

void renderNote(const SoundScore& score, const SoundScore::Note& note, std::vector<double>& mix)
{
    const SoundScore::Instrument& ins = score.instruments.at(note.instrument);
    const double rate = Synthesizer::kSampleRate;
    const double noteOff = note.lengthBeats * score.secondsPerBeat();
    const std::size_t first = static_cast<std::size_t>(std::llround(note.startBeats * score.secondsPerBeat() * rate));
    // The note sounds on through its release, so the buffer must hold more than the written
    // length.
    const std::size_t count = static_cast<std::size_t>(std::ceil((noteOff + ins.release) * rate));
    if (mix.size() < first + count)
        mix.resize(first + count, 0.0);

    // Dividing by the summed amplitudes keeps additive notes within -1..1: harmonics of 1 and 0.5
    // are divided by 1.5. A sum of 0 becomes 1 to avoid a division by zero.
    double harmonicSum = 0;
    for (const auto& h : ins.harmonics)
        harmonicSum += std::abs(h.second);
    if (harmonicSum <= 0)
        harmonicSum = 1;
    Noise noise(static_cast<std::uint32_t>(note.line));
    // The plucked string: a delay line of one period, filled with noise and
    // smoothed a little on every pass.
    std::vector<double> string;
    std::size_t stringPos = 0;
    if (ins.wave == SoundScore::Wave::Pluck) {
        // One period in whole samples: 440 Hz gives 100.2, cut to 100. At least two slots are
        // needed so that each has a different neighbour to average with.
        string.resize(std::max<std::size_t>(2, static_cast<std::size_t>(rate / note.frequency)));
        for (double& s : string)
            s = noise.next();
    }
    // Coefficient of a one-pole low-pass, about 0.13 for a cutoff of 1000 Hz. With no cutoff it is
    // 1, which passes the input through unchanged.
    const double lowpass = ins.cutoff > 0 ? 1.0 - std::exp(-kTwoPi * ins.cutoff / rate) : 1.0;
    double filtered = 0, phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = i / rate;
        const double semitones =
            ins.bend * std::exp(-t / ins.bendTime) + ins.vibrato * std::sin(kTwoPi * ins.vibratoRate * t);
        const double f = note.frequency * std::pow(2.0, semitones / 12.0);
        phase += kTwoPi * f / rate;
        // Dropping whole turns now and then keeps the phase small enough for sin to stay precise
        // in long notes.
        if (phase > kTwoPi * 1024)
            phase = std::fmod(phase, kTwoPi);
        double v = 0;
        switch (ins.wave) {
        case SoundScore::Wave::Sine:
            if (ins.harmonics.empty()) {
                v = std::sin(phase);
                break;
            }
            for (const auto& h : ins.harmonics)
                v += h.second * std::sin(h.first * phase);
            v /= harmonicSum;
            break;
        case SoundScore::Wave::Triangle:
            v = 2.0 / std::numbers::pi * std::asin(std::sin(phase));
            break;
        case SoundScore::Wave::Pluck: {
            const std::size_t next = (stringPos + 1) % string.size();
            v = string[stringPos];
            // Averaging neighbours dulls the high partials first, and 0.998 drains the rest. v
            // must be read before its slot is overwritten.
            string[stringPos] = 0.5 * (string[stringPos] + string[next]) * 0.998;
            stringPos = next;
            break;
        }
        case SoundScore::Wave::Noise:
            v = noise.next();
            break;
        }
        filtered += lowpass * (v - filtered);
        mix[first + i] += filtered * envelope(ins, t, noteOff) * ins.gain * note.velocity;
    }
}

} // namespace

std::vector<float> Synthesizer::render(const SoundScore& score)
{
    std::vector<double> mix;
    for (const SoundScore::Note& note : score.notes)
        renderNote(score, note, mix);

    const double rate = kSampleRate;
    if (score.echoBeats > 0 && score.echoMix > 0) {
        const std::size_t delay =
            std::max<std::size_t>(1, std::llround(score.echoBeats * score.secondsPerBeat() * rate));
        if (score.lengthBeats <= 0 && score.echoFeedback > 0) {
            // A free-length score grows until the echo has died away: feedback 0.5 needs
            // log(0.001) / log(0.5), about 10 more delays.
            const double repeats = std::log(kEchoFloor) / std::log(score.echoFeedback);
            mix.resize(mix.size() + static_cast<std::size_t>(repeats * delay), 0.0);
        }
        // The echo is built in its own buffer because it must read the dry mix. One click comes
        // back at 1, then feedback, then feedback squared, each one delay later.
        std::vector<double> wet(mix.size(), 0.0);
        for (std::size_t i = delay; i < mix.size(); ++i)
            wet[i] = mix[i - delay] + score.echoFeedback * wet[i - delay];
        for (std::size_t i = 0; i < mix.size(); ++i)
            mix[i] += score.echoMix * wet[i];
    }
    // Done after the echo, so a tail running past the fixed length is dropped, and before the peak
    // is measured, so the dropped part does not count.
    if (score.lengthBeats > 0)
        mix.resize(static_cast<std::size_t>(std::llround(score.lengthBeats * score.secondsPerBeat() * rate)), 0.0);

    double previousIn = 0, previousOut = 0, peak = 0;
    for (double& s : mix) {
        const double out = s - previousIn + kDcPole * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
        peak = std::max(peak, std::abs(s));
    }
    const double target = std::pow(10.0, score.peakDb / 20.0);
    // A silent or empty mix has no peak and stays silent. Otherwise a peakDb of -6 brings the
    // loudest sample to about 0.5.
    const double scale = peak > 0 ? target / peak : 0.0;
    const std::size_t fadeIn = static_cast<std::size_t>((score.lengthBeats > 0 ? kLoopFadeIn : kFadeIn) * rate);
    // Limited to the track's length, so the fade of a very short sound still runs down to 0 at its
    // last sample.
    const std::size_t fadeOut = std::min(mix.size(), static_cast<std::size_t>(kFadeOut * rate));
    std::vector<float> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double gain = scale;
        if (i < fadeIn)
            gain *= double(i) / fadeIn;
        const std::size_t fromEnd = mix.size() - 1 - i;
        if (fromEnd < fadeOut)
            gain *= double(fromEnd) / fadeOut;
        samples[i] = static_cast<float>(mix[i] * gain);
    }
    return samples;
}

} // namespace assets
