// The level-text parsers and the level checks of DataLevel, without a database.

#include "game/data/DataLevel.h"

#include "LevelTestFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Wraps each piece as a text value, giving the array that a Cells or Coins column becomes once it
// has been split at ';'. The parsers can then be fed without a database.
pe::Value textArray(const std::vector<std::string>& pieces)
{
    pe::Value::Array array;
    for (const std::string& piece : pieces) {
        array.push_back(pe::Value::string(piece));
    }
    return pe::Value(array);
}

// Order matters: cells must come out in the order in which the text names them.
bool sameCells(const std::vector<GridData_>& a, const std::vector<GridData_>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

// Renders cells as (x,y,value) one after another for failure messages: the text 0:1,2 shows as
// (1,0,0)(2,0,0).
std::string describe(const std::vector<GridData_>& cells)
{
    std::string out;
    for (const GridData_& c : cells) {
        out += '(';
        out += std::to_string(c.x);
        out += ',';
        out += std::to_string(c.y);
        out += ',';
        out += std::to_string(c.value);
        out += ')';
    }
    return out;
}

// ---- cells --------------------------------------------------------------

struct CellsCase {
    std::vector<std::string> elements;
    // The text names the row first and the record stores the column first, so "2:0,1,3" becomes
    // {0, 2, 0}, {1, 2, 0}, {3, 2, 0}. The third number is 0 for each cell.
    std::vector<GridData_> cells;
    // How many faults the parser must count while still returning the cells above.
    std::size_t faults;
};

// GoogleTest finds PrintTo by the type of its argument, so it has to stay in the same namespace as
// CellsCase. Some cases hold bytes that are not ASCII, hence the detour through printableText.
void PrintTo(const CellsCase& c, std::ostream* os)
{
    std::string joined;
    for (const std::string& e : c.elements) {
        joined += (joined.empty() ? "" : " ") + e;
    }
    *os << pe::test::printableText(joined);
}

class CellsTextTest : public ::testing::TestWithParam<CellsCase> {};

TEST_P(CellsTextTest, ReadsRowsOfColumns)
{
    const CellsCase& c = GetParam();
    pe::test::LogCapture log;
    DataLevel::TextFaults faults;
    // Passing a TextFaults changes how faults are reported: they are counted there and not logged.
    // The empty log checked below is part of that contract.
    const std::vector<GridData_> cells = DataLevel::getCellsFromArray(textArray(c.elements), &faults);
    EXPECT_TRUE(sameCells(cells, c.cells)) << describe(cells);
    EXPECT_EQ(faults.count, c.faults);
    EXPECT_TRUE(log.lines().empty()) << "counted, not logged";
    // The first message is kept exactly when something was counted, so callers can quote it
    // whenever count is above 0.
    EXPECT_EQ(faults.first.empty(), c.faults == 0) << faults.first;
}

// A fault belongs to a piece, not to an element. In "0:1,,2" the empty middle piece reads as 0 and
// counts once, while its neighbours are kept. When both the row and a column are unreadable, as in
// the non-ASCII case, two faults are counted. An element without exactly one colon gives no cells
// and one fault. One empty element is a fault; an empty array is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellsTextTest,
    ::testing::Values(CellsCase{{"0:0,1,2"}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0},
                      CellsCase{{"2:0,1,3"}, {{0, 2, 0}, {1, 2, 0}, {3, 2, 0}}, 0},
                      CellsCase{{"0:1,2", "1:0"}, {{1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 0},
                      CellsCase{{"3"}, {}, 1},                 // no colon
                      CellsCase{{"1:2:3"}, {}, 1},             // two colons
                      CellsCase{{"0:"}, {}, 1},                // nothing after the colon is one piece
                      CellsCase{{"3", "1:4"}, {{4, 1, 0}}, 1}, // a bad element does not stop the parse
                      CellsCase{{"0:1,,2"}, {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 1}, // empty piece reads as 0
                      CellsCase{{":5"}, {{5, 0, 0}}, 1},                           // empty row reads as 0
                      CellsCase{{"1:x"}, {{0, 1, 0}}, 1},                          // not a number reads as 0
                      CellsCase{{"1:7abc"}, {{7, 1, 0}}, 1},                       // the C conversion's prefix
                      CellsCase{{"-1:-2"}, {{-2, -1, 0}}, 0},                      // negative numbers are numbers here
                      CellsCase{{"0:99999999999"}, {{INT_MAX, 0, 0}}, 1},          // held at the int32 limit
                      CellsCase{{"-99999999999999999999:0"}, {{0, INT_MIN, 0}}, 1},
                      CellsCase{{"\xc3\xa9:\xff,1"}, {{0, 0, 0}, {1, 0, 0}}, 2}, // non-ASCII bytes
                      CellsCase{{""}, {}, 1}, CellsCase{{}, {}, 0}));

TEST(CellsText, NoArrayGivesNoCells)
{
    // Neither a null value nor a plain text is taken for an array; both give an empty list.
    EXPECT_TRUE(DataLevel::getCellsFromArray(pe::Value()).empty());
    EXPECT_TRUE(DataLevel::getCellsFromArray(pe::Value::string("0:1")).empty()) << "a text is not an array";
}

TEST(CellsText, TenThousandPieces)
{
    std::string columns;
    // Columns 0 to 9 repeat a thousand times. With the leading "0:" the entry has 20002 bytes and
    // stays below the text limit, so every piece is parsed, repeats included.
    for (int i = 0; i < 10000; ++i) {
        columns += std::to_string(i % 10) + ",";
    }
    pe::test::LogCapture log;
    DataLevel::TextFaults faults;
    const auto cells = DataLevel::getCellsFromArray(textArray({"0:" + columns}), &faults);
    EXPECT_EQ(cells.size(), 10000u);
    EXPECT_EQ(faults.count, 0u) << "clean numbers; the level check refuses the duplicates";
}

// ---- coins --------------------------------------------------------------

struct CoinCase {
    const char* text;
    _Coin_Data_ coin; // type, direction, auxX, auxY, gridX, gridY
    // Expected count of faults. Unlike in a cell entry, a bad number here leaves the coin in the
    // result with 0 or a limit value in its place.
    std::size_t faults;
};

void PrintTo(const CoinCase& c, std::ostream* os)
{
    *os << pe::test::printableText(c.text);
}

class CoinsTextTest : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinsTextTest, ReadsPositionDirectionsAndKind)
{
    const CoinCase& c = GetParam();
    pe::test::LogCapture log;
    DataLevel::TextFaults faults;
    const auto coins = DataLevel::getCoinsFromArray(textArray({c.text}), &faults);
    // Stops the test here on failure, since the lines below index the first coin.
    ASSERT_EQ(coins.size(), 1u) << c.text;
    EXPECT_EQ(coins[0].type, c.coin.type) << c.text;
    EXPECT_EQ(coins[0].direction, c.coin.direction) << c.text;
    EXPECT_EQ(coins[0].auxX, c.coin.auxX) << c.text;
    EXPECT_EQ(coins[0].auxY, c.coin.auxY) << c.text;
    EXPECT_EQ(coins[0].gridX, c.coin.gridX) << c.text;
    EXPECT_EQ(coins[0].gridY, c.coin.gridY) << c.text;
    EXPECT_EQ(faults.count, c.faults) << c.text;
    EXPECT_TRUE(log.lines().empty()) << c.text << ": counted, not logged";
    EXPECT_EQ(faults.first.empty(), c.faults == 0) << faults.first;
}

// "4,5:UL,DR" reads as column 4, row 5 and the bits 128 + 8 = 136. Four numbers before the colon,
// as in "1,1,7,8:R:F", give the position and then the aux pair. In the third part F and Force both
// give type 2, while X leaves type 0 without a fault. A fourth part is one fault and the coin
// keeps its type. "2.9,1" is cut to column 2 and counts as no fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinsTextTest,
    ::testing::Values(CoinCase{"4,5:UL,DR", {0, 136, 0, 0, 4, 5}, 0}, CoinCase{"1,1,7,8:R:F", {2, 4, 7, 8, 1, 1}, 0},
                      CoinCase{"1,1:R:X", {0, 4, 0, 0, 1, 1}, 0}, CoinCase{"1,1:R:Force", {2, 4, 0, 0, 1, 1}, 0},
                      CoinCase{"2.9,1:U", {0, 1, 0, 0, 2, 1}, 0}, CoinCase{"1,2:U,R", {0, 5, 0, 0, 1, 2}, 0},
                      CoinCase{"0,0:DR:F", {2, 8, 0, 0, 0, 0}, 0},
                      CoinCase{"3:U", {0, 1, 0, 0, 0, 0}, 1},             // one number: no position
                      CoinCase{"1,2,3:U", {0, 1, 0, 0, 1, 2}, 1},         // three numbers: no aux values
                      CoinCase{"-1,2:U", {0, 1, 0, 0, 0, 2}, 1},          // negative gives 0
                      CoinCase{"1e12,2:U", {0, 1, 0, 0, UINT_MAX, 2}, 1}, // too large is held
                      CoinCase{"nan,inf:U", {0, 1, 0, 0, 0, UINT_MAX}, 2}, CoinCase{"1,2:u", {0, 0, 0, 0, 1, 2}, 1},
                      CoinCase{"1,2:U,,R", {0, 5, 0, 0, 1, 2}, 1}, CoinCase{"1,2:U:F:extra", {2, 1, 0, 0, 1, 2}, 1},
                      CoinCase{"\xe2\x82\xac,2:\xc3\x9c", {0, 0, 0, 0, 0, 2}, 2}));

TEST(CoinsText, ElementsWithoutAColonAreSkipped)
{
    pe::test::LogCapture log;
    DataLevel::TextFaults faults;
    // "1,1" and the empty text have no colon, and "3,4:" has nothing after it. Each is one fault
    // and gives no coin, and the sound entry behind them is still read.
    const auto coins = DataLevel::getCoinsFromArray(textArray({"1,1", "", "3,4:", "2,2:L"}), &faults);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].gridX, 2u);
    EXPECT_EQ(coins[0].direction, static_cast<std::uint32_t>(DIRECTION_L));
    EXPECT_EQ(faults.count, 3u);
}

