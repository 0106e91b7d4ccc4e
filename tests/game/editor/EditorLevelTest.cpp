/*
 * Checks the level record behind the editor: its start state, the edits to cells, coins,
 * directions and size, and the replacing of the whole record. An edit answers with true or a coin
 * index when it is made, and with false or -1 when it is refused. Coins are addressed by their
 * place in the list, cells by column and row, both from 0. Most tests end in expectPlayable(),
 * which passes the edited record to the rules, so an edit that leaves a record the rules reject is
 * noticed.
 */
#include "game/editor/EditorLevel.h"

#include "game/data/BoardLimits.h"
#include "game/model/rules/RulesLevel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Every record the editor holds is one the rules accept, with its cells in
// row-major order.
void expectPlayable(const EditorLevel& editor)
{
    std::string error;
    EXPECT_TRUE(RulesLevel::create(editor.level(), &error).has_value()) << error;
    const std::vector<GridData_>& cells = editor.level().cells;
    // Each cell must come strictly after the one before it, by row and then by column: (4, 0)
    // followed by (0, 1) passes. Being strict, the check also catches a cell listed twice.
    for (std::size_t i = 1; i < cells.size(); ++i)
        EXPECT_TRUE(cells[i - 1].y < cells[i].y || (cells[i - 1].y == cells[i].y && cells[i - 1].x < cells[i].x))
            << "cell " << i << " out of order";
}

TEST(EditorLevelTest, StartsAsAFullSquareBoardWithoutCoins)
{
    EditorLevel editor;
    EXPECT_EQ(editor.boardType(), EditorLevel::kSquare);
    EXPECT_EQ(editor.columns(), EditorLevel::kStartColumns);
    EXPECT_EQ(editor.rows(), EditorLevel::kStartRows);
    // Five columns by five rows with no holes.
    EXPECT_EQ(editor.level().cells.size(), 25u);
    EXPECT_TRUE(editor.level().coins.empty());
    expectPlayable(editor);
}

TEST(EditorLevelTest, HolesToggleAndTakeTheirCoinWithThem)
{
    EditorLevel editor;
    // placeCoin() returns the new coin's index in the list, so the first coin is 0, and -1 when it
    // is refused.
    const int coin = editor.placeCoin(2, 1, EditorLevel::kOrdinaryCoin);
    ASSERT_EQ(coin, 0);
    EXPECT_TRUE(editor.toggleHole(2, 1));
    EXPECT_FALSE(editor.isCell(2, 1));
    EXPECT_EQ(editor.coinAt(2, 1), -1) << "the coin went with its cell";
    EXPECT_EQ(editor.placeCoin(2, 1, EditorLevel::kOrdinaryCoin), -1) << "no coin on a hole";
    EXPECT_TRUE(editor.toggleHole(2, 1));
    EXPECT_TRUE(editor.isCell(2, 1));
    // Columns run from 0 to 4, so 5 is the first one outside.
    EXPECT_FALSE(editor.toggleHole(5, 0)) << "outside the board";
    expectPlayable(editor);
}

TEST(EditorLevelTest, CoinsArePlacedMovedRetypedAndRemovedOnFreeCellsOnly)
{
    EditorLevel editor;
    const int first = editor.placeCoin(0, 0, EditorLevel::kOrdinaryCoin);
    const int second = editor.placeCoin(4, 4, EditorLevel::kForceTurnCoin);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    EXPECT_EQ(editor.level().coins[1].type, EditorLevel::kForceTurnCoin);
    EXPECT_EQ(editor.level().coins[0].direction, EditorLevel::kNewCoinDirections);
    EXPECT_EQ(editor.placeCoin(0, 0, EditorLevel::kOrdinaryCoin), -1) << "the cell is taken";
    EXPECT_EQ(editor.placeCoin(1, 1, 1), -1) << "powered coins are made by the rules, not placed";

    EXPECT_FALSE(editor.moveCoin(first, 4, 4)) << "onto another coin";
    EXPECT_TRUE(editor.moveCoin(first, 3, 2));
    // A move changes the coin's cell but not its index.
    EXPECT_EQ(editor.coinAt(3, 2), first);
    EXPECT_EQ(editor.coinAt(0, 0), -1);

    EXPECT_TRUE(editor.setCoinType(second, EditorLevel::kOrdinaryCoin));
    EXPECT_FALSE(editor.setCoinType(second, EditorLevel::kOrdinaryCoin)) << "no change";
    // Indexes are not stable across a removal: the coin that was `second`, 1, is found as 0
    // afterwards. An index held from before must be looked up again.
    EXPECT_TRUE(editor.removeCoin(first));
    ASSERT_EQ(editor.level().coins.size(), 1u);
    EXPECT_EQ(editor.coinAt(4, 4), 0) << "the later coin moved up in the list";
    // Only one coin is left, so index 3 is past the end and is refused.
    EXPECT_FALSE(editor.removeCoin(3));
    expectPlayable(editor);
}

