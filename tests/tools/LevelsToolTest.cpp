/*
 * Calls the level tool in-process with the argument lists a shell would pass, and checks the
 * status, the output and the error text that come back. Many tests write a small database into a
 * temporary directory first; for the generating commands it goes the other way, and their text is
 * fed to the game's loader or their database to validate. kGoodLevels is the shared input, and the
 * bad-level cases put one row next to its first. Findings about levels are expected on out,
 * refused input on err.
 */
#include "levels/LevelsTool.h"

#include "game/data/DataLevel.h"

#include "LevelToolTestFixture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using pe::test::makeDatabase;
using pe::test::Row;
using pe::test::TempDirectory;

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Hands the tool two string streams in place of the console. args starts at the command; the
// program name is not part of it.
ToolRun run(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = levels::LevelsTool::run(args, out, err);
    return {status, out.str(), err.str()};
}

// Three good levels: a row, a ring of two coins, a hexagonal pair.
const std::vector<Row> kGoodLevels = {
    {1, "0", "3", "1", "0:0,1,2", "1,0:R", "0:0,0"},
    {2, "0", "3", "3", "0:0,1,2;1:0,2;2:0,1,2", "1,0:R,D;1,2:U,L", "0:0,0;1:2,2"},
    {3, "1", "4", "2", "0:0,1,2,3;1:0,1,2,3", "1,0:R;1,1:R", "0:0,0;1:0,1"},
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Cells read `row:columns`, a coin reads `column,row:directions`. Level 1 is solved by taking its
// coin from column 1 to column 0, from where R runs over the whole row. Level 2 is a 3 by 3 board
// without its centre: at (0,0) the R,D coin takes the top row and left column, at (2,2) the U,L
// coin takes the bottom row and right column, hence two moves.
TEST(LevelsToolValidate, PrintsEveryLevelAndPassesAGoodDatabase)
{
    TempDirectory dir;
    makeDatabase(dir.file("good.db"), kGoodLevels);
    const ToolRun result = run({"validate", "--strict", dir.file("good.db")});
    EXPECT_EQ(result.status, levels::LevelsTool::kOk) << result.out << result.err;
    EXPECT_EQ(result.out, "level 1: fewest moves 1, 1 movable coins\n"
                          "level 2: fewest moves 2, 2 movable coins\n"
                          "level 3: fewest moves 2, 2 movable coins\n"
                          "3 levels, 3 solvable\n");
}

// Each case puts one bad row next to good level 1 and expects kFailed with a given text on out.
// The bad rows carry id 2, since Id is the primary key and 1 is taken.
TEST(LevelsToolValidate, FailsOnEveryKindOfBadLevel)
{
    struct Case {
        const char* name;
        Row row;
        // Set for the last two cases only, the level solved at the start and the copy; the eight
        // before them must fail without --strict.
        bool strict;
        const char* line;
    };
    // The rows vary one short board. In `longer hints` the coin goes from column 1 to 2 and then
    // to 0, two moves where one to column 0 is enough. The illegal hint sends the coin to (1,0),
    // where it already stands. The hint that does not solve stops at column 1, so R still misses
    // column 0. The unsolvable coin points up on a board of one row.
    const Case cases[] = {
        {"longer hints",
         {2, "0", "3", "1", "0:0,1,2", "1,0:R", "0:2,0;0:0,0"},
         false,
         "level 2: fewest moves 1, 1 movable coins; stored hints take 2 moves, not the fewest"},
        {"illegal hint",
         {2, "0", "3", "1", "0:0,1,2", "1,0:R", "0:1,0"},
         false,
         "level 2: fewest moves 1, 1 movable coins; stored hint step 1 is not a legal move"},
        {"hints that do not solve",
         {2, "0", "4", "1", "0:0,1,2,3", "2,0:R", "0:1,0"},
         false,
         "level 2: fewest moves 1, 1 movable coins; stored hints leave the level unsolved"},
        {"no hints",
         {2, "0", "3", "1", "0:0,1,2", "1,0:R", ""},
         false,
         "level 2: fewest moves 1, 1 movable coins; no stored hints"},
        {"hint naming no coin", {2, "0", "3", "1", "0:0,1,2", "1,0:R", "4:0,0"}, false, "stored hints do not parse"},
        {"unsolvable", {2, "0", "3", "1", "0:0,1,2", "1,0:U", ""}, false, "level 2: unsolvable"},
        {"coin off the cells",
         {2, "0", "3", "1", "0:0,1", "2,0:R", ""},
         false,
         "level 2: not playable: coin at (2,0) stands on no cell"},
        {"text that does not parse",
         {2, "0", "3", "1", "0:0,1,x", "1,0:R", ""},
         false,
         "level 2: not playable: 1 faults in the level text"},
        {"solved at the start", {2, "0", "3", "1", "0:0,1,2", "0,0:R", ""}, true, "solved at the start"},
        {"a copy of level 1", {2, "0", "3", "1", "0:0,1,2", "1,0:R", "0:0,0"}, true, "the same puzzle as level 1"},
    };
    for (const Case& c : cases) {
        // A directory for each case, because makeDatabase creates the table outright and in a
        // shared file would meet the one left by the case before.
        TempDirectory dir;
        makeDatabase(dir.file("levels.db"), {kGoodLevels[0], c.row});
        std::vector<std::string> args = {"validate", dir.file("levels.db")};
        if (c.strict) {
            args.insert(args.begin() + 1, "--strict");
        }
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, levels::LevelsTool::kFailed) << c.name;
        EXPECT_TRUE(contains(result.out, c.line)) << c.name << ":\n" << result.out;
        // The newline in front ties the count to the start of a line. Both levels count, even one
        // that is not playable.
        EXPECT_TRUE(contains(result.out, "\n2 levels, ")) << c.name;
    }
}