TEST(CoinsText, ElementsThatAreNotTextsAreSkipped)
{
    // The first entry is an array where a text belongs. It is counted and passed over without
    // stopping the parse.
    pe::Value::Array array{pe::Value(pe::Value::Array{}), pe::Value::string("1,1:U")};
    DataLevel::TextFaults faults;
    pe::test::LogCapture log;
    EXPECT_EQ(DataLevel::getCoinsFromArray(pe::Value(array), &faults).size(), 1u);
    EXPECT_EQ(faults.count, 1u);
    EXPECT_TRUE(DataLevel::getCoinsFromArray(pe::Value()).empty());
}

// ---- directions ---------------------------------------------------------

struct DirectionCase {
    const char* text;
    // The expected OR of the direction bits; 0 means that no name was recognised.
    std::uint32_t bits;
};

void PrintTo(const DirectionCase& c, std::ostream* os)
{
    *os << pe::test::printableText(c.text);
}

class DirectionTextTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionTextTest, ORsTheNamedBits)
{
    // No TextFaults is passed in this test, so unknown names go to the log. The capture takes
    // those lines; they are not checked here.
    pe::test::LogCapture log;
    EXPECT_EQ(DataLevel::stringToDirection(GetParam().text), GetParam().bits) << GetParam().text;
}

