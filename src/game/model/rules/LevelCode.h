#pragma once

#include "game/data/LevelData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace levels {

// Why a level code was not read.
enum class LevelCodeError {
    None,
    Malformed,      // not a code: a character outside the alphabet, too short or long, a record cut short
    Checksum,       // the checksum does not match: a code mistyped or cut
    UnknownVersion, // made by a newer game, or not one of ours
    OverLimits,     // a board larger than BoardLimits
    Refused,        // a record the level reader refuses (no cells, a coin off the board, a hint off it...)
};

struct LevelCodeResult {
    std::optional<_Level_Data_> level; // set exactly when error is None
    LevelCodeError error = LevelCodeError::None;
    // What was wrong, in English, for the log; empty on success.
    std::string detail;

    // The string-table key of the error's message for the player; null for None.
    const char* messageKey() const { return messageKeyOf(error); }
    static const char* messageKeyOf(LevelCodeError error);
};

// A level's whole record (id, board, cells in their order, coins with their
// kinds and aux values, hint steps) as a short text of URL-safe characters:
// a version character, then base64url (no padding) of the packed record and
// its CRC-32. The version character and the record are covered by the
// checksum. Cells in reading order are packed as a bit per grid place; any
// other order is kept as a list, so every record comes back as it was.
//
// decode logs nothing (it reads outside text: the command line, the browser
// address, a player's paste); the caller logs `detail`.
class LevelCode {
public:
    static constexpr char kVersion = '1';
    // Far above the largest record the level reader accepts (10 x 12 cells as
    // a list, a coin on each, a hint per coin): a longer text is not a code.
    static constexpr std::size_t kMaxCodeLength = 4096;

    static std::string encode(const _Level_Data_& level);
    // The code of packed record bytes as encode packs them (the version's
    // layout): tests and the fuzz target make codes the game never writes.
    static std::string seal(std::string_view record);
    // Surrounding spaces and line ends (a paste) are ignored.
    static LevelCodeResult decode(std::string_view code);
};

} // namespace levels
