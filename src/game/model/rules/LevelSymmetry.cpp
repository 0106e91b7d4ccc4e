#include "game/model/rules/LevelSymmetry.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace levels {

namespace {

constexpr std::uint32_t kHexBoard = 1;
constexpr int kSquareTransforms = 8;
constexpr int kHexTransforms = 4;

struct Vector {
    int x;
    int y;
};

// The step of each direction bit (bit i is 1 << i): on square boards in
// cells, on hexagonal boards in half cells across and rows down.
constexpr std::array<Vector, 8> kSquareSteps = {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
constexpr std::array<Vector, 8> kHexSteps = {{{0, 0}, {1, -1}, {2, 0}, {1, 1}, {0, 0}, {-1, 1}, {-2, 0}, {-1, -1}}};

// Square: the eight maps of the square's symmetry group, as (a, b, c, d)
// in x' = a x + b y, y' = c x + d y. Hexagonal: the first four (identity,
// the two mirrors and their product) keep rows as rows.
constexpr std::array<std::array<int, 4>, 8> kMaps = {{{1, 0, 0, 1},
                                                      {-1, 0, 0, 1},
                                                      {1, 0, 0, -1},
                                                      {-1, 0, 0, -1},
                                                      {0, 1, 1, 0},
                                                      {0, -1, 1, 0},
                                                      {0, 1, -1, 0},
                                                      {0, -1, -1, 0}}};

Vector apply(int transform, Vector v)
{
    const auto& m = kMaps[static_cast<std::size_t>(transform)];
    return {m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y};
}

// Where a cell sits: square boards by column and row, hexagonal boards in
// half cells across (shifted rows add one) and rows down.
Vector centre(const _Level_Data_& level, int x, int y)
{
    if (level.type != kHexBoard) {
        return {x, y};
    }
    const int rows = static_cast<int>(level.size.height);
    const int shifted = (((y % 2) + 2) % 2) == (((rows % 2) + 2) % 2) ? 1 : 0;
    return {2 * x + shifted, y};
}

} // namespace

int LevelSymmetry::transformCount(std::uint32_t boardType)
{
    return boardType == kHexBoard ? kHexTransforms : kSquareTransforms;
}

std::uint32_t LevelSymmetry::transformMask(std::uint32_t boardType, int transform, std::uint32_t mask)
{
    const auto& steps = boardType == kHexBoard ? kHexSteps : kSquareSteps;
    std::uint32_t result = 0;
    for (std::size_t bit = 0; bit < steps.size(); ++bit) {
        if ((mask & (1U << bit)) == 0 || (steps[bit].x == 0 && steps[bit].y == 0)) {
            continue; // U and D have no step on a hexagonal board
        }
        const Vector turned = apply(transform, steps[bit]);
        for (std::size_t to = 0; to < steps.size(); ++to) {
            if (steps[to].x == turned.x && steps[to].y == turned.y) {
                result |= 1U << to;
            }
        }
    }
    return result;
}

std::string LevelSymmetry::key(const _Level_Data_& level, bool withCoins)
{
    std::string best;
    for (int t = 0; t < transformCount(level.type); ++t) {
        std::vector<Vector> cells;
        for (const GridData_& cell : level.cells) {
            cells.push_back(apply(t, centre(level, cell.x, cell.y)));
        }
        if (cells.empty()) {
            return std::to_string(level.type) + "|";
        }
        int minX = cells.front().x;
        int minY = cells.front().y;
        for (const Vector& v : cells) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
        }
        std::vector<std::pair<int, int>> shape;
        for (const Vector& v : cells) {
            shape.emplace_back(v.y - minY, v.x - minX);
        }
        std::sort(shape.begin(), shape.end());
        std::string text = std::to_string(level.type) + '|';
        for (const auto& [y, x] : shape) {
            text += std::to_string(x) + ',' + std::to_string(y) + ';';
        }
        if (withCoins) {
            std::vector<std::tuple<int, int, std::uint32_t, std::uint32_t>> coins;
            for (const _Coin_Data_& coin : level.coins) {
                const Vector at = apply(t, centre(level, static_cast<int>(coin.gridX), static_cast<int>(coin.gridY)));
                coins.emplace_back(at.y - minY, at.x - minX, transformMask(level.type, t, coin.direction), coin.type);
            }
            std::sort(coins.begin(), coins.end());
            text += '|';
            for (const auto& [y, x, mask, kind] : coins) {
                text += std::to_string(x) + ',' + std::to_string(y) + ':' + std::to_string(mask) + ':'
                        + std::to_string(kind) + ';';
            }
        }
        if (best.empty() || text < best) {
            best = text;
        }
    }
    return best;
}

std::string LevelSymmetry::puzzleKey(const _Level_Data_& level)
{
    return key(level, true);
}

std::string LevelSymmetry::boardKey(const _Level_Data_& level)
{
    return key(level, false);
}

std::string LevelSymmetry::layoutKey(const _Level_Data_& level, const std::vector<GridData_>& solution)
{
    _Level_Data_ solved = level;
    for (const GridData_& step : solution) {
        if (step.value >= 0 && static_cast<std::size_t>(step.value) < solved.coins.size()) {
            solved.coins[static_cast<std::size_t>(step.value)].gridX = static_cast<std::uint32_t>(step.x);
            solved.coins[static_cast<std::size_t>(step.value)].gridY = static_cast<std::uint32_t>(step.y);
        }
    }
    return key(solved, true);
}

} // namespace levels