// The bits start at U with 1 and double clockwise up to UL with 128, so all eight names give 255.
// Naming a direction twice changes nothing. Names must match exactly: a blank beside the name,
// lower case or the order RU gives 0. An unknown name does not spoil the others, as "UL,XX,DR"
// still gives 128 + 8 = 136.
INSTANTIATE_TEST_SUITE_P(Cases, DirectionTextTest,
                         ::testing::Values(DirectionCase{"U", 1}, DirectionCase{"UR", 2}, DirectionCase{"R", 4},
                                           DirectionCase{"DR", 8}, DirectionCase{"D", 16}, DirectionCase{"DL", 32},
                                           DirectionCase{"L", 64}, DirectionCase{"UL", 128}, DirectionCase{"U,U", 1},
                                           DirectionCase{"u", 0}, DirectionCase{"U,UR,R,DR,D,DL,L,UL", 255},
                                           DirectionCase{"", 0}, DirectionCase{" U", 0}, DirectionCase{"U ", 0},
                                           DirectionCase{"RU", 0}, DirectionCase{"UL,XX,DR", 136}));

TEST(DirectionText, SingleNamesOnly)
{
    EXPECT_EQ(DataLevel::getDirectionFromString("DL"), static_cast<std::uint32_t>(DIRECTION_DL));
    // This function takes one name and does not split at commas, so a list is just an unknown
    // name.
    EXPECT_EQ(DataLevel::getDirectionFromString("U,R"), 0u);
    EXPECT_EQ(DataLevel::getDirectionFromString(""), 0u);
    DataLevel::TextFaults faults;
    pe::test::LogCapture log;
    DataLevel::stringToDirection("U,up,R", &faults);
    EXPECT_EQ(faults.count, 1u);
    EXPECT_EQ(faults.first, "Level text: unknown direction \"up\"");
    // The same text without a counter: now the fault is logged, so it does not get lost when the
    // caller is not counting.
    DataLevel::stringToDirection("U,up,R");
    EXPECT_TRUE(log.contains("unknown direction \"up\"")) << "logged when nobody counts";
}

