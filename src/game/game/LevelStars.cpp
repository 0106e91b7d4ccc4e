/*
 * Maps ranks to stars and keeps each level's best in the key-value store, where record overwrites
 * a count only with a higher one.
 */
#include "game/game/LevelStars.h"

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"

#include <algorithm>

int LevelStars::starsForRank(int rank)
{
    // Rank 0 gives 1 star and rank 2 gives 3; a rank of 5 still gives 3.
    return std::clamp(rank + 1, 1, kMaxStars);
}

std::string LevelStars::keyFor(int levelIndex)
{
    return "LEVEL_STARS_" + std::to_string(levelIndex);
}

int LevelStars::get(int levelIndex)
{
    const int stored = pe::KeyValueStore::getInstance().getIntegerForKey(keyFor(levelIndex), 0);
    return std::clamp(stored, 0, kMaxStars);
}

void LevelStars::record(int levelIndex, int stars)
{
    if (stars < 1 || stars > kMaxStars) {
        pe::log("LevelStars: %d stars for level %d is not a result; nothing stored", stars, levelIndex);
        return;
    }
    if (stars > get(levelIndex))
        pe::KeyValueStore::getInstance().setIntegerForKey(keyFor(levelIndex), stars);
}
