// What the command line names for output (screenshots, the trace) is written
// only where it may be: never through a link, never over a device or pipe,
// never among the player's files; and a write that fails is a failed run.
#include "engine/io/PlistReader.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using pe::test::ProgramRun;
using pe::test::TempDirectory;

ProgramRun runPelmora(const std::vector<std::string>& args, const TempDirectory& dir)
{
    return pe::test::runProgram(PELMORA_EXECUTABLE, args, dir);
}

std::size_t occurrences(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Each refused screenshot: status 1, the reason on stderr, and what stood
// at the name (a pipe in a device's place, a link and its target, the
// player's settings) left as it was.
TEST(OutputFilesTest, AScreenshotIsWrittenOnlyToANewOrRegularFileOutsideTheDataFolder)
{
    TempDirectory work;
    const std::string data = work.file("data");
    const std::string settings = work.write("data/settings.plist", "");
    const std::string victim = work.write("victim.txt", "someone else's file");
    std::filesystem::create_symlink(victim, work.file("link.png"));
    ASSERT_EQ(::mkfifo(work.file("pipe.png").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {work.file("pipe.png"), "is not a regular file"},
        {work.file("link.png"), "is a symbolic link"},
        {settings, "is inside the data folder"},
        {work.file("data/new.png"), "is inside the data folder"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runPelmora(
            {"--headless", "--data-dir", data, "--screenshot", c.path, "--at", "0.1", "--quit-after", "0.2"}, work);
        EXPECT_EQ(run.status, 1) << c.path << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.path << ": " << run.err;
    }
    struct stat pipe {};
    ASSERT_EQ(::lstat(work.file("pipe.png").c_str(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode)) << "the pipe was replaced";
    EXPECT_TRUE(std::filesystem::is_symlink(work.file("link.png")));
    EXPECT_EQ(TempDirectory::read(victim), "someone else's file");
    // The game's own saves rewrite the settings; no picture ever lands there.
    EXPECT_NE(TempDirectory::read(settings).rfind("\x89PNG", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(work.file("data/new.png")));

    // Beside them, a regular file is replaced and a new one made, with no
    // temporary file left.
    const std::string old = work.write("shots/old.png", "old");
    const ProgramRun written =
        runPelmora({"--headless", "--data-dir", data, "--screenshot", old, "--at", "0.1", "--screenshot",
                    work.file("shots/new.png"), "--at", "0.1", "--quit-after", "0.2"},
                   work);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_NE(TempDirectory::read(old), "old");
    EXPECT_TRUE(std::filesystem::exists(work.file("shots/new.png")));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.file("shots")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 2u);
}

// `--trace DATA/settings.plist` overwrote the settings and the stars were
// lost: a trace among the player's files, or through a link, is refused
// before the run starts (status 2), and the stars are still there.
TEST(OutputFilesTest, ATraceAmongThePlayersFilesOrThroughALinkIsRefused)
{
    TempDirectory work;
    const std::string data = work.file("data");
    const std::string settings =
        work.write("data/settings.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>LEVEL_STARS_1</key>"
                                          "<integer>3</integer></dict></plist>");
    const std::string before = TempDirectory::read(settings);
    const std::string victim = work.write("victim.txt", "someone else's file");
    std::filesystem::create_symlink(victim, work.file("link.jsonl"));
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {settings, "is inside the data folder"},
        {work.file("link.jsonl"), "is a symbolic link"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runPelmora(
            {"--headless", "--data-dir", data, "--level", "1", "--trace", c.path, "--quit-after", "0.5"}, work);
        EXPECT_EQ(run.status, 2) << c.path << ": " << run.err;
        EXPECT_NE(run.err.find("cannot create the trace file " + c.path + ": it " + c.reason), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(TempDirectory::read(settings), before);
    EXPECT_EQ(TempDirectory::read(victim), "someone else's file");
}

// A trace written to a device that refuses writes (a full disk alike):
// said once, the run stops, status 1.
TEST(OutputFilesTest, ATraceThatCannotBeWrittenEndsTheRunWithStatusOne)
{
    TempDirectory work;
    const ProgramRun run = runPelmora({"--headless", "--data-dir", work.file("data"), "--level", "1", "--autoplay",
                                       "hints", "--trace", "/dev/full", "--quit-after", "60"},
                                      work);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "the trace /dev/full could not be written (No space left on device)"), 1u)
        << run.err;
}

} // namespace
