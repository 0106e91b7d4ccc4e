#include "game/board/BoardDiagram.h"

#include "game/board/BoardTestFixture.h"
#include "game/model/rules/RulesTestFixture.h"

#include <cstdlib>

using pe::test::BoardTest;
using pe::test::drawLevel;
using pe::test::GridSet;

namespace {

constexpr std::uint32_t U = DIRECTION_U;
constexpr std::uint32_t R = DIRECTION_R;
constexpr std::uint32_t D = DIRECTION_D;
constexpr std::uint32_t L = DIRECTION_L;
constexpr std::uint32_t kHexAll = DIRECTION_UR | DIRECTION_R | DIRECTION_DR | DIRECTION_DL | DIRECTION_L | DIRECTION_UL;

// The diagram on the board stage, as a picture shows it.
class BoardDiagramTest : public BoardTest {
protected:
    BoardDiagram* show(const _Level_Data_& level)
    {
        m_level = level;
        m_diagram = BoardDiagram::create(level);
        EXPECT_NE(m_diagram.get(), nullptr);
        if (!m_diagram)
            return nullptr;
        m_scene->addChild(m_diagram.get());
        frames(1);
        return m_diagram.get();
    }

    // Cells holding a powered coin, preview ones apart.
    GridSet powered(bool previews) const
    {
        GridSet cells;
        for (const CellBase* cell : m_diagram->getCells()) {
            const auto* placed = dynamic_cast<const Coin*>(cell->getPlacedCoin());
            if (placed && placed->isPoweringCoin() && placed->isPreview() == previews)
                cells.insert({cell->x, cell->y});
        }
        return cells;
    }

    // What the rules model powers with the level's coins where they start.
    GridSet rulesPowered() const
    {
        std::string error;
        const std::optional<RulesLevel> rules = RulesLevel::create(m_level, &error);
        EXPECT_TRUE(rules.has_value()) << error;
        if (!rules)
            return {};
        const Occupancy start = rules->startOccupancy();
        const CellSet filled = rules->filledCells(start);
        GridSet cells;
        for (int cell = 0; cell < rules->cellCount(); ++cell) {
            if (filled.contains(cell) && start[static_cast<std::size_t>(cell)] == kNoCoin)
                cells.insert({rules->cellPosition(cell).x, rules->cellPosition(cell).y});
        }
        return cells;
    }

    pe::RefPtr<BoardDiagram> m_diagram;
};

struct PictureCase {
    const char* name;
    _Level_Data_ level;
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class BoardDiagramPictureTest : public BoardDiagramTest, public ::testing::WithParamInterface<PictureCase> {};

// From its first frame the picture stands at rest, powered as the rules
// power the level, and it draws no random number (a seeded run stays the
// same with a tutorial in it).
TEST_P(BoardDiagramPictureTest, StandsAtRestPoweredAsTheRulesSay)
{
    srand48(7);
    const long expected = lrand48();
    srand48(7);
    ASSERT_NE(show(GetParam().level), nullptr);
    EXPECT_EQ(lrand48(), expected) << "no random order of entry";
    EXPECT_EQ(m_diagram->getName(), BoardDiagram::kNodeName);
    for (const CellBase* cell : m_diagram->getCells())
        EXPECT_EQ(dynamic_cast<const Cell*>(cell)->getScale(), 1.0f) << "cell " << cell->x << "," << cell->y;
    EXPECT_EQ(m_diagram->getCoins().size(), GetParam().level.coins.size());
    EXPECT_EQ(powered(false), rulesPowered());
    EXPECT_FALSE(m_diagram->isReadyToPlay());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BoardDiagramPictureTest,
    ::testing::Values(PictureCase{"StraightLines", drawLevel(0, {".....", ".....", "....."}, {{2, 1, U | R | D | L}})},
                      PictureCase{"HoleAndCoinStopLines",
                                  drawLevel(0, {".....", "...#.", "....."}, {{0, 1, R}, {2, 2, U}})},
                      PictureCase{"ForceTurnCoinTurnsTheLine",
                                  drawLevel(0, {".....", ".....", "....."}, {{0, 1, R}, {3, 1, U | D, true}})},
                      PictureCase{"Hexagonal", drawLevel(1, {".....", ".....", ".....", "....."}, {{2, 1, kHexAll}})}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// The drag shown: the coin off its cell, its lines gone with it and the
// other coins' lines running on through its cell, its preview on the target
// powering from there. A coin that is not there, a hole or a held cell as
// the target change nothing.
TEST_F(BoardDiagramTest, ShowsACoinOnItsWayWithItsPreview)
{
    // Coin 0 on (0,0) powers right; coin 1 on (0,2) powers up, stopped by coin 0.
    ASSERT_NE(show(drawLevel(0, {"...", "..#", "..."}, {{0, 0, R}, {0, 2, U}})), nullptr);
    EXPECT_EQ(powered(false), (GridSet{{1, 0}, {2, 0}, {0, 1}}));

    EXPECT_FALSE(m_diagram->showDrag(2, {1.0f, 1.0f})) << "no third coin";
    EXPECT_FALSE(m_diagram->showDrag(0, {2.0f, 1.0f})) << "a hole";
    EXPECT_FALSE(m_diagram->showDrag(0, {0.0f, 2.0f})) << "a cell with a coin";
    EXPECT_FALSE(m_diagram->showDrag(0, {5.0f, 5.0f})) << "off the board";
    EXPECT_EQ(m_diagram->getDraggedCoin(), nullptr);

    ASSERT_TRUE(m_diagram->showDrag(0, {1.0f, 2.0f}));
    frames(90);
    RealCoin* lifted = m_diagram->getDraggedCoin();
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->getAttachedCell(), nullptr);
    EXPECT_EQ(m_diagram->getCoins().size(), 1u);
    ASSERT_NE(m_diagram->getPreviewCoin(), nullptr);
    EXPECT_EQ(m_diagram->getPreviewCoin()->getGridPos(), pe::Vec2(1.0f, 2.0f));
    // Coin 1's line now runs up through the lifted coin's cell; the
    // preview's right reaches (2,2).
    EXPECT_EQ(powered(false), (GridSet{{0, 1}, {0, 0}}));
    EXPECT_EQ(powered(true), (GridSet{{2, 2}}));
    EXPECT_FALSE(m_diagram->showDrag(0, {2.0f, 0.0f})) << "one drag at a time";
}

} // namespace
