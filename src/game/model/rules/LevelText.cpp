/*
 * Converts level records to single-line text and back, and builds a text key for comparing
 * puzzles. The line writer joins the scalar fields with the pieces made for cells, coins and
 * hints, and the coin writer in turn relies on the direction writer. Reading goes the other way:
 * the line is cut at its bars, the pieces are put into a dictionary row, and DataLevel decides
 * whether that row is a level. Nothing is kept between calls, so they can be made in any order.
 */
#include "game/model/rules/LevelText.h"

#include "engine/base/Value.h"
#include "game/data/DataLevel.h"
#include "game/data/StandardUtils.h"

#include <algorithm>
#include <map>

namespace levels {

namespace {
// Indexed by bit number: mask 1 gives U and mask 128 gives UL. Changing the order would change the
// meaning of the text written for every mask.
const char* const kDirectionNames[] = {"U", "UR", "R", "DR", "D", "DL", "L", "UL"};
// The same number as the force-turn kind that RulesLevel::create accepts, so the two have to
// change together.
constexpr std::uint32_t kForceTurnKind = 2;
} // namespace

// Only the low eight bits have names; higher bits are dropped, and a mask of 0 gives an empty
// string. Mask 5 has bits 0 and 2 set and becomes "U,R".
std::string LevelText::directions(std::uint32_t mask)
{
    std::string text;
    for (int bit = 0; bit < 8; ++bit) {
        if ((mask & (1U << bit)) != 0) {
            if (!text.empty()) {
                text += ',';
            }
            text += kDirectionNames[bit];
        }
    }
    return text;
}

// Cells (2,1), (0,0), (1,1) become "0:0;1:2,1": the map sorts the rows, while the columns 2 and 1
// stay as listed.
std::string LevelText::cells(const _Level_Data_& level)
{
    // Rows in ascending order, each with its columns in the record's order.
    std::map<int, std::vector<int>> rows;
    for (const GridData_& cell : level.cells) {
        rows[cell.y].push_back(cell.x);
    }
    std::string text;
    for (const auto& [row, columns] : rows) {
        if (!text.empty()) {
            text += ';';
        }
        text += std::to_string(row) + ':';
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += std::to_string(columns[i]);
        }
    }
    return text;
}

// A coin at (3,4) with mask 5 gives "3,4:U,R", and a force-turn coin ends in ":F". If either aux
// value is set both are written, so aux values 1 and 0 give "3,4,1,0:U,R".
std::string LevelText::coins(const _Level_Data_& level)
{
    std::string text;
    for (const _Coin_Data_& coin : level.coins) {
        if (!text.empty()) {
            text += ';';
        }
        text += std::to_string(coin.gridX) + ',' + std::to_string(coin.gridY);
        // The aux values only when a coin has them, so levels without stay as they were written.
        if (coin.auxX != 0 || coin.auxY != 0) {
            text += ',' + std::to_string(coin.auxX) + ',' + std::to_string(coin.auxY);
        }
        text += ':' + directions(coin.direction);
        if (coin.type == kForceTurnKind) {
            text += ":F";
        }
    }
    return text;
}

// Steps keep their order, since they are moves to be played one after another. Coin 1 moved to
// (3,4) is written "1:3,4".
std::string LevelText::hints(const std::vector<GridData_>& steps)
{
    std::string text;
    for (const GridData_& step : steps) {
        if (!text.empty()) {
            text += ';';
        }
        text += std::to_string(step.value) + ':' + std::to_string(step.x) + ',' + std::to_string(step.y);
    }
    return text;
}

std::string LevelText::line(const _Level_Data_& level, const std::vector<GridData_>& steps)
{
    // The size is cut to whole numbers, as RulesLevel::create does when it reads the record.
    return std::to_string(level.id) + " | " + std::to_string(level.type) + " | "
           + std::to_string(static_cast<int>(level.size.width)) + " | "
           + std::to_string(static_cast<int>(level.size.height)) + " | " + cells(level) + " | " + coins(level) + " | "
           + hints(steps);
}

std::string LevelText::puzzleKey(const _Level_Data_& level)
{
    std::vector<std::string> coinTexts;
    for (const _Coin_Data_& coin : level.coins) {
        coinTexts.push_back(std::to_string(coin.gridX) + ',' + std::to_string(coin.gridY) + ':'
                            + std::to_string(coin.direction) + ':' + std::to_string(coin.type));
    }
    // The coins' order does not change the puzzle.
    std::sort(coinTexts.begin(), coinTexts.end());
    // The cell writer sorts rows but keeps the column order of the record, so the cells are sorted
    // here first. Otherwise the same board listed in another order would get another key.
    std::vector<GridData_> sortedCells = level.cells;
    std::sort(sortedCells.begin(), sortedCells.end(),
              [](const GridData_& a, const GridData_& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // A copy takes the sorted cells, which leaves the caller's record untouched.
    _Level_Data_ shape = level;
    shape.cells = sortedCells;
    std::string key = std::to_string(level.type) + '|' + std::to_string(static_cast<int>(level.size.width)) + 'x'
                      + std::to_string(static_cast<int>(level.size.height)) + '|' + cells(shape) + '|';
    for (const std::string& text : coinTexts) {
        key += text + ';';
    }
    return key;
}

std::optional<_Level_Data_> LevelText::parseLine(const std::string& line)
{
    const auto trim = [](const std::string& text) {
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    std::vector<std::string> fields;
    StandardUtils::split(line, '|', fields);
    // The hints field may be left out, so six fields are enough; the loop below then fills in an
    // empty string for the seventh.
    if (fields.size() < 6 || fields.size() > 7) {
        return std::nullopt;
    }
    static const char* const kNames[] = {"Id", "Type", "Col", "Row", "Cells", "Coins", "Hints"};
    pe::Value row{pe::ValueDictionary{}};
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string field = i < fields.size() ? trim(fields[i]) : std::string();
        // Cells and coins go in as arrays of pieces cut at semicolons; the other five fields,
        // numbers included, go in as plain strings.
        if (i == 4 || i == 5) {
            std::vector<std::string> pieces;
            StandardUtils::split(field, ';', pieces);
            pe::Value::Array values;
            for (const std::string& piece : pieces) {
                values.push_back(pe::Value::string(piece));
            }
            row.dictionaryRef().set(kNames[i], pe::Value(std::move(values)));
        } else {
            row.dictionaryRef().set(kNames[i], pe::Value::string(field));
        }
    }
    _Level_Data_ level;
    if (!DataLevel::levelDataFromRow(row, level)) {
        return std::nullopt;
    }
    return level;
}

} // namespace levels
