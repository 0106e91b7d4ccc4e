#pragma once

#include "game/menus/PackInfo.h"

#include <string>
#include <vector>

// The packs of the level set, read from a property list of ours: a root
// dictionary whose "Packs" array holds one dictionary per pack ("FirstLevel",
// "LevelCount", "Name"). The first kAlwaysOpen packs are open from the
// start; each further pack opens once three quarters of the levels of the
// pack before it (15 of 20) have a stored rank. An opened pack is stored as
// "PACK_OPEN_<id>" and never closes again.
class PackList {
public:
    // The packs in file order; entries without levels are skipped with a log
    // line. Empty (with a log line) when the file cannot be read.
    [[nodiscard]] static std::vector<_Pack_Info_> read(const std::string& file = kFileName);
    // Levels solved in a pack of `levelCount` levels that open the next one.
    static std::int32_t levelsToOpenNext(std::uint32_t levelCount);
    // The pack holding `level`, or null.
    static const _Pack_Info_* packOf(const std::vector<_Pack_Info_>& packs, int level);
    static std::string openKey(std::int32_t packID);

    static constexpr const char* kFileName = "packs.plist";
    static constexpr std::int32_t kAlwaysOpen = 2;
};
