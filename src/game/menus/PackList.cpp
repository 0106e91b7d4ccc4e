/*
 * Reads the packs of a property list in file order and works out, from the stars stored for each
 * level, how many levels are solved and whether the pack is unlocked.
 */
#include "game/menus/PackList.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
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
    // Unlocks the first valid pack, which has none before it.
    bool previousSolved = true;
    for (const pe::Value& entry : list.asArray()) {
        const std::int64_t first = entry["FirstLevel"].asInt(0);
        const std::int64_t count = entry["LevelCount"].asInt(0);
        // An entry skipped here uses up no packID and leaves previousSolved alone, so the next
        // valid pack depends on the last valid one.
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
            if (Progress::stars(static_cast<int>(level)) > 0)
                ++pack.solvedLevels;
        }
        pack.unlocked = previousSolved ? 1 : 0;
        // A single level without stars, say 19 of 20 solved, keeps the next pack locked.
        previousSolved = pack.solvedLevels == static_cast<std::int32_t>(pack.levelCount);
        packs.push_back(pack);
    }
    return packs;
}
