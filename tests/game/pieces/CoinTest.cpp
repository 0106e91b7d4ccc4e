/*
 * Checks coins without a board: the discs they draw when no sprite is set, and their flags, grid
 * position and the class that create() picks. The drawing is judged by the vertices of the draw
 * node, with no picture rendered.
 */
#include "game/pieces/Coin.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/DrawNode.h"
#include "game/pieces/GoldenCoin.h"
#include "game/pieces/PowerCoin.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CoinTest : public ::testing::Test {
protected:
    void TearDown() override { pe::AutoreleasePool::instance().drain(); }

    // The alphas (0..255) of the discs drawn under tag 256.
    static std::set<int> discAlphas(const Coin* coin)
    {
        // A set keeps each alpha once, however many vertices share it. It stays empty if the coin
        // has no draw node under the face tag, so a missing face fails the comparison too.
        std::set<int> alphas;
        const auto* discs = dynamic_cast<const pe::DrawNode*>(coin->getChildByTag(Coin::kFaceTag));
        if (discs)
            for (const pe::DrawVertex& vertex : discs->getVertices())
                alphas.insert(vertex.color.a);
        return alphas;
    }
};

TEST_F(CoinTest, WithoutASpriteTheCoinIsTwoDrawnDiscs)
{
    GoldenCoin* coin = GoldenCoin::create();
    coin->setEdgeColor({0.0f, 0.0f, 0.0f, 1.0f});
    coin->setCoinColor({1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_NE(dynamic_cast<pe::DrawNode*>(coin->getChildByTag(Coin::kFaceTag)), nullptr);
    // Both discs are in the one draw node, so there is a single child.
    EXPECT_EQ(coin->getChildrenCount(), 1u);
    EXPECT_EQ(coin->getContentSize(), (pe::Size{49.0f, 49.0f}));
    EXPECT_EQ(discAlphas(coin), (std::set<int>{255}));
}

TEST_F(CoinTest, APoweredCoinDrawsItsDiscsHalfSeeThrough)
{
    PowerCoin* coin = PowerCoin::create(DIRECTION_R);
    coin->setEdgeColor({0.0f, 0.0f, 0.0f, 1.0f});
    coin->setCoinColor({1.0f, 1.0f, 1.0f, 1.0f});
    // The colours were given as opaque, yet the discs come out at about half (128 of 255) and
    // about 70 percent (179 of 255). The alpha is lowered for the drawing only.
    EXPECT_EQ(discAlphas(coin), (std::set<int>{128, 179}));
    EXPECT_EQ(coin->getCoinColor().a, 1.0f) << "the colour keeps the alpha it was given";
}

TEST_F(CoinTest, FlagsGridPositionAndMovability)
{
    GoldenCoin* coin = GoldenCoin::create();
    EXPECT_TRUE(coin->isEnable());
    // toggleEnable() returns the new state, not the one before.
    EXPECT_FALSE(coin->toggleEnable());
    EXPECT_FALSE(coin->isEnable());
    coin->setGridPos(2, 5);
    EXPECT_EQ(coin->getGridPos(), (pe::Vec2{2.0f, 5.0f}));
    EXPECT_EQ(coin->x, 2);
    EXPECT_EQ(coin->y, 5);
    EXPECT_TRUE(coin->isMovable());
    EXPECT_FALSE(PowerCoin::create(DIRECTION_R)->isMovable());
    _Coin_Data_ powered;
    powered.type = CoinBase::COIN_POWERED;
    EXPECT_NE(dynamic_cast<PowerCoin*>(Coin::create(powered)), nullptr);
    // Data left at its defaults gives a golden coin.
    EXPECT_NE(dynamic_cast<GoldenCoin*>(Coin::create(_Coin_Data_{})), nullptr);
}

} // namespace
