/*
 * Builds the settings key for a level's stars and reads the count back, clamped to 0..kMaxStars.
 */
#include "game/menus/LevelStars.h"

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
