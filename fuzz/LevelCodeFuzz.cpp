// Fuzzes the level-code reader. Each input is read twice: as the text of a
// code (what a player pastes or an address carries), and as the packed
// record of a code sealed with a good checksum, so that the record reader
// behind the checksum is reached as well. An accepted code must hold a
// level the game can lay out, come back the same through encode, and
// survive the level text a player's level is stored in.
//
//   ./LevelCodeFuzz -max_total_time=60 corpus-work fuzz/corpus/LevelCodeFuzz

#include "engine/base/Log.h"
#include "game/data/DataLevel.h"
#include "game/model/rules/LevelCode.h"
#include "game/model/rules/LevelText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Every field (level text holds the aux values and hints) and the cells in their order.
std::string wholeRecord(const _Level_Data_& level)
{
    std::string text = levels::LevelText::line(level, level.hints) + " cells";
    for (const GridData_& cell : level.cells) {
        text += ' ' + std::to_string(cell.x) + ',' + std::to_string(cell.y);
    }
    return text;
}

void check(std::string_view code)
{
    const levels::LevelCodeResult read = levels::LevelCode::decode(code);
    require(read.level.has_value() == (read.error == levels::LevelCodeError::None));
    if (!read.level) {
        require(!read.detail.empty() && read.messageKey() != nullptr);
        return;
    }
    const _Level_Data_& level = *read.level;
    require(DataLevel::isLevelDataPlayable(level));
    const levels::LevelCodeResult again = levels::LevelCode::decode(levels::LevelCode::encode(level));
    require(again.level && wholeRecord(*again.level) == wholeRecord(level));
    // Stored as a player's level (under an id of its own), it reads back as
    // the same level: level text writes the cells row by row, which is the
    // only change it may make.
    _Level_Data_ stored = level;
    stored.id = 1;
    const std::string storedLine = levels::LevelText::line(stored, stored.hints);
    const std::optional<_Level_Data_> line = levels::LevelText::parseLine(storedLine);
    require(line && levels::LevelText::line(*line, line->hints) == storedLine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        pe::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check(input);
    if (size <= levels::LevelCode::kMaxCodeLength / 2) {
        check(levels::LevelCode::seal(input));
    }
    return 0;
}