// A file that is missing, is no database or holds no levels gives kFailed; a command line without
// a path or a known command gives kUsage.
TEST(LevelsToolValidate, RefusesWhatIsNoLevelDatabase)
{
    TempDirectory dir;
    {
        // The inner scope closes the stream, so the text is in the file before the tool opens it.
        std::ofstream junk(dir.file("junk.db"));
        junk << "not a database";
    }
    makeDatabase(dir.file("empty.db"), {});
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"validate", dir.file("missing.db")}, levels::LevelsTool::kFailed, "no such file"},
        {{"validate", dir.file("junk.db")}, levels::LevelsTool::kFailed, "pelmora-levels:"},
        {{"validate", dir.file("empty.db")}, levels::LevelsTool::kFailed, "holds no levels"},
        {{"validate"}, levels::LevelsTool::kUsage, "usage:"},
        {{"frobnicate"}, levels::LevelsTool::kUsage, "usage:"},
        {{}, levels::LevelsTool::kUsage, "usage:"},
    };
    for (const auto& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
    }
}

TEST(LevelsToolSolve, PrintsTheStepsOrSaysWhyNot)
{
    TempDirectory dir;
    makeDatabase(dir.file("levels.db"), kGoodLevels);
    const ToolRun solved = run({"solve", dir.file("levels.db"), "2"});
    EXPECT_EQ(solved.status, levels::LevelsTool::kOk);
    EXPECT_TRUE(contains(solved.out, "level 2: fewest moves 2\n")) << solved.out;
    // Only the start of the step is fixed: two coins have to move here, and which one goes first
    // is left to the solver.
    EXPECT_TRUE(contains(solved.out, "  1. coin ")) << solved.out;
    EXPECT_TRUE(contains(solved.out, "hints: ")) << solved.out;

    const ToolRun missing = run({"solve", dir.file("levels.db"), "9"});
    EXPECT_EQ(missing.status, levels::LevelsTool::kFailed);
    EXPECT_TRUE(contains(missing.err, "no level with id 9")) << missing.err;
    // The argument has to be a number from end to end. If only the leading 2 were read, level 2
    // would be solved and the status would be kOk.
    const ToolRun notAnId = run({"solve", dir.file("levels.db"), "2; DROP TABLE levels"});
    EXPECT_EQ(notAnId.status, levels::LevelsTool::kFailed);
    EXPECT_TRUE(contains(notAnId.err, "not a level id")) << notAnId.err;
    EXPECT_EQ(run({"solve", dir.file("levels.db"), "1"}).status, levels::LevelsTool::kOk) << "the table is still there";
}

