// The shipped level set solved to proven optimality, level by level: median,
// maximum and total time, and the plain breadth-first search on the same
// levels as far as it gets, as a ratio of times over the levels it finishes.
//
//   SolverBench [--benchmark_filter=...]
// The breadth-first pass tries the levels in order, each for at most a minute
// (and at most kBreadthFirstStates positions, to bound memory), and stops
// after three levels in a row that it cannot finish: the set only gets
// harder from there.

#include "game/model/rules/BreadthFirstSolver.h"
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/SolverHints.h"
#include "levels/LevelDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBreadthFirstStates = 3'000'000;
constexpr auto kBreadthFirstTime = std::chrono::minutes(1);
constexpr int kBreadthFirstGiveUp = 3;

// The shipped level records, as the game reads them.
const std::vector<_Level_Data_>& shippedRecords()
{
    static const std::vector<_Level_Data_> records = [] {
        std::vector<_Level_Data_> loaded;
        levels::LevelDatabase db;
        std::string error;
        const std::string path = std::string(PELMORA_BINARY_DIR) + "/assets/level/levels.movegame.db";
        if (!db.open(path, &error)) {
            std::fprintf(stderr, "SolverBench: %s\n", error.c_str());
            return loaded;
        }
        for (long id : db.ids()) {
            levels::LevelRow row;
            if (db.read(id, &row) && row.readable) {
                loaded.push_back(row.level);
            }
        }
        return loaded;
    }();
    return records;
}

const std::vector<RulesLevel>& shippedLevels()
{
    static const std::vector<RulesLevel> levels = [] {
        std::vector<RulesLevel> loaded;
        std::string error;
        for (const _Level_Data_& record : shippedRecords()) {
            if (std::optional<RulesLevel> rules = RulesLevel::create(record, &error)) {
                loaded.push_back(std::move(*rules));
            }
        }
        return loaded;
    }();
    return levels;
}

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every shipped level once per iteration; counters from the last iteration.
void BM_SolveShippedSet(benchmark::State& state)
{
    const std::vector<RulesLevel>& levels = shippedLevels();
    if (levels.empty()) {
        state.SkipWithError("no shipped levels; build the level database first");
        return;
    }
    std::vector<double> millis(levels.size());
    std::size_t solved = 0;
    std::size_t maxPositions = 0;
    for (auto _ : state) {
        solved = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Clock::time_point start = Clock::now();
            SolveBudget budget;
            const SolveResult result = LevelSolver(levels[i]).solve(budget);
            millis[i] = millisSince(start);
            solved += result.status == SolveStatus::Solved ? 1 : 0;
            maxPositions = std::max(maxPositions, result.states);
            benchmark::DoNotOptimize(result.steps.data());
        }
    }
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double ms : sorted) {
        total += ms;
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["solved"] = static_cast<double>(solved);
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["max_ms"] = sorted.back();
    state.counters["total_ms"] = total;
    const std::size_t slowest =
        static_cast<std::size_t>(std::max_element(millis.begin(), millis.end()) - millis.begin());
    state.counters["slowest_level"] = static_cast<double>(slowest + 1);
    state.counters["max_positions"] = static_cast<double>(maxPositions);
}
BENCHMARK(BM_SolveShippedSet)->Unit(benchmark::kMillisecond)->Iterations(5);

// What loading a level costs when its row stores no hints: every shipped
// record with its hints dropped, filled within the load budget. The slowest
// fill must stay under 50 ms.
void BM_LoadHintsShippedSet(benchmark::State& state)
{
    const std::vector<_Level_Data_>& records = shippedRecords();
    if (records.empty()) {
        state.SkipWithError("no shipped levels; build the level database first");
        return;
    }
    double maxMillis = 0;
    std::size_t filled = 0;
    for (auto _ : state) {
        filled = 0;
        maxMillis = 0;
        for (const _Level_Data_& record : records) {
            _Level_Data_ level = record;
            const Clock::time_point start = Clock::now();
            filled += SolverHints::fill(level) ? 1 : 0;
            maxMillis = std::max(maxMillis, millisSince(start));
        }
    }
    state.counters["levels"] = static_cast<double>(records.size());
    state.counters["filled"] = static_cast<double>(filled);
    state.counters["max_ms"] = maxMillis;
    state.counters["budget_positions"] = static_cast<double>(SolverHints::kLoadPositions);
}
BENCHMARK(BM_LoadHintsShippedSet)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain search against the solver on the levels the plain one finishes.
void BM_BreadthFirstRatio(benchmark::State& state)
{
    const std::vector<RulesLevel>& levels = shippedLevels();
    if (levels.empty()) {
        state.SkipWithError("no shipped levels; build the level database first");
        return;
    }
    double plainMillis = 0;
    double solverMillis = 0;
    std::size_t finished = 0;
    std::size_t tried = 0;
    std::size_t disagreements = 0;
    for (auto _ : state) {
        int failedInARow = 0;
        for (std::size_t i = 0; i < levels.size() && failedInARow < kBreadthFirstGiveUp; ++i) {
            ++tried;
            Clock::time_point start = Clock::now();
            SolveBudget plainBudget(kBreadthFirstTime, kBreadthFirstStates);
            const SolveResult plain = BreadthFirstSolver(levels[i]).solve(plainBudget);
#if defined(__GLIBC__)
            // The plain search frees millions of small blocks; glibc sorts
            // them out on a later allocation, which would land in the
            // solver's time. Settle them here, on the plain search's bill.
            malloc_trim(0);
#endif
            const double plainTime = millisSince(start);
            if (plain.status == SolveStatus::OutOfBudget) {
                ++failedInARow;
                continue;
            }
            failedInARow = 0;
            start = Clock::now();
            SolveBudget budget;
            const SolveResult best = LevelSolver(levels[i]).solve(budget);
            solverMillis += millisSince(start);
            plainMillis += plainTime;
            ++finished;
            disagreements += best.status != plain.status || best.steps.size() != plain.steps.size() ? 1 : 0;
        }
    }
    state.counters["levels_tried"] = static_cast<double>(tried);
    state.counters["levels_finished"] = static_cast<double>(finished);
    state.counters["plain_total_ms"] = plainMillis;
    state.counters["solver_total_ms"] = solverMillis;
    state.counters["plain_over_solver"] = solverMillis > 0 ? plainMillis / solverMillis : 0;
    state.counters["disagreements"] = static_cast<double>(disagreements);
}
BENCHMARK(BM_BreadthFirstRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
