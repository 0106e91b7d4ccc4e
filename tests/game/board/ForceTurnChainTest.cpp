#include "game/board/BoardTestFixture.h"

#include "game/model/rules/RulesTestFixture.h"

using pe::test::BoardTest;
using pe::test::drawLevel;

namespace {

constexpr std::uint32_t U = DIRECTION_U;
constexpr std::uint32_t R = DIRECTION_R;
constexpr std::uint32_t D = DIRECTION_D;
constexpr std::uint32_t L = DIRECTION_L;

// One touch path: grid cells the finger passes through, in order; a point
// off every cell is (-1, -1). The finger presses on the first and lets go on
// the last.
struct Stroke {
    std::vector<std::pair<int, int>> path;
};

struct ChainCase {
    const char* name;
    _Level_Data_ level;
    std::vector<Stroke> strokes;
    // Undo after the strokes.
    bool undoAfter = false;
};

void PrintTo(const ChainCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<ChainCase> chainCases()
{
    return {
        // A line reaches force-turn coin A, A's reaches B, B's reaches A
        // again: the chain must end instead of triggering A once more.
        {"ForceTurnCoinsReachingEachOther",
         drawLevel(0, {".....", "....."}, {{1, 1, U}, {1, 0, R, true}, {3, 0, L, true}}),
         {{{{1, 1}, {0, 1}}}}},
        // X triggers A, A triggers B; lifting X must release both.
        {"LiftReleasesTheForceTurnCoinsTriggeredInTurn",
         drawLevel(0, {"...", "...", "..."}, {{0, 1, U}, {0, 0, R, true}, {2, 0, D, true}}),
         {{{{0, 1}, {1, 2}}}}},
        // The move that triggered A and B is undone: neither keeps powering.
        {"UndoClearsTheTriggersOfTheUndoneMove",
         drawLevel(0, {"...", "...", "..."}, {{1, 2, U}, {0, 0, R, true}, {2, 0, D, true}}),
         {{{{1, 2}, {0, 1}}}},
         true},
        // Lifting C lets X's line grow and trigger F; the rejected drop puts C
        // back, so F must lose its power again.
        {"RejectedDropReleasesWhatTheGrownLineTriggered",
         drawLevel(0, {"....", "...."}, {{0, 0, R}, {1, 0, D}, {3, 0, D, true}}),
         {{{{1, 0}, {-1, -1}}}}},
        // A preview re-triggers A, which X also reaches; withdrawing the
        // preview must leave A powered by X.
        {"WithdrawnPreviewLeavesAForceTurnCoinOthersReach",
         drawLevel(0, {"....", "....", "...."}, {{0, 0, R}, {2, 0, D, true}, {3, 1, L}}),
         {{{{3, 1}, {3, 0}, {-1, -1}, {3, 1}}}}},
    };
}

class ForceTurnChainTest : public BoardTest, public ::testing::WithParamInterface<ChainCase> {
protected:
    pe::Vec2 pointOf(std::pair<int, int> cell) const
    {
        if (cell.first < 0)
            return {310.0f, 470.0f};
        return cellPoint(cell.first, cell.second);
    }
};

TEST_P(ForceTurnChainTest, PoweredCellsAreThoseTheRulesGive)
{
    const ChainCase& c = GetParam();
    ASSERT_NE(play(c.level), nullptr);
    expectMatchesRules("start");
    for (const Stroke& stroke : c.strokes) {
        press(pointOf(stroke.path.front()));
        for (const auto& cell : stroke.path)
            moveTo(pointOf(cell));
        release(pointOf(stroke.path.back()));
        seconds(1.6f);
        expectMatchesRules("after the stroke");
    }
    if (c.undoAfter) {
        ASSERT_EQ(board()->undoStepNums(), 2);
        board()->undo();
        seconds(2.5f);
        expectMatchesRules("after undo");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceTurnChainTest, ::testing::ValuesIn(chainCases()),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

} // namespace
