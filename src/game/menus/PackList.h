#pragma once

#include "game/menus/PackInfo.h"

#include <string>
#include <vector>

// The packs of the level set, read from a property list of ours: a root
// dictionary whose "Packs" array holds one dictionary per pack ("FirstLevel",
// "LevelCount", "Name"). The first pack is always open; each further pack
// opens once every level of the pack before it has a stored rank.
class PackList {
public:
    // The packs in file order; entries without levels are skipped with a log
    // line. Empty (with a log line) when the file cannot be read.
    [[nodiscard]] static std::vector<_Pack_Info_> read(const std::string& file = kFileName);

    static constexpr const char* kFileName = "packs.plist";
};
