#pragma once

#include <string>

// The best result a player reached on each level: 1 to 3 stars, 0 for a
// level never solved. One integer per level in the key-value store, under
// "LEVEL_STARS_<level id>", so the level select can show it.
class LevelStars {
public:
    static constexpr int kMaxStars = 3;

    // Stars for the controller's rank (0, 1 or 2).
    static int starsForRank(int rank);
    // The stored best, 0 when the level was never solved.
    static int get(int levelIndex);
    // Stores `stars` when it beats the stored best; values outside 1..3 are
    // refused with a log line.
    static void record(int levelIndex, int stars);
    static std::string keyFor(int levelIndex);
};
