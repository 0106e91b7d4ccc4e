#include "engine/actions/Easing.h"

#include <cmath>

namespace pe::easing {

namespace {
// Overshoot of the back curves: about 10 % past the end.
constexpr float kBackOvershoot = 1.70158f;
// Bounce: a parabola fall followed by three rebounds of falling height; the
// constants place the rebounds at 1/2.75, 2/2.75 and 2.5/2.75 of the time.
constexpr float kBounceSpan = 2.75f;
constexpr float kBounceGain = 7.5625f;
} // namespace

float in(float t, float rate)
{
    return std::pow(t, rate);
}

float out(float t, float rate)
{
    return rate == 0.0f ? t : std::pow(t, 1.0f / rate);
}

float backIn(float t)
{
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float backOut(float t)
{
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float bounceOut(float t)
{
    if (t < 1.0f / kBounceSpan) {
        return kBounceGain * t * t;
    }
    if (t < 2.0f / kBounceSpan) {
        t -= 1.5f / kBounceSpan;
        return kBounceGain * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceSpan) {
        t -= 2.25f / kBounceSpan;
        return kBounceGain * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceSpan;
    return kBounceGain * t * t + 0.984375f;
}

float bounceIn(float t)
{
    return 1.0f - bounceOut(1.0f - t);
}

} // namespace pe::easing
