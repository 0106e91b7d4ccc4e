// A level made in the editor from start to end, driven from outside with
// `--input`: the main menu's option menu opens the editor, taps draw a level
// and the proof answers, Save puts it in My levels, Try it plays it in the
// play scene with keys, and the play scene's way out comes back to the
// editor as it was; from the main menu's level select, My levels has the
// level, and it plays from there.
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pe::test::TempDirectory;

std::vector<std::string> screens(const std::string& trace)
{
    const std::regex screen("\"event\":\"screen\",\"name\":\"([a-z-]+)\"");
    std::vector<std::string> names;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, screen))
            names.push_back(match[1].str());
    }
    return names;
}

TEST(EditorSessionTest, DrawProveSaveAndPlayALevelThenComeBackToTheEditor)
{
    TempDirectory dir;
    // Design points. The main menu's option button sits in its bottom-left
    // corner and its fan's "Editor" item at (40, 110). In the editor: the
    // column and row minus keys at (90, 424) and (214, 424), the tools at
    // y 392 (Fixed at x 160), a 3 x 1 board's cells at x 60, 160, 260 on
    // y 288, the direction keys at y 186 (right at x 142, left at 286), and
    // Try it and Save at (98, 30) and (160, 30).
    std::ofstream(dir.file("editor.jsonl")) <<
        // Open the editor from the main menu.
        "{\"t\": 3.5, \"tap\": [36, 32]}\n"
        "{\"t\": 4.5, \"tap\": [40, 110]}\n"
        // A 3 x 1 board: a coin pointing right in the middle, a force-turn
        // coin pointing left on the right end.
        "{\"t\": 6.0, \"tap\": [90, 424]}\n"
        "{\"t\": 6.1, \"tap\": [90, 424]}\n"
        "{\"t\": 6.2, \"tap\": [214, 424]}\n"
        "{\"t\": 6.3, \"tap\": [214, 424]}\n"
        "{\"t\": 6.4, \"tap\": [214, 424]}\n"
        "{\"t\": 6.5, \"tap\": [214, 424]}\n"
        "{\"t\": 6.7, \"tap\": [160, 288]}\n"
        "{\"t\": 6.9, \"tap\": [160, 392]}\n"
        "{\"t\": 7.0, \"tap\": [260, 288]}\n"
        "{\"t\": 7.1, \"tap\": [142, 186]}\n"
        "{\"t\": 7.2, \"tap\": [286, 186]}\n"
        // Proved by now: save it, then try it.
        "{\"t\": 7.8, \"tap\": [160, 30]}\n"
        "{\"t\": 8.0, \"tap\": [98, 30]}\n"
        // In the play scene, with keys: the coin goes one cell left.
        "{\"t\": 14.0, \"key\": \"right\"}\n"
        "{\"t\": 14.1, \"key\": \"enter\"}\n"
        "{\"t\": 14.2, \"key\": \"left\"}\n"
        "{\"t\": 14.3, \"key\": \"enter\"}\n"
        // The result dialog's back restarts the level; the next back opens
        // the option fan, whose "Menu" item leads out.
        "{\"t\": 18.0, \"key\": \"back\"}\n"
        "{\"t\": 20.0, \"key\": \"back\"}\n"
        "{\"t\": 21.0, \"tap\": [227, 28]}\n"
        // Back to the main menu (the editor's Back key), its levels button,
        // the level select's "My levels" header button, and the first level
        // there.
        "{\"t\": 23.0, \"tap\": [36, 30]}\n"
        "{\"t\": 26.5, \"tap\": [160, 95]}\n"
        "{\"t\": 27.5, \"tap\": [164, 431]}\n"
        "{\"t\": 28.5, \"tap\": [55, 358]}\n";
    const pe::test::ProgramRun run =
        pe::test::runProgram(PELMORA_EXECUTABLE,
                             {"--headless", "--data-dir", dir.file("data"), "--input", "editor.jsonl", "--trace",
                              "trace.jsonl", "--quit-after", "33"},
                             dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string trace = TempDirectory::read(dir.file("trace.jsonl"));
    EXPECT_EQ(screens(trace), (std::vector<std::string>{"splash", "menu", "editor", "game", "editor", "menu", "game"}))
        << trace;
    // The play scene played the editor's level: the coin and the force-turn
    // coin where the editor put them, solved in the one move the proof found.
    EXPECT_NE(trace.find("\"event\":\"ready\",\"level\":200000000,\"moves\":0,\"coins\":[[0,1,0],[1,2,0]]"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("\"event\":\"solved\",\"level\":200000000,\"moves\":1,\"coins\":[[0,0,0],[1,2,0]]"),
              std::string::npos)
        << trace;
    // Saved in My levels, with the proof's solution as its hints.
    const std::string saved = TempDirectory::read(dir.file("data/user_levels.level"));
    EXPECT_NE(saved.find("100000000 | 0 | 3 | 1 | 0:0,1,2 | 1,0:R;2,0:L:F | 0:0,0"), std::string::npos) << saved;
    // Found in My levels and played from there: the player's first level.
    EXPECT_NE(trace.find("\"event\":\"ready\",\"level\":100000000,\"moves\":0,\"coins\":[[0,1,0],[1,2,0]]"),
              std::string::npos)
        << trace;
}

} // namespace
