// The best result per level, as the play scene records it.
#include "game/control/LevelStars.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelStarsTest, RecordKeepsTheBestAndRefusesWhatIsNoResult)
{
    pe::test::TempDirectory dir;
    pe::FileUtils::getInstance().setWritablePath(dir.slashed());
    // The store is shared, so it is read again from the new empty folder; stars from an earlier
    // test could otherwise break the first check.
    pe::KeyValueStore::getInstance().reload();
    pe::test::LogCapture log;

    EXPECT_EQ(LevelStars::stored(5), 0);
    LevelStars::record(5, 2);
    LevelStars::record(5, 1);
    EXPECT_EQ(LevelStars::stored(5), 2) << "a worse result keeps the best";
    LevelStars::record(5, 3);
    EXPECT_EQ(LevelStars::stored(5), 3);
    // Results run from 1 to 3. Each of these logs one line, hence the count of three below.
    for (int wrong : {0, 4, -1})
        LevelStars::record(5, wrong);
    EXPECT_EQ(LevelStars::stored(5), 3);
    EXPECT_EQ(log.count("not a result"), 3u);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey("LEVEL_STARS_5"), 3) << "kept on disk under its key";

    // Undone by hand, since the path and the store outlive the temporary folder.
    pe::FileUtils::getInstance().setWritablePath("");
    pe::KeyValueStore::getInstance().reload();
}

} // namespace
