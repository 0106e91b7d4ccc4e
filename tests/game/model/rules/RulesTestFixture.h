#pragma once

#include "game/data/LevelData.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace pe::test {

struct CoinPlacement {
    int x;
    int y;
    std::uint32_t mask;
    bool forceTurn = false;
};

// A level drawn as rows of text: '.' is a cell, '#' a hole.
inline _Level_Data_ drawLevel(std::uint32_t type, const std::vector<std::string>& rows,
                              const std::vector<CoinPlacement>& coins)
{
    _Level_Data_ level;
    level.id = 1;
    level.type = type;
    level.size = pe::Size(static_cast<float>(rows.empty() ? 0 : rows.front().size()), static_cast<float>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '.') {
                level.cells.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0});
            }
        }
    }
    for (const CoinPlacement& placement : coins) {
        _Coin_Data_ coin;
        coin.type = placement.forceTurn ? 2 : 0;
        coin.direction = placement.mask;
        coin.gridX = static_cast<std::uint32_t>(placement.x);
        coin.gridY = static_cast<std::uint32_t>(placement.y);
        level.coins.push_back(coin);
    }
    return level;
}

// A random board for the agreement tests: each position is a hole with odds
// 1 in holeOdds; `cells` lists the other positions in random order, so the
// first few are where coins go.
struct RandomBoard {
    std::vector<std::string> picture;
    std::vector<std::pair<int, int>> cells;
};

inline RandomBoard randomBoard(std::mt19937& random, int columns, int rows, unsigned holeOdds)
{
    RandomBoard board;
    board.picture.assign(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (random() % holeOdds == 0) {
                board.picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
            } else {
                board.cells.push_back({x, y});
            }
        }
    }
    std::shuffle(board.cells.begin(), board.cells.end(), random);
    return board;
}

} // namespace pe::test
