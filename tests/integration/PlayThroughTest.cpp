// The program plays itself, as `pelmora --level 1 --autoplay hints` does:
// level after level through the touch path, each answered "next" in its
// result dialog, with every step in the JSON-lines trace.
#include "engine/base/Value.h"
#include "engine/io/PlistReader.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pe::test::TempDirectory;

// One "key":number field of a trace line; -1 when absent.
int field(const std::string& line, const std::string& key)
{
    const std::regex pattern("\"" + key + "\":(-?[0-9]+)");
    std::smatch match;
    return std::regex_search(line, match, pattern) ? std::stoi(match[1]) : -1;
}

std::string eventOf(const std::string& line)
{
    const std::regex pattern("\"event\":\"([a-z]+)\"");
    std::smatch match;
    return std::regex_search(line, match, pattern) ? match[1].str() : std::string();
}

constexpr int kLevelsPlayed = 20;

TEST(PlayThroughTest, TheHintsPlayTwentyLevelsWithThreeStarsEachAndASecondStartContinues)
{
    TempDirectory dir;
    const std::string trace = dir.file("trace.jsonl");
    const pe::test::ProgramRun run =
        pe::test::runProgram(PELMORA_EXECUTABLE,
                             {"--headless", "--frame", "320x480", "--data-dir", dir.file("data"), "--seed", "7",
                              "--level", "1", "--autoplay", "hints", "--trace", trace, "--quit-after", "150"},
                             dir);
    ASSERT_EQ(run.status, 0) << run.err;

    std::istringstream lines(TempDirectory::read(trace));
    std::map<int, int> resultStars; // level -> stars of its result dialog
    std::vector<int> levelsBuilt;
    double lastTime = -1.0;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(line.size() > 2 && line.front() == '{' && line.back() == '}') << line;
        const double t = std::stod(line.substr(line.find("\"t\":") + 4));
        EXPECT_GE(t, lastTime) << "game time only goes forward: " << line;
        lastTime = t;
        const std::string event = eventOf(line);
        if (event == "result") {
            EXPECT_EQ(resultStars.count(field(line, "level")), 0u) << "one result dialog per level: " << line;
            resultStars[field(line, "level")] = field(line, "stars");
        } else if (event == "level") {
            levelsBuilt.push_back(field(line, "level"));
        }
    }
    for (int level = 1; level <= kLevelsPlayed; ++level) {
        ASSERT_EQ(resultStars.count(level), 1u) << "level " << level << " reached its result dialog";
        EXPECT_EQ(resultStars[level], 3) << "level " << level;
    }
    ASSERT_GE(levelsBuilt.size(), static_cast<std::size_t>(kLevelsPlayed));
    for (std::size_t i = 0; i < levelsBuilt.size(); ++i)
        EXPECT_EQ(levelsBuilt[i], static_cast<int>(i) + 1) << "levels follow one another";

    // What a second start reads: the last level built is the last played one,
    // and the result of every level solved is kept.
    const pe::Value settings = pe::PlistReader::readFile(dir.file("data/settings.plist"));
    EXPECT_EQ(settings["LAST_PLAYED_LEVEL"].asInt(), levelsBuilt.back());
    EXPECT_EQ(settings["LEVEL_STARS_20"].asInt(), 3);
    EXPECT_EQ(settings["MAX_HINT"].asInt(), 3) << "autoplay spends no hint";
}

// The moves and results of the first levels of one autoplay run through
// `input`, without their times: what a player's moves did, level by level.
std::vector<std::string> playedThrough(const std::string& input, TempDirectory& dir)
{
    const std::string trace = dir.file("trace-" + input + ".jsonl");
    const pe::test::ProgramRun run = pe::test::runProgram(
        PELMORA_EXECUTABLE,
        {"--headless", "--frame", "320x480", "--data-dir", dir.file("data-" + input), "--seed", "7", "--level", "1",
         "--autoplay", "hints", "--autoplay-with", input, "--trace", trace, "--quit-after", "175"},
        dir);
    EXPECT_EQ(run.status, 0) << input << ": " << run.err;
    std::vector<std::string> played;
    std::istringstream lines(TempDirectory::read(trace));
    for (std::string line; std::getline(lines, line);) {
        const std::string event = eventOf(line);
        const int level = field(line, "level");
        if ((event == "move" || event == "result") && level >= 1 && level <= kLevelsPlayed)
            played.push_back(line.substr(line.find(",\"event\"")));
    }
    return played;
}

