/*
 * Checks that LogFile appends to an existing log, moves it to a second name once it is full, and
 * refuses to open a link or a folder standing in its place.
 */
#include "engine/io/LogFile.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pe {
namespace {

using test::TempDirectory;

TEST(LogFileTest, AppendsLinesAndRotatesWhenFull)
{
    TempDirectory dir;
    dir.write(LogFile::kFileName, "an earlier run\n");
    LogFile log;
    ASSERT_TRUE(log.open(dir.slashed()));
    log.write("first");
    EXPECT_EQ(TempDirectory::read(dir.file(LogFile::kFileName)), "an earlier run\nfirst\n");

    const std::string line(1000, 'x');
    // Writes until the rotated file appears, so the test need not know how many lines fit.
    while (!std::filesystem::exists(dir.file(LogFile::kRotatedFileName)))
        log.write(line);
    log.write("after the rotation");
    const std::string rotated = TempDirectory::read(dir.file(LogFile::kRotatedFileName));
    EXPECT_GE(rotated.size(), LogFile::kMaxBytes);
    // The limit may be passed by less than one whole line, here 1000 characters and a newline.
    EXPECT_LT(rotated.size(), LogFile::kMaxBytes + line.size() + 1);
    EXPECT_EQ(rotated.rfind("an earlier run\n", 0), 0u);
    const std::string current = TempDirectory::read(dir.file(LogFile::kFileName));
    // The expected ending is 18 characters and a newline, hence 19.
    EXPECT_EQ(current.substr(current.size() - 19), "after the rotation\n");
    EXPECT_LT(current.size(), 2 * line.size() + 30);
}

TEST(LogFileTest, ALinkOrAFolderInItsPlaceIsNotWritten)
{
    TempDirectory dir;
    const std::string target = dir.write("elsewhere.txt", "kept\n");
    std::filesystem::create_symlink(target, dir.file(LogFile::kFileName));
    LogFile log;
    EXPECT_FALSE(log.open(dir.slashed()));
    // After a failed open, a write must be dropped and not follow the link to its target.
    log.write("dropped");
    EXPECT_EQ(TempDirectory::read(target), "kept\n");

    TempDirectory other;
    std::filesystem::create_directories(other.file(LogFile::kFileName));
    EXPECT_FALSE(log.open(other.slashed()));
    EXPECT_FALSE(log.isOpen());
}

} // namespace
} // namespace pe
