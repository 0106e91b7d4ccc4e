/*
 * Reads and writes progress as plain integers in the key-value store. Nothing is held in between,
 * so each call goes to the store, and a key that is absent reads as 0. A level's stars can only
 * rise through recordStars; forgetStars is the way back to 0, and UserLevels calls it when a
 * player's level gets another puzzle or is removed.
 */
#include "game/control/Progress.h"

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"

#include <algorithm>

std::string Progress::starsKey(int level)
{
    return "LEVEL_STARS_" + std::to_string(level);
}

int Progress::stars(int level)
{
    const int stars = pe::KeyValueStore::getInstance().getIntegerForKey(starsKey(level), 0);
    return std::clamp(stars, 0, kMaxStars);
}

void Progress::recordStars(int level, int stars)
{
    // Zero is refused as well, because it is the reading of an unsolved level.
    if (stars < 1 || stars > kMaxStars) {
        pe::log("Progress: %d stars for level %d is not a result; nothing stored", stars, level);
        return;
    }
    // The class name is needed because the parameter hides the method. A stored 2 gives way to 3;
    // an equal or lower result writes nothing.
    if (stars > Progress::stars(level))
        pe::KeyValueStore::getInstance().setIntegerForKey(starsKey(level), stars);
}

void Progress::forgetStars(int level)
{
    if (stars(level) != 0)
        pe::KeyValueStore::getInstance().setIntegerForKey(starsKey(level), 0);
}

int Progress::lastPlayedLevel()
{
    return pe::KeyValueStore::getInstance().getIntegerForKey(kLastPlayedLevelKey, 0);
}

void Progress::setLastPlayedLevel(int level)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(kLastPlayedLevelKey, level);
}

int Progress::endlessLevel()
{
    return pe::KeyValueStore::getInstance().getIntegerForKey(kEndlessLevelKey, 0);
}

void Progress::setEndlessLevel(int level)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(kEndlessLevelKey, level);
}

int Progress::hintCount()
{
    return pe::KeyValueStore::getInstance().getIntegerForKey(kMaxHintKey, 0);
}

void Progress::setHintCount(int count)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(kMaxHintKey, count);
}

bool Progress::isStored()
{
    pe::KeyValueStore& store = pe::KeyValueStore::getInstance();
    // The presence of a key counts, not its value, so a stored hint count of 0 still gives true.
    return store.hasIntegerForKey(kMaxHintKey) || store.hasIntegerForKey(kLastPlayedLevelKey);
}