// Generated text has to survive a round trip: each printed line goes through rowFromLine into
// DataLevel::levelDataFromRow and must come out with the requested id and coins.
TEST(LevelsToolGenerate, WritesLevelTextTheGameReads)
{
    const std::vector<std::string> args = {"generate", "--cols", "5",  "--rows",  "4", "--coins", "3", "--holes",
                                           "2",        "--seed", "11", "--count", "3", "--id",    "40"};
    const ToolRun first = run(args);
    ASSERT_EQ(first.status, levels::LevelsTool::kOk) << first.err;
    EXPECT_EQ(run(args).out, first.out) << "same seed, same levels";
    std::istringstream lines(first.out);
    std::string line;
    int id = 40;
    while (std::getline(lines, line)) {
        _Level_Data_ level;
        ASSERT_TRUE(DataLevel::levelDataFromRow(pe::test::rowFromLine(line), level)) << line;
        // id moves on here, once for each line, as the macro evaluates its arguments a single
        // time: 40, 41, 42.
        EXPECT_EQ(level.id, static_cast<std::uint32_t>(id++));
        EXPECT_EQ(level.coins.size(), 3u);
        EXPECT_EQ(level.hints.size(), 3u) << line;
    }
    // Proves that three lines were read. Without it empty output would pass, since the loop body
    // would not run.
    EXPECT_EQ(id, 43);

    TempDirectory dir;
    const ToolRun toFile = run({"generate", "--seed", "11", "--out", dir.file("one.txt")});
    ASSERT_EQ(toFile.status, levels::LevelsTool::kOk) << toFile.err;
    std::ifstream written(dir.file("one.txt"));
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, run({"generate", "--seed", "11"}).out);
}

// One pack's plan alone: its twenty levels under its title, numbered where
// the pack stands in the set.
TEST(LevelsToolGenerate, MakesOnePackAlone)
{
    const ToolRun pack = run({"generate", "--set", "--pack", "2"});
    ASSERT_EQ(pack.status, levels::LevelsTool::kOk) << pack.err;
    std::istringstream lines(pack.out);
    std::string line;
    // The title has to be taken off first: it is no level line, and the loop below hands each
    // remaining line to the loader.
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "# Pack 2: holes");
    // With twenty levels to a pack, pack 2 starts at (2 - 1) * 20 + 1 = 21, and after its twenty
    // lines id stands at 41.
    int id = 21;
    while (std::getline(lines, line)) {
        _Level_Data_ level;
        ASSERT_TRUE(DataLevel::levelDataFromRow(pe::test::rowFromLine(line), level)) << line;
        EXPECT_EQ(level.id, static_cast<std::uint32_t>(id++));
    }
    EXPECT_EQ(id, 41);
}

TEST(LevelsToolGenerate, RefusesParametersItCannotHonour)
{
    // Some messages carry numbers worked out from the options: two coins and one force-turn coin
    // make the "3 coins for 5 rows". On the 2 by 2 board one hole leaves 3 cells for 3 coins, so
    // no cell is free to move to. Four coins reach 90 % only on a board of four cells, far from 4
    // by 4. Other cases sit just past a limit, such as 11 columns or pack 12.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"generate", "--type", "triangle"}, "--type is square or hex"},
        {{"generate", "--type", "hex", "--directions", "Vert"}, "holds U or D"},
        {{"generate", "--directions", "Right,Diagonal"}, "unknown direction set \"Diagonal\""},
        {{"generate", "--cols", "11"}, "1..10 columns by 1..12 rows"},
        {{"generate", "--coins", "many"}, "--coins takes a number"},
        {{"generate", "--coins"}, "needs a value"},
        {{"generate", "--cols", "2", "--rows", "2", "--coins", "3", "--holes", "1"}, "too small"},
        {{"generate", "--bogus", "1"}, "unknown option --bogus"},
        {{"generate", "--type", "hex", "--cols", "4", "--rows", "5", "--coins", "2", "--force-turn", "1"},
         "a hexagonal board needs at least as many coins as rows, its lines run along the rows only (3 coins for 5 "
         "rows)"},
        {{"generate", "--cols", "6", "--rows", "2", "--coins", "3", "--directions", "Vert"},
         "needs at least as many coins as columns (3 coins for 6 columns)"},
        {{"generate", "--cols", "3", "--rows", "3", "--coins", "1", "--directions", "All", "--extra-move"},
         "failed because no start needed exactly 2 moves"},
        {{"generate", "--blocked-line", "--no-blocked-line"}, "both asked for and refused"},
        {{"generate", "--max-greedy-stars", "101"}, "--max-greedy-stars is a percentage"},
        {{"generate", "--min-coins", "101"}, "the coins' share are percentages"},
        {{"generate", "--cols", "4", "--rows", "4", "--coins", "4", "--min-coins", "90", "--attempts", "20"},
         "failed because the coins were fewer than 90 % of the board's cells"},
        {{"generate", "--set", "--pack", "12"}, "--pack takes a number from 1 to 11"},
    };
    for (const auto& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.status, levels::LevelsTool::kFailed) << c.message;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
    }
}

