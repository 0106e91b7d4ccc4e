#pragma once

namespace pe::easing {

// Easing curves: progress 0..1 in, eased progress out; f(0) = 0, f(1) = 1.
float in(float t, float rate);  // t^rate
float out(float t, float rate); // t^(1/rate)
float backIn(float t);          // pulls back below 0 before leaving
float backOut(float t);         // overshoots 1 before settling
float bounceIn(float t);
float bounceOut(float t); // lands and bounces three times

} // namespace pe::easing
