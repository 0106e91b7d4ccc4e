// Writing pictures: only to a new or regular file, through a temporary file
// no one can have prepared, and a failed write is a failure.
#include "engine/render/Image.h"

#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pe {
namespace {

using test::LogCapture;
using test::TempDirectory;

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ImageTest, APictureWrittenReadsBackTheSame)
{
    TempDirectory dir;
    Image picture(5, 3, Color4B(10, 200, 30, 255));
    picture.setPixel(4, 2, Color4B(1, 2, 3, 4));
    const std::string path = dir.file("picture.png");
    ASSERT_TRUE(picture.savePng(path));
    const Image back = Image::load(path);
    ASSERT_EQ(back.width(), 5);
    ASSERT_EQ(back.height(), 3);
    EXPECT_EQ(back.pixel(0, 0), Color4B(10, 200, 30, 255));
    EXPECT_EQ(back.pixel(4, 2), Color4B(1, 2, 3, 4));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"picture.png"});
}

// The temporary name was FILE.tmp<pid>: whoever could make files beside
// FILE could put a link there and have any file the player can write
// replaced by the picture.
TEST(ImageTest, APreparedLinkAtTheOldTemporaryNameIsNeverFollowed)
{
    TempDirectory dir;
    const std::string victim = dir.write("victim.txt", "someone else's file");
    const std::string path = dir.file("shot.png");
    std::filesystem::create_symlink(victim, path + ".tmp" + std::to_string(::getpid()));
    ASSERT_TRUE(Image(4, 4, Color4B(9, 9, 9, 255)).savePng(path));
    EXPECT_EQ(TempDirectory::read(victim), "someone else's file");
    EXPECT_EQ(Image::load(path).width(), 4);
}

// A name with something other than a regular file in its place (a pipe
// stands in for a device node, which a test cannot make) or a link there:
// refused with the reason, the thing left as it was.
TEST(ImageTest, OnlyANewOrRegularFileIsWritten)
{
    TempDirectory dir;
    const std::string pipe = dir.file("pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string victim = dir.write("victim.png", "someone else's file");
    const std::string link = dir.file("link.png");
    std::filesystem::create_symlink(victim, link);
    std::filesystem::create_directories(dir.file("folder.png"));
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{pipe, "is not a regular file"}, Case{link, "is a symbolic link"},
                          Case{dir.file("folder.png"), "is a folder"}}) {
        LogCapture log;
        std::string why;
        EXPECT_FALSE(Image(2, 2).savePng(c.path, &why)) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
        EXPECT_TRUE(log.contains({"Image: cannot write", c.path, c.reason})) << c.path;
    }
    struct stat entry {};
    ASSERT_EQ(::lstat(pipe.c_str(), &entry), 0);
    EXPECT_TRUE(S_ISFIFO(entry.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempDirectory::read(victim), "someone else's file");
}

// A disk that fills up (here a file-size limit: writes past 1 KB fail, in a
// child process so the limit binds nothing else) was reported as a written
// 0-byte picture: now the write fails, with the reason, and leaves nothing.
TEST(ImageTest, AWriteThatRunsOutOfSpaceFailsAndLeavesNothing)
{
    TempDirectory dir;
    const std::string path = dir.file("shot.png");
    // Noise does not compress: its PNG is some 16 KB.
    Image noisy(64, 64);
    std::uint32_t noise = 12345;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            noise = noise * 1664525u + 1013904223u;
            noisy.setPixel(
                x, y, Color4B(std::uint8_t(noise >> 24), std::uint8_t(noise >> 16), std::uint8_t(noise >> 8), 255));
        }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        const bool written = noisy.savePng(path, &why);
        // 0: refused as it should be, with the write's own reason.
        ::_exit(!written && why.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as done, or without its reason";
    EXPECT_TRUE(filesIn(dir.path()).empty()) << "no picture and no temporary file is left";
}

} // namespace
} // namespace pe
