#pragma once

#include <optional>
#include <vector>

namespace assets {

// Packs rectangles into the smallest power-of-two texture that holds them all
// (by area, then the narrower one), with the max-rects method and the
// best-short-side-fit rule. Deterministic: the same sizes in the same order
// always give the same placements.
class SheetPacker {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Placement {
        int x = 0;
        int y = 0;
    };
    struct Result {
        int width = 0;
        int height = 0;
        // One per input rectangle, in input order.
        std::vector<Placement> placements;
    };

    // nullopt when the rectangles do not fit in maxSide x maxSide.
    static std::optional<Result> pack(const std::vector<Size>& rectangles, int maxSide);

    // Packs into one texture of the given size; nullopt when they do not fit.
    static std::optional<std::vector<Placement>> packInto(const std::vector<Size>& rectangles, int width, int height);
};

} // namespace assets