// Help that was asked for is a result, so it goes to out with kOk; after a bare call the usage is
// a refusal and goes to err with kUsage.
TEST(LevelsTool, HelpIsTheUsageOnStdoutWithSuccess)
{
    // Only the first element names its type: the loop deduces the element type from it, and the
    // bare braces after it give none to deduce.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"generate", "--help"}}) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, levels::LevelsTool::kOk) << args.front();
        EXPECT_TRUE(contains(result.out, "usage: pelmora-levels validate")) << result.out;
        EXPECT_EQ(result.err, "");
    }
    const ToolRun bare = run({});
    EXPECT_EQ(bare.status, levels::LevelsTool::kUsage);
    EXPECT_TRUE(contains(bare.err, "usage:"));
}

TEST(LevelsToolStats, SumsUpTheLevels)
{
    TempDirectory dir;
    makeDatabase(dir.file("levels.db"), kGoodLevels);
    const ToolRun result = run({"stats", dir.file("levels.db")});
    EXPECT_EQ(result.status, levels::LevelsTool::kOk) << result.err;
    EXPECT_TRUE(contains(result.out, "levels: 3 (0 not playable, 0 not solved)")) << result.out;
    EXPECT_TRUE(contains(result.out, "hexagonal boards: 1")) << result.out;
    // One level needs a single move (level 1) and two levels need two (2 and 3), hence 1:1 2:2.
    EXPECT_TRUE(contains(result.out, "levels by fewest moves: 1:1 2:2")) << result.out;
}

TEST(LevelsToolQuality, PrintsFiguresPerLevelAndChecksTheTargets)
{
    TempDirectory dir;
    makeDatabase(dir.file("levels.db"), kGoodLevels);
    // stats only reports: it returns kOk on the same database whose missed target makes validate
    // --quality fail below.
    const ToolRun stats = run({"stats", "--quality", dir.file("levels.db")});
    EXPECT_EQ(stats.status, levels::LevelsTool::kOk) << stats.err;
    // Level 2: R,D top middle and U,L bottom middle; both must move.
    EXPECT_TRUE(contains(stats.out, "level 2: fewest 2, coins 2, solved positions")) << stats.out;
    EXPECT_TRUE(contains(stats.out, "ok      the same level under the board's symmetries: none")) << stats.out;

    // The hexagonal level has only sideways lines: a target the set misses,
    // so validate --quality fails where plain validate passes.
    const ToolRun plain = run({"validate", dir.file("levels.db")});
    EXPECT_EQ(plain.status, levels::LevelsTool::kOk) << plain.out;
    const ToolRun quality = run({"validate", "--quality", dir.file("levels.db")});
    EXPECT_EQ(quality.status, levels::LevelsTool::kFailed) << quality.out;
    // The 3 at the end is the id of the level, not a count: both of its coins point R.
    EXPECT_TRUE(contains(quality.out, "MISSED  hexagonal levels without a diagonal coin: 3")) << quality.out;
    EXPECT_TRUE(contains(quality.out, "solver time for the set: ")) << quality.out;
}