// ---- whole rows ---------------------------------------------------------

pe::Value row(const char* id, const char* type, const char* col, const char* rowCount,
              const std::vector<std::string>& cells, const std::vector<std::string>& coins, const char* hints = "")
{
    // The numbers go in as texts, the way a row read from the database delivers them, and Cells
    // and Coins go in already split. Hints is one unsplit text.
    pe::ValueDictionary dict;
    dict.set("Id", pe::Value::string(id));
    dict.set("Type", pe::Value::string(type));
    dict.set("Col", pe::Value::string(col));
    dict.set("Row", pe::Value::string(rowCount));
    dict.set("Cells", textArray(cells));
    dict.set("Coins", textArray(coins));
    dict.set("Hints", pe::Value::string(hints));
    return pe::Value(dict);
}

TEST(LevelDataFromDict, FillsEveryFieldButHints)
{
    // The hint "0:3,2" is well formed, so the empty hint list checked at the end is not the result
    // of a fault. "2:3" means row 2, column 3 and becomes {3, 2, 0}.
    const _Level_Data_ level =
        DataLevel::levelDataFromDict(row("7", "1", "4", "3", {"0:0,1", "2:3"}, {"1,0:R,DL", "3,2:UL:F"}, "0:3,2"));
    EXPECT_EQ(level.id, 7u);
    EXPECT_EQ(level.type, 1u);
    EXPECT_EQ(level.size, pe::Size(4, 3));
    EXPECT_TRUE(sameCells(level.cells, {{0, 0, 0}, {1, 0, 0}, {3, 2, 0}}));
    ASSERT_EQ(level.coins.size(), 2u);
    EXPECT_EQ(level.coins[0].direction, static_cast<std::uint32_t>(DIRECTION_R | DIRECTION_DL));
    EXPECT_EQ(level.coins[1].type, 2u);
    EXPECT_TRUE(level.hints.empty()) << "the row parser leaves hints alone";
}

TEST(LevelDataFromDict, MissingValuesReadAsZero)
{
    pe::test::LogCapture log;
    DataLevel::TextFaults faults;
    // Each of the four number fields counts one fault when absent. The absent Cells and Coins add
    // none; levelDataFromRow refuses those columns by name instead.
    const _Level_Data_ level = DataLevel::levelDataFromDict(pe::Value(pe::ValueDictionary{}), &faults);
    EXPECT_EQ(level.id, 0u);
    EXPECT_EQ(level.size, pe::Size(0, 0));
    EXPECT_TRUE(level.cells.empty());
    EXPECT_TRUE(level.coins.empty());
    EXPECT_EQ(faults.count, 4u) << "Id, Type, Col and Row are empty";
}

// A valid row to start the bad cases from.
pe::Value goodRow()
{
    // A 3 by 3 board with a hole in the middle: 3 + 2 + 3 = 8 cells. The coins stand at column 1,
    // row 0 and column 1, row 2. The hints move coin 0 to (0,0) and coin 1 to (2,2). Hint, limit
    // and bad-row cases all build on this, so changing it shifts their expectations.
    return row("3", "0", "3", "3", {"0:0,1,2", "1:0,2", "2:0,1,2"}, {"1,0:R,D", "1,2:U,L"}, "0:0,0;1:2,2");
}