// The keys walk the cursor and the gamepad sends the pad's buttons; both
// make exactly the touch autoplay's moves, and every level its three stars.
TEST(PlayThroughTest, TheKeysAndTheGamepadPlayTheSameMovesAsTouch)
{
    TempDirectory dir;
    // Three programs side by side: each is a whole run of twenty levels.
    auto run = [&dir](const char* input) {
        return std::async(std::launch::async, playedThrough, input, std::ref(dir));
    };
    std::future<std::vector<std::string>> byTouch = run("touch");
    std::future<std::vector<std::string>> byKeys = run("keys");
    std::future<std::vector<std::string>> byPad = run("gamepad");
    const std::vector<std::string> touch = byTouch.get();
    int results = 0;
    for (const std::string& line : touch) {
        if (eventOf(line) == "result") {
            ++results;
            EXPECT_EQ(field(line, "stars"), 3) << line;
        }
    }
    EXPECT_EQ(results, kLevelsPlayed);
    EXPECT_EQ(byKeys.get(), touch) << "keys";
    EXPECT_EQ(byPad.get(), touch) << "gamepad";
}

// Hints that do not solve their level fail the run: the level is named on
// stderr and the status is 1. Level 1's stored step here puts its coin back
// on its own cell, which the board never counts.
TEST(PlayThroughTest, HintsThatDoNotSolveTheirLevelEndTheRunWithStatusOne)
{
    TempDirectory dir;
    const std::string program = PELMORA_EXECUTABLE;
    const std::string shipped = program.substr(0, program.rfind('/')) + "/assets/level/levels.movegame.db";
    std::filesystem::create_directories(dir.file("assets/level"));
    const std::string database = dir.file("assets/level/levels.movegame.db");
    std::filesystem::copy_file(shipped, database);
    const pe::test::ProgramRun edit =
        pe::test::runProgram("/usr/bin/sqlite3", {database, "UPDATE levels SET Hints = '0:2,0' WHERE Id = 1"}, dir);
    ASSERT_EQ(edit.status, 0) << edit.err;

    const pe::test::ProgramRun run = pe::test::runProgram(
        program,
        {"--headless", "--frame", "320x480", "--data-dir", dir.file("data"), "--assets", dir.file("assets"), "--seed",
         "7", "--level", "1", "--autoplay", "hints", "--quit-after", "60"},
        dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("pelmora: the hints of level 1 did not solve it"), std::string::npos) << run.err;
}

// Reduced motion changes how things move, not what happens or when: the
// same levels played with it on and off write the same trace.
TEST(PlayThroughTest, ReducedMotionPlaysTheSameTrace)
{
    TempDirectory dir;
    std::string traces[2];
    std::string titles[2]; // a picture of the title flying in, or fading in where it stands
    for (int reduced = 0; reduced < 2; ++reduced) {
        const std::string data = dir.file("data" + std::to_string(reduced));
        std::filesystem::create_directories(data);
        if (reduced) {
            std::ofstream settings(data + "/settings.plist");
            settings << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                        "\t<key>REDUCED_MOTION</key>\n\t<integer>1</integer>\n</dict>\n</plist>\n";
        }
        const std::string trace = dir.file("trace" + std::to_string(reduced) + ".jsonl");
        const pe::test::ProgramRun run =
            pe::test::runProgram(PELMORA_EXECUTABLE,
                                 {"--headless", "--frame", "320x480", "--data-dir", data, "--seed", "4", "--level", "1",
                                  "--autoplay", "hints", "--trace", trace, "--quit-after", "25", "--screenshot",
                                  dir.file("title" + std::to_string(reduced) + ".png"), "--at", "0.4"},
                                 dir);
        ASSERT_EQ(run.status, 0) << run.err;
        traces[reduced] = TempDirectory::read(trace);
        titles[reduced] = TempDirectory::read(dir.file("title" + std::to_string(reduced) + ".png"));
    }
    ASSERT_FALSE(titles[0].empty());
    EXPECT_NE(titles[1], titles[0]) << "the stored setting took effect";
    EXPECT_GE(std::count(traces[0].begin(), traces[0].end(), '\n'), 20) << "a few levels played";
    EXPECT_NE(traces[0].find("\"event\":\"result\""), std::string::npos);
    EXPECT_EQ(traces[1], traces[0]);
}

} // namespace
