#include "engine/io/FolderLock.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pe {
namespace {

// Two locks on one folder stand for two games: the second is told the
// folder is held until the first lets go.
TEST(FolderLockTest, OneHolderAtATime)
{
    test::TempDirectory dir;
    std::string why;
    auto first = std::make_unique<FolderLock>();
    ASSERT_EQ(first->lock(dir.path(), why), FolderLock::Result::Held) << why;
    EXPECT_TRUE(first->isHeld());
    FolderLock second;
    EXPECT_EQ(second.lock(dir.path(), why), FolderLock::Result::HeldByAnother);
    EXPECT_FALSE(second.isHeld());
    first.reset();
    EXPECT_EQ(second.lock(dir.path(), why), FolderLock::Result::Held) << why;
}

TEST(FolderLockTest, AFolderThatCannotBeOpenedCannotBeLocked)
{
    test::TempDirectory dir;
    const std::string file = dir.write("plain-file", "x");
    std::string why;
    FolderLock lock;
    EXPECT_EQ(lock.lock(file, why), FolderLock::Result::Unavailable);
    EXPECT_NE(why.find("cannot open it"), std::string::npos) << why;
    EXPECT_EQ(lock.lock(dir.file("missing"), why), FolderLock::Result::Unavailable);
}

} // namespace
} // namespace pe
