#include "levels/LevelDatabase.h"

#include "game/model/rules/LevelCode.h"
#include "game/model/rules/LevelText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pe::test {
namespace {

// Every field: level text holds the board, coins (kinds, aux values) and
// hints; the cells are listed in their own order as well.
std::string wholeRecord(const _Level_Data_& level)
{
    std::string text = std::to_string(level.id) + ' ' + levels::LevelText::line(level, level.hints) + " cells";
    for (const GridData_& cell : level.cells)
        text += ' ' + std::to_string(cell.x) + ',' + std::to_string(cell.y) + ',' + std::to_string(cell.value);
    return text;
}

// The database the build made from the level source, whatever it holds:
// every shipped level comes back from its code as the same record.
TEST(LevelCodeRoundTripTest, EveryShippedLevelComesBackFromItsCode)
{
    levels::LevelDatabase database;
    std::string error;
    ASSERT_TRUE(database.open(std::string(PELMORA_BINARY_DIR) + "/assets/level/levels.movegame.db", &error)) << error;
    const std::vector<long> ids = database.ids();
    ASSERT_GE(ids.size(), 220u);
    std::size_t longest = 0;
    for (const long id : ids) {
        levels::LevelRow row;
        ASSERT_TRUE(database.read(id, &row)) << id;
        ASSERT_TRUE(row.readable) << id << ": " << row.problem;
        const std::string code = levels::LevelCode::encode(row.level);
        longest = std::max(longest, code.size());
        const levels::LevelCodeResult read = levels::LevelCode::decode(code);
        ASSERT_TRUE(read.level) << "level " << id << ": " << read.detail;
        EXPECT_EQ(wholeRecord(*read.level), wholeRecord(row.level)) << "level " << id;
    }
    // Shipped cells are in reading order, so each board takes its bits, not
    // a list (at two bytes a cell, a board alone would pass this).
    EXPECT_LT(longest, 200u);
}

} // namespace
} // namespace pe::test
