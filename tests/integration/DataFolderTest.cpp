// The program and its data folder, run as separate processes: one game per
// folder, runs ended by signals keep what was saved, folders that cannot
// take the game's files are named with the reason, and an installed program
// reads only what was installed.
#include "engine/io/PlistReader.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using pe::test::ProgramRun;
using pe::test::StartedProgram;
using pe::test::TempDirectory;

constexpr double kRunTimeout = 120.0; // seconds, far more than any run here takes

ProgramRun runPelmora(const std::vector<std::string>& args, const TempDirectory& dir)
{
    return pe::test::runProgram(PELMORA_EXECUTABLE, args, dir);
}

// Polls until done() holds, at most timeoutSeconds; false on timeout.
bool waitFor(const std::function<bool()>& done, double timeoutSeconds = kRunTimeout)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::size_t occurrences(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Two games on one folder each rewrote the whole settings file from memory:
// the second is refused, and the first, ended by SIGTERM, saves and exits.
TEST(DataFolderTest, ASecondGameOnTheFolderIsRefusedAndTheFirstEndsCleanlyOnSigterm)
{
    TempDirectory work;
    const std::string data = work.file("data");
    const StartedProgram first = pe::test::startProgram(
        PELMORA_EXECUTABLE, {"--headless", "--data-dir", data, "--quit-after", "600"}, work, {}, "-first");
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(data + "/app.plist"); }))
        << "the first game never started";

    const ProgramRun second = runPelmora({"--headless", "--data-dir", data, "--quit-after", "1"}, work);
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another game is running on the data folder " + data + "/"), std::string::npos)
        << second.err;

    ::kill(first.pid, SIGTERM);
    const ProgramRun ended = pe::test::finishProgram(first, kRunTimeout);
    EXPECT_EQ(ended.status, 128 + SIGTERM) << ended.err;
    const pe::Value settings = pe::PlistReader::readFile(data + "/settings.plist");
    EXPECT_EQ(settings["MAX_HINT"].asText(), "3");
    EXPECT_EQ(settings["LAST_PLAYED_LEVEL"].asText(), "1");
}

// A signal right after a result dialog showed its stars: SIGTERM and SIGINT
// end the run through its exit path with 128 + the signal; even SIGKILL a
// tenth of a second later finds the stars on disk and the file whole.
TEST(DataFolderTest, RunsEndedBySignalsKeepTheStarsTheResultShowed)
{
    struct Case {
        int signal;
        double after; // seconds of wall time after the result line
        int status;   // -1: killed
    };
    for (const Case c : {Case{SIGTERM, 0.0, 128 + SIGTERM}, Case{SIGINT, 0.0, 128 + SIGINT}, Case{SIGKILL, 0.1, -1}}) {
        TempDirectory work;
        const std::string data = work.file("data");
        const std::string trace = work.file("trace.jsonl");
        const StartedProgram run =
            pe::test::startProgram(PELMORA_EXECUTABLE,
                                   {"--headless", "--seed", "1", "--data-dir", data, "--level", "1", "--autoplay",
                                    "hints", "--trace", trace, "--quit-after", "600"},
                                   work);
        const bool shown =
            waitFor([&] { return TempDirectory::read(trace).find("\"event\":\"result\"") != std::string::npos; });
        std::this_thread::sleep_for(std::chrono::duration<double>(c.after));
        ::kill(run.pid, c.signal);
        const ProgramRun ended = pe::test::finishProgram(run, kRunTimeout);
        ASSERT_TRUE(shown) << c.signal << ": no result dialog";
        EXPECT_EQ(ended.status, c.status) << c.signal << ": " << ended.err;
        const pe::Value settings = pe::PlistReader::readFile(data + "/settings.plist");
        ASSERT_TRUE(settings.isDictionary()) << c.signal;
        EXPECT_EQ(settings["LEVEL_STARS_1"].asText(), "3") << c.signal;
    }
}

