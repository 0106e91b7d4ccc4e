/*
 * Runs the commands that check, solve, generate, measure and encode levels. run picks a command by
 * its first argument and hands the rest to one function, which parses its own options, writes
 * results to out and complaints to err, and returns kOk, kFailed or kUsage. Commands that read a
 * database open it, read a LevelRow by id and use its level only when the row is readable;
 * validate and stats then solve it and pass the solution to measureLevel, whose results feed
 * SetQuality. generate produces level source text, while daily and endless share writeGenerated,
 * which fills a database using several threads.
 */
#include "levels/LevelsTool.h"

#include "game/model/rules/DailyPuzzle.h"
#include "game/model/rules/EndlessLadder.h"
#include "game/model/rules/LevelCode.h"
#include "game/model/rules/LevelGenerator.h"
#include "game/model/rules/LevelQuality.h"
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/LevelSymmetry.h"
#include "game/model/rules/LevelText.h"
#include "game/model/rules/RulesBoard.h"
#include "levels/LevelDatabase.h"
#include "levels/LevelDbWriter.h"
#include "levels/LevelSet.h"
#include "levels/SetQuality.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

namespace levels {

namespace {

using Clock = std::chrono::steady_clock;

// Progress goes to the error stream once a run has lasted this long, then
// at most once per interval.
constexpr auto kProgressAfter = std::chrono::seconds(2);
constexpr auto kProgressInterval = std::chrono::seconds(1);

// Writes to the error stream, so the results on the other stream stay free of progress lines. It
// keeps a reference to the stream and the bare verb pointer, so both must outlive it; the callers
// pass string literals.
class Progress {
public:
    Progress(std::ostream& err, const char* verb, std::size_t total) : m_err(err), m_verb(verb), m_total(total) {}

