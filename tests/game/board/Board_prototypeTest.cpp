#include "game/board/BoardTestFixture.h"

#include "game/model/rules/RulesFixtures.h"

using boardtest::BoardTest;
using rules_fixtures::drawLevel;

namespace {

class Board_prototypeTest : public BoardTest {};

TEST_F(Board_prototypeTest, RecordsUpToTenByTwelveAreSetUp)
{
    _Level_Data_ largest = drawLevel(0, std::vector<std::string>(12, ".........."), {});
    pe::RefPtr<Board> board = Board::create(largest);
    ASSERT_NE(board.get(), nullptr);
    EXPECT_EQ(board->getCells().size(), 120u);
    EXPECT_EQ(Board::create(drawLevel(0, {"..........."}, {})), nullptr);
    _Level_Data_ empty;
    pe::RefPtr<Board> none = Board::create(empty);
    ASSERT_NE(none.get(), nullptr) << "a record without columns sets up nothing and succeeds";
    EXPECT_TRUE(none->getCells().empty());
}

// Slot corners before the centre offset; the fallback cell is 57 x 57.
TEST_F(Board_prototypeTest, SquareAndHexagonalLayout)
{
    pe::RefPtr<Board> square = Board::create(drawLevel(0, {"...", "...", "..."}, {}));
    auto* s = dynamic_cast<Board_prototype*>(square.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCellSize(), (pe::Size{57.0f, 57.0f}));
    EXPECT_EQ(s->getCellPositionWith({0.0f, 0.0f}), (pe::Vec2{0.0f, 171.0f}));
    EXPECT_EQ(s->getCellPositionWith({2.0f, 2.0f}), (pe::Vec2{114.0f, 57.0f}));
    // The cell's centre lies half a cell right of and below its corner.
    EXPECT_EQ(s->getCellFromGrid({2.0f, 2.0f})->getPosition(), (pe::Vec2{142.5f, 28.5f}));

    pe::RefPtr<Board> hex = Board::create(drawLevel(1, {"...", "...", "...", "..."}, {}));
    auto* h = dynamic_cast<Board_prototype*>(hex.get());
    ASSERT_NE(h, nullptr);
    const float height = 4.0f * 57.0f - 6.5f * 3.0f;
    EXPECT_EQ(h->getContentSize(), (pe::Size{4.0f * 57.0f, height}));
    EXPECT_FLOAT_EQ(h->getCellPositionWith({0.0f, 3.0f}).x, 0.25f * 57.0f) << "bottom row, not shifted";
    EXPECT_FLOAT_EQ(h->getCellPositionWith({0.0f, 2.0f}).x, 0.75f * 57.0f) << "the row above, shifted";
    EXPECT_FLOAT_EQ(h->getCellPositionWith({0.0f, 2.0f}).y, height - 2.0f * 57.0f + 12.0f);
    EXPECT_EQ(h->getCellFromGrid({1.0f, 2.0f})->pe::Node::getTag(), 1 + 2 * 3);
    EXPECT_EQ(h->getCellFromGrid({1.0f, 2.0f})->getLocalZOrder(), Board_prototype::kCellZOrder);
}

TEST_F(Board_prototypeTest, HintsNeedAnActivatedHint)
{
    _Level_Data_ level = drawLevel(0, {"...", "..."}, {{0, 0, DIRECTION_R}});
    level.hints = {{0, 1, 0}};
    play(level);
    EXPECT_TRUE(board()->isHintAvailable());
    EXPECT_EQ(board()->getChildByTag(board()->getHintGuideTag()), nullptr);
    board()->processHint();
    EXPECT_EQ(board()->getHintCoin(), nullptr);
    EXPECT_EQ(board()->getChildByTag(board()->getHintTargetTag()), nullptr);
    board()->nextHint(false);
    EXPECT_EQ(board()->getHintIndex(), 0);
}

TEST_F(Board_prototypeTest, HexagonalTouchesFindTheirCell)
{
    play(drawLevel(1, {"....", "....", "...."}, {{0, 0, DIRECTION_R}}));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            pe::Touch* touch = pe::Touch::create(1, cellPoint(x, y));
            const Cell* found = board()->getTouchedCell(touch);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getGridPos(), (pe::Vec2{static_cast<float>(x), static_cast<float>(y)}));
        }
    }
    drag(0, 0, 2, 1);
    EXPECT_EQ(coin(0)->getGridPos(), (pe::Vec2{2.0f, 1.0f}));
    expectMatchesRules("after a hexagonal move");
}

} // namespace
