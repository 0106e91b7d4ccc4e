#pragma once

#include "game/data/LevelData.h"

#include <optional>
#include <string>
#include <vector>

namespace levels {

// Writes levels in the level source format:
//   Id | Type | Col | Row | Cells | Coins | Hints
class LevelText {
public:
    // Comma-separated direction names, in bit order ("U,R").
    static std::string directions(std::uint32_t mask);
    static std::string cells(const _Level_Data_& level);
    static std::string coins(const _Level_Data_& level);
    static std::string hints(const std::vector<GridData_>& steps);
    // One source line, without the newline.
    static std::string line(const _Level_Data_& level, const std::vector<GridData_>& steps);
    // The level without its id and hints: equal keys mean the same puzzle.
    static std::string puzzleKey(const _Level_Data_& level);
    // Reads one source line back through the game's own level checks
    // (DataLevel::levelDataFromRow), hints included; nothing (with the
    // reader's log line) for a line the game would refuse.
    [[nodiscard]] static std::optional<_Level_Data_> parseLine(const std::string& line);
};

} // namespace levels
