/*
 * Checks which coin kinds are accepted, what each can do and how coin data is copied in. For an
 * unknown kind create() returns null, while setCoinData() returns false and leaves the coin as it
 * was.
 */
#include "game/model/CoinBase.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct KindCase {
    std::uint32_t type;
    bool accepted;
    bool available;
    bool powering;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << "type " << c.type;
}

class CoinKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(CoinKindTest, KindDecidesWhatTheCoinIs)
{
    const KindCase& c = GetParam();
    const _Coin_Data_ data{c.type, DIRECTION_R, 7, 8, 3, 4};
    std::unique_ptr<CoinBase> coin = CoinBase::create(data);
    ASSERT_EQ(coin != nullptr, c.accepted) << "type " << c.type;
    // A kind that was rightly refused has no coin to ask, so the case ends here.
    if (!coin) {
        return;
    }
    EXPECT_EQ(coin->isAvailableCoin(), c.available) << "type " << c.type;
    EXPECT_EQ(coin->isPoweringCoin(), c.powering) << "type " << c.type;
}

// Only kind 1 powers others; kinds 2 and 3 are available without doing so. 4 is the first value
// past the range, and 0xffffffff is -1 when read as signed, which a signed comparison would let
// through.
INSTANTIATE_TEST_SUITE_P(Kinds, CoinKindTest,
                         ::testing::Values(KindCase{0, true, false, false}, KindCase{1, true, true, true},
                                           KindCase{2, true, true, false}, KindCase{3, true, true, false},
                                           KindCase{4, false, false, false},
                                           KindCase{0xffffffffu, false, false, false}));

TEST(CoinBase, SetCoinDataCopiesTheSixFields)
{
    CoinBase coin;
    ASSERT_TRUE(coin.setCoinData(_Coin_Data_{2, DIRECTION_UL | DIRECTION_DR, 7, 8, 3, 4}));
    EXPECT_EQ(coin.type, 2u);
    EXPECT_EQ(coin.direction, static_cast<std::uint32_t>(DIRECTION_UL | DIRECTION_DR));
    EXPECT_EQ(coin.auxX, 7u);
    EXPECT_EQ(coin.auxY, 8u);
    EXPECT_EQ(coin.gridX, 3u);
    EXPECT_EQ(coin.gridY, 4u);
    EXPECT_EQ(coin.x, 0) << "the grid position is the board's business";
}

TEST(CoinBase, RefusedKindChangesNothing)
{
    CoinBase coin;
    ASSERT_TRUE(coin.setCoinData(_Coin_Data_{1, DIRECTION_U, 1, 2, 3, 4}));
    // Each value differs from the one already held, so a field written before the kind is refused
    // would show in the checks below.
    EXPECT_FALSE(coin.setCoinData(_Coin_Data_{4, DIRECTION_D, 9, 9, 9, 9}));
    const _Coin_Data_ kept = coin.getCoinData();
    EXPECT_EQ(kept.type, 1u);
    EXPECT_EQ(kept.direction, static_cast<std::uint32_t>(DIRECTION_U));
    EXPECT_EQ(kept.auxX, 1u);
    EXPECT_EQ(kept.gridY, 4u);
}

} // namespace
