// The best result per level, as the play scene records it.
#include "game/control/Progress.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressTest, RecordKeepsTheBestAndRefusesWhatIsNoResult)
{
    pe::test::TempDirectory dir;
    // The path is set before the reload, so that the store reads from the empty folder and level 5
    // starts with no stars.
    pe::FileUtils::getInstance().setWritablePath(dir.slashed());
    pe::KeyValueStore::getInstance().reload();
    pe::test::LogCapture log;

    EXPECT_EQ(Progress::stars(5), 0);
    Progress::recordStars(5, 2);
    // The lower result comes second, so a store that simply kept the latest would fail here.
    Progress::recordStars(5, 1);
    EXPECT_EQ(Progress::stars(5), 2) << "a worse result keeps the best";
    Progress::recordStars(5, 3);
    EXPECT_EQ(Progress::stars(5), 3);
    for (int wrong : {0, 4, -1})
        Progress::recordStars(5, wrong);
    EXPECT_EQ(Progress::stars(5), 3);
    EXPECT_EQ(log.count("not a result"), 3u);
    // Read past Progress, straight from the store, to fix the key that saved games depend on.
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey("LEVEL_STARS_5"), 3) << "kept on disk under its key";

    // Puts the shared path and store back for the tests that follow.
    pe::FileUtils::getInstance().setWritablePath("");
    pe::KeyValueStore::getInstance().reload();
}

} // namespace