TEST(EditorLevelTest, DirectionsKeepToWhatTheBoardCanShow)
{
    EditorLevel editor;
    const int coin = editor.placeCoin(1, 1, EditorLevel::kOrdinaryCoin);
    // Every bit of a square board, diagonals included.
    EXPECT_TRUE(editor.setCoinDirections(coin, 0xFF));
    EXPECT_TRUE(editor.toggleCoinDirection(coin, DIRECTION_UL));
    // 0xFF without the UL bit, 0x80, leaves 0x7F.
    EXPECT_EQ(editor.level().coins[0].direction, 0x7Fu);
    EXPECT_FALSE(editor.toggleCoinDirection(coin, DIRECTION_U | DIRECTION_D)) << "one bit at a time";
    // 0x100 is a ninth bit, and the eight directions fill 0xFF.
    EXPECT_FALSE(editor.setCoinDirections(coin, 0x100)) << "no such direction";

    // A hexagonal board has no U and D: switching drops them, and they
    // cannot be set again.
    EXPECT_TRUE(editor.setBoardType(EditorLevel::kHexagonal));
    // The coin stays and its mask is cut down to the directions that a hexagonal board has.
    EXPECT_EQ(editor.level().coins[0].direction, 0x7Fu & EditorLevel::kHexDirections);
    EXPECT_FALSE(editor.toggleCoinDirection(coin, DIRECTION_U));
    EXPECT_TRUE(editor.toggleCoinDirection(coin, DIRECTION_UL));
    // UL was the only hexagonal direction missing since the toggle above, so putting it back
    // completes the set.
    EXPECT_EQ(editor.level().coins[0].direction, EditorLevel::kHexDirections);
    expectPlayable(editor);
}

TEST(EditorLevelTest, ResizingKeepsHolesAndDropsWhatFallsOutside)
{
    EditorLevel editor;
    editor.toggleHole(1, 1);
    editor.placeCoin(4, 0, EditorLevel::kOrdinaryCoin);
    editor.placeCoin(0, 0, EditorLevel::kOrdinaryCoin);
    EXPECT_TRUE(editor.resize(3, 4));
    // 3 x 4 is 12 positions, less the hole at (1, 1).
    EXPECT_EQ(editor.level().cells.size(), 11u);
    EXPECT_FALSE(editor.isCell(1, 1)) << "the hole stays";
    ASSERT_EQ(editor.level().coins.size(), 1u) << "the coin on column 4 went";
    // This coin was placed second, as index 1, and moved up when the one on column 4 was dropped.
    EXPECT_EQ(editor.coinAt(0, 0), 0);

    EXPECT_TRUE(editor.resize(BoardLimits::kMaxColumns, BoardLimits::kMaxRows));
    EXPECT_TRUE(editor.isCell(9, 11)) << "new ground is cells";
    // The hole lies inside both sizes, so it has outlived the shrinking and the growing.
    EXPECT_FALSE(editor.isCell(1, 1));
    // One past the limit in each direction, then no columns at all; a refused size must not be cut
    // down to fit.
    EXPECT_FALSE(editor.resize(BoardLimits::kMaxColumns + 1, 5));
    EXPECT_FALSE(editor.resize(4, BoardLimits::kMaxRows + 1));
    EXPECT_FALSE(editor.resize(0, 3));
    expectPlayable(editor);
}

