#pragma once

#include <string>

// The best rank a player reached on each level, kept by the play scene in
// the key-value store as "LEVEL_STARS_<level>": 0 (not solved) to 3 stars.
class LevelStars {
public:
    static std::string key(int level);
    // The stored stars of the level, clamped to 0 .. kMaxStars.
    static int stored(int level);
    // Stores `stars` when it beats the stored best; values outside
    // 1 .. kMaxStars are refused with a log line.
    static void record(int level, int stars);

    static constexpr int kMaxStars = 3;
};
