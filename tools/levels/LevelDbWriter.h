#pragma once

#include "levels/LevelSource.h"

#include <string>
#include <vector>

namespace levels {

// Writes level entries into a new SQLite database: table "levels" with the
// columns "Id", "Type", "Col", "Row", "Cells", "Coins", "Hints".
class LevelDbWriter {
public:
    // Replaces any file at path. False, with the reason in error, on failure.
    static bool write(const std::vector<LevelSourceEntry>& entries, const std::string& path, std::string& error);
};

} // namespace levels
