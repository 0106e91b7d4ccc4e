/*
 * Tests the text code that carries one level: LevelCode::encode turns a record into a version
 * character and URL-safe letters, and decode gives back the record or an error. Good records make
 * the round trip and are compared as text. Bad codes are mostly built from hand-packed bytes
 * passed through LevelCode::seal, so that they get past the checksum and reach the check under
 * test. The last test ties each error to a message in the string tables of four languages.
 */
#include "game/model/rules/LevelCode.h"

#include "engine/base/Value.h"
#include "engine/io/PlistReader.h"
#include "game/model/rules/LevelText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace pe::test {
namespace {

using levels::LevelCode;
using levels::LevelCodeError;

// Every field of the record, hints and aux values included.
std::string wholeRecord(const _Level_Data_& level)
{
    // The aux values are appended by hand, coin by coin in record order, so that a lost value or a
    // changed coin order shows up as a text difference.
    std::string text = levels::LevelText::line(level, level.hints) + " aux";
    for (const _Coin_Data_& coin : level.coins)
        text += " " + std::to_string(coin.type) + "/" + std::to_string(coin.auxX) + "," + std::to_string(coin.auxY);
    return text;
}

// Builds a record directly, with no check of its content. The cells keep the order given, which
// the round trip has to preserve. In a hint the third number is the index of the coin to move.
_Level_Data_ level(std::uint32_t id, std::uint32_t type, int columns, int rows, std::vector<GridData_> cells,
                   std::vector<_Coin_Data_> coins, std::vector<GridData_> hints = {})
{
    _Level_Data_ l;
    l.id = id;
    l.type = type;
    l.size = pe::Size(static_cast<float>(columns), static_cast<float>(rows));
    l.cells = std::move(cells);
    l.coins = std::move(coins);
    l.hints = std::move(hints);
    return l;
}

// Takes the position first for readable tables and reorders the arguments to the member order of
// _Coin_Data_, where kind and direction lead and the position comes last.
_Coin_Data_ coin(std::uint32_t x, std::uint32_t y, std::uint32_t direction, std::uint32_t type = 0,
                 std::uint32_t auxX = 0, std::uint32_t auxY = 0)
{
    return _Coin_Data_{type, direction, auxX, auxY, x, y};
}

// Every place of a columns x rows grid in reading order.
std::vector<GridData_> fullGrid(int columns, int rows)
{
    std::vector<GridData_> cells;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            cells.push_back({x, y, 0});
    return cells;
}

// A version 1 record, packed as LevelCode packs it: values as 7-bit groups.
std::string varints(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    for (std::uint32_t value : values) {
        // The low seven bits go first, and the high bit says that another group follows. 256
        // becomes 0x80 0x02: its low seven bits are 0, and 256 >> 7 is 2. Zero skips the loop and
        // still yields one byte, and 0xffffffff takes five.
        while (value >= 0x80) {
            out += static_cast<char>((value & 0x7f) | 0x80);
            value >>= 7;
        }
        out += static_cast<char>(value);
    }
    return out;
}

// id 7, square, 2 x 1, both cells as a bitmap, one coin on (0, 0) powering right.
const std::string kHeader = varints({7, 0, 2, 1, 1}) + '\x03';
// The coin count comes first, then kind, direction, column and row of the one coin.
const std::string kOneCoin = varints({1, 0, DIRECTION_R, 0, 0});
// A hint count of zero, which ends the record.
const std::string kNoHints = varints({0});

struct RoundTripCase {
    const char* name;
    _Level_Data_ level;
};

TEST(LevelCodeTest, RecordsComeBackFieldForField)
{
    // The cases cover both ways to store cells. A bitmap says only which places are cells, so a
    // board listed out of reading order needs another form to keep its order. The large ids check
    // values that take several 7-bit groups, up to the full 32 bits.
    const RoundTripCase cases[] = {
        {"square, cells in reading order",
         level(1, 0, 3, 2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {coin(0, 0, DIRECTION_R), coin(1, 1, 1)})},
        {"cells out of reading order keep their order",
         level(2, 0, 3, 2, {{2, 0, 0}, {0, 0, 0}, {1, 1, 0}}, {coin(2, 0, DIRECTION_L | DIRECTION_DL)})},
        {"hexagonal, force-turn coin, hints",
         level(3, 1, 4, 3, fullGrid(4, 3), {coin(0, 0, DIRECTION_R, 2), coin(3, 2, DIRECTION_UL | DIRECTION_L)},
               {{2, 2, 1}, {1, 0, 1}})},
        {"coins with aux values",
         level(4, 0, 2, 2, fullGrid(2, 2), {coin(0, 0, DIRECTION_D, 0, 7, 8), coin(1, 1, DIRECTION_U)})},
        {"the largest board, every cell and every direction",
         level(1'000'123, 0, 10, 12, fullGrid(10, 12),
               {coin(0, 0, 0xff), coin(9, 11, DIRECTION_UL, 2), coin(5, 6, DIRECTION_UR | DIRECTION_DR)},
               {{9, 0, 0}, {0, 11, 2}})},
        {"the highest id", level(0xffffffffu, 0, 1, 1, {{0, 0, 0}}, {coin(0, 0, DIRECTION_U)})},
    };
    for (const RoundTripCase& c : cases) {
        const std::string code = LevelCode::encode(c.level);
        EXPECT_EQ(code.front(), LevelCode::kVersion) << c.name;
        // Letters, digits, '-' and '_' need no escaping in a URL; '+', '/' and '=' must not
        // appear.
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << c.name << ": " << code;
        const levels::LevelCodeResult read = LevelCode::decode(code);
        // An assertion, because the lines below dereference read.level, which a failed decode
        // leaves empty.
        ASSERT_EQ(read.error, LevelCodeError::None) << c.name << ": " << read.detail;
        ASSERT_TRUE(read.level) << c.name;
        EXPECT_EQ(wholeRecord(*read.level), wholeRecord(c.level)) << c.name;
        EXPECT_EQ(read.level->size.width, c.level.size.width) << c.name;
    }
}

TEST(LevelCodeTest, ABoardInReadingOrderIsShort)
{
    // 120 cells take 15 bytes as bits; with three coins and two hints the
    // code stays below a hundred characters.
    const _Level_Data_ largest =
        level(5, 0, 10, 12, fullGrid(10, 12), {coin(0, 0, 0xff), coin(9, 11, DIRECTION_UL, 2), coin(5, 6, 1)},
              {{9, 0, 0}, {0, 11, 2}});
    // A hundred characters of six bits hold at most 75 bytes. Writing 120 cells with even one byte
    // per coordinate would take 240, so this fails if the bitmap is not used.
    EXPECT_LT(LevelCode::encode(largest).size(), 100u);
}

TEST(LevelCodeTest, SpacesAroundAPastedCodeAreIgnored)
{
    const std::string code = LevelCode::encode(level(9, 0, 1, 1, {{0, 0, 0}}, {coin(0, 0, DIRECTION_U)}));
    // Only blanks and line ends around the code are dropped; a space between its letters is
    // refused, as the table of bad codes shows.
    const levels::LevelCodeResult read = LevelCode::decode("  " + code + "\r\n");
    ASSERT_TRUE(read.level) << read.detail;
    EXPECT_EQ(read.level->id, 9u);
}

struct BadCodeCase {
    const char* name;
    std::string code;
    LevelCodeError error;
};

TEST(LevelCodeTest, BadCodesSayWhatIsWrong)
{
    // The base for most bad codes. It is decoded once before use, since a case derived from an
    // already broken code would prove nothing.
    const std::string good = LevelCode::seal(kHeader + kOneCoin + kNoHints);
    ASSERT_EQ(LevelCode::decode(good).error, LevelCodeError::None) << LevelCode::decode(good).detail;
    std::string mistyped = good;
    // Picks a letter that surely differs and is still in the alphabet, so only the checksum can
    // notice the change. Index 0 is the version, which must stay intact.
    mistyped[4] = mistyped[4] == 'A' ? 'B' : 'A';
    // The last letter's low bits lie beyond the bytes: another letter there
    // would give the same bytes, and is refused all the same.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string lastLetter = good;
    // The record has 6 + 5 + 1 = 12 bytes and the checksum adds 4. These 128 bits need 22 letters
    // of six bits, 132 in all, which leaves four spare bits in the last letter.
    ASSERT_EQ((lastLetter.size() - 1) % 4, 2u) << "sixteen bytes: the last letter carries four spare bits";
    // Flipping the lowest bit of the letter's index touches a spare bit only and keeps the index
    // within 0 to 63, as with 'A' and 'B'.
    lastLetter.back() = alphabet[alphabet.find(lastLetter.back()) ^ 1];
    // The expected errors also fix the order of the checks. The oversized boards have no cells
    // either, yet they give OverLimits, not Refused. The four billion columns are rejected
    // although the record stops right after the flag, so the size is judged before the rest is
    // read. In the value above 32 bits, the fifth group may carry only four bits, 0x0f at most,
    // and 0x7f has seven. Refused is for records that unpack properly but describe a level that
    // cannot be used.
    const BadCodeCase cases[] = {
        {"empty", "", LevelCodeError::Malformed},
        {"only spaces", "  \n", LevelCodeError::Malformed},
        {"a character outside the alphabet", good.substr(0, 5) + "$" + good.substr(6), LevelCodeError::Malformed},
        {"a space inside", good.substr(0, 5) + " " + good.substr(5), LevelCodeError::Malformed},
        {"standard base64 characters", good.substr(0, 5) + "+/" + good.substr(7), LevelCodeError::Malformed},
        {"too long", good + std::string(LevelCode::kMaxCodeLength, 'A'), LevelCodeError::Malformed},
        {"the version alone", "1", LevelCodeError::Malformed},
        {"shorter than a checksum", "1AAA", LevelCodeError::Malformed},
        {"a mistyped letter", mistyped, LevelCodeError::Checksum},
        {"a last letter with other spare bits", lastLetter, LevelCodeError::Checksum},
        {"a later version", "2" + good.substr(1), LevelCodeError::UnknownVersion},
        {"a version that is a letter", "z" + good.substr(1), LevelCodeError::UnknownVersion},
        {"eleven columns", LevelCode::seal(varints({7, 0, 11, 1, 0, 0, 0, 0})), LevelCodeError::OverLimits},
        {"thirteen rows", LevelCode::seal(varints({7, 0, 1, 13, 0, 0, 0, 0})), LevelCodeError::OverLimits},
        {"four billion columns", LevelCode::seal(varints({7, 0, 0xffffffffu, 1, 0})), LevelCodeError::OverLimits},
        {"cut short", LevelCode::seal(kHeader + kOneCoin), LevelCodeError::Malformed},
        {"bytes after the end", LevelCode::seal(kHeader + kOneCoin + kNoHints + '\0'), LevelCodeError::Malformed},
        {"an unknown flag", LevelCode::seal(varints({7, 0, 2, 1, 4})), LevelCodeError::Malformed},
        {"a count larger than the code", LevelCode::seal(kHeader + varints({0xffffffffu, 0})),
         LevelCodeError::Malformed},
        {"a value of six groups", LevelCode::seal(std::string("\xff\xff\xff\xff\xff\x01", 6)),
         LevelCodeError::Malformed},
        {"a value above 32 bits", LevelCode::seal(std::string("\xff\xff\xff\xff\x7f", 5)), LevelCodeError::Malformed},
        {"no cells", LevelCode::seal(varints({7, 0, 2, 1, 1}) + '\0' + kOneCoin + kNoHints), LevelCodeError::Refused},
        {"no coins", LevelCode::seal(kHeader + varints({0, 0})), LevelCodeError::Refused},
        {"a board type of 2", LevelCode::seal(varints({7, 2, 2, 1, 1}) + '\x03' + kOneCoin + kNoHints),
         LevelCodeError::Refused},
        {"a coin on a hole", LevelCode::seal(varints({7, 0, 2, 1, 1}) + '\x01' + varints({1, 0, 4, 1, 0}) + kNoHints),
         LevelCodeError::Refused},
        {"a cell off the grid", LevelCode::seal(varints({7, 0, 2, 1, 0, 1, 6, 0}) + kOneCoin + kNoHints),
         LevelCodeError::Refused},
        {"a coin kind the level text cannot write", LevelCode::seal(kHeader + varints({1, 1, 4, 0, 0}) + kNoHints),
         LevelCodeError::Refused},
        {"a coin without directions", LevelCode::seal(kHeader + varints({1, 0, 0, 0, 0}) + kNoHints),
         LevelCodeError::Refused},
        {"a direction above the eight", LevelCode::seal(kHeader + varints({1, 0, 256, 0, 0}) + kNoHints),
         LevelCodeError::Refused},
        {"a hint for a coin the level lacks", LevelCode::seal(kHeader + kOneCoin + varints({1, 2, 2, 0})),
         LevelCodeError::Refused},
        {"a hint to no cell", LevelCode::seal(kHeader + kOneCoin + varints({1, 0, 4, 0})), LevelCodeError::Refused},
    };
    for (const BadCodeCase& c : cases) {
        const levels::LevelCodeResult read = LevelCode::decode(c.code);
        EXPECT_EQ(read.error, c.error) << c.name << ": " << read.detail;
        // A failed decode must hand out no level at all, not even a partly filled one, and must
        // give both a detail text and a message key for the player.
        EXPECT_FALSE(read.level) << c.name;
        EXPECT_FALSE(read.detail.empty()) << c.name;
        EXPECT_NE(read.messageKey(), nullptr) << c.name;
    }
}

// The player reads each error in their language: every key is in all four tables.
TEST(LevelCodeTest, EveryErrorHasItsMessageInEveryLanguage)
{
    // Listed by hand: a new error value is checked only once it is added here. None is left out
    // because it has no message, as the next check confirms.
    const LevelCodeError errors[] = {LevelCodeError::Malformed, LevelCodeError::Checksum,
                                     LevelCodeError::UnknownVersion, LevelCodeError::OverLimits,
                                     LevelCodeError::Refused};
    EXPECT_EQ(levels::LevelCodeResult::messageKeyOf(LevelCodeError::None), nullptr);
    for (const char* language : {"en", "th", "es", "ja"}) {
        // The tables are read from the source tree through a path set by the build, so the test
        // does not depend on the working directory.
        const pe::Value table =
            pe::PlistReader::readFile(std::string(PELMORA_SOURCE_DIR) + "/art/strings/" + language + "/Levels.plist");
        ASSERT_TRUE(table.isDictionary()) << language;
        for (LevelCodeError error : errors) {
            const char* key = levels::LevelCodeResult::messageKeyOf(error);
            // Must stop the test on a null key, because the key is used for the lookup right
            // after.
            ASSERT_NE(key, nullptr);
            EXPECT_FALSE(table[key].asText().empty()) << language << ": " << key;
        }
    }
}

} // namespace
} // namespace pe::test