TEST(LevelsToolGenerated, DailyAndEndlessWriteDatabasesTheChecksRead)
{
    TempDirectory dir;
    // Both dates count, so the 8th to the 10th makes three levels.
    const ToolRun daily = run({"daily", "2027-01-08", "2027-01-10", "--db", dir.file("daily.db")});
    ASSERT_EQ(daily.status, levels::LevelsTool::kOk) << daily.err;
    EXPECT_TRUE(contains(daily.out, "wrote 3 levels")) << daily.out;
    const ToolRun checked = run({"validate", "--strict", "--quality", dir.file("daily.db")});
    EXPECT_EQ(checked.status, levels::LevelsTool::kOk) << checked.out;
    EXPECT_TRUE(contains(checked.out, "level 1020826: fewest moves")) << checked.out;
    EXPECT_TRUE(contains(checked.out, "ok      generated levels: 3")) << checked.out;

    const ToolRun endless = run({"endless", "221", "222", "--db", dir.file("endless.db")});
    ASSERT_EQ(endless.status, levels::LevelsTool::kOk) << endless.err;
    const ToolRun ladder = run({"validate", "--quality", dir.file("endless.db")});
    EXPECT_EQ(ladder.status, levels::LevelsTool::kOk) << ladder.out;
    EXPECT_TRUE(contains(ladder.out, "level 222: fewest moves")) << ladder.out;

    // Kept apart from another set: the shipped levels, and a set alike with itself.
    const std::string shipped = std::string(PELMORA_BINARY_DIR) + "/assets/level/levels.movegame.db";
    const ToolRun apart = run({"validate", "--distinct-from", shipped, dir.file("endless.db")});
    EXPECT_EQ(apart.status, levels::LevelsTool::kOk) << apart.out << apart.err;
    // Given the same file on both sides, a level meets its own twin, so 1020826 is reported as
    // alike with 1020826.
    const ToolRun alike = run({"validate", "--distinct-from", dir.file("daily.db"), dir.file("daily.db")});
    EXPECT_EQ(alike.status, levels::LevelsTool::kFailed) << alike.out;
    EXPECT_TRUE(contains(alike.out, "level 1020826: fewest moves")
                && contains(alike.out, "alike under the board's "
                                       "symmetries with level 1020826"))
        << alike.out;
    EXPECT_EQ(run({"validate", "--distinct-from"}).status, levels::LevelsTool::kUsage);

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // The first date does not exist, the second range runs backwards and the third call names no
    // --db. 220 lies one below the first endless number, and the last path points into a directory
    // nobody made.
    const Case cases[] = {
        {{"daily", "2027-02-30", "2027-03-01", "--db", dir.file("x.db")}, levels::LevelsTool::kFailed, "YYYY-MM-DD"},
        {{"daily", "2027-03-02", "2027-03-01", "--db", dir.file("x.db")}, levels::LevelsTool::kFailed, "ends before"},
        {{"daily", "2027-03-01", "2027-03-02"}, levels::LevelsTool::kUsage, "usage:"},
        {{"endless", "220", "230", "--db", dir.file("x.db")}, levels::LevelsTool::kFailed, "numbered 221"},
        {{"endless", "221", "222", "--db", dir.file("no/such/dir/x.db")}, levels::LevelsTool::kFailed, "cannot"},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0] << ' ' << c.args[1];
        EXPECT_TRUE(contains(result.err, c.says)) << result.err;
    }
}

// A level leaves the database as one line of code text and has to come back as its source line, id
// and hints included.
TEST(LevelsToolCode, EncodesALevelAndDecodesItToItsSourceLine)
{
    TempDirectory dir;
    makeDatabase(dir.file("levels.db"), kGoodLevels);
    const ToolRun encoded = run({"code", "encode", dir.file("levels.db"), "2"});
    ASSERT_EQ(encoded.status, levels::LevelsTool::kOk) << encoded.err;
    // Fatal, because back() and the length minus one below need at least one character.
    ASSERT_FALSE(encoded.out.empty());
    EXPECT_EQ(encoded.out.back(), '\n');
    const std::string code = encoded.out.substr(0, encoded.out.size() - 1);

    const ToolRun decoded = run({"code", "decode", code});
    ASSERT_EQ(decoded.status, levels::LevelsTool::kOk) << decoded.err;
    EXPECT_EQ(decoded.out, "2 | 0 | 3 | 3 | 0:0,1,2;1:0,2;2:0,1,2 | 1,0:R,D;1,2:U,L | 0:0,0;1:2,2\n");

    std::string damaged = code;
    // The character must really change: writing 'A' in any case would leave a code that has 'A'
    // there intact, and its checksum would still hold.
    damaged[3] = damaged[3] == 'A' ? 'B' : 'A';
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"code", "decode", damaged}, levels::LevelsTool::kFailed, "checksum"},
        {{"code", "decode", "not a code"}, levels::LevelsTool::kFailed, "not a level code"},
        {{"code", "encode", dir.file("levels.db"), "9"}, levels::LevelsTool::kFailed, "no level with id 9"},
        {{"code", "encode", dir.file("levels.db"), "2; DROP TABLE levels"},
         levels::LevelsTool::kFailed,
         "not a level id"},
        {{"code", "encode", dir.file("missing.db"), "1"}, levels::LevelsTool::kFailed, "missing.db"},
        {{"code", "decode"}, levels::LevelsTool::kUsage, "usage:"},
        {{"code", "rename", "x"}, levels::LevelsTool::kUsage, "usage:"},
    };
    for (const auto& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_TRUE(contains(result.err, c.says)) << c.args.back() << ": " << result.err;
    }
}
