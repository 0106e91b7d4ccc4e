/*
 * Keeps one integer per level in the key-value store and replaces it only with a better result,
 * compared against the clamped stored value.
 */
#include "game/control/LevelStars.h"

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"

#include <algorithm>

std::string LevelStars::key(int level)
{
    return "LEVEL_STARS_" + std::to_string(level);
}

int LevelStars::stored(int level)
{
    const int stars = pe::KeyValueStore::getInstance().getIntegerForKey(key(level), 0);
    return std::clamp(stars, 0, kMaxStars);
}

void LevelStars::record(int level, int stars)
{
    if (stars < 1 || stars > kMaxStars) {
        pe::log("LevelStars: %d stars for level %d is not a result; nothing stored", stars, level);
        return;
    }
    // With 2 stars stored, 3 is written but 1 or 2 is not.
    if (stars > stored(level))
        pe::KeyValueStore::getInstance().setIntegerForKey(key(level), stars);
}