TEST(EditorLevelTest, EveryChangeRaisesTheRevisionAndClearsTheHints)
{
    EditorLevel editor;
    // A copy, changed outside the editor and handed back whole. This is how the test gets hints
    // into the record.
    _Level_Data_ level = editor.level();
    level.coins.push_back(_Coin_Data_{0, DIRECTION_R, 0, 0, 0, 0});
    level.hints.push_back(GridData_{1, 0, 0});
    ASSERT_TRUE(editor.setLevel(level));
    EXPECT_EQ(editor.level().hints.size(), 1u) << "a whole record keeps its hints";
    // Read after setLevel(), so that the comparisons below measure the coin moves alone.
    const std::uint64_t before = editor.revision();
    // The coin already stands on (0, 0), so there is nothing to change, and the revision has to
    // stay as it is.
    EXPECT_FALSE(editor.moveCoin(0, 0, 0)) << "a refused edit";
    EXPECT_EQ(editor.revision(), before);
    EXPECT_TRUE(editor.moveCoin(0, 2, 0));
    // Only a rise is required, not a step of a given size.
    EXPECT_GT(editor.revision(), before);
    EXPECT_TRUE(editor.level().hints.empty());
}

TEST(EditorLevelTest, SetLevelRefusesRecordsTheBoardCannotShow)
{
    struct Case {
        const char* name;
        // Breaks one thing in a record that is otherwise good, so that the refusal can be put down
        // to that one thing.
        void (*spoil)(_Level_Data_&);
    };
    const Case cases[] = {
        {"board type 2", [](_Level_Data_& l) { l.type = 2; }},
        {"too wide", [](_Level_Data_& l) { l.size.width = BoardLimits::kMaxColumns + 1; }},
        {"no rows", [](_Level_Data_& l) { l.size.height = 0; }},
        {"a cell off the board",
         [](_Level_Data_& l) {
             // Column 7 on a board whose columns end at 4.
             l.cells.push_back(GridData_{7, 0, 0});
         }},
        {"a cell twice", [](_Level_Data_& l) { l.cells.push_back(l.cells.front()); }},
        {"a coin on a hole", [](_Level_Data_& l) { l.cells.erase(l.cells.begin()); }},
        {"two coins on one cell", [](_Level_Data_& l) { l.coins.push_back(l.coins.front()); }},
        {"a powered coin", [](_Level_Data_& l) { l.coins.front().type = 1; }},
    };
    for (const Case& c : cases) {
        EditorLevel editor;
        _Level_Data_ level = editor.level();
        // The coin on (0, 0) is there for the cases that copy or change coins.front(), which needs
        // a list that is not empty. It also makes the erased first cell a hole under a coin.
        level.coins.push_back(_Coin_Data_{0, DIRECTION_R, 0, 0, 0, 0});
        c.spoil(level);
        const std::uint64_t before = editor.revision();
        EXPECT_FALSE(editor.setLevel(level)) << c.name;
        EXPECT_EQ(editor.revision(), before) << c.name;
        // The coin was added to the copy only, so an empty list here shows that nothing of the
        // refused record was taken over.
        EXPECT_TRUE(editor.level().coins.empty()) << c.name << ": nothing changed";
    }
}

TEST(EditorLevelTest, SetLevelSortsTheCellsAndDropsDirectionsAHexBoardLacks)
{
    _Level_Data_ level;
    level.type = EditorLevel::kHexagonal;
    level.size = pe::Size{3.0f, 2.0f};
    // The cell of row 1 is given first, so the list has to be sorted. Only three of the six
    // positions are listed.
    level.cells = {GridData_{2, 1, 0}, GridData_{0, 0, 0}, GridData_{1, 0, 0}};
    level.coins.push_back(_Coin_Data_{0, DIRECTION_U | DIRECTION_R, 0, 0, 2, 1});
    EditorLevel editor;
    ASSERT_TRUE(editor.setLevel(level));
    EXPECT_EQ(editor.level().cells.front().x, 0);
    EXPECT_EQ(editor.level().cells.back().y, 1);
    EXPECT_FALSE(editor.isCell(0, 1)) << "a position without a cell is a hole";
    // U is dropped and R kept. A direction that the board lacks does not make setLevel() refuse
    // the record, unlike the faults in the test before.
    EXPECT_EQ(editor.level().coins[0].direction, static_cast<std::uint32_t>(DIRECTION_R));
    expectPlayable(editor);
}

} // namespace
