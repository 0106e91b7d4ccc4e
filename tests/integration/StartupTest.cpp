// The program started as a player starts it, headless, in a fresh data
// directory: it must come up, set up a first install and show its scenes.
#include "engine/io/PlistReader.h"
#include "engine/render/Image.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pe::test::ProgramRun;
using pe::test::TempDirectory;

// Runs the program in the folder `dir` (see runProgram).
ProgramRun runPelmora(const std::vector<std::string>& args, const TempDirectory& dir,
                      const std::vector<std::string>& unset = {})
{
    // PELMORA_EXECUTABLE is a macro the build has to define as the program's path;
    // ADemoThatSkipsAStepNamesItAndEndsWithStatusOne also finds the shipped assets beside it.
    return pe::test::runProgram(PELMORA_EXECUTABLE, args, dir, unset);
}

// Splits at newlines with std::getline, which drops the newline and adds no empty piece after a
// final one: "a\nb\n" gives two lines, "a\n\nb" three with an empty one in the middle, and an
// empty text none at all. Callers that index the result or take its front or back must therefore
// rule out an empty vector first.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// True when every one of `wanted` starts some line, in this order.
::testing::AssertionResult linesInOrder(const std::string& text, const std::vector<std::string>& wanted)
{
    const std::vector<std::string> all = lines(text);
    // Index of the first prefix not yet found. It only moves forward, which is what enforces the
    // order; lines that match nothing are passed over.
    std::size_t next = 0;
    for (const std::string& line : all) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // The bound is checked first because lines may follow the last match, when wanted[next] no
        // longer exists. One line satisfies at most one entry, so a prefix listed twice needs two
        // lines.
        if (next < wanted.size() && line.rfind(wanted[next], 0) == 0)
            ++next;
    }
    if (next == wanted.size())
        return ::testing::AssertionSuccess();
    // Here next is below wanted.size(), so it names the first entry that was not reached. That may
    // be one that does occur in the text, but only ahead of its predecessor.
    return ::testing::AssertionFailure() << "missing or out of order: \"" << wanted[next] << "\" in\n" << text;
}

TEST(StartupTest, FirstStartHeadlessSetsUpAndShowsTheMenu)
{
    TempDirectory data;
    TempDirectory work;
    const std::string shot = work.file("menu.png");
    // The picture is due at 1.5 s, before the run ends at 2 s; one due after the end would not be
    // taken and would turn the status into 1, as AHeadlessRunEndsAfterTenSecondsOfGameTime shows.
    const ProgramRun run = runPelmora(
        {"--headless", "--data-dir", data.path(), "--quit-after", "2", "--screenshot", shot, "--at", "1.5"}, work);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(data.file("app.plist")));

    const pe::Value settings = pe::PlistReader::readFile(data.file("settings.plist"));
    // An ASSERT, because the checks below look up keys and mean nothing unless a dictionary was
    // read.
    ASSERT_TRUE(settings.isDictionary()) << run.err;
    // Neither expected value is -1, so the argument cannot be mistaken for a setting that was
    // really stored.
    EXPECT_EQ(settings["MAX_HINT"].asInt(-1), 3);
    EXPECT_EQ(settings["LAST_PLAYED_LEVEL"].asInt(-1), 1);

    // The log goes to the data directory; a clean start says nothing on the terminal.
    EXPECT_TRUE(
        linesInOrder(TempDirectory::read(data.file("pelmora.log")), {
                                                                        "loading pelmora_app.plist : pelmora_app.png",
                                                                        "done pelmora_app.plist : pelmora_app.png",
                                                                        "onNewerVersionInstalled",
                                                                        "Controller::First Install",
                                                                    }));
    // Compared with the empty text rather than searched, so one stray warning is enough to fail.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::exists(shot)) << run.err;
}

