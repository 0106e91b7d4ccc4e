#pragma once

// The largest board a level may have. The level reader refuses bigger ones,
// the rules model sizes its cell tables by it, and the level tools generate
// within it; the board node lays out at most this many cells.
struct BoardLimits {
    static constexpr int kMaxColumns = 10;
    static constexpr int kMaxRows = 12;
};
