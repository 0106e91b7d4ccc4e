#pragma once

#include "game/pieces/Cell.h"

#include <string>

// The square cell: the theme's "Game:Cell" look, or two drawn discs, with its
// anchor at the top-left corner.
class CellRectBasic : public Cell {
public:
    static CellRectBasic* create();

    bool init() override;
    // The theme's "Game:Cell" "Sprite" text; only whether it is empty matters.
    virtual std::string getCellSprieteFrameName() const;

    // The fallback face, in points.
    static constexpr float kFallbackSide = 57.0f;
    static constexpr float kFallbackRimRadius = 27.0f;
    static constexpr float kFallbackFaceRadius = 24.5f;

protected:
    CellRectBasic() = default;
};