TEST(StartupTest, TheSplashShowsTheLogoFromItsFirstFrame)
{
    TempDirectory data;
    TempDirectory work;
    // The picture names are relative and land in the program's working folder, which is why they
    // are read back through work.file() below.
    const ProgramRun run = runPelmora({"--headless", "--data-dir", data.path(), "--quit-after", "0.2", "--screenshot",
                                       "first.png", "--at", "0", "--screenshot", "early.png", "--at", "0.1"},
                                      work);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"first.png", "early.png"}) {
        // Adds the picture's name to failures inside the loop, which otherwise would not tell
        // which of the two frames was wrong.
        SCOPED_TRACE(name);
        const pe::Image shot = pe::Image::load(work.file(name));
        // The samples below need an image that has pixels. Their places are proportions of its
        // size, so they do not depend on one resolution: at 960 by 600 the middle sample is column
        // 480, row 600 * 5 / 12 = 250.
        ASSERT_GT(shot.width(), 0);
        // The gold coin of the logo in the middle, the backdrop's teal at the top.
        const pe::Color4B middle = shot.pixel(shot.width() / 2, shot.height() * 5 / 12);
        const pe::Color4B top = shot.pixel(shot.width() / 2, 2);
        // int() makes the channels print as numbers instead of characters.
        EXPECT_GT(middle.r, 180) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
        // Comparing channels checks the hue and not just the brightness: with red at 200, blue at
        // 130 passes and blue at 150 fails, so a white or grey pixel cannot pass for gold.
        EXPECT_GT(middle.r, middle.b + 60);
        EXPECT_LT(top.r, 60);
        EXPECT_GT(top.g, top.r + 30);
    }
}

TEST(StartupTest, TheAuditListsWhatAThemeLacksAndFails)
{
    // An extra asset root whose theme list names one theme that has only its
    // descriptor: every screen's lookups find nothing there.
    TempDirectory root;
    TempDirectory work;
    // The two files have to agree: Path "bare" and ThemeFileName "bare.plist" lead to
    // bare/bare.plist, and DefaultThemeID 7 is the ID that descriptor gives.
    root.write("themes.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Path</key><string>bare</string>"
               "<key>DefaultThemeID</key><integer>7</integer><key>Themes</key><array><dict>"
               "<key>ThemeFileName</key><string>bare.plist</string></dict></array></dict></plist>");
    root.write("bare/bare.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ID</key><integer>7</integer>"
               "<key>Name</key><string>Bare</string></dict></plist>");
    // A data folder of its own: the default one is shared with every other
    // game of the user, and one running there holds its lock.
    const ProgramRun run = runPelmora({"--audit", "--assets", root.path(), "--data-dir", work.file("data")}, work);
    // Status 1 means the audit ran and found something lacking; arguments the program cannot use
    // end with 2 in the tests further down.
    EXPECT_EQ(run.status, 1) << run.err;
    // The failure message is cut to the first 2000 characters, since the report can be long;
    // substr accepts a shorter text as well.
    EXPECT_NE(run.out.find("audit: missing theme \"\" \"MainMenu\" (theme \"Bare\", language \"English\")"),
              std::string::npos)
        << run.out.substr(0, 2000);
    // A second language shows that the report is not limited to the English lookups.
    EXPECT_NE(run.out.find("(theme \"Bare\", language \"日本語\")"), std::string::npos);
    // The lookups' total, then the layout's, on the last two lines.
    const std::vector<std::string> all = lines(run.out);
    // Must stop the test here: with fewer than two lines, all.size() - 2 would wrap round to a
    // huge index.
    ASSERT_GE(all.size(), 2u);
    const std::string& lookups = all[all.size() - 2];
    EXPECT_EQ(lookups.rfind("audit: ", 0), 0u) << lookups;
    // The leading space matters. A total of 10 contains "0 missing" but not " 0 missing", so only
    // a count of exactly zero is refused.
    EXPECT_EQ(lookups.find(" 0 missing"), std::string::npos) << lookups;
    EXPECT_EQ(all.back().rfind("layout: ", 0), 0u) << all.back();
    // Only the wording is checked, not the number in front of it.
    EXPECT_NE(all.back().find(" off-screen, "), std::string::npos) << all.back();
}

