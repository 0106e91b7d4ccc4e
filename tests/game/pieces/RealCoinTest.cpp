/*
 * Checks coins on a played board: which cells their lines power, how previews and force-turn coins
 * behave, and which arrow, face and frame each one shows. A test draws a level, plays it through
 * the board fixture, then inspects the coins by their place in the drawn list or drives them with
 * press, move and release. Tests that need ray arrows first swap in a fixture theme, which has to
 * happen before the level is played because coin looks are read when the model initialises. That
 * swap changes process-wide singletons, so the fixture undoes it afterwards. The last test
 * compares whole rendered boards with stored pictures.
 */
#include "game/pieces/RealCoin_impl.h"

#include "game/board/BoardTestFixture.h"
#include "game/model/rules/RulesTestFixture.h"
#include "game/pieces/ArrowSet.h"
#include "game/pieces/PowerCoin_impl.h"
#include "game/services/ThemeManager_impl.h"
#include "support/GoldenImage.h"
#include "support/RenderTestSupport.h"
#include "support/TestAtlas.h"

using pe::test::BoardTest;
using pe::test::drawLevel;
using pe::test::GridSet;

namespace {

struct ArrowCase {
    std::uint32_t mask;
    const char* arrow; // null: no table entry
    int look;
};

// The arrow lookup and the look index are checked separately because a mask can lack a table entry
// and still have a look: 0x02 finds no arrow but gives look 3.
TEST(ArrowSetTest, FirstMatchAndLook)
{
    for (const ArrowCase& c : {ArrowCase{0x44, "Horz", 3}, ArrowCase{0x05, "RightUp", 3},
                               ArrowCase{0x14, "RightDown", 0}, ArrowCase{0x01, "Up", 3}, ArrowCase{0x02, nullptr, 3},
                               ArrowCase{0x55, "All", 0}, ArrowCase{0x50, "LeftDown", 1}, ArrowCase{0x40, "Left", 2}}) {
        const ArrowSet* entry = ArrowSet::find(c.mask);
        if (c.arrow) {
            // Has to be fatal, since the next line reads through the pointer.
            ASSERT_NE(entry, nullptr) << c.mask;
            EXPECT_STREQ(entry->name, c.arrow);
        } else {
            EXPECT_EQ(entry, nullptr) << c.mask;
        }
        EXPECT_EQ(ArrowSet::presentIndex(c.mask), c.look) << c.mask;
    }
}

// Adds an optional theme swap to the board fixture and remembers what is needed to undo it.
class RealCoinTest : public BoardTest {
protected:
    // The base fixture is torn down first, while the replaced theme is still in place. The
    // resource roots go back before the theme is released, so a theme created later reads from the
    // usual roots. Tests that never swapped the theme skip all of this.
    void TearDown() override
    {
        BoardTest::TearDown();
        if (m_themeReplaced) {
            pe::FileUtils::getInstance().setResourceRoots(m_roots);
            static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
            pe::SpriteFrameCache::getInstance().removeSpriteFrames();
        }
    }

    // The theme with a "Ray" arrow, drawing the test atlas's picture.
    void useRayTheme()
    {
        // A failed assertion here leaves only this helper, not the calling test, and the flag
        // stays false, so nothing is undone at the end.
        ASSERT_TRUE(pe::rendertest::loadTestAtlas(m_atlasDir));
        // Saved before the roots are replaced, because the fixture's root list takes the place of
        // the whole old one.
        m_roots = pe::FileUtils::getInstance().getResourceRoots();
        pe::FileUtils::getInstance().setResourceRoots({std::string(PELMORA_TEST_DIR) + "/fixtures/board/rays"});
        // The existing theme was loaded from the old roots; releasing it makes the next call build
        // one from the fixture's files.
        static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
        ThemeManager::getInstance();
        m_themeReplaced = true;
        // The coin looks are read from the theme when the model initialises.
        controller()->getModel().initialize();
    }

    // Lists the powered cells in the order the coin holds them, so comparisons check the order as
    // well as the set. A null coin is reported as a failure and gives an empty list; a fatal
    // assertion cannot be used in a function that returns a value.
    std::vector<std::pair<int, int>> poweringOf(RealCoin* coin) const
    {
        std::vector<std::pair<int, int>> cells;
        EXPECT_NE(coin, nullptr);
        if (!coin)
            return cells;
        for (Coin* powered : coin->getPoweringCoins())
            cells.push_back({powered->x, powered->y});
        return cells;
    }