TEST(LevelDataFromRow, AcceptsAGoodRowWithItsHints)
{
    _Level_Data_ level;
    ASSERT_TRUE(DataLevel::levelDataFromRow(goodRow(), level));
    EXPECT_EQ(level.id, 3u);
    EXPECT_EQ(level.cells.size(), 8u);
    // The coin index comes first in the text and last in the record: "1:2,2" becomes {2, 2, 1}.
    EXPECT_TRUE(sameCells(level.hints, {{0, 0, 0}, {2, 2, 1}})) << describe(level.hints);
}

struct BadRowCase {
    const char* name;
    pe::Value row;
    // Part of the message that the refusal must log, which pins down the reason for it and not
    // merely that the row was refused.
    const char* logged;
};

void PrintTo(const BadRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadLevelRowTest : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(BadLevelRowTest, IsRefusedWithALogLineAndLeavesTheRecord)
{
    pe::test::LogCapture log;
    _Level_Data_ level;
    // Marks the record before the call. A refused row must leave both marks in place, so the
    // result may be written only once all checks have passed.
    level.id = 4242;
    level.cells.push_back({9, 9, 9});
    EXPECT_FALSE(DataLevel::levelDataFromRow(GetParam().row, level)) << GetParam().name;
    EXPECT_EQ(level.id, 4242u);
    EXPECT_EQ(level.cells.size(), 1u);
    EXPECT_TRUE(log.contains(GetParam().logged)) << GetParam().name << ": no \"" << GetParam().logged << "\" logged";
    // Even ten thousand faults end in one line, because the parsers count them and the row reports
    // the sum.
    EXPECT_EQ(log.lines().size(), 1u) << GetParam().name << ": one line for the row, whatever its faults";
}

// Ends every piece with ';', the last one too, so another piece can be appended directly: two
// times x:y gives x:y;x:y;.
std::string manyPieces(int count, const std::string& piece)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece + ";";
    }
    return text;
}

// Gives 0:0, 1:1, 2:2 and then the same again. All lie on a 3 by 3 board, so the fourth entry can
// be refused only as a duplicate.
std::vector<std::string> manyCells(int count)
{
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i) {
        cells.push_back(std::to_string(i % 3) + ":" + std::to_string(i % 3));
    }
    return cells;
}

// Takes the row by value and changes that copy, so a case can replace one column of goodRow() and
// keep the rest valid. A single altered column leaves one possible reason for the refusal.
pe::Value withValue(pe::Value base, const char* key, pe::Value value)
{
    base.dictionaryRef().set(key, std::move(value));
    return base;
}

// Removes the key altogether, which is reported as a missing column; a column that is present but
// empty is a different case.
pe::Value without(pe::Value base, const char* key)
{
    base.dictionaryRef().erase(key);
    return base;
}

