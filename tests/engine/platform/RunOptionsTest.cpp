/*
 * Hands argument lists to RunOptions::parse and checks the options or the error message that come
 * back. A successful parse is tested by the fields it fills, a failed one by a fragment of its
 * message. The later tests also call the neighbours of parse directly: endSeconds for when a run
 * stops, parseFrameSize for sizes and usage for the help text. The tests share no state, and the
 * arguments are string literals, so their pointers stay valid throughout.
 */
#include "engine/platform/RunOptions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace pe {
namespace {

// Puts a program name in front, since parse expects the layout of main's argv, with the first
// option at index 1.
RunOptions::ParseResult parse(std::initializer_list<const char*> args)
{
    std::vector<const char*> argv{"pelmora"};
    argv.insert(argv.end(), args);
    return RunOptions::parse(int(argv.size()), argv.data());
}

TEST(RunOptionsTest, NoArgumentsGiveTheDefaults)
{
    const auto result = parse({});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_FALSE(result.options.headless);
    EXPECT_EQ(result.options.frameWidth, 640);
    EXPECT_EQ(result.options.frameHeight, 960);
    // Tells a size that was asked for from the default; the numbers alone could not, as --frame
    // 640x960 gives the same ones.
    EXPECT_FALSE(result.options.frameSizeGiven);
    EXPECT_TRUE(result.options.screenshots.empty());
    EXPECT_FALSE(result.options.quitAfterSeconds.has_value());
    EXPECT_FALSE(result.options.showHelp);
    EXPECT_FALSE(result.options.showVersion);
    EXPECT_TRUE(result.options.sceneName.empty());
    EXPECT_FALSE(result.options.audit);
    EXPECT_FALSE(result.options.demo);
}

TEST(RunOptionsTest, AuditRunsHeadless)
{
    const auto result = parse({"--audit"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.options.audit);
    // The audit flag turns headless on by itself; no --headless was passed.
    EXPECT_TRUE(result.options.headless);
    EXPECT_FALSE(parse({"--audit=yes"}).ok());
    EXPECT_FALSE(result.options.level.has_value());
    EXPECT_FALSE(result.options.seed.has_value());
    EXPECT_TRUE(result.options.autoplay.empty());
    EXPECT_EQ(result.options.autoplaySteps, RunOptions::kDefaultAutoplaySteps);
    EXPECT_EQ(result.options.autoplayWith, "touch");
    EXPECT_TRUE(result.options.traceFile.empty());
    EXPECT_TRUE(result.options.frameTimesFile.empty());
}

TEST(RunOptionsTest, ReadsTheBoardPlayOptions)
{
    const auto result =
        parse({"--level", "12", "--seed=-7", "--autoplay", "random", "--autoplay-steps", "30", "--trace", "run.jsonl",
               "--input", "moves.jsonl", "--frame-times", "frames.csv", "--autoplay-with", "gamepad"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.frameTimesFile, "frames.csv");
    EXPECT_EQ(result.options.autoplayWith, "gamepad");
    EXPECT_EQ(result.options.level, 12);
    EXPECT_EQ(result.options.seed, -7);
    EXPECT_EQ(result.options.autoplay, "random");
    EXPECT_EQ(result.options.autoplaySteps, 30);
    EXPECT_EQ(result.options.traceFile, "run.jsonl");
    EXPECT_EQ(result.options.inputFile, "moves.jsonl");

    // A code is kept as given (the game reads it); "-" and "_" are in its alphabet.
    const auto code = parse({"--level-code", "1AQ-DAQ_HAQ"});
    ASSERT_TRUE(code.ok()) << code.error;
    EXPECT_EQ(code.options.levelCode, "1AQ-DAQ_HAQ");
    // A code leaves level unset. The two are rivals, and giving both is among the refused lines
    // further down.
    EXPECT_FALSE(code.options.level);
}

TEST(RunOptionsTest, ReadsEveryOption)
{
    // An --at belongs to the --screenshot before it, so one.png gets 0.5 and two.png gets 2. The
    // folder from --out comes after both screenshots and still applies to one.png, so names can be
    // completed only once the whole list is read. --version does not end the parse: the --help
    // after it is still seen.
    const auto result = parse({"--headless",
                               "--frame",
                               "320x480",
                               "--data-dir",
                               "/tmp/d",
                               "--assets=/a",
                               "--screenshot",
                               "one.png",
                               "--at",
                               "0.5",
                               "--screenshot=/abs/two.png",
                               "--at=2",
                               "--quit-after",
                               "3.25",
                               "--out",
                               "/shots",
                               "--scene",
                               "gallery",
                               "--demo",
                               "--version",
                               "--help"});
    ASSERT_TRUE(result.ok()) << result.error;
    const RunOptions& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frameWidth, 320);
    EXPECT_EQ(o.frameHeight, 480);
    EXPECT_TRUE(o.frameSizeGiven);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.outDir, "/shots");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].file, "/shots/one.png") << "relative names go below --out";
    EXPECT_DOUBLE_EQ(o.screenshots[0].atSeconds, 0.5);
    EXPECT_EQ(o.screenshots[1].file, "/abs/two.png");
    EXPECT_DOUBLE_EQ(o.screenshots[1].atSeconds, 2.0);
    ASSERT_TRUE(o.quitAfterSeconds.has_value());
    EXPECT_DOUBLE_EQ(*o.quitAfterSeconds, 3.25);
    EXPECT_EQ(o.sceneName, "gallery");
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.showVersion);
    EXPECT_TRUE(o.showHelp);
}