TEST(StartupTest, VerboseEchoesTheLogAndTimingReportsStartAndShutdown)
{
    TempDirectory data;
    TempDirectory work;
    const ProgramRun run =
        runPelmora({"--headless", "--data-dir", data.path(), "--quit-after", "1", "--verbose", "--timing"}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    // Both timing entries stop before the measured figure, so they match whatever the machine's
    // speed. The order also says that the first install comes before the first menu frame, and the
    // shutdown report after both.
    EXPECT_TRUE(linesInOrder(run.err, {"onNewerVersionInstalled", "Controller::First Install",
                                       "pelmora: first menu frame at ", "pelmora: shutdown took "}));
    // --verbose adds a copy on stderr; the log file must still get its own.
    EXPECT_NE(TempDirectory::read(data.file("pelmora.log")).find("Controller::First Install"), std::string::npos);
}

TEST(StartupTest, AHeadlessRunEndsAfterTenSecondsOfGameTime)
{
    TempDirectory data;
    TempDirectory work;
    // There is no --quit-after here, so the run's own limit decides. The picture is due at 10.5 s,
    // half a second beyond it.
    const ProgramRun run =
        runPelmora({"--headless", "--data-dir", data.path(), "--screenshot", "late.png", "--at", "10.5"}, work);
    EXPECT_EQ(run.status, 1) << "the picture was never taken";
    // The whole of stderr is compared, so the message must be the only one, with both times
    // printed to three decimals.
    EXPECT_EQ(run.err, "pelmora: screenshot late.png at 10.500 s not taken: the run ended at 10.000 s\n");
}

// Each case names what is wrong; none starts the game.
TEST(StartupTest, BadFoldersAndMissingValuesEndWithStatusTwo)
{
    TempDirectory work;
    // An ordinary file, for the case that passes something other than a folder to --assets.
    work.write("plain-file", "x");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // In the second case --quit-after stands where the folder name belongs, and the message must
    // name it as an option instead of taking it as a folder. The messages are fragments, looked
    // for anywhere in stderr.
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a folder name, got an empty text"},
        {{"--data-dir", "--quit-after", "0.5"}, "option --data-dir needs a value (DIR), got the option --quit-after"},
        {{"--assets", "no-such-folder", "--headless"}, "--assets no-such-folder: no such folder"},
        {{"--assets", "plain-file", "--headless"}, "--assets plain-file: not a folder"},
        {{"--headless", "--quit-after", " soon "}, "--quit-after needs a time in seconds"},
    };
    // The cases share one working folder, so anything an earlier case left behind would still be
    // there for the check at the end of a later one.
    for (const Case& c : cases) {
        const ProgramRun run = runPelmora(c.args, work);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // pelmora-screens is where the demo puts its pictures when --out is absent; without it, no
        // demo got as far as drawing one.
        EXPECT_FALSE(std::filesystem::exists(work.file("pelmora-screens"))) << c.message;
    }
}

TEST(StartupTest, AnUnwritableDataDirectoryGivesOneWarning)
{
    TempDirectory work;
    work.write("plain-file", "x");
    // The path runs through plain-file, which is a file, so no folder can be made below it.
    const ProgramRun run =
        runPelmora({"--headless", "--data-dir", work.file("plain-file/data"), "--quit-after", "1"}, work);
    // Progress that cannot be saved is worth a warning but does not fail the run.
    EXPECT_EQ(run.status, 0);
    // An exact comparison, which is what limits the output to one warning. The folder is shown
    // with a closing slash that the argument did not have, and the reason names the part of the
    // path that is in the way.
    EXPECT_EQ(run.err, "pelmora: progress will not be saved: " + work.file("plain-file/data/") + " is not writable ("
                           + work.file("plain-file") + " is a file, not a folder)\n");
}

