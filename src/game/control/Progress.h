#pragma once

#include <string>

// The player's progress, the one place that reads and writes it in the
// key-value store: the best stars of each level ("LEVEL_STARS_<level>", 0 not
// solved to 3), the last level played ("LAST_PLAYED_LEVEL"), the highest
// level of the endless ladder reached ("ENDLESS_LEVEL") and the hints left
// ("MAX_HINT"). The daily puzzles' days and streak are DailyProgress's.
class Progress {
public:
    static constexpr const char* kMaxHintKey = "MAX_HINT";
    static constexpr const char* kLastPlayedLevelKey = "LAST_PLAYED_LEVEL";
    static constexpr const char* kEndlessLevelKey = "ENDLESS_LEVEL";
    static constexpr int kMaxStars = 3;

    static std::string starsKey(int level);
    // The stored stars of the level, clamped to 0 .. kMaxStars.
    static int stars(int level);
    // Stores `stars` when it beats the stored best; values outside
    // 1 .. kMaxStars are refused with a log line.
    static void recordStars(int level, int stars);
    // Drops the level's stars (a player's level that was changed or removed).
    static void forgetStars(int level);

    // 0 when none is stored.
    static int lastPlayedLevel();
    static void setLastPlayedLevel(int level);

    // 0 when none is stored.
    static int endlessLevel();
    static void setEndlessLevel(int level);

    // 0 when none is stored.
    static int hintCount();
    static void setHintCount(int count);

    // True when the store holds a hint count or a last played level: an
    // install has run before, whatever became of its description.
    static bool isStored();
};