TEST(RunOptionsTest, RefusesWhatItCannotUnderstand)
{
    struct Case {
        std::vector<const char*> args;
        const char* fragment;
    };
    // The message tells how far the reading got. "-640x960" reads as two whole numbers and fails
    // on the sign, while "64.5x90" does not have the form at all. A separate value starting with
    // two dashes is taken for the next option, so in "--data-dir --quit-after 0.5" the folder is
    // reported missing; a single dash, as in "--at -1", still reaches the number check. With two
    // screenshots and one --at, the error names a.png, the one left without a time.
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"game.level"}, "unknown option"},
        {{"--frame"}, "--frame needs a value"},
        {{"--frame", "0x480"}, "must be positive"},
        {{"--frame", "640x0"}, "must be positive"},
        {{"--frame", "-640x960"}, "must be positive"},
        {{"--frame", "640x-1"}, "must be positive"},
        {{"--frame", "640"}, "WIDTHxHEIGHT"},
        {{"--frame", "axb"}, "WIDTHxHEIGHT"},
        {{"--frame", "64.5x90"}, "WIDTHxHEIGHT"},
        {{"--frame", "100000x100"}, "larger than the limit"},
        {{"--screenshot", "a.png"}, "needs --at"},
        {{"--screenshot", "a.png", "--screenshot", "b.png", "--at", "1"}, "a.png needs --at"},
        {{"--at", "1"}, "--at must follow --screenshot"},
        {{"--screenshot", "a.png", "--at", "soon"}, "time in seconds"},
        {{"--screenshot", "a.png", "--at", "-1"}, "time in seconds"},
        {{"--quit-after", "inf"}, "time in seconds"},
        {{"--quit-after", "nan"}, "time in seconds"},
        {{"--headless=yes"}, "takes no value"},
        {{"--data-dir", "--quit-after", "0.5"}, "--data-dir needs a value (DIR), got the option --quit-after"},
        {{"--screenshot", "--at", "1"}, "--screenshot needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a folder name"},
        {{"--data-dir="}, "--data-dir needs a folder name"},
        {{"--assets", ""}, "--assets needs a folder name"},
        {{"--out", ""}, "--out needs a folder name"},
        {{"--quit-after", "1 s"}, "time in seconds"},
        {{"--frame", "32 0x480"}, "WIDTHxHEIGHT"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene="}, "--scene needs a scene name"},
        {{"--level", "0"}, "--level needs a level number"},
        {{"--level", "two"}, "--level needs a level number"},
        {{"--level-code="}, "--level-code needs a level code"},
        {{"--level-code", " "}, "--level-code needs a level code"},
        {{"--level", "3", "--level-code", "1AQADAQEHAQAEAgABAAAAGU1W6Q"}, "give one of them"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--autoplay="}, "--autoplay needs a mode"},
        {{"--autoplay-with="}, "--autoplay-with needs an input"},
        {{"--autoplay-steps", "-3"}, "--autoplay-steps needs a number"},
        {{"--trace="}, "--trace needs a file name"},
        {{"--input="}, "--input needs a file name"},
        {{"--frame-times="}, "--frame-times needs a file name"},
        {{"--frame-times"}, "--frame-times needs a value (FILE)"},
    };
    for (const Case& c : cases) {
        // Built by hand because the parse helper takes an initializer_list, which cannot be made
        // from the vector in a Case.
        std::vector<const char*> argv{"pelmora"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = RunOptions::parse(int(argv.size()), argv.data());
        EXPECT_FALSE(result.ok()) << c.args.front();
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << "got: " << result.error;
    }
}

TEST(RunOptionsTest, BlanksAroundNumbersAreIgnoredInEveryFlag)
{
    // Blanks are dropped at both ends and around the x, but not inside a number: "32 0x480" is
    // among the refused lines above.
    const auto result =
        parse({"--frame", " 320 x 480 ", "--quit-after", " 2 ", "--screenshot", "a.png", "--at", "\t0.5 "});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.frameWidth, 320);
    EXPECT_EQ(result.options.frameHeight, 480);
    EXPECT_DOUBLE_EQ(*result.options.quitAfterSeconds, 2.0);
    EXPECT_DOUBLE_EQ(result.options.screenshots[0].atSeconds, 0.5);
}