    pe::test::TempDirectory m_atlasDir;
    std::vector<std::string> m_roots;
    // Set last in the swap, and the only thing that makes the teardown restore the roots.
    bool m_themeReplaced = false;
};

TEST_F(RealCoinTest, ALinePowersFreeCellsInOrderAndPassesPoweredOnes)
{
    // The line runs outwards from the coin, so the nearest cell comes first.
    play(drawLevel(0, {"...."}, {{0, 0, DIRECTION_R}}));
    EXPECT_EQ(poweringOf(coin(0)), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}}));

    // The coin with mask 0 at column 2 powers nothing itself but ends the line, so column 3 stays
    // dark.
    play(drawLevel(0, {"...."}, {{0, 0, DIRECTION_R}, {2, 0, 0}}));
    EXPECT_EQ(poweringOf(coin(0)), (std::vector<std::pair<int, int>>{{1, 0}}));

    // Another master's powered coin at column 2: the line passes it.
    play(drawLevel(0, {"....", "##.#"}, {{2, 1, DIRECTION_U}, {0, 0, DIRECTION_R}}));
    // Coin numbers follow the drawn list, so coin 1 is the right-going one. It skips 2,0, which
    // coin 0 powers from below, and still reaches 3,0.
    EXPECT_EQ(poweringOf(coin(1)), (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}}));
    EXPECT_EQ(poweringOf(coin(0)), (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST_F(RealCoinTest, LiftingRemovesEveryPoweredCoinAndAPreviewPowersSeeThrough)
{
    play(drawLevel(0, {"....", "...."}, {{0, 0, DIRECTION_R}}));
    // Pressing lifts the coin and puts a preview in its place.
    press(cellPoint(0, 0));
    RealCoin* preview = board()->getPreviewCoin();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(poweredCells(), GridSet{}) << "the lifted coin's lines are gone; the preview's are see-through";
    moveTo(cellPoint(0, 1));
    preview = board()->getPreviewCoin();
    ASSERT_NE(preview, nullptr);
    const std::vector<Coin*> ghosts = preview->getPoweringCoins();
    // From 0,1 the preview's line covers columns 1 to 3 of the lower row.
    ASSERT_EQ(ghosts.size(), 3u);
    EXPECT_LT(ghosts[0]->getScale(), 0.5f) << "it pops in from nothing";
    EXPECT_TRUE(ghosts[0]->isPreview());
    // Long enough for the pop-in to finish. The pointers taken above are used again afterwards, so
    // the preview must not be moved in between.
    seconds(1.5f);
    EXPECT_FLOAT_EQ(ghosts[0]->getScale(), 1.0f);
    EXPECT_EQ(ghosts[0]->getOpacity(), PowerCoin_impl::kPreviewOpacity);
    EXPECT_TRUE(board()->isTouching()) << "a preview's lines never complete the level";
    release(cellPoint(0, 1));
}

TEST_F(RealCoinTest, GuideLineOnceAndForceTurnCoinsStayOffUntilReached)
{
    // The right-going line runs along the top row and never meets the force-turn coin at 0,1, so
    // that coin stays untriggered.
    play(drawLevel(0, {"...", "..."}, {{0, 0, DIRECTION_R}, {0, 1, DIRECTION_U, true}}));
    coin(0)->addGuideLine();
    coin(0)->addGuideLine();
    int guides = 0;
    // Counted by tag because a coin's other parts are children too.
    for (const pe::Node* child : coin(0)->getChildren())
        guides += child->getTag() == Coin::kGuideLineTag ? 1 : 0;
    EXPECT_EQ(guides, 1);
    // Proves that the drawing's force-turn flag produced the special coin class and not an
    // ordinary one.
    auto* forceTurn = dynamic_cast<ForceTurnCoin*>(coin(1));
    ASSERT_NE(forceTurn, nullptr);
    EXPECT_FALSE(forceTurn->isMovable());
    EXPECT_FALSE(forceTurn->getIsTriged());
    EXPECT_TRUE(forceTurn->getPoweringCoins().empty());
    press(cellPoint(0, 1));
    EXPECT_EQ(board()->getDraggedCoin(), nullptr) << "a force-turn coin is never picked up";
    release(cellPoint(0, 1));
}

TEST_F(RealCoinTest, WithoutRayInTheThemeAMaskOffTheTableHasNoArrow)
{
    // The two diagonals together have no table entry, and this test keeps the normal theme, so
    // there is no ray to fall back on.
    play(drawLevel(0, {"..."}, {{1, 0, DIRECTION_UR | DIRECTION_DL}}));
    EXPECT_EQ(coin(0)->getChildByTag(Coin::kArrowTag), nullptr);
}

// A look with a powered frame gives the coins it powers that frame; a look
// without one gives them its own face, as before the key existed.
TEST_F(RealCoinTest, PoweredCoinsShowTheirLooksPoweredFrameOrElseTheFace)
{
    useRayTheme();
    // The downward coin is blocked at once by the one below it, which leaves only coin 1 powering
    // a cell, 1,1.
    play(drawLevel(0, {"..", ".."}, {{0, 0, DIRECTION_D}, {0, 1, DIRECTION_R}}));
    ASSERT_EQ(coin(0)->getPoweringCoins().size(), 0u) << "the right-going coin stands below";
    ASSERT_EQ(coin(1)->getPoweringCoins().size(), 1u);
    Coin* byFace = coin(1)->getPoweringCoins().front();
    EXPECT_EQ(byFace->getCoinSprite(), "frame9.png");
    EXPECT_EQ(byFace->getContentSize(), pe::Size(30.0f, 30.0f));

    // With the second coin moved to 1,1, the cell at 0,1 is free and coin 0 powers it. Coin 1 now
    // faces the edge and powers nothing.
    play(drawLevel(0, {"..", ".."}, {{0, 0, DIRECTION_D}, {1, 1, DIRECTION_R}}));
    EXPECT_EQ(coin(0)->getCoinSprite(), "frame9.png") << "the coin itself keeps its face";
    ASSERT_EQ(coin(0)->getPoweringCoins().size(), 1u);
    Coin* byFrame = coin(0)->getPoweringCoins().front();
    EXPECT_EQ(byFrame->getCoinSprite(), "picture.png");
    // The size comes from the powered frame, not from the 30 by 30 face seen above.
    EXPECT_EQ(byFrame->getContentSize(), pe::Size(24.0f, 16.0f));
    ASSERT_NE(byFrame->getChildByTag(Coin::kFaceTag), nullptr);
    // The overlay hangs under the face, not directly under the coin.
    EXPECT_NE(byFrame->getChildByTag(Coin::kFaceTag)->getChildByTag(Coin::kOverlayTag), nullptr);
}

// Coins whose masks the arrow table lacks get one ray per direction bit,
// turned to its direction, and their guide lines draw the diagonal bits.
TEST_F(RealCoinTest, RaysAndDiagonalGuideLinesOnBothBoardTypes)
{
    useRayTheme();
    struct Case {
        const char* golden;
        std::uint32_t type;
        std::uint32_t centreMask;
    };
    // Each centre mask has four direction bits, hence the four rays expected below. The hex case
    // has a plain right bit where the square one has down-right.
    for (const Case& c : {Case{"board_rays_square", 0, DIRECTION_UR | DIRECTION_DR | DIRECTION_DL | DIRECTION_UL},
                          Case{"board_rays_hex", 1, DIRECTION_UR | DIRECTION_R | DIRECTION_DL | DIRECTION_UL}}) {
        SCOPED_TRACE(c.golden);
        play(drawLevel(c.type, {"...", "...", "..."}, {{1, 1, c.centreMask}, {0, 0, DIRECTION_R}}));
        ASSERT_NE(coin(0)->getChildByTag(Coin::kArrowTag), nullptr);
        EXPECT_EQ(coin(0)->getChildByTag(Coin::kArrowTag)->getChildrenCount(), 4u);
        ASSERT_NE(coin(1)->getChildByTag(Coin::kArrowTag), nullptr) << "table masks keep their own arrow";
        // An arrow from the table is a single node, while a ray arrow is a parent with one child
        // per ray.
        EXPECT_EQ(coin(1)->getChildByTag(Coin::kArrowTag)->getChildrenCount(), 0u);
        coin(0)->addGuideLine();
        // The arrows pulse; every run stops them at the same stepped frame.
        seconds(0.5f);
        // Moves the board to the origin so that a picture of its content size holds exactly the
        // board.
        board()->setPosition(0.0f, 0.0f);
        const pe::Size size = board()->getContentSize();
        const pe::Image picture = pe::rendertest::renderNode(board(), size, 1.0f, pe::Color4B(20, 24, 40, 255));
        EXPECT_TRUE(pe::golden::matchesGolden(picture, c.golden));
        // Takes this case's board out of the scene before the next case plays its own.
        m_board->removeFromParent();
    }
}

} // namespace
