#pragma once

#include "leveldb/LevelSource.h"

#include <string>
#include <vector>

namespace leveltool {

// Writes level entries into a new SQLite database: table "levels" with the
// columns "Id", "Type", "Col", "Row", "Cells", "Coins", "Hints".
class LevelDbWriter {
public:
    // Replaces any file at path. False, with the reason in error, on failure.
    static bool write(const std::vector<LevelSourceEntry>& entries, const std::string& path, std::string& error);
};

} // namespace leveltool