// Text faults refuse a row before the board is judged, so EmptyRow reports faults and not missing
// cells. In HugeColumn 4294967297 is 2^32 + 1: cut to 32 bits it would be 1, a valid column, so it
// must count as a fault. HugeCoinPosition uses 4294967295, which still fits an unsigned 32-bit
// number and is refused only because no cell is there. In MalformedCoin the second coin is sound,
// yet one bad entry refuses the row. NegativeSize converts without a fault and fails the size
// check.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelRowTest,
    ::testing::Values(
        BadRowCase{"NoCellsColumn", without(goodRow(), "Cells"), "no \"Cells\" column"},
        BadRowCase{"NoCoinsColumn", without(goodRow(), "Coins"), "no \"Coins\" column"},
        BadRowCase{"NoRowColumn", without(goodRow(), "Row"), "no \"Row\" column"},
        BadRowCase{"EmptyRow", row("", "", "", "", {}, {}), "faults in the level text"},
        BadRowCase{"EmptyTextsButNumbers", row("3", "0", "3", "3", {}, {}), "no cells"},
        BadRowCase{"TenThousandCells", row("3", "0", "3", "3", manyCells(10000), {"0,0:R"}), "appears twice"},
        BadRowCase{"TenThousandCoins",
                   withValue(goodRow(), "Coins", textArray(std::vector<std::string>(10000, "1,0:R"))),
                   "two coins stand on (1,0)"},
        BadRowCase{"HugeColumn", row("3", "0", "3", "3", {"0:0,4294967297"}, {"0,0:R"}), "faults in the level text"},
        BadRowCase{"HugeBoard", row("3", "0", "99999", "3", {"0:0"}, {"0,0:R"}), "1..10 columns"},
        BadRowCase{"CellOutsideBoard", row("3", "0", "3", "3", {"0:0,3"}, {"0,0:R"}), "outside the grid"},
        BadRowCase{"NegativeCell", row("3", "0", "3", "3", {"-1:0"}, {"0,0:R"}), "outside the grid"},
        BadRowCase{"NegativeCoin", row("3", "0", "3", "3", {"0:0,1"}, {"-1,0:R"}), "faults in the level text"},
        BadRowCase{"NegativeSize", row("3", "0", "-3", "3", {"0:0"}, {"0,0:R"}), "1..10 columns"},
        BadRowCase{"NonAsciiType", row("3", "\xe0\xb8\x81", "3", "3", {"0:0"}, {"0,0:R"}), "faults"},
        BadRowCase{"NonAsciiCells", row("3", "0", "3", "3", {"0:0,\xff"}, {"0,0:R"}), "faults"},
        BadRowCase{"UnknownBoardType", row("3", "2", "3", "3", {"0:0"}, {"0,0:R"}), "board type 2"},
        BadRowCase{"CoinOnHole", row("3", "0", "3", "3", {"0:0,1"}, {"2,2:R"}), "stands on no cell"},
        BadRowCase{"NoCoins", row("3", "0", "3", "3", {"0:0,1"}, {}), "no coins"},
        BadRowCase{"MalformedCoin", row("3", "0", "3", "3", {"0:0,1"}, {"0,0", "1,0:L"}),
                   "1 faults in the level text, the first: Level text: skipped coin entry \"0,0\""},
        BadRowCase{"TenThousandBadPieces", row("3", "0", "3", "3", std::vector<std::string>(10000, ""), {"0,0:R"}),
                   "10000 faults in the level text"},
        BadRowCase{"HugeCoinPosition", row("3", "0", "3", "3", {"0:0,1"}, {"4294967295,0:L"}), "stands on no cell"}));

struct HintCase {
    const char* text;
    // The steps that must survive, as column, row and coin index.
    std::vector<GridData_> hints;
    std::size_t faults;
};

void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << pe::test::printableText(c.text);
}

class HintsTextTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintsTextTest, SkipsMalformedStepsOneByOne)
{
    _Level_Data_ level;
    // The parser needs the level for its ranges: with this one, columns and rows run from 0 to 2
    // and the coin index is 0 or 1.
    ASSERT_TRUE(DataLevel::levelDataFromRow(goodRow(), level)); // 3 x 3, two coins
    pe::test::LogCapture log;
    DataLevel::TextFaults faults;
    const auto hints = DataLevel::getHintsFromText(GetParam().text, level, &faults);
    EXPECT_TRUE(sameCells(hints, GetParam().hints)) << GetParam().text << " gave " << describe(hints);
    EXPECT_EQ(faults.count, GetParam().faults) << GetParam().text;
    EXPECT_TRUE(log.lines().empty());
}

// One ';' at the end adds no piece, but ";;" holds two empty ones, both faults. Blanks are not
// trimmed, so " 0:1,1" is refused. Unlike cells and coins, a bad number is not replaced by 0 or a
// limit: the whole step is dropped, since a changed step would point to a wrong move.
// "0:1;0:1,2,3;0;:1,1;0:,1" therefore counts five faults and gives no step.
INSTANTIATE_TEST_SUITE_P(Cases, HintsTextTest,
                         ::testing::Values(HintCase{"", {}, 0}, HintCase{"0:1,2", {{1, 2, 0}}, 0},
                                           HintCase{"1:0,0;0:2,2;", {{0, 0, 1}, {2, 2, 0}}, 0},
                                           HintCase{"0:1,2;junk;1:0,0", {{1, 2, 0}, {0, 0, 1}}, 1},
                                           HintCase{"2:0,0", {}, 1},       // there is no third coin
                                           HintCase{"0:3,0;0:0,3", {}, 2}, // outside the grid
                                           HintCase{"-1:0,0;0:-1,0", {}, 2}, HintCase{"0:1;0:1,2,3;0;:1,1;0:,1", {}, 5},
                                           HintCase{"99999999999999999999:0,0", {}, 1},
                                           HintCase{"0:\xc2\xb9,1; 0:1,1", {}, 2}, // non-ASCII digit, leading blank
                                           HintCase{";;", {}, 2}));

