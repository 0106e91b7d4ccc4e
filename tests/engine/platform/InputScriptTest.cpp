/*
 * Checks how lines of JSON become timed touch and key steps, and how those steps are handed out.
 * parse() turns the text into a script or an error that names the source and line, and load() does
 * the same for a file. A caller then asks takeDue() once a frame for the next step. The describe()
 * helpers turn steps into short strings, so a whole script can be compared in one go.
 */
#include "engine/platform/InputScript.h"

#include "engine/input/KeyNames.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace pe {
namespace {

using Type = PlatformEvent::Type;

// Gives the source line, the time in milliseconds and the event, as in "1@2500 began 160,240" for
// a tap at 2.5 s. Times and coordinates are cut to whole numbers, and keys carry no point.
std::string describe(const InputScript::Step& step)
{
    std::string text = std::to_string(step.line) + "@" + std::to_string(int(step.atSeconds * 1000)) + " ";
    switch (step.type) {
    case Type::TouchBegan:
        text += "began";
        break;
    case Type::TouchMoved:
        text += "moved";
        break;
    case Type::TouchEnded:
        text += "ended";
        break;
    case Type::KeyPressed:
        return text + "pressed " + std::to_string(int(step.key));
    case Type::KeyReleased:
        return text + "released " + std::to_string(int(step.key));
    default:
        return text + "?";
    }
    return text + " " + std::to_string(int(step.point.x)) + "," + std::to_string(int(step.point.y));
}

std::vector<std::string> describe(const InputScript& script)
{
    std::vector<std::string> out;
    for (const InputScript::Step& step : script.steps())
        out.push_back(describe(step));
    return out;
}

TEST(InputScriptTest, EachLineBecomesTheEventsAFingerOrAKeyWouldMake)
{
    const InputScript::ParseResult result =
        InputScript::parse("{\"t\": 2.5, \"tap\": [160, 240]}\n"
                           "\n"
                           "  {\"drag\": [[100, 200], [140.5, 200], [180, 210]], \"t\": 3}\r\n"
                           "{\"t\": 3, \"key\": \"back\"}\n",
                           "moves.jsonl");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(describe(*result.script), (std::vector<std::string>{
                                            "1@2500 began 160,240",
                                            "1@2500 ended 160,240",
                                            "3@3000 began 100,200",
                                            "3@3000 moved 140,200",
                                            "3@3000 moved 180,210",
                                            "3@3000 ended 180,210",
                                            "4@3000 pressed 6",
                                            "4@3000 released 6",
                                        }));
    // The strings above cut 140.5 to 140, so the fraction is checked on the step itself: index 3
    // is the drag's first move, after the tap's two steps and the drag's began.
    EXPECT_FLOAT_EQ(result.script->steps()[3].point.x, 140.5f);
}

// All four steps are due at 0.5 s, yet each call hands out one at most, so the key has to wait for
// frame 2. A step is due at exactly its own time, and a finished script gives nothing however late
// it is asked.
TEST(InputScriptTest, StepsArePlayedOneAFrameAndNoneBeforeItsTime)
{
    InputScript::ParseResult result =
        InputScript::parse("{\"t\": 0.5, \"tap\": [1, 2]}\n{\"t\": 0.5, \"key\": \"back\"}\n", "s");
    ASSERT_TRUE(result.ok()) << result.error;
    // Refers into the result, which has to stay alive; taking steps moves the script forward.
    InputScript& script = *result.script;
    EXPECT_FALSE(script.takeDue(0.49));
    std::vector<std::string> played;
    for (int frame = 0; frame < 10; ++frame)
        if (const auto step = script.takeDue(0.5 + frame / 60.0))
            played.push_back(std::to_string(frame) + ": " + describe(*step));
    EXPECT_EQ(played, (std::vector<std::string>{"0: 1@500 began 1,2", "1: 1@500 ended 1,2", "2: 2@500 pressed 6",
                                                "3: 2@500 released 6"}));
    EXPECT_TRUE(script.isDone());
    EXPECT_FALSE(script.takeDue(100.0));
}

TEST(InputScriptTest, ABadLineIsNamedWithWhatIsWrong)
{
    struct Case {
        const char* text;
        std::string error;
    };
    const Case cases[] = {
        {"{\"t\": 1, \"tap\": [1, 2]}\n{\"t\": 1, \"tap\": [1, 2]",
         "s:2: not a JSON object (at column 23: ',' or '}' is expected)"},
        {"[1, 2]", "s:1: not a JSON object: each line is one {\"t\": SECONDS, ...}"},
        {"{\"tap\": [1, 2]}", "s:1: \"t\" (the game time in seconds) is missing"},
        {"{\"t\": \"2\", \"tap\": [1, 2]}", "s:1: \"t\" needs a time in seconds, 0 or more"},
        {"{\"t\": -1, \"tap\": [1, 2]}", "s:1: \"t\" needs a time in seconds, 0 or more"},
        {"{\"t\": 1}", "s:1: nothing to play: give one of \"tap\", \"drag\" or \"key\""},
        {"{\"t\": 1, \"tap\": [1, 2], \"key\": \"back\"}",
         "s:1: one line gives one of \"tap\", \"drag\" or \"key\", this one gives \"tap\" and \"key\""},
        {"{\"t\": 1, \"tapp\": [1, 2]}",
         "s:1: unknown key \"tapp\" (a line has \"t\" and one of \"tap\", \"drag\" or \"key\")"},
        {"{\"t\": 1, \"tap\": [1]}", "s:1: \"tap\" needs one point [x, y] in design points"},
        {"{\"t\": 1, \"tap\": [1, true]}", "s:1: \"tap\" needs one point [x, y] in design points"},
        {"{\"t\": 1, \"tap\": [1, 1e300]}", "s:1: \"tap\" needs one point [x, y] in design points"},
        {"{\"t\": 1, \"drag\": [[1, 2]]}",
         "s:1: \"drag\" needs two or more points [[x, y], [x, y], ...] in design points"},
        {"{\"t\": 1, \"drag\": [[1, 2], [3]]}", "s:1: \"drag\" point 2 is not a point [x, y] in design points"},
        {"{\"t\": 1, \"key\": \"tab\"}", "s:1: \"key\" needs a key name (" + pe::KeyNames::listText() + ")"},
        {"{\"t\": 1, \"key\": 6}", "s:1: \"key\" needs a key name (" + pe::KeyNames::listText() + ")"},
        {"{\"t\": 2, \"key\": \"back\"}\n\n{\"t\": 1.5, \"key\": \"back\"}",
         "s:3: \"t\" 1.5 is before the line above (2); lines go in time order"},
    };
    for (const Case& c : cases) {
        const InputScript::ParseResult result = InputScript::parse(c.text, "s");
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

// A missing file and a folder give the same error, and a bad line is reported under the full path.
TEST(InputScriptTest, LoadsAFileAndNamesAFileItCannotRead)
{
    test::TempDirectory dir;
    const std::string path = dir.path() + "/moves.jsonl";
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // load() opens it.
    std::ofstream(path) << "{\"t\": 0, \"key\": \"back\"}\n";
    const InputScript::ParseResult loaded = InputScript::load(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // One key line makes two steps, a press and a release.
    EXPECT_EQ(loaded.script->steps().size(), 2u);

    EXPECT_EQ(InputScript::load(dir.path() + "/none.jsonl").error, dir.path() + "/none.jsonl: cannot be read");
    EXPECT_EQ(InputScript::load(dir.path()).error, dir.path() + ": cannot be read");
    std::ofstream(path) << "{\"t\": 0, \"key\": \"tab\"}\n";
    EXPECT_EQ(InputScript::load(path).error, path + ":1: \"key\" needs a key name (" + pe::KeyNames::listText() + ")");
}

} // namespace
} // namespace pe
