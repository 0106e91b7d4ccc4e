/*
 * Fills in the hidden colour of transparent pixels directly in the picture, without a scratch
 * copy. That works because the pixels written keep alpha 0 and so are not picked up as a colour
 * source for a later pixel.
 */
#include "engine/render/TransparentBleed.h"

#include <algorithm>

namespace pe {

void bleedColourIntoTransparentPixels(std::uint8_t* pixels, int w, int h, int pitch, int firstRow, int endRow)
{
    for (int y = std::max(firstRow, 0); y < std::min(endRow, h); ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = pixels + y * pitch + x * 4;
            if (p[3] != 0) {
                continue;
            }
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    // Neighbour rows are limited by h, not by endRow, so a band also reads the row
                    // just outside each of its edges.
                    const std::uint8_t* q = pixels + ny * pitch + nx * 4;
                    if (q[3] != 0) {
                        r += q[0];
                        g += q[1];
                        b += q[2];
                        ++n;
                    }
                }
            }
            if (n > 0) {
                // Integer division rounds down: reds 255 and 100 give 355 / 2 = 177.
                p[0] = static_cast<std::uint8_t>(r / n);
                p[1] = static_cast<std::uint8_t>(g / n);
                p[2] = static_cast<std::uint8_t>(b / n);
            }
        }
    }
}

} // namespace pe