TEST(HintsText, TenThousandMalformedPieces)
{
    _Level_Data_ level;
    ASSERT_TRUE(DataLevel::levelDataFromRow(goodRow(), level));
    pe::test::LogCapture log;
    DataLevel::TextFaults faults;
    // 10000 pieces of four bytes and the last step of five make 40005 bytes, still below the
    // limit, so each bad piece is counted and the good one at the end is reached.
    const auto hints = DataLevel::getHintsFromText(manyPieces(10000, "x:y") + "1:2,2", level, &faults);
    EXPECT_EQ(faults.count, 10000u);
    EXPECT_TRUE(sameCells(hints, {{2, 2, 1}}));
}

// Past the level text limit every parser refuses its whole input with one
// fault, however many pieces it holds: ten megabytes of ';' would otherwise
// be millions of pieces, each formatted into a fault of its own.
TEST(LevelTextLimit, EveryParserRefusesAnOversizeInputWithOneFault)
{
    // One byte past the limit, made of the separator that the hint parser splits at; the commas
    // below do the same for directions and columns.
    const std::string separators(DataLevel::kMaxLevelTextBytes + 1, ';');
    const std::string commas(DataLevel::kMaxLevelTextBytes + 1, ',');
    // 65536 empty entries and one more: there are hardly any bytes of text, so what is refused
    // here is the number of entries. "0:0" alone would be a valid cell, so reading nothing shows
    // that the input was refused before any entry was parsed.
    pe::Value::Array manyEntries(DataLevel::kMaxLevelTextBytes, pe::Value::string(""));
    manyEntries.push_back(pe::Value::string("0:0"));
    _Level_Data_ level;
    ASSERT_TRUE(DataLevel::levelDataFromRow(goodRow(), level));
    pe::test::LogCapture log;
    struct Case {
        const char* name;
        // Returns the number of entries read, or the direction bits for the direction parser, so 0
        // means for each of them that nothing was taken from the input.
        std::function<std::size_t(DataLevel::TextFaults&)> parse; // what it read
    };
    const Case cases[] = {
        {"hints", [&](DataLevel::TextFaults& f) { return DataLevel::getHintsFromText(separators, level, &f).size(); }},
        {"directions", [&](DataLevel::TextFaults& f) { return std::size_t(DataLevel::stringToDirection(commas, &f)); }},
        {"cells, many entries",
         [&](DataLevel::TextFaults& f) { return DataLevel::getCellsFromArray(pe::Value(manyEntries), &f).size(); }},
        {"cells, one long entry",
         [&](DataLevel::TextFaults& f) { return DataLevel::getCellsFromArray(textArray({"0:" + commas}), &f).size(); }},
        {"coins, many entries",
         [&](DataLevel::TextFaults& f) { return DataLevel::getCoinsFromArray(pe::Value(manyEntries), &f).size(); }},
    };
    for (const Case& c : cases) {
        DataLevel::TextFaults faults;
        EXPECT_EQ(c.parse(faults), 0u) << c.name;
        EXPECT_EQ(faults.count, 1u) << c.name;
        EXPECT_NE(faults.first.find("refused"), std::string::npos) << c.name << ": " << faults.first;
    }
    // At the limit the text is still read piece by piece.
    DataLevel::TextFaults faults;
    // Exactly 65536 separators are allowed, and each one ends an empty piece, so the count of
    // faults equals the limit.
    DataLevel::getHintsFromText(std::string(DataLevel::kMaxLevelTextBytes, ';'), level, &faults);
    EXPECT_EQ(faults.count, DataLevel::kMaxLevelTextBytes);
}

