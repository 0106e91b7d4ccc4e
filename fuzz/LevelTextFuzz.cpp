// Fuzzes the level-text parsers with one level row per input: the lines of
// the input are the texts of "Id", "Type", "Col", "Row", "Cells", "Coins"
// and "Hints", in that order (missing lines are missing columns). The row
// goes through the same conversion as a level read, then the grid model
// runs the powering rule for every coin of an accepted level.
//
//   ./LevelTextFuzz -max_total_time=60 corpus-work fuzz/corpus/LevelTextFuzz

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/data/DataLevel.h"
#include "game/data/StandardUtils.h"
#include "game/model/BoardBase.h"
#include "game/model/CellBase.h"
#include "game/model/CoinBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kColumns[] = {"Id", "Type", "Col", "Row", "Cells", "Coins", "Hints"};

pe::Value splitArray(const std::string& text)
{
    std::vector<std::string> pieces;
    StandardUtils::split(text, ';', pieces);
    pe::Value::Array array;
    for (std::string& piece : pieces) {
        array.push_back(pe::Value::string(std::move(piece)));
    }
    return pe::Value(std::move(array));
}

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void runPowering(const _Level_Data_& level)
{
    BoardBase board;
    board.setBoardSize(static_cast<std::int32_t>(level.size.width), static_cast<std::int32_t>(level.size.height));
    board.setBoardType(static_cast<std::int32_t>(level.type));
    board.setGridsData(level.cells);
    std::vector<std::unique_ptr<CoinBase>> coins;
    for (const _Coin_Data_& data : level.coins) {
        std::unique_ptr<CoinBase> coin = CoinBase::create(data);
        require(coin != nullptr);
        coin->setGridPos(static_cast<int>(data.gridX), static_cast<int>(data.gridY));
        CellBase* cell = board.getCell(coin->x, coin->y);
        require(cell != nullptr && !cell->isCoinPlaced());
        cell->setPlacedCoin(coin.get());
        coins.push_back(std::move(coin));
    }
    for (const auto& coin : coins) {
        bool blocked = false;
        for (const auto& step : board.getPoweringDirection(coin->getGridData(), coin->direction, &blocked)) {
            require((coin->direction & step.direction) != 0);
            require(board.isCellAvailable(step.x, step.y));
        }
    }
    std::unique_ptr<BoardBase> copy = board.clone();
    require(copy != nullptr && copy->getCells().size() == board.getCells().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        pe::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    StandardUtils::split(input, '\n', lines);
    // A level read refuses such a row before it splits anything
    // (getDictFromRec); the parsers below refuse it again on their own.
    for (const std::string& line : lines) {
        if (line.size() > DataLevel::kMaxLevelTextBytes) {
            DataLevel::TextFaults refused;
            require(DataLevel::getHintsFromText(line, _Level_Data_(), &refused).empty() && refused.count == 1);
            return 0;
        }
    }

    pe::ValueDictionary dict;
    for (std::size_t i = 0; i < lines.size() && i < std::size(kColumns); ++i) {
        const std::string column = kColumns[i];
        if (column == "Cells" || column == "Coins") {
            dict.set(column, splitArray(lines[i]));
        } else {
            dict.set(column, pe::Value::string(lines[i]));
        }
    }
    const pe::Value row{dict};

    // Each parser on its own first (the level reader is made of them), so
    // that a fault in one is found even where the whole row would be refused
    // before reaching it.
    DataLevel::TextFaults faults;
    for (const _Coin_Data_& coin : DataLevel::getCoinsFromArray(row["Coins"], &faults)) {
        require(coin.type == 0 || coin.type == 2);
    }
    DataLevel::getCellsFromArray(row["Cells"], &faults);
    if (lines.size() > 5) {
        DataLevel::stringToDirection(lines[5], &faults);
    }

    _Level_Data_ level;
    level.id = 0xdeadbeef;
    if (!DataLevel::levelDataFromRow(row, level)) {
        require(level.id == 0xdeadbeef && level.cells.empty());
        return 0;
    }
    require(DataLevel::isLevelDataPlayable(level));
    for (const GridData_& hint : level.hints) {
        require(hint.value >= 0 && static_cast<std::size_t>(hint.value) < level.coins.size());
        require(hint.x >= 0 && hint.x < level.size.width && hint.y >= 0 && hint.y < level.size.height);
    }
    runPowering(level);
    return 0;
}
