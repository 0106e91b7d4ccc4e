// Sessions driven from outside: `--input FILE` plays taps, drags and keys
// through the program's own event path, the trace reports the screens and
// dialogs they lead to, and `--theme` and `--language` choose the look of one
// run.
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pe::test::TempDirectory;

// The screen and dialog lines of a trace, as "screen menu" or "dialog options open".
std::vector<std::string> sessionEvents(const std::string& trace)
{
    const std::regex screen("\"event\":\"screen\",\"name\":\"([a-z-]+)\"");
    const std::regex dialog("\"event\":\"dialog\",\"name\":\"([a-z0-9-]+)\",\"state\":\"([a-z]+)\"");
    std::vector<std::string> events;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, screen))
            events.push_back("screen " + match[1].str());
        else if (std::regex_search(line, match, dialog))
            events.push_back("dialog " + match[1].str() + " " + match[2].str());
    }
    return events;
}

TEST(ScriptedSessionTest, ATapOnPlayAndTwoBackKeysOpenThePlaySceneAndItsOptionFan)
{
    TempDirectory dir;
    // The play button sits at (160, 220) on the main menu; a fresh install's
    // first Play opens the tutorial, which the first back key closes, and the
    // level starts; the board is ready well before 10 s, when the back key
    // opens the option fan, and the third back key closes it.
    std::ofstream(dir.file("moves.jsonl")) << "{\"t\": 3.5, \"tap\": [160, 220]}\n"
                                              "{\"t\": 5, \"key\": \"back\"}\n"
                                              "{\"t\": 10, \"key\": \"back\"}\n"
                                              "{\"t\": 11.5, \"key\": \"back\"}\n";
    const pe::test::ProgramRun run =
        pe::test::runProgram(PELMORA_EXECUTABLE,
                             {"--headless", "--data-dir", dir.file("data"), "--input", "moves.jsonl", "--trace",
                              "trace.jsonl", "--quit-after", "13"},
                             dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string trace = TempDirectory::read(dir.file("trace.jsonl"));
    EXPECT_EQ(sessionEvents(trace), (std::vector<std::string>{"screen splash", "screen menu", "dialog tutorial open",
                                                              "dialog tutorial closed", "screen game",
                                                              "dialog options open", "dialog options closed"}))
        << trace;
    EXPECT_NE(trace.find("\"event\":\"ready\""), std::string::npos) << "the board's own events are still there";
}

// Level 1 with keys and pad buttons only: the first arrow gives the board the
// focus and moves its cursor from the top-left cell; the coin on (2, 0) is
// picked up, carried two cells left and put down, which solves the level.
TEST(ScriptedSessionTest, KeysAndPadButtonsPlayALevel)
{
    TempDirectory dir;
    std::ofstream(dir.file("keys.jsonl")) << "{\"t\": 5, \"key\": \"right\"}\n"
                                             "{\"t\": 5, \"key\": \"pad-right\"}\n"
                                             "{\"t\": 5, \"key\": \"enter\"}\n"
                                             "{\"t\": 5, \"key\": \"left\"}\n"
                                             "{\"t\": 5, \"key\": \"pad-left\"}\n"
                                             "{\"t\": 5, \"key\": \"pad-a\"}\n";
    const pe::test::ProgramRun run =
        pe::test::runProgram(PELMORA_EXECUTABLE,
                             {"--headless", "--data-dir", dir.file("data"), "--level", "1", "--input", "keys.jsonl",
                              "--trace", "trace.jsonl", "--quit-after", "9"},
                             dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string trace = TempDirectory::read(dir.file("trace.jsonl"));
    EXPECT_NE(trace.find("\"event\":\"move\",\"level\":1,\"moves\":1,\"coins\":[[0,0,0]]"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"event\":\"result\",\"level\":1"), std::string::npos) << trace;
}

TEST(ScriptedSessionTest, AScriptWithABadLineIsRefusedBeforeTheRunStarts)
{
    TempDirectory dir;
    std::ofstream(dir.file("moves.jsonl")) << "{\"t\": 1, \"tap\": [160, 240]}\n"
                                              "{\"t\": 2, \"drag\": [[100, 200]]}\n";
    const pe::test::ProgramRun run = pe::test::runProgram(
        PELMORA_EXECUTABLE, {"--headless", "--data-dir", dir.file("data"), "--input", "moves.jsonl"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string(PELMORA_EXECUTABLE)
                           + ": --input moves.jsonl:2: \"drag\" needs two or more points [[x, y], [x, y], ...] in "
                             "design points\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/settings.plist"))) << "nothing ran";

    const pe::test::ProgramRun missing =
        pe::test::runProgram(PELMORA_EXECUTABLE, {"--headless", "--input", "none.jsonl"}, dir);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--input none.jsonl: cannot be read"), std::string::npos) << missing.err;
}

TEST(ScriptedSessionTest, TheThemeAndLanguageAskedForAreShownForOneRunAndNeverStored)
{
    TempDirectory dir;
    const pe::test::ProgramRun run = pe::test::runProgram(
        PELMORA_EXECUTABLE,
        {"--headless", "--data-dir", dir.file("data"), "--theme", "contrast", "--language=ja", "--quit-after", "2"},
        dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = TempDirectory::read(dir.file("data/pelmora.log"));
    EXPECT_NE(log.find("loading theme_contrast"), std::string::npos) << log;
    EXPECT_EQ(log.find("loading theme_classic"), std::string::npos) << log;
    EXPECT_NE(log.find("localize/ja.plist"), std::string::npos) << log;
    const std::string settings = TempDirectory::read(dir.file("data/settings.plist"));
    EXPECT_EQ(settings.find("CURRENT_THEME"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("CURRENT_LANG"), std::string::npos) << settings;

    const pe::test::ProgramRun unknown = pe::test::runProgram(PELMORA_EXECUTABLE, {"--theme", "neon"}, dir);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, std::string(PELMORA_EXECUTABLE)
                               + ": --theme: no theme named \"neon\" (themes: classic (1), contrast (2))\n");
    const pe::test::ProgramRun language = pe::test::runProgram(PELMORA_EXECUTABLE, {"--language", "de"}, dir);
    EXPECT_EQ(language.status, 2);
    EXPECT_NE(language.err.find("--language: no language named \"de\" (languages: en (0), th (1), es (2), ja (3))"),
              std::string::npos)
        << language.err;
}

// The player's own levels, as the game keeps them in the data folder, listed
// on the level select's My levels page and played from there.
TEST(ScriptedSessionTest, MyLevelsListsThePlayersLevelsAndPlaysOne)
{
    TempDirectory dir;
    std::filesystem::create_directories(dir.file("data"));
    std::ofstream(dir.file("data/user_levels.level")) << "# My levels; next id 100000002\n"
                                                         "100000001 | 0 | 2 | 2 | 0:0,1;1:0,1 | 0,0:U;1,1:U | 0:0,1\n";
    // The levels button at (160, 95); the header's My levels button at
    // (200, 430) and the page's first level at (55, 360), in design points.
    std::ofstream(dir.file("moves.jsonl")) << "{\"t\": 3.0, \"tap\": [160, 95]}\n"
                                              "{\"t\": 4.5, \"tap\": [200, 430]}\n"
                                              "{\"t\": 5.5, \"tap\": [55, 360]}\n";
    const pe::test::ProgramRun run =
        pe::test::runProgram(PELMORA_EXECUTABLE,
                             {"--headless", "--data-dir", dir.file("data"), "--input", "moves.jsonl", "--trace",
                              "trace.jsonl", "--quit-after", "8"},
                             dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string trace = TempDirectory::read(dir.file("trace.jsonl"));
    EXPECT_EQ(sessionEvents(trace),
              (std::vector<std::string>{"screen splash", "screen menu", "dialog level-select open",
                                        "dialog level-select closed", "screen game"}))
        << trace;
    EXPECT_NE(trace.find("\"event\":\"level\",\"level\":100000001,"), std::string::npos) << trace;
}

} // namespace