TEST(StartupTest, ScreenshotsThatCannotBeWrittenEndWithStatusOne)
{
    TempDirectory data;
    TempDirectory work;
    work.write("plain-file", "x");
    // The folders in the picture's own name do not exist and are not created for it, unlike the
    // folder given with --out in OutIsCreatedForHeadlessScreenshots.
    const ProgramRun missing = runPelmora({"--headless", "--data-dir", data.path(), "--quit-after", "0.5",
                                           "--screenshot", work.file("no/such/folder/a.png"), "--at", "0.1"},
                                          work);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("screenshot " + work.file("no/such/folder/a.png") + " could not be written"),
              std::string::npos)
        << missing.err;

    // Without a display: the folder cannot be made, nothing is written and no name is printed.
    const ProgramRun noFolder =
        runPelmora({"--data-dir", data.path(), "--quit-after", "1", "--out", work.file("plain-file")}, work);
    // plain-file is a file, so it cannot serve as the --out folder.
    EXPECT_EQ(noFolder.status, 1);
    // The demo prints the path of each picture on stdout, so an empty stdout means that it claimed
    // none.
    EXPECT_EQ(noFolder.out, "");
    EXPECT_NE(noFolder.err.find("cannot create the screenshot folder"), std::string::npos) << noFolder.err;
}

TEST(StartupTest, OutIsCreatedForHeadlessScreenshots)
{
    TempDirectory data;
    TempDirectory work;
    // Two folder levels are missing, new and shots, and both must be made. The picture's relative
    // name is then taken from the --out folder and not from the working folder.
    const ProgramRun run = runPelmora({"--headless", "--data-dir", data.path(), "--quit-after", "0.5", "--out",
                                       work.file("new/shots"), "--screenshot", "a.png", "--at", "0.2"},
                                      work);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(work.file("new/shots/a.png")));
}

TEST(StartupTest, SecondStartKeepsTheStoredDescription)
{
    TempDirectory data;
    TempDirectory work;
    // An ASSERT, since the comparison below needs a description left by a run that ended properly.
    ASSERT_EQ(runPelmora({"--headless", "--data-dir", data.path(), "--quit-after", "0.5"}, work).status, 0);
    // Read between the two runs: the second one uses the same data folder and could overwrite it.
    const std::string stored = TempDirectory::read(data.file("app.plist"));
    const ProgramRun again = runPelmora({"--headless", "--data-dir", data.path(), "--quit-after", "0.5"}, work);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err.find("onNewerVersionInstalled"), std::string::npos) << again.err;
    // Compares the whole text, so a file rewritten with any difference at all fails, even if it
    // says the same.
    EXPECT_EQ(TempDirectory::read(data.file("app.plist")), stored);
}

TEST(StartupTest, ARelativeDataDirectoryIsTakenFromTheWorkingFolder)
{
    TempDirectory work;
    // The program runs in the work folder, so the relative name "data" must come out as work/data.
    const ProgramRun run = runPelmora({"--headless", "--data-dir", "data", "--quit-after", "0.5"}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(work.file("data/app.plist"))) << run.err;
    EXPECT_TRUE(std::filesystem::exists(work.file("data/settings.plist"))) << run.err;
}

TEST(StartupTest, VersionHelpAndUnknownOptions)
{
    TempDirectory work;
    const ProgramRun version = runPelmora({"--version"}, work);
    EXPECT_EQ(version.status, 0);
    // The full output, newline included: this line has to change together with the program's
    // version.
    EXPECT_EQ(version.out, "Pelmora. v1.0.0-300 (first release)\n");

    const ProgramRun help = runPelmora({"--help"}, work);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--quit-after"), std::string::npos);
    // Help that was asked for leaves stderr empty, while the usage text after an unknown option
    // goes to stderr with status 2.
    EXPECT_EQ(help.err, "");

    const ProgramRun unknown = runPelmora({"--no-such-option"}, work);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("usage:"), std::string::npos);
}

