/*
 * Tries power-of-two textures from the smallest area upwards and returns the first that takes all
 * the rectangles. An attempt starts with one free rectangle as large as the texture, places the
 * inputs from largest to smallest, and cuts the space used out of the free list after each
 * placement. Free rectangles may overlap one another, which is why a placement has to be cut out
 * of the whole list and not just out of the rectangle it was put in.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace assets {

namespace {

// Candidate sides start here and double, so a maxSide below 16 gives no candidate and pack returns
// nullopt.
constexpr int kSmallestSide = 16;

struct Rect {
    int x, y, w, h;
    bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    bool overlaps(const Rect& o) const { return o.x < x + w && o.x + o.w > x && o.y < y + h && o.y + o.h > y; }
};

// Cuts `used` out of every free rectangle it overlaps, keeping the up to four
// maximal pieces around it; then drops free rectangles inside others.
void splitFreeRects(std::vector<Rect>& freeRects, const Rect& used)
{
    std::vector<Rect> next;
    for (const Rect& f : freeRects) {
        if (!f.overlaps(used)) {
            next.push_back(f);
            continue;
        }
        // Pieces keep the full height or width of the free rectangle. Cutting 20x10 at the corner
        // of a free 64x64 leaves {20,0,44,64} and {0,10,64,54}, which share a 44x54 area.
        if (used.x > f.x)
            next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y)
            next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    std::vector<Rect> pruned;
    for (std::size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (std::size_t j = 0; j < next.size() && !inside; ++j) {
            if (i == j)
                continue;
            // Of two equal rectangles the later one goes.
            inside = next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i);
        }
        if (!inside)
            pruned.push_back(next[i]);
    }
    freeRects = std::move(pruned);
}

} // namespace

std::optional<std::vector<SheetPacker::Placement>> SheetPacker::packInto(const std::vector<Size>& rectangles, int width,
                                                                         int height)
{
    // Largest first (by longer side, then area, then input order) packs tightest.
    std::vector<std::size_t> order(rectangles.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Size& ra = rectangles[a];
        const Size& rb = rectangles[b];
        return std::make_tuple(std::max(ra.width, ra.height), ra.width * ra.height)
               > std::make_tuple(std::max(rb.width, rb.height), rb.width * rb.height);
    });

    std::vector<Rect> freeRects{{0, 0, width, height}};
    std::vector<Placement> placements(rectangles.size());
    for (std::size_t index : order) {
        const Size& r = rectangles[index];
        const Rect* best = nullptr;
        int bestShort = std::numeric_limits<int>::max(), bestLong = bestShort;
        for (const Rect& f : freeRects) {
            if (r.width > f.w || r.height > f.h)
                continue;
            const int dx = f.w - r.width, dy = f.h - r.height;
            const int shortSide = std::min(dx, dy), longSide = std::max(dx, dy);
            // The smaller leftover decides and the larger one breaks ties: 20x10 in a free 64x64
            // scores (44, 54). On a full tie the earlier free rectangle stays, which keeps the
            // result repeatable.
            if (std::tie(shortSide, longSide) < std::tie(bestShort, bestLong)) {
                best = &f;
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        if (!best)
            return std::nullopt;
        // Copied out here because `best` points into freeRects, whose contents splitFreeRects
        // replaces.
        const Rect used{best->x, best->y, r.width, r.height};
        placements[index] = {used.x, used.y};
        splitFreeRects(freeRects, used);
    }
    return placements;
}

std::optional<SheetPacker::Result> SheetPacker::pack(const std::vector<Size>& rectangles, int maxSide)
{
    long long area = 0;
    int widest = 1, tallest = 1;
    for (const Size& r : rectangles) {
        area += static_cast<long long>(r.width) * r.height;
        widest = std::max(widest, r.width);
        tallest = std::max(tallest, r.height);
    }
    // Enough area is necessary but not sufficient, so this only rules out hopeless sizes; packInto
    // decides on the rest.
    std::vector<std::pair<int, int>> candidates;
    for (int w = kSmallestSide; w <= maxSide; w *= 2)
        for (int h = kSmallestSide; h <= maxSide; h *= 2)
            if (w >= widest && h >= tallest && static_cast<long long>(w) * h >= area)
                candidates.emplace_back(w, h);
    // With equal areas the narrower texture is tried first, 32x64 before 64x32.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return std::make_tuple(static_cast<long long>(a.first) * a.second, a.first)
               < std::make_tuple(static_cast<long long>(b.first) * b.second, b.first);
    });
    for (const auto& [w, h] : candidates) {
        if (auto placements = packInto(rectangles, w, h))
            return Result{w, h, std::move(*placements)};
    }
    return std::nullopt;
}

} // namespace assets