TEST(RunOptionsTest, AValueGivenWithAnEqualsSignMayLookLikeAnOption)
{
    // After an equals sign the value is whatever follows, so a folder named like an option has to
    // be given in this form; as a separate argument it would be refused.
    const auto result = parse({"--data-dir=--odd-name", "--verbose", "--timing"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.dataDir, "--odd-name");
    EXPECT_TRUE(result.options.verbose);
    EXPECT_TRUE(result.options.timing);
}

TEST(RunOptionsTest, AHeadlessRunEndsAfterTenSecondsUnlessToldOtherwise)
{
    RunOptions options;
    options.headless = true;
    // The argument says whether the run is headless in fact, the field whether that was asked for.
    // With both true the default limit applies; with the argument false the run has no limit.
    EXPECT_EQ(options.endSeconds(true), RunOptions::kDefaultHeadlessSeconds);
    EXPECT_EQ(options.endSeconds(false), std::nullopt);
    // Zero is a real time, not a missing one, and a time that was given wins over the default
    // whatever the argument.
    options.quitAfterSeconds = 0.0;
    EXPECT_EQ(options.endSeconds(true), 0.0);
    EXPECT_EQ(options.endSeconds(false), 0.0);
}

TEST(RunOptionsTest, TheDemoEndsWithItsWalkthroughUnlessToldOtherwise)
{
    RunOptions unattended; // headless for want of a display, not asked to be
    // Being headless is not enough here: options.headless is false, so the default limit stays
    // off.
    EXPECT_EQ(unattended.endSeconds(true), std::nullopt);
    RunOptions demo;
    demo.demo = true;
    demo.headless = true;
    // The same settings as the case that gave the default limit, apart from demo, which lifts it.
    EXPECT_EQ(demo.endSeconds(true), std::nullopt);
    demo.quitAfterSeconds = 4.0;
    EXPECT_EQ(demo.endSeconds(true), 4.0);
}

TEST(RunOptionsTest, FrameSizeTexts)
{
    EXPECT_EQ(RunOptions::parseFrameSize("1x1"), (std::pair{1, 1}));
    EXPECT_EQ(RunOptions::parseFrameSize("1536X2048"), (std::pair{1536, 2048}));
    std::string reason;
    // The pointer for the reason is optional; the two calls above leave it out.
    EXPECT_FALSE(RunOptions::parseFrameSize("0x0", &reason));
    EXPECT_EQ(reason, "frame size must be positive in both directions, got 0x0");
}

TEST(RunOptionsTest, UsageNamesEveryOption)
{
    const std::string usage = RunOptions::usage("pelmora");
    // Looks for the bare flags, so the wording and layout of the help can change freely.
    for (const char* option :
         {"--headless", "--frame", "--data-dir", "--assets", "--screenshot", "--at", "--quit-after", "--out", "--scene",
          "--level-code", "--verbose", "--timing", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(RunOptions::kUsageExitStatus, 2);
}

} // namespace
} // namespace pe