// The test environment's video driver is SDL's "dummy": a machine without a
// display, as far as the program can tell. Without one the program plays the
// demo walkthrough through the real touch path, pictures every screen and
// dialog it shows, and ends through the exit question's yes.
TEST(StartupTest, WithoutADisplayTheDemoPicturesEveryScreenAndEndsThroughTheExitPath)
{
    TempDirectory work;
    // No --headless, --demo or --quit-after: the program has to notice the missing display, choose
    // the demo and come to an end by itself.
    const ProgramRun run = runPelmora({"--verbose"}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("no display; running headless and playing the demo"), std::string::npos) << run.err;
    // A step that found nothing to tap is reported with this text, so its absence means the
    // walkthrough was played in full.
    EXPECT_EQ(run.err.find("demo: skipped"), std::string::npos) << run.err;
    // Each line on stdout is taken as a picture's path, relative to the working folder; the loop
    // further down checks that each of those files exists.
    const std::vector<std::string> pictures = lines(run.out);
    EXPECT_TRUE(
        linesInOrder(run.out, {"pelmora-screens/01-Splash.png", "pelmora-screens/02-MainMenu.png",
                               "pelmora-screens/03-LevelSelect.png", "pelmora-screens/04-LevelSelect-Page2.png"}));
    // These are matched by the end of the name, without the number in front, so a step added to
    // the walkthrough does not upset them. Their order is not checked.
    for (const char* screen : {"-Game.png", "-Game-HintGuide.png", "-ResultDialog.png", "-Game-Level2.png",
                               "-OptionFan.png", "-Tutorial-FirstPlay.png", "-Tutorial.png", "-ThemeSelect.png",
                               "-ThemeSelect-Contrast.png", "-MainMenu-Contrast.png", "-LanguageDialog-Thai.png",
                               "-MainMenu-Thai.png", "-LevelSelect-Thai.png", "-PackMenu.png", "-ExitQuestion.png"})
        EXPECT_NE(run.out.find(screen), std::string::npos) << screen << " in\n" << run.out;
    for (const std::string& picture : pictures)
        EXPECT_TRUE(std::filesystem::exists(work.file(picture))) << picture;
    EXPECT_TRUE(linesInOrder(run.err, {"onNewerVersionInstalled"})) << "the demo plays in a fresh data folder";
}

TEST(StartupTest, TheDemoKeepsToItsDataFolderAndOutPicksThePictureFolder)
{
    TempDirectory data;
    TempDirectory work;
    const std::string out = work.file("shots");
    // Four seconds are enough for the splash and the menu only, which keeps the expected output to
    // two pictures.
    const ProgramRun run = runPelmora({"--data-dir", data.path(), "--out", out, "--quit-after", "4"}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    // The paths are printed with the --out folder in front, exactly as it was given.
    EXPECT_EQ(run.out, out + "/01-Splash.png\n" + out + "/02-MainMenu.png\n");
    EXPECT_TRUE(std::filesystem::exists(out + "/02-MainMenu.png"));
    EXPECT_FALSE(std::filesystem::exists(work.file("pelmora-screens")));
    EXPECT_TRUE(std::filesystem::exists(data.file("app.plist"))) << "--data-dir is used as given";
}

// A demo whose steps find nothing to tap ended with status 0: with a theme
// whose main menu has no levels button, the step that taps it is skipped,
// named on stderr, and the run ends with status 1.
TEST(StartupTest, ADemoThatSkipsAStepNamesItAndEndsWithStatusOne)
{
    TempDirectory work;
    // The theme is taken from the assets beside the executable, so the test changes what is really
    // shipped. The path turns into a std::string by itself only where that is its native string
    // type, as on POSIX systems.
    const std::string shipped = std::filesystem::path(PELMORA_EXECUTABLE).parent_path() / "assets/themes/classic.plist";
    std::string theme = TempDirectory::read(shipped);
    const std::string button = "<string>LevelButton</string>";
    // Without this stop, a theme that no longer holds the name would make replace() throw for a
    // position of npos.
    ASSERT_NE(theme.find(button), std::string::npos) << shipped;
    // Only the first occurrence is renamed.
    theme.replace(theme.find(button), button.size(), "<string>NoSuchButton</string>");
    // The extra asset root holds this one file, at the same relative path as the shipped theme.
    work.write("assets/themes/classic.plist", theme);
    const ProgramRun run = runPelmora(
        {"--demo", "--headless", "--data-dir", work.file("data"), "--assets", work.file("assets"), "--quit-after", "6"},
        work);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("demo: skipped \"the levels button\""), std::string::npos) << run.err;
}