    // Prints only when both waits have passed: with calls at 1.5, 2.0, 2.4 and 3.1 seconds, those
    // at 2.0 and 3.1 print. It has no lock of its own, so writeGenerated calls it under its mutex.
    void step(std::size_t done)
    {
        const Clock::time_point now = Clock::now();
        if (now - m_start >= kProgressAfter && now - m_last >= kProgressInterval) {
            m_err << "pelmora-levels: " << m_verb << ' ' << done << " of " << m_total << " levels\n";
            m_last = now;
        }
    }

private:
    std::ostream& m_err;
    const char* m_verb;
    std::size_t m_total;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_last{};
};

int fail(std::ostream& err, const std::string& message)
{
    err << "pelmora-levels: " << message << '\n';
    return LevelsTool::kFailed;
}

// Accepts plain decimal digits only, so a sign, a space or a trailing letter is refused rather
// than partly read. The cap of 18 digits keeps strtol within a 64-bit long. min and max are
// inclusive; *value is also written when the number is out of range, so it may be used only after
// a true result.
bool parseNumber(const std::string& text, long min, long max, long* value)
{
    if (text.empty() || text.size() > 18
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    *value = std::strtol(text.c_str(), nullptr, 10);
    return *value >= min && *value <= max;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// SolveStatus gains one.
std::string describeStatus(SolveStatus status)
{
    switch (status) {
    case SolveStatus::Solved:
        return "solved";
    case SolveStatus::Unsolvable:
        return "unsolvable";
    case SolveStatus::OutOfBudget:
        return "undecided, the search budget ran out";
    case SolveStatus::Invalid:
        return "not playable";
    }
    return "";
}

// Why the stored hints are not a shortest solution, or empty when they are.
std::string checkHints(const RulesLevel& rules, const LevelRow& row, std::size_t fewest)
{
    if (row.hintsText.empty()) {
        return "no stored hints";
    }
    if (!row.hintsClean) {
        return "stored hints do not parse";
    }
    // The hints are played from the start position, and three things must hold in turn: each step
    // is legal, the end is solved, and the count equals the solver's. With fewest at 5, a legal
    // solution of six steps passes the first two and is reported by the last.
    RulesBoard board(rules);
    for (std::size_t i = 0; i < row.level.hints.size(); ++i) {
        if (!board.play({row.level.hints[i]})) {
            return "stored hint step " + std::to_string(i + 1) + " is not a legal move";
        }
    }
    if (!board.isSolved()) {
        return "stored hints leave the level unsolved";
    }
    if (row.level.hints.size() != fewest) {
        return "stored hints take " + std::to_string(row.level.hints.size()) + " moves, not the fewest";
    }
    return "";
}

// The quality figures of a solved level, with its keys for the set's checks;
// nothing (and the reason in `problem`) when it cannot be measured.
std::optional<SetQuality::Level> measureLevel(long id, const LevelRow& row, const RulesLevel& rules,
                                              const LevelSolver& solver, const SolveResult& solved,
                                              std::string* problem)
{
    // rules, solver and solved must all belong to this row's level: the figures are taken from the
    // solution and from the goals of the solver that found it, so callers run solve first.
    const std::optional<QualityFigures> figures = LevelQuality::measure(
        row.level, rules, static_cast<int>(solved.steps.size()), solved.steps, problem, &solver.goals());
    if (!figures) {
        return std::nullopt;
    }
    // The values go by position, so they must stay in the member order of SetQuality::Level; two
    // keys swapped could compile unnoticed.
    return SetQuality::Level{id,
                             rules.isHexBoard(),
                             *figures,
                             LevelSymmetry::puzzleKey(row.level),
                             LevelSymmetry::boardKey(row.level),
                             LevelSymmetry::layoutKey(row.level, solved.steps)};
}

// A database whose every id lies past the designed set holds generated
// levels (daily puzzles, the endless ladder): no packs, and every level
// must meet the targets on its own.
SetQuality::Kind setKind(const std::vector<long>& ids)
{
    // all_of is true for an empty list, so without the first test a database with no levels would
    // count as generated. A single id of 220 or less makes the set designed: 221 and 300 give
    // Generated, 220 and 300 give Designed.
    const bool generated =
        !ids.empty() && std::all_of(ids.begin(), ids.end(), [](long id) { return id > LevelSet::kShippedLevels; });
    return generated ? SetQuality::Kind::Generated : SetQuality::Kind::Designed;
}

// The puzzle and layout keys (LevelSymmetry) of every solvable level of the
// database at `path`, each with its level's id; false (the reason in `error`)
// when it cannot be read.
bool readKeys(const std::string& path, std::map<std::string, long>* keys, std::string* error)
{
    LevelDatabase db;
    if (!db.open(path, error)) {
        return false;
    }
    for (const long id : db.ids()) {
        LevelRow row;
        if (!db.read(id, &row) || !row.readable) {
            continue;
        }
        const std::optional<RulesLevel> rules = RulesLevel::create(row.level, nullptr);
        if (!rules) {
            continue;
        }
        SolveBudget budget;
        const SolveResult solved = LevelSolver(*rules).solve(budget);
        // emplace leaves an existing key alone, so when two levels share a key, validate names the
        // one met first. Both kinds of key go into the same map.
        keys->emplace(LevelSymmetry::puzzleKey(row.level), id);
        if (solved.status == SolveStatus::Solved) {
            keys->emplace(LevelSymmetry::layoutKey(row.level, solved.steps), id);
        }
    }
    return true;
}

// Prints one line per level without stopping at a bad one, then the totals; a problem in any
// level, or a missed target with --quality, makes the result kFailed. Without options each level
// must be playable and solvable, with stored hints that are a shortest solution. --strict adds
// limits on the move count and on repeats, --quality the figures of the set, and --distinct-from a
// comparison with another database.
int validate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool strict = false;
    bool quality = false;
    std::string path;
    std::string otherPath;
    for (std::size_t a = 0; a < args.size(); ++a) {
        const std::string& arg = args[a];
        if (arg == "--strict") {
            strict = true;
        } else if (arg == "--quality") {
            quality = true;
        } else if (arg == "--distinct-from") {
            if (a + 1 >= args.size()) {
                LevelsTool::usage(err);
                return LevelsTool::kUsage;
            }
            // Advancing a here keeps the loop from taking the other path for the database to
            // check.
            otherPath = args[++a];
        } else if (path.empty()) {
            path = arg;
        } else {
            LevelsTool::usage(err);
            return LevelsTool::kUsage;
        }
    }
    if (path.empty()) {
        LevelsTool::usage(err);
        return LevelsTool::kUsage;
    }
    LevelDatabase db;
    std::string error;
    if (!db.open(path, &error)) {
        return fail(err, error);
    }
    const std::vector<long> ids = db.ids();
    if (ids.empty()) {
        return fail(err, path + " holds no levels");
    }
    // Levels of another set (the shipped one, for generated levels) that no
    // level here may equal, by start or by solved layout.
    std::map<std::string, long> others;
    // The other database's playable levels are all solved here, once, so that each level in the
    // loop below needs at most two map lookups.
    if (!otherPath.empty() && !readKeys(otherPath, &others, &error)) {
        return fail(err, error);
    }
    std::size_t solvable = 0;
    bool allGood = true;
    std::map<std::string, long> puzzles;
    std::vector<SetQuality::Level> measured;
    double solveMillis = 0;
    Progress progress(err, "checked", ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        progress.step(i);
        const long id = ids[i];
        LevelRow row;
        if (!db.read(id, &row)) {
            row.problem = "the row cannot be read";
        }
        std::vector<std::string> problems;
        std::string summary;
        if (!row.readable) {
            problems.push_back("not playable: " + row.problem);
        } else if (const std::optional<RulesLevel> rules = RulesLevel::create(row.level, &error); !rules) {
            // rules is declared in the if statement itself, so it is still in scope in the else
            // branch below, where it is known to hold a value.
            problems.push_back("not playable: " + error);
        } else {
            const Clock::time_point start = Clock::now();
            SolveBudget budget;
            LevelSolver solver(*rules);
            const SolveResult result = solver.solve(budget);
            solveMillis += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (result.status != SolveStatus::Solved) {
                problems.push_back(describeStatus(result.status));
            } else {
                ++solvable;
                const std::size_t fewest = result.steps.size();
                const auto movable = static_cast<std::size_t>(rules->movableCount());
                // Filled for solved levels only; the output below uses an empty summary to tell
                // that the first problem needs no separator.
                summary = "fewest moves " + std::to_string(fewest) + ", " + std::to_string(movable) + " movable coins";
                if (std::string hint = checkHints(*rules, row, fewest); !hint.empty()) {
                    problems.push_back(hint);
                }
                // The layout key is built from the solution, so this comparison needs a solved
                // level. The loop ends at the first match, or a level alike by both keys would be
                // listed twice.
                for (const std::string& key :
                     {LevelSymmetry::puzzleKey(row.level), LevelSymmetry::layoutKey(row.level, result.steps)}) {
                    if (const auto other = others.find(key); other != others.end()) {
                        problems.push_back("alike under the board's symmetries with level "
                                           + std::to_string(other->second) + " of " + otherPath);
                        break;
                    }
                }
                // Zero moves is tested first to get its own message. Otherwise the count must
                // equal the movable coins or be one more: with 6 movable coins, 6 and 7 pass while
                // 5 and 8 are reported.
                if (strict && fewest == 0) {
                    problems.push_back("solved at the start");
                } else if (strict && fewest != movable && fewest != movable + 1) {
                    problems.push_back("fewest moves is neither the movable coins nor one more");
                }
                if (quality) {
                    std::string why;
                    // A level that cannot be measured is a problem of its own and stays out of the
                    // set's figures, which then cover the measured levels only.
                    if (std::optional<SetQuality::Level> level = measureLevel(id, row, *rules, solver, result, &why)) {
                        measured.push_back(std::move(*level));
                    } else {
                        problems.push_back("cannot be measured: " + why);
                    }
                }
            }
            // This stands outside the solved branch, so a playable level without a solution is
            // compared too. The first level keeps the key: if levels 4, 9 and 12 are equal and
            // read in that order, 9 and 12 are both reported against 4.
            if (strict) {
                const auto [at, added] = puzzles.emplace(LevelText::puzzleKey(row.level), id);
                if (!added) {
                    problems.push_back("the same puzzle as level " + std::to_string(at->second));
                }
            }
        }
        out << "level " << id << ": " << summary;
        for (std::size_t p = 0; p < problems.size(); ++p) {
            // Gives "level 7: unsolvable" when there is no summary, and "level 7: fewest moves 5,
            // 5 movable coins; no stored hints" when there is one.
            out << (summary.empty() && p == 0 ? "" : "; ") << problems[p];
        }
        out << '\n';
        allGood = allGood && problems.empty();
    }
    out << ids.size() << " levels, " << solvable << " solvable\n";
    if (quality) {
        // measured is moved away and must not be used after this. The kind comes from all ids, so
        // a level that could not be measured does not change which targets apply.
        const SetQuality set(std::move(measured), setKind(ids));
        out << set.summary();
        // The time varies with the machine and the build; it is reported
        // here and measured in the solver benchmark, not checked.
        out << "solver time for the set: " << static_cast<long>(solveMillis) << " ms\n";
        allGood = allGood && set.missedTargets().empty();
    }
    return allGood ? LevelsTool::kOk : LevelsTool::kFailed;
}

int solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        LevelsTool::usage(err);
        return LevelsTool::kUsage;
    }
    long id = 0;
    if (!parseNumber(args[1], 0, 1'000'000'000, &id)) {
        return fail(err, "not a level id: \"" + args[1] + "\"");
    }
    LevelDatabase db;
    std::string error;
    if (!db.open(args[0], &error)) {
        return fail(err, error);
    }
    LevelRow row;
    if (!db.read(id, &row)) {
        return fail(err, "no level with id " + std::to_string(id) + " in " + args[0]);
    }
    if (!row.readable) {
        return fail(err, "level " + std::to_string(id) + " is not playable: " + row.problem);
    }
    SolveBudget budget;
    const SolveResult result = LevelSolver::solve(row.level, budget);
    if (result.status != SolveStatus::Solved) {
        // No RulesLevel is built in this command, so any reason beyond the status has to come from
        // result.error, which is added only when it holds text.
        return fail(err, "level " + std::to_string(id) + ": " + describeStatus(result.status)
                             + (result.error.empty() ? "" : ": " + result.error));
    }
    out << "level " << id << ": fewest moves " << result.steps.size() << '\n';
    for (std::size_t i = 0; i < result.steps.size(); ++i) {
        const GridData_& step = result.steps[i];
        out << "  " << (i + 1) << ". coin " << step.value << " to (" << step.x << ", " << step.y << ")\n";
    }
    // The same steps again, in the form that writeGenerated stores in the Hints field.
    out << "hints: " << LevelText::hints(result.steps) << '\n';
    return LevelsTool::kOk;
}

// code encode DB ID: the level's code; code decode CODE: the level as a
// level source line (the form the level source and the player's levels use).
int code(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The number of arguments is tested together with the verb, so too few or too many fall
    // through both forms to the usage.
    if (args.size() == 3 && args[0] == "encode") {
        long id = 0;
        // The upper limit is the largest 32-bit unsigned number, the width that generate casts its
        // level ids to.
        if (!parseNumber(args[2], 0, 0xffffffffL, &id)) {
            return fail(err, "not a level id: \"" + args[2] + "\"");
        }
        LevelDatabase db;
        std::string error;
        if (!db.open(args[1], &error)) {
            return fail(err, error);
        }
        LevelRow row;
        if (!db.read(id, &row)) {
            return fail(err, "no level with id " + std::to_string(id) + " in " + args[1]);
        }
        if (!row.readable) {
            return fail(err, "level " + std::to_string(id) + " is not playable: " + row.problem);
        }
        out << LevelCode::encode(row.level) << '\n';
        return LevelsTool::kOk;
    }
    if (args.size() == 2 && args[0] == "decode") {
        const LevelCodeResult read = LevelCode::decode(args[1]);
        if (!read.level) {
            return fail(err, "not a level code the game reads: " + read.detail);
        }
        out << LevelText::line(*read.level, read.level->hints) << '\n';
        return LevelsTool::kOk;
    }
    LevelsTool::usage(err);
    return LevelsTool::kUsage;
}

// The header quotes the commands, so its wording has to follow changes to the options of generate
// and validate. Each line must start with '#', or LevelSource would read it as a level.
std::string setHeader(std::uint64_t seed)
{
    return "# Pelmora levels, made by `pelmora-levels generate --set --seed " + std::to_string(seed)
           + "` and checked by\n"
             "# `pelmora-levels validate --strict --quality` on the built database. Format (see\n"
             "# docs/formats.md): one level per line,\n"
             "#   Id | Type | Col | Row | Cells | Coins | Hints\n"
             "# Cells \"row:col,col;...\", Coins \"col,row:DIR,DIR[:F]\" (F = force-turn),\n"
             "# Hints \"coin:col,row;...\" (a shortest solution).\n";
}

bool writeText(const std::string& path, const std::string& text, std::string* error)
{
    // Written beside the target and renamed into place, so a failed run
    // never leaves half a file.
    const std::string temporary = path + ".part";
    {
        // The inner scope closes the file before the rename, which some systems refuse while it is
        // open. Binary mode keeps the line ends the same on every platform.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // Flushing before the test brings out write errors that would otherwise surface only when
        // the file is closed, after the state was looked at.
        file.flush();
        if (!file) {
            *error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    // The error_code form returns a failure instead of throwing, so it can reach the user as a
    // message. A file already at path is replaced.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// Has three modes: one pack (--set with --pack), the whole set or its first packs (--set), or
// single levels from the given parameters. Each builds its full text in memory before any output,
// so a level that fails midway prints no levels and leaves an existing output file as it was. With
// --set the generator options have no effect apart from --seed.
int generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    GeneratorParams params;
    std::string outPath;
    bool wholeSet = false;
    long count = 1;
    long firstId = 1;
    long packs = LevelSet::kPacks;
    // 0 means that no single pack was asked for; the option itself accepts only 1 to kPacks.
    long onlyPack = 0;
    std::uint64_t setSeed = LevelSet::kShippedSeed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // The options without a value are handled first, each ending in continue, because past
        // them the next argument is consumed as the option's value.
        if (option == "--set") {
            wholeSet = true;
            continue;
        }
        if (option == "--extra-move") {
            params.extraMove = true;
            continue;
        }
        if (option == "--diagonal") {
            params.diagonal = true;
            continue;
        }
        if (option == "--blocked-line") {
            params.blockedLine = true;
            continue;
        }
        if (option == "--no-blocked-line") {
            params.noBlockedLine = true;
            continue;
        }
        if (option == "--off-wall") {
            params.avoidWallBacked = true;
            params.unanchoredCoins = 1;
            continue;
        }
        if (option == "--whole") {
            params.noOtherHoles = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            return fail(err, "option " + option + " needs a value");
        }
        const std::string& value = args[++i];
        long number = 0;
        // Prints its own message, so callers return kFailed directly; going through fail would
        // print a second one. On success the value is left in number.
        const auto numeric = [&](long min, long max) {
            if (!parseNumber(value, min, max, &number)) {
                err << "pelmora-levels: " << option << " takes a number from " << min << " to " << max << ", not \""
                    << value << "\"\n";
                return false;
            }
            return true;
        };
        if (option == "--out") {
            outPath = value;
        } else if (option == "--type") {
            if (value != "square" && value != "hex") {
                return fail(err, "--type is square or hex, not \"" + value + "\"");
            }
            params.boardType = value == "hex" ? 1 : 0;
        } else if (option == "--directions") {
            // Cleared first, so the option replaces the masks held so far instead of adding to
            // them. "Horz,Vert" then leaves two masks in that order.
            params.masks.clear();
            std::stringstream names(value);
            std::string name;
            while (std::getline(names, name, ',')) {
                const std::optional<std::uint32_t> mask = arrowMaskFromName(name);
                if (!mask) {
                    return fail(err, "unknown direction set \"" + name + "\"");
                }
                params.masks.push_back(*mask);
            }
        } else if (option == "--seed") {
            // Tested ahead of the general number check below, since a seed may have up to 18
            // digits while the other numbers stop at one million.
            if (!numeric(0, 999'999'999'999'999'999L)) {
                return LevelsTool::kFailed;
            }
            params.seed = static_cast<std::uint64_t>(number);
            // Both seeds are set because --set may still follow, so the mode is not known yet.
            setSeed = params.seed;
        } else if (!numeric(0, 1'000'000)) {
            // The condition above also does the parsing for all the branches below: it leaves a
            // value from 0 to 1,000,000 in number, so their casts to int lose nothing.
            return LevelsTool::kFailed;
        } else if (option == "--cols") {
            params.columns = static_cast<int>(number);
        } else if (option == "--rows") {
            params.rows = static_cast<int>(number);
        } else if (option == "--holes") {
            params.holes = static_cast<int>(number);
        } else if (option == "--coins") {
            params.coins = static_cast<int>(number);
        } else if (option == "--force-turn") {
            params.forceTurnCoins = static_cast<int>(number);
        } else if (option == "--attempts") {
            params.attempts = static_cast<int>(number);
        } else if (option == "--max-solved") {
            params.maxSolvedPositions = static_cast<int>(number);
        } else if (option == "--min-fill") {
            params.minFillPercent = static_cast<int>(number);
        } else if (option == "--min-coins") {
            params.minCoinPercent = static_cast<int>(number);
        } else if (option == "--max-greedy-stars") {
            if (number > 100) {
                return fail(err, "--max-greedy-stars is a percentage, 0 to 100");
            }
            // Turns the percentage into a rate: 25 becomes 0.25.
            params.maxGreedyThreeStarRate = static_cast<double>(number) / 100.0;
        } else if (option == "--packs") {
            if (number < 1 || number > LevelSet::kPacks) {
                return fail(err, "--packs takes a number from 1 to " + std::to_string(LevelSet::kPacks));
            }
            packs = number;
        } else if (option == "--pack") {
            if (number < 1 || number > LevelSet::kPacks) {
                return fail(err, "--pack takes a number from 1 to " + std::to_string(LevelSet::kPacks));
            }
            onlyPack = number;
        } else if (option == "--count") {
            count = number;
        } else if (option == "--id") {
            firstId = number;
        } else {
            return fail(err, "unknown option " + option);
        }
    }

    std::string text;
    std::string error;
    if (wholeSet && onlyPack > 0) {
        // One pack alone, to try its plan: duplicates of other packs are not
        // looked for, and its median need not top anything.
        Progress progress(err, "made", LevelSet::kPackSize);
        LevelSet::PackContext context;
        // The command line counts packs from 1, LevelSet from 0.
        const auto pack = LevelSet::buildPack(
            static_cast<int>(onlyPack - 1), setSeed, context,
            [&](int done) { progress.step(static_cast<std::size_t>(done)); }, &error);
        if (!pack) {
            return fail(err, error);
        }
        text = "# " + LevelSet::packTitle(static_cast<int>(onlyPack - 1)) + '\n';
        for (std::size_t i = 0; i < pack->size(); ++i) {
            // buildPack leaves the ids unset and its result is const here, so a copy takes the id.
            // It is the level's place in the whole set: pack 3 starts at 2 * 20 + 0 + 1 = 41 and
            // ends at 60.
            _Level_Data_ level = (*pack)[i].level;
            level.id = static_cast<std::uint32_t>((onlyPack - 1) * LevelSet::kPackSize + static_cast<long>(i) + 1);
            text += LevelText::line(level, (*pack)[i].hints) + '\n';
        }
    } else if (wholeSet) {
        Progress progress(err, "made", static_cast<std::size_t>(packs) * LevelSet::kPackSize);
        const auto set = LevelSet::build(
            static_cast<int>(packs), setSeed, [&](int id) { progress.step(static_cast<std::size_t>(id)); }, &error);
        if (!set) {
            return fail(err, error);
        }
        text = setHeader(setSeed);
        for (std::size_t i = 0; i < set->size(); ++i) {
            // Puts a title before the first level of each pack: at i = 40 the pack index is 2, the
            // third pack.
            if (i % LevelSet::kPackSize == 0) {
                text += "# " + LevelSet::packTitle(static_cast<int>(i / LevelSet::kPackSize)) + '\n';
            }
            text += LevelText::line((*set)[i].level, (*set)[i].hints) + '\n';
        }
    } else {
        if (!LevelGenerator::checkParams(params, &error)) {
            return fail(err, error);
        }
        if (count < 1) {
            return fail(err, "--count must be at least 1");
        }
        for (long n = 0; n < count; ++n) {
            GeneratorParams one = params;
            // Each level gets its own seed: --seed 100 --count 3 --id 7 uses seeds 100, 101 and
            // 102 for ids 7, 8 and 9. The message below names the seed, so one that fails can be
            // tried alone.
            one.seed = params.seed + static_cast<std::uint64_t>(n);
            const std::optional<GeneratedLevel> level =
                LevelGenerator::generate(one, static_cast<std::uint32_t>(firstId + n), &error);
            if (!level) {
                return fail(err, "seed " + std::to_string(one.seed) + ": " + error);
            }
            text += LevelText::line(level->level, level->hints) + '\n';
        }
    }
    if (outPath.empty()) {
        out << text;
        return LevelsTool::kOk;
    }
    return writeText(outPath, text, &error) ? LevelsTool::kOk : fail(err, error);
}

// Reports figures and does not judge them: hints, repeats and missed targets play no part in the
// result. Once the database is open, the result is kFailed only when some level is not playable or
// not solved; a level that cannot be measured gets a line saying so and nothing more.
int stats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool quality = false;
    std::string path;
    for (const std::string& arg : args) {
        if (arg == "--quality") {
            quality = true;
        } else if (path.empty()) {
            path = arg;
        } else {
            LevelsTool::usage(err);
            return LevelsTool::kUsage;
        }
    }
    if (path.empty()) {
        LevelsTool::usage(err);
        return LevelsTool::kUsage;
    }
    LevelDatabase db;
    std::string error;
    if (!db.open(path, &error)) {
        return fail(err, error);
    }
    const std::vector<long> ids = db.ids();
    std::size_t unreadable = 0;
    std::size_t hex = 0;
    std::size_t withHoles = 0;
    std::size_t withForceTurn = 0;
    std::size_t extraMove = 0;
    std::size_t unsolved = 0;
    std::map<int, std::size_t> byCoins;
    std::map<std::size_t, std::size_t> byMoves;
    std::size_t largest = 0;
    std::vector<double> millis;
    std::vector<SetQuality::Level> measured;
    Progress progress(err, "solved", ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        progress.step(i);
        LevelRow row;
        db.read(ids[i], &row);
        const std::optional<RulesLevel> rules = row.readable ? RulesLevel::create(row.level, &error) : std::nullopt;
        if (!rules) {
            ++unreadable;
            continue;
        }
        // These counts are taken before the search, so they include levels that turn out unsolved;
        // byMoves and extraMove cover solved levels only.
        hex += rules->isHexBoard() ? 1 : 0;
        const int area = rules->columns() * rules->rows();
        // Fewer cells than columns times rows means holes: a 5 by 5 board with 23 cells counts,
        // one with 25 does not. In the same way, coins that are not movable mark a level with
        // force-turn coins.
        withHoles += rules->cellCount() < area ? 1 : 0;
        withForceTurn += rules->movableCount() < rules->coinCount() ? 1 : 0;
        largest = std::max<std::size_t>(largest, static_cast<std::size_t>(area));
        ++byCoins[rules->coinCount()];
        const Clock::time_point start = Clock::now();
        SolveBudget budget;
        LevelSolver solver(*rules);
        const SolveResult result = solver.solve(budget);
        // Recorded before the status is looked at, so the times include searches that found no
        // solution.
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (result.status != SolveStatus::Solved) {
            ++unsolved;
            out << "level " << ids[i] << ": " << describeStatus(result.status) << '\n';
            continue;
        }
        std::string why;
        if (std::optional<SetQuality::Level> level = measureLevel(ids[i], row, *rules, solver, result, &why)) {
            out << "level " << ids[i] << ": " << LevelQuality::describe(level->figures) << '\n';
            measured.push_back(std::move(*level));
        } else {
            out << "level " << ids[i] << ": cannot be measured: " << why << '\n';
        }
        ++byMoves[result.steps.size()];
        extraMove += result.steps.size() > static_cast<std::size_t>(rules->movableCount()) ? 1 : 0;
    }
    out << "levels: " << ids.size() << " (" << unreadable << " not playable, " << unsolved << " not solved)\n";
    out << "hexagonal boards: " << hex << "\nwith holes: " << withHoles << "\nwith force-turn coins: " << withForceTurn
        << '\n';
    out << "largest board: " << largest << " positions\n";
    out << "levels by coins:";
    for (const auto& [coins, levels] : byCoins) {
        out << ' ' << coins << ':' << levels;
    }
    out << "\nlevels by fewest moves:";
    for (const auto& [moves, levels] : byMoves) {
        out << ' ' << moves << ':' << levels;
    }
    out << "\nneeding a move more than their movable coins: " << extraMove << '\n';
    if (!millis.empty()) {
        std::vector<double> sorted = millis;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double ms : sorted) {
            total += ms;
        }
        // With an even number of times this is the upper of the two middle ones: for 1, 2, 4 and 9
        // ms it prints 4. The test for an empty list above keeps the index and back() valid.
        out << "solve time: median " << sorted[sorted.size() / 2] << " ms, max " << sorted.back() << " ms, total "
            << total << " ms\n";
    }
    if (quality) {
        out << SetQuality(std::move(measured), setKind(ids)).summary();
    }
    return unreadable + unsolved == 0 ? LevelsTool::kOk : LevelsTool::kFailed;
}

// Makes the generated levels `first`..`last` (day numbers or ladder steps)
// on several threads (each level depends on its own number only, so the
// order of work changes nothing) and writes them into a level database.
int writeGenerated(long first, long last, const std::string& dbPath,
                   const std::function<std::optional<GeneratedLevel>(long)>& make, std::ostream& out, std::ostream& err)
{
    // setKind recognises generated levels by ids past kShippedLevels, so the ladder must not
    // overlap the designed set.
    static_assert(EndlessLadder::kFirstId == LevelSet::kShippedLevels + 1, "the ladder follows the designed set");
    // Both ends are included: 221 to 225 gives 5. The caller must rule out a last below first,
    // since a negative count would wrap to a huge size.
    const auto total = static_cast<std::size_t>(last - first + 1);
    // One slot per number, allocated up front, so the levels end up in number order whichever
    // thread finishes first.
    std::vector<std::optional<GeneratedLevel>> made(total);
    std::mutex lock;
    std::size_t next = 0;
    std::size_t done = 0;
    Progress progress(err, "made", total);
    // Each thread takes the next free number until none is left, so a slow level holds up one
    // thread and not a fixed share of the range. The mutex guards next, made, done and progress.
    // It is not held during make, or the levels would be made one at a time, so make runs on
    // several threads at once and must not change shared state without a lock.
    const auto work = [&] {
        for (;;) {
            std::size_t index = 0;
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (next == total) {
                    return;
                }
                index = next++;
            }
            std::optional<GeneratedLevel> level = make(first + static_cast<long>(index));
            const std::lock_guard<std::mutex> guard(lock);
            made[index] = std::move(level);
            progress.step(++done);
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; max turns that into 1, and 8
    // is the ceiling.
    const unsigned threads = std::max(1U, std::min(8U, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: for 4 threads, 3 are started here.
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    // Once all threads are joined nothing else touches made, so the code below reads it without
    // the lock.
    for (std::thread& thread : pool) {
        thread.join();
    }
    std::vector<levels::LevelSourceEntry> entries;
    for (std::size_t i = 0; i < total; ++i) {
        if (!made[i]) {
            // Found only after the whole range was tried. The lowest number that failed is named
            // and nothing is written; for daily puzzles it is the day number, not the date.
            return fail(err, "no level could be made for number " + std::to_string(first + static_cast<long>(i)));
        }
        const _Level_Data_& level = made[i]->level;
        levels::LevelSourceEntry entry;
        entry.line = static_cast<int>(i + 1);
        entry.id = level.id;
        // The fields are text, as LevelSource delivers them. Casting the sizes to int keeps
        // decimals out of the text whatever numeric type they have.
        entry.type = std::to_string(level.type);
        entry.columns = std::to_string(static_cast<int>(level.size.width));
        entry.rows = std::to_string(static_cast<int>(level.size.height));
        entry.cells = LevelText::cells(level);
        entry.coins = LevelText::coins(level);
        entry.hints = LevelText::hints(made[i]->hints);
        entries.push_back(std::move(entry));
    }
    std::string error;
    if (!levels::LevelDbWriter::write(entries, dbPath, error)) {
        return fail(err, error);
    }
    out << "wrote " << entries.size() << " levels to " << dbPath << '\n';
    return LevelsTool::kOk;
}

// daily FROM TO --db FILE (dates YYYY-MM-DD) and endless FROM TO --db FILE
// (level numbers from EndlessLadder::kFirstId).
int generated(bool daily, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Collects what is not an option, so the two ends may stand before or after --db; their number
    // is checked after the loop.
    std::vector<std::string> range;
    std::string dbPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db" && i + 1 < args.size()) {
            dbPath = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return fail(err, "unknown option " + args[i]);
        } else {
            range.push_back(args[i]);
        }
    }
    if (range.size() != 2 || dbPath.empty()) {
        LevelsTool::usage(err);
        return LevelsTool::kUsage;
    }
    long first = 0;
    long last = 0;
    if (daily) {
        const std::optional<long> from = DailyPuzzle::parseDay(range[0]);
        const std::optional<long> to = DailyPuzzle::parseDay(range[1]);
        if (!from || !to) {
            // Names the first date that could not be read: the second one only when the first was
            // fine.
            return fail(err, "dates are YYYY-MM-DD, not \"" + (from ? range[1] : range[0]) + "\"");
        }
        first = *from;
        last = *to;
    } else if (!parseNumber(range[0], EndlessLadder::kFirstId, EndlessLadder::kLastId, &first)
               || !parseNumber(range[1], EndlessLadder::kFirstId, EndlessLadder::kLastId, &last)) {
        return fail(err, "endless levels are numbered " + std::to_string(EndlessLadder::kFirstId) + " to "
                             + std::to_string(EndlessLadder::kLastId));
    }
    // FROM equal to TO is allowed and makes one level. writeGenerated relies on this test for its
    // total.
    if (last < first) {
        return fail(err, "the range ends before it starts");
    }
    // From here both commands are a range of numbers, and only the function that turns a number
    // into a level differs.
    if (daily) {
        return writeGenerated(
            first, last, dbPath, [](long day) { return DailyPuzzle::generate(day); }, out, err);
    }
    // The numbers given are level ids while the ladder generates by step, hence the conversion
    // with stepOfId.
    return writeGenerated(
        first, last, dbPath,
        [](long id) { return EndlessLadder::generate(EndlessLadder::stepOfId(static_cast<std::uint32_t>(id))); }, out,
        err);
}

} // namespace

// run passes out when help was asked for; the other callers pass err. The text is written by hand,
// so a new option, or a change of EndlessLadder::kFirstId (the 221 below), has to be repeated
// here.
void LevelsTool::usage(std::ostream& stream)
{
    stream << "usage: pelmora-levels validate [--strict] [--quality] [--distinct-from OTHER_DB] DB\n"
              "       pelmora-levels solve DB ID\n"
              "       pelmora-levels generate [--type square|hex] [--cols N] [--rows N] [--holes N] [--coins N]\n"
              "                               [--force-turn N] [--directions SET,SET...] [--extra-move]\n"
              "                               [--diagonal] [--blocked-line | --no-blocked-line] [--off-wall]\n"
              "                               [--whole] [--max-solved N] [--min-fill PERCENT] [--min-coins PERCENT]\n"
              "                               [--max-greedy-stars PERCENT] [--attempts N]\n"
              "                               [--seed N] [--count N] [--id N] [--out FILE]\n"
              "       pelmora-levels generate --set [--seed N] [--packs N | --pack K] [--out FILE]\n"
              "       pelmora-levels stats [--quality] DB\n"
              "       pelmora-levels daily FROM TO --db FILE       (dates YYYY-MM-DD)\n"
              "       pelmora-levels endless FROM TO --db FILE     (level numbers from 221)\n"
              "       pelmora-levels code encode DB ID             (the level's code)\n"
              "       pelmora-levels code decode CODE              (the level as a level source line)\n"
              "       pelmora-levels --help\n"
              "direction sets: Right RightUp All Horz Vert Left Down Up RightDown LeftDown LeftUp Slash Backslash\n"
              "                Cross Star HexStar, or directions joined by + (UR+DL)\n";
}

// Help is looked for among all arguments before a command is chosen, so "generate --help" prints
// the usage and generates nothing. No arguments at all, or an unknown command, prints it to err
// and returns kUsage.
int LevelsTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        usage(err);
        return kUsage;
    }
    // Asked for, the usage is the answer: on stdout, with success.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })
        != args.end()) {
        usage(out);
        return kOk;
    }
    // args is not empty here, so begin() + 1 is at most end(). A command given alone gets an empty
    // list and decides for itself: validate answers with the usage, generate runs on its defaults.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "validate") {
        return validate(rest, out, err);
    }
    if (args[0] == "solve") {
        return solve(rest, out, err);
    }
    if (args[0] == "generate") {
        return generate(rest, out, err);
    }
    if (args[0] == "stats") {
        return stats(rest, out, err);
    }
    if (args[0] == "daily" || args[0] == "endless") {
        return generated(args[0] == "daily", rest, out, err);
    }
    if (args[0] == "code") {
        return code(rest, out, err);
    }
    usage(err);
    return kUsage;
}

} // namespace levels
