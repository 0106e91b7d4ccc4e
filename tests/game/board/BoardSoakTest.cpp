#include "game/board/BoardRandomPlay.h"

namespace {

using pe::test::RandomPlayTest;
using pe::test::shippedLevels;

// How many nodes hang below a node, itself included.
std::size_t nodeCount(const pe::Node* node)
{
    std::size_t count = 1;
    for (const pe::Node* child : node->getChildren())
        count += nodeCount(child);
    return count;
}

constexpr int kShards = 4;
constexpr int kActionsPerShard = 2500;
constexpr int kActionsPerLevel = 40;

class BoardSoakTest : public RandomPlayTest, public ::testing::WithParamInterface<int> {};

// 10,000 random actions in all, over the shipped levels in turn, each
// checked against the rules. After its random game each level restarts: it
// must stand with exactly the nodes it started with (nothing left behind by
// drags, previews, rejected drops, undo or restart), and when it leaves the
// stage the scene holds nothing more than before it came.
TEST_P(BoardSoakTest, RandomActionsAcrossLevelsKeepTheBoardSound)
{
    const std::vector<_Level_Data_>& levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    std::mt19937 random(static_cast<unsigned>(GetParam()) * 7919u + 1u);
    const std::size_t sceneNodes = nodeCount(m_scene.get());
    int actions = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); actions < kActionsPerShard; i += kShards) {
        const _Level_Data_& level = levels[i % levels.size()];
        start(level);
        const std::size_t startNodes = nodeCount(m_board.get());
        actions += playRandomly(random, kActionsPerLevel);
        if (HasFailure())
            return;
        controller()->restartLevel();
        settle();
        EXPECT_EQ(nodeCount(m_board.get()), startNodes) << "level " << level.id;
        m_board->removeFromParent();
        m_board = nullptr;
        frames(1);
        EXPECT_EQ(nodeCount(m_scene.get()), sceneNodes) << "level " << level.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, BoardSoakTest, ::testing::Range(0, kShards));

} // namespace
