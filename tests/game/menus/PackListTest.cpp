/*
 * Checks how PackList::read turns a plist into pack records and how stored stars decide which
 * packs are open. Stars go into the key-value store before a read, and the records are a snapshot,
 * so a test that solves another level reads the list again.
 */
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
    // Writes straight under the level's key with no range check, which lets a test plant values
    // such as 9 or -2.
    static void solve(int level, int stars)
    {
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(level), stars);
    }
};

TEST_F(PackListTest, TheShippedPacksCoverEveryLevelInTwenties)
{
    const std::vector<_Pack_Info_> packs = PackList::read(kShipped);
    ASSERT_EQ(packs.size(), 11u);
    // The first level expected of each pack: 1, 21, 41 and so on. Eleven packs of 20 end at 221,
    // and a gap or an overlap breaks the chain.
    std::uint32_t next = 1;
    for (const _Pack_Info_& pack : packs) {
        EXPECT_EQ(pack.firstLevel, next);
        EXPECT_EQ(pack.levelCount, 20u);
        EXPECT_EQ(pack.name, "PACK_NAME_" + std::to_string(pack.packID));
        next += pack.levelCount;
    }
    EXPECT_EQ(next, 221u);
    EXPECT_EQ(packs[0].unlocked, 1) << "the first pack is open on a fresh start";
    EXPECT_EQ(packs[1].unlocked, 0);
}

TEST_F(PackListTest, APackOpensWhenEveryLevelBeforeItIsSolved)
{
    solve(1, 3);
    std::vector<_Pack_Info_> packs = PackList::read(kFixture);
    ASSERT_EQ(packs.size(), 3u) << "entries that are no pack are skipped";
    EXPECT_EQ(packs[0].solvedLevels, 1);
    EXPECT_EQ(packs[1].unlocked, 0) << "one level of the first pack is still open";

    // One star is enough to count level 2 as solved, which completes the first pack and opens only
    // the second.
    solve(2, 1);
    packs = PackList::read(kFixture);
    EXPECT_EQ(packs[1].unlocked, 1);
    EXPECT_EQ(packs[2].unlocked, 0);
    EXPECT_EQ(packs[1].name, "B");
    EXPECT_EQ(packs[2].packID, 3);
}

TEST_F(PackListTest, StoredStarsAreClampedAndAMissingFileGivesNoPacks)
{
    solve(7, 9);
    EXPECT_EQ(Progress::stars(7), 3);
    solve(7, -2);
    EXPECT_EQ(Progress::stars(7), 0);
    EXPECT_EQ(Progress::stars(8), 0);
    // Must exist before the read, so that what is logged about the missing file is captured.
    pe::test::LogCapture log;
    EXPECT_TRUE(PackList::read("no-such-packs.plist").empty());
    EXPECT_FALSE(log.lines().empty());
}

} // namespace