// A data folder that cannot be written (a file in its path, a link to
// nothing) is named with the reason, once; the levels are still played, from
// the shipped database read as it is.
TEST(DataFolderTest, AnUnusableDataFolderIsNamedWithTheReasonAndTheLevelsStillPlay)
{
    TempDirectory work;
    work.write("plain-file", "x");
    std::filesystem::create_symlink(work.file("gone"), work.file("dangling"));
    struct Case {
        std::string folder;
        std::string reason;
    };
    const Case cases[] = {
        {work.file("plain-file"), work.file("plain-file") + " is a file, not a folder"},
        {work.file("plain-file/data"), work.file("plain-file") + " is a file, not a folder"},
        {work.file("dangling"), work.file("dangling") + " is a symbolic link to something that does not exist"},
    };
    for (const Case& c : cases) {
        const std::string trace = work.file("trace.jsonl");
        const ProgramRun run = runPelmora(
            {"--headless", "--data-dir", c.folder, "--level", "1", "--trace", trace, "--quit-after", "5"}, work);
        EXPECT_EQ(run.status, 0) << c.folder << ": " << run.err;
        EXPECT_EQ(occurrences(run.err, "progress will not be saved"), 1u) << c.folder << ": " << run.err;
        EXPECT_NE(run.err.find("progress will not be saved: " + c.folder + "/ is not writable (" + c.reason + ")"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(TempDirectory::read(trace).find("\"event\":\"level\",\"level\":1,"), std::string::npos)
            << c.folder << ": the level was not played";
    }
    EXPECT_FALSE(std::filesystem::exists(work.file("gone"))) << "nothing is made through the link";
}

// A full disk (here, a file-size limit: every write past 300 bytes fails)
// stops every save (the first install's settings and description): said
// once on stderr, not once per save, and the run goes on.
TEST(DataFolderTest, SavesThatAllFailAreSaidOnce)
{
    TempDirectory work;
    const std::string data = work.file("data");
    std::filesystem::create_directories(data);
    // An ignored signal stays ignored across exec: a write past the limit
    // then fails with EFBIG instead of ending the program.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const ProgramRun run = pe::test::runProgram(
        "/usr/bin/prlimit", {"--fsize=300", PELMORA_EXECUTABLE, "--headless", "--data-dir", data, "--quit-after", "3"},
        work);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(occurrences(run.err, "progress will not be saved"), 1u) << run.err;
    EXPECT_NE(run.err.find("progress will not be saved: cannot write to " + data + "/: write failed: File too large"),
              std::string::npos)
        << run.err;
}

// With pelmora.log a link, no log is written through it, and the run says so.
TEST(DataFolderTest, ALogThatIsALinkIsNotFollowedAndSaid)
{
    TempDirectory work;
    const std::string data = work.file("data");
    const std::string elsewhere = work.write("elsewhere.txt", "not a log");
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink(elsewhere, data + "/pelmora.log");
    const ProgramRun run = runPelmora({"--headless", "--data-dir", data, "--quit-after", "1"}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("no log is kept this run: " + data + "/pelmora.log is a symbolic link"), std::string::npos)
        << run.err;
    EXPECT_EQ(TempDirectory::read(elsewhere), "not a log");
}

// An installed program whose own asset folder is missing or empty says so
// and stops; it never falls back to the build tree it was built in.
TEST(DataFolderTest, AnInstalledProgramReadsOnlyItsInstalledAssets)
{
    TempDirectory prefix;
    std::filesystem::create_directories(prefix.file("bin"));
    const std::string installed = prefix.file("bin/pelmora");
    std::error_code linked;
    std::filesystem::create_hard_link(PELMORA_EXECUTABLE, installed, linked);
    if (linked)
        std::filesystem::copy_file(PELMORA_EXECUTABLE, installed);
    const std::string assets = prefix.file("share/pelmora/assets");
    TempDirectory work;
    const ProgramRun missing =
        pe::test::runProgram(installed, {"--headless", "--data-dir", work.file("data"), "--quit-after", "1"}, work);
    EXPECT_EQ(missing.status, 1) << missing.err;
    EXPECT_NE(missing.err.find("the game's asset folder " + assets + ": no such folder"), std::string::npos)
        << missing.err;

    std::filesystem::create_directories(assets);
    const ProgramRun empty =
        pe::test::runProgram(installed, {"--headless", "--data-dir", work.file("data"), "--quit-after", "1"}, work);
    EXPECT_EQ(empty.status, 1) << empty.err;
    EXPECT_NE(empty.err.find("no usable theme"), std::string::npos) << empty.err;
}

// A damaged theme file in --assets is skipped for the built-in one, said
// once; the menu comes up in the built-in theme.
TEST(DataFolderTest, ADamagedThemeInAnAssetFolderIsSkippedForTheBuiltInOne)
{
    TempDirectory work;
    work.write("assets/themes/classic.plist", "<?xml version=\"1.0\"?><plist><dict><key>Name</key>");
    const std::string shot = work.file("menu.png");
    const std::string builtIn = work.file("built-in.png");
    const ProgramRun run = runPelmora({"--headless", "--seed", "1", "--data-dir", work.file("data"), "--assets",
                                       work.file("assets"), "--screenshot", shot, "--at", "4", "--quit-after", "4"},
                                      work);
    const ProgramRun plain = runPelmora({"--headless", "--seed", "1", "--data-dir", work.file("plain"), "--screenshot",
                                         builtIn, "--at", "4", "--quit-after", "4"},
                                        work);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(occurrences(run.err, "is damaged and is skipped"), 1u) << run.err;
    EXPECT_NE(run.err.find(work.file("assets/themes/classic.plist") + " is damaged and is skipped; using "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(plain.status, 0) << plain.err;
    const std::string picture = TempDirectory::read(shot);
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(picture == TempDirectory::read(builtIn)) << "the menu differs from the built-in theme's";
}

} // namespace