TEST(LevelDataFromRow, BadHintsAreSkippedAndTheLevelStillReads)
{
    pe::test::LogCapture log;
    _Level_Data_ level;
    ASSERT_TRUE(
        DataLevel::levelDataFromRow(withValue(goodRow(), "Hints", pe::Value::string("0:0,0;9:9,9;bad")), level));
    EXPECT_TRUE(sameCells(level.hints, {{0, 0, 0}}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("2 hint steps skipped, the first: Level text: skipped hint \"9:9,9\""));
}

TEST(LevelDataFromRow, NoHintsColumnMeansNoHintsFromTheReader)
{
    // Solving is the move-game model's business, not the reader's.
    _Level_Data_ level;
    // An old hint is put in the record first: a successful read must replace the whole list, not
    // leave earlier steps standing.
    level.hints = {{1, 1, 0}};
    ASSERT_TRUE(DataLevel::levelDataFromRow(without(goodRow(), "Hints"), level));
    EXPECT_TRUE(level.hints.empty());
}

struct PlayableCase {
    const char* name;
    std::uint32_t type;
    pe::Size size;
    std::vector<GridData_> cells;
    // Column and row of each coin. The other coin fields keep their defaults, as these cases are
    // about positions only.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> coinsAt;
    bool playable;
};

void PrintTo(const PlayableCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayableLevelTest : public ::testing::TestWithParam<PlayableCase> {};

TEST_P(PlayableLevelTest, ChecksBoardCellsAndCoins)
{
    const PlayableCase& c = GetParam();
    _Level_Data_ level;
    level.type = c.type;
    level.size = c.size;
    level.cells = c.cells;
    // Positions are unsigned here, while cells use signed numbers, so a coin cannot be placed at a
    // negative position in these cases.
    for (const auto& [x, y] : c.coinsAt) {
        _Coin_Data_ coin;
        coin.gridX = x;
        coin.gridY = y;
        level.coins.push_back(coin);
    }
    std::string reason;
    EXPECT_EQ(DataLevel::isLevelDataPlayable(level, &reason), c.playable) << c.name << ": " << reason;
    // The reason is filled exactly when the level is refused, so a caller can log it without a
    // second test.
    EXPECT_EQ(reason.empty(), c.playable) << c.name;
}

// The limits are tried from both sides. On a 10 by 12 board the last cell is (9,11) and passes,
// while 11 columns or 13 rows fail. CellBelowGrid has row 2 on a board whose rows are 0 and 1. In
// TwoCoinsOneCell a second cell is free, so the level fails because the coins share a place and
// not for lack of room. Board types 0 and 1 pass and 3 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayableLevelTest,
    ::testing::Values(PlayableCase{"OneCellOneCoin", 0, {1, 1}, {{0, 0, 0}}, {{0, 0}}, true},
                      PlayableCase{"Hexagonal", 1, {2, 2}, {{0, 0, 0}, {1, 1, 0}}, {{1, 1}}, true},
                      PlayableCase{"LargestBoard", 0, {10, 12}, {{9, 11, 0}}, {{9, 11}}, true},
                      PlayableCase{"TooManyColumns", 0, {11, 12}, {{0, 0, 0}}, {{0, 0}}, false},
                      PlayableCase{"TooManyRows", 0, {10, 13}, {{0, 0, 0}}, {{0, 0}}, false},
                      PlayableCase{"ZeroSize", 0, {0, 0}, {{0, 0, 0}}, {{0, 0}}, false},
                      PlayableCase{"BoardType3", 3, {1, 1}, {{0, 0, 0}}, {{0, 0}}, false},
                      PlayableCase{"NoCells", 0, {2, 2}, {}, {{0, 0}}, false},
                      PlayableCase{"DuplicateCell", 0, {2, 2}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0}}, false},
                      PlayableCase{"CellBelowGrid", 0, {2, 2}, {{0, 2, 0}}, {{0, 0}}, false},
                      PlayableCase{"NoCoins", 0, {2, 2}, {{0, 0, 0}}, {}, false},
                      PlayableCase{"CoinOffTheCells", 0, {2, 2}, {{0, 0, 0}}, {{1, 1}}, false},
                      PlayableCase{"TwoCoinsOneCell", 0, {2, 2}, {{0, 0, 0}, {1, 0, 0}}, {{0, 0}, {0, 0}}, false}));

} // namespace
