#include "game/control/ControlTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "game/control/Progress.h"
#include "game/menus/PackList.h"

#include <gtest/gtest.h>

#include <string>

using pe::test::ControlTest;

namespace {

const std::string kFixture = std::string(PELMORA_TEST_DIR) + "/fixtures/menus/packs/packs.plist";
const std::string kShipped = std::string(PELMORA_SOURCE_DIR) + "/assets/packs.plist";

class PackListTest : public ControlTest {
protected:
    static void solve(int level, int stars)
    {
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(level), stars);
    }
};

TEST_F(PackListTest, TheShippedPacksCoverEveryLevelInTwenties)
{
    const std::vector<_Pack_Info_> packs = PackList::read(kShipped);
    ASSERT_EQ(packs.size(), 11u);
    std::uint32_t next = 1;
    for (const _Pack_Info_& pack : packs) {
        EXPECT_EQ(pack.firstLevel, next);
        EXPECT_EQ(pack.levelCount, 20u);
        EXPECT_EQ(pack.name, "PACK_NAME_" + std::to_string(pack.packID));
        next += pack.levelCount;
    }
    EXPECT_EQ(next, 221u);
    EXPECT_EQ(packs[0].unlocked, 1) << "the first two packs are open on a fresh start";
    EXPECT_EQ(packs[1].unlocked, 1);
    EXPECT_EQ(packs[2].unlocked, 0);
}

TEST_F(PackListTest, TheFirstTwoPacksAreOpenAndAPackOpensAtThreeQuartersOfTheOneBefore)
{
    solve(1, 3);
    std::vector<_Pack_Info_> packs = PackList::read(kFixture);
    ASSERT_EQ(packs.size(), 4u) << "entries that are no pack are skipped";
    EXPECT_EQ(packs[0].solvedLevels, 1);
    EXPECT_EQ(packs[0].stars, 3);
    EXPECT_EQ(packs[1].unlocked, 1) << "the second pack is open from the start";
    EXPECT_EQ(packs[1].name, "B");
    EXPECT_EQ(packs[2].unlocked, 0);
    EXPECT_EQ(packs[2].packID, 3);

    // B has two levels: both open C (three quarters, rounded up).
    solve(3, 1);
    EXPECT_EQ(PackList::read(kFixture)[2].unlocked, 0) << "one of B's two levels";
    solve(4, 2);
    packs = PackList::read(kFixture);
    EXPECT_EQ(packs[2].unlocked, 1);
    EXPECT_EQ(packs[1].stars, 3);
    // C has four levels: three open D.
    solve(5, 1);
    solve(6, 1);
    EXPECT_EQ(PackList::read(kFixture)[3].unlocked, 0) << "two of C's four levels";
    solve(7, 1);
    EXPECT_EQ(PackList::read(kFixture)[3].unlocked, 1) << "three of C's four levels";
}

TEST_F(PackListTest, AnOpenedPackIsStoredAndNeverClosesAgain)
{
    for (int level : {3, 4, 5, 6, 7})
        solve(level, 1);
    ASSERT_EQ(PackList::read(kFixture)[3].unlocked, 1);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(PackList::openKey(4), 0), 1);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(PackList::openKey(3), 0), 1);
    // The stars behind it are gone (another device's settings, a reset level):
    // the packs stay open.
    for (int level : {3, 4, 5, 6, 7})
        solve(level, 0);
    const std::vector<_Pack_Info_> packs = PackList::read(kFixture);
    EXPECT_EQ(packs[2].unlocked, 1);
    EXPECT_EQ(packs[3].unlocked, 1);
}

TEST_F(PackListTest, FifteenOfTwentyOpenTheNextShippedPack)
{
    EXPECT_EQ(PackList::levelsToOpenNext(20), 15);
    for (int level = 21; level < 35; ++level)
        solve(level, 2);
    EXPECT_EQ(PackList::read(kShipped)[2].unlocked, 0) << "14 of pack 2";
    solve(35, 2);
    std::vector<_Pack_Info_> packs = PackList::read(kShipped);
    EXPECT_EQ(packs[2].unlocked, 1) << "15 of pack 2";
    EXPECT_EQ(packs[3].unlocked, 0);
    ASSERT_NE(PackList::packOf(packs, 40), nullptr);
    EXPECT_EQ(PackList::packOf(packs, 40)->packID, 2);
    EXPECT_EQ(PackList::packOf(packs, 41)->packID, 3);
    EXPECT_EQ(PackList::packOf(packs, 221), nullptr);
}

TEST_F(PackListTest, StoredStarsAreClampedAndAMissingFileGivesNoPacks)
{
    solve(7, 9);
    EXPECT_EQ(Progress::stars(7), 3);
    solve(7, -2);
    EXPECT_EQ(Progress::stars(7), 0);
    EXPECT_EQ(Progress::stars(8), 0);
    pe::test::LogCapture log;
    EXPECT_TRUE(PackList::read("no-such-packs.plist").empty());
    EXPECT_FALSE(log.lines().empty());
}

} // namespace
