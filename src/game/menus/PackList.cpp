#include "game/menus/PackList.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PlistReader.h"
#include "game/control/Progress.h"

std::vector<_Pack_Info_> PackList::read(const std::string& file)
{
    std::vector<_Pack_Info_> packs;
    const pe::Value root = pe::PlistReader::readFile(file);
    const pe::Value& list = root["Packs"];
    if (!list.isArray()) {
        pe::log("Error: %s from %s", "no \"Packs\" array", file.c_str());
        return packs;
    }
    pe::KeyValueStore& settings = pe::KeyValueStore::getInstance();
    std::int32_t solvedBefore = 0;
    std::uint32_t countBefore = 0;
    for (const pe::Value& entry : list.asArray()) {
        const std::int64_t first = entry["FirstLevel"].asInt(0);
        const std::int64_t count = entry["LevelCount"].asInt(0);
        if (!entry.isDictionary() || first < 1 || count < 1) {
            pe::log("Error: %s from %s", "a pack without levels", file.c_str());
            continue;
        }
        _Pack_Info_ pack;
        pack.packID = static_cast<std::int32_t>(packs.size() + 1);
        pack.firstLevel = static_cast<std::uint32_t>(first);
        pack.levelCount = static_cast<std::uint32_t>(count);
        pack.name = entry["Name"].asText();
        for (std::uint32_t level = pack.firstLevel; level < pack.firstLevel + pack.levelCount; ++level) {
            const int stars = Progress::stars(static_cast<int>(level));
            pack.stars += stars;
            if (stars > 0)
                ++pack.solvedLevels;
        }
        const bool opensNow = pack.packID <= kAlwaysOpen || solvedBefore >= levelsToOpenNext(countBefore);
        const bool stored = settings.getIntegerForKey(openKey(pack.packID), 0) != 0;
        // Stored the first time, so that the pack stays open whatever
        // happens to the stars of the one before.
        if (opensNow && !stored && pack.packID > kAlwaysOpen)
            settings.setIntegerForKey(openKey(pack.packID), 1);
        pack.unlocked = opensNow || stored ? 1 : 0;
        solvedBefore = pack.solvedLevels;
        countBefore = pack.levelCount;
        packs.push_back(pack);
    }
    return packs;
}

std::int32_t PackList::levelsToOpenNext(std::uint32_t levelCount)
{
    // Three quarters, rounded up.
    return static_cast<std::int32_t>((levelCount * 3 + 3) / 4);
}

const _Pack_Info_* PackList::packOf(const std::vector<_Pack_Info_>& packs, int level)
{
    for (const _Pack_Info_& pack : packs) {
        if (level >= static_cast<int>(pack.firstLevel) && level < static_cast<int>(pack.firstLevel + pack.levelCount))
            return &pack;
    }
    return nullptr;
}

std::string PackList::openKey(std::int32_t packID)
{
    return "PACK_OPEN_" + std::to_string(packID);
}
