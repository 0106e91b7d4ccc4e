/*
 * Draws three named frames from simple shapes: the logo, a coin and a plain white square. Sizes
 * are in points and multiplied by the scale, so each scale gets the same picture, drawn anew
 * rather than stretched.
 */
#include "AppArt.h"

namespace appsheets {
namespace {

// Sizes in points; multiplied by the scale.
constexpr int kCoinSize = 40;
constexpr int kLogoSize = 120;
constexpr int kWhiteSize = 8;

constexpr Rgba kGold{0.95f, 0.70f, 0.24f, 1.0f};
constexpr Rgba kGoldEdge{0.71f, 0.48f, 0.07f, 1.0f};
constexpr Rgba kShine{1.0f, 0.93f, 0.70f, 0.85f};
constexpr Rgba kPower{0.36f, 0.75f, 0.92f, 0.9f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void drawCoin(Canvas& c, float cx, float cy, float radius)
{
    // Later shapes cover earlier ones, so the order matters: the gold disc leaves a rim of 16
    // percent of the radius, and the ring and shine go on top.
    c.fillDisc(cx, cy, radius, kGoldEdge);
    c.fillDisc(cx, cy, radius * 0.84f, kGold);
    c.fillRing(cx, cy, radius * 0.66f, radius * 0.58f, kGoldEdge);
    c.fillDisc(cx - radius * 0.3f, cy - radius * 0.3f, radius * 0.16f, kShine);
}

Canvas coin(int scale)
{
    const float size = float(kCoinSize * scale);
    Canvas c(kCoinSize * scale, kCoinSize * scale);
    // One point is left free around the coin: at scale 2 the canvas is 80 pixels wide and the
    // radius 38.
    drawCoin(c, size / 2, size / 2, size / 2 - scale);
    return c;
}

// A coin powering its four straight lines: the game's rule in one picture.
Canvas logo(int scale)
{
    const float size = float(kLogoSize * scale);
    const float mid = size / 2;
    const float s = float(scale);
    Canvas c(kLogoSize * scale, kLogoSize * scale);
    const float dx[4] = {0, 1, 0, -1};
    const float dy[4] = {-1, 0, 1, 0};
    for (int d = 0; d < 4; ++d) {
        c.fillBar(mid, mid, mid + dx[d] * 50 * s, mid + dy[d] * 50 * s, 4 * s, kPower);
        c.fillDisc(mid + dx[d] * 34 * s, mid + dy[d] * 34 * s, 7 * s, kPower);
        c.fillDisc(mid + dx[d] * 52 * s, mid + dy[d] * 52 * s, 6 * s, kPower);
    }
    // Drawn last to hide where the four bars meet, since they all start at the centre.
    drawCoin(c, mid, mid, 22 * s);
    return c;
}

Canvas white(int scale)
{
    Canvas c(kWhiteSize * scale, kWhiteSize * scale);
    c.fill([](float, float) { return true; }, kWhite);
    return c;
}

} // namespace

std::vector<ArtFrame> drawAppFrames(int scale)
{
    std::vector<ArtFrame> frames;
    frames.push_back({"app_logo.png", logo(scale)});
    frames.push_back({"app_coin.png", coin(scale)});
    frames.push_back({"app_white.png", white(scale)});
    return frames;
}

} // namespace appsheets