// --level, --autoplay and --trace refuse what they cannot use before anything starts.
TEST(StartupTest, BoardFlagsWithBadValuesEndWithStatusTwo)
{
    TempDirectory work;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each element spells out Case because a range-for over a braced list needs elements of one
    // known type; bare braces would not compile. The later cases use level 1, so that only the
    // flag after it is at fault.
    for (const Case& c :
         {Case{{"--level", "5000000"}, "level 5000000 does not exist or cannot be read"},
          Case{{"--level", "1", "--autoplay", "sideways"}, "unknown autoplay mode \"sideways\""},
          Case{{"--level", "1", "--autoplay", "hints", "--autoplay-with", "joystick"},
               "unknown autoplay input \"joystick\""},
          Case{{"--level", "1", "--trace", "/nonexistent/folder/trace.jsonl"}, "cannot create the trace file"}}) {
        // The shared arguments come first and each case's own are appended to them.
        std::vector<std::string> args = {"--headless", "--data-dir", work.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runPelmora(args, work);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// The stored hints, played through touches from level 1 on, solve each level
// with three stars; the trace says so one line per event.
TEST(StartupTest, HintAutoplayFromLevelOneWritesASolvedTrace)
{
    TempDirectory work;
    // The play scene: each level's title sequence, then its result dialog
    // answered "next", about 7 s a level.
    const ProgramRun run = runPelmora({"--headless", "--data-dir", work.file("data"), "--seed", "1", "--level", "1",
                                       "--autoplay", "hints", "--trace", "trace.jsonl", "--quit-after", "16"},
                                      work);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> trace = lines(TempDirectory::read(work.file("trace.jsonl")));
    // The board's first event; the screens and dialogs shown on the way come
    // in lines of their own.
    const auto firstBoardEvent = std::find_if(trace.begin(), trace.end(), [](const std::string& line) {
        // Skips lines of either kind; the first line that is neither counts as the board's.
        return line.find("\"event\":\"screen\"") == std::string::npos
               && line.find("\"event\":\"dialog\"") == std::string::npos;
    });
    // Guards the dereference below, and also trace.front(), since finding a line proves that the
    // trace is not empty.
    ASSERT_NE(firstBoardEvent, trace.end());
    // The closing comma is part of the pattern: without it, level 10 would pass for level 1.
    EXPECT_NE(firstBoardEvent->find("\"event\":\"level\",\"level\":1,"), std::string::npos) << *firstBoardEvent;
    EXPECT_NE(trace.front().find("\"event\":\"screen\",\"name\":\"splash\""), std::string::npos) << trace.front();
    int solved = 0;
    for (const std::string& line : trace) {
        // Each event must be one complete object on its own line, so that the trace can be read
        // line by line.
        EXPECT_EQ(line.front(), '{') << line;
        EXPECT_EQ(line.back(), '}') << line;
        if (line.find("\"event\":\"solved\"") != std::string::npos) {
            ++solved;
            // The brace in the pattern fixes stars as the last field and keeps a longer number
            // from matching.
            EXPECT_NE(line.find("\"stars\":3}"), std::string::npos) << line;
        }
    }
    // At about 7 s a level, two levels take some 14 s of the 16 s allowed. It is a lower bound, so
    // quicker play that solves more still passes.
    EXPECT_GE(solved, 2);
}

// A row of three cells, a coin at (2, 0) powering right: one move, to (0, 0),
// solves it (`pelmora-levels code decode` prints "1 | 0 | 3 | 1 | 0:0,1,2 |
// 2,0:R | 0:0,0").
constexpr const char* kRowLevelCode = "1AQADAQEHAQAEAgABAAAAGU1W6Q";

TEST(StartupTest, ALevelCodeIsPlayedOnItsOwn)
{
    TempDirectory work;
    const ProgramRun run =
        runPelmora({"--headless", "--data-dir", work.file("data"), "--seed", "1", "--level-code", kRowLevelCode,
                    "--autoplay", "hints", "--trace", "trace.jsonl", "--quit-after", "6"},
                   work);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string trace = TempDirectory::read(work.file("trace.jsonl"));
    // A level that came from a code is traced under the number 200000000, whatever its content.
    EXPECT_NE(trace.find("\"event\":\"level\",\"level\":200000000,"), std::string::npos) << trace;
    // The comma after the 1 rules out 10 or more moves, so the coin must have gone home in the
    // single move described above.
    EXPECT_NE(trace.find("\"event\":\"solved\",\"level\":200000000,\"moves\":1,"), std::string::npos) << trace;
    EXPECT_NE(TempDirectory::read(work.file("data/pelmora.log")).find("Level code: playing a 1-coin level of 3x1"),
              std::string::npos);
}

TEST(StartupTest, ACodeThatCannotBeReadIsToldOverTheMenuWithStatusOne)
{
    std::string mistyped = kRowLevelCode;
    // Swaps one character for another that codes do use, so length, version and alphabet stay
    // valid and only the checksum can object. Here the A at index 5 becomes B: "1AQADAQ..." turns
    // into "1AQADBQ...". The choice between A and B guarantees a change whatever stands there.
    mistyped[5] = mistyped[5] == 'A' ? 'B' : 'A';
    const struct {
        std::string code;
        const char* why;
    } cases[] = {
        {mistyped, "the checksum does not match"},
        {"2AQADAQEHAQAEAgABAAAAGU1W6Q", "version \"2\" is not known to this game"},
        {"1AQ$", "the code holds a character that no code has"},
    };
    for (const auto& c : cases) {
        // A new folder for each pass, so the trace read below was written by this case and each
        // run is a first start.
        TempDirectory work;
        const ProgramRun run = runPelmora({"--headless", "--data-dir", work.file("data"), "--level-code", c.code,
                                           "--trace", "trace.jsonl", "--quit-after", "2"},
                                          work);
        // The program does start and shows its menu, hence 1 and not the 2 given for arguments
        // refused beforehand.
        EXPECT_EQ(run.status, 1) << c.code << ": " << run.err;
        EXPECT_TRUE(linesInOrder(run.err, {std::string("pelmora: the level code was not read: ") + c.why})) << c.code;
        const std::string trace = TempDirectory::read(work.file("trace.jsonl"));
        // The entries are whole lines, times included: splash at 0.000, the refusal at 0.200, the
        // menu at 0.700. A change in the timing of the start shows up here.
        EXPECT_TRUE(linesInOrder(
            trace, {"{\"t\":0.000,\"event\":\"screen\",\"name\":\"splash\"}",
                    "{\"t\":0.200,\"event\":\"dialog\",\"name\":\"level-code-refused\",\"state\":\"open\"}",
                    "{\"t\":0.700,\"event\":\"screen\",\"name\":\"menu\"}"}))
            << c.code;
    }
}

} // namespace
