/*
 * Turns a level record into a verdict in stages: the record becomes a RulesLevel, LevelSolver
 * searches it within a budget, and a solved level is then measured by LevelQuality. Each stage
 * needs the result of the one before, so a failure returns at once with the fields filled so far.
 * No state is kept between calls.
 */
#include "game/editor/LevelProof.h"

#include "game/model/rules/LevelQuality.h"
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/RulesLevel.h"
#include "game/model/rules/SolveBudget.h"

#include <optional>

ProofAnswer LevelProof::prove(const _Level_Data_& level, const std::atomic<bool>* stop, std::size_t maxPositions)
{
    ProofAnswer answer;
    const std::optional<RulesLevel> rules = RulesLevel::create(level, &answer.error);
    if (!rules) {
        answer.verdict = ProofAnswer::Verdict::Invalid;
        return answer;
    }
    for (int coin = 0; coin < rules->coinCount(); ++coin)
        if (rules->coin(coin).kind == RulesLevel::CoinKind::ForceTurn)
            ++answer.forceTurnCoins;

    SolveBudget budget(std::nullopt, maxPositions);
    budget.stopWhen(stop);
    LevelSolver solver(*rules);
    const SolveResult solved = solver.solve(budget);
    answer.positions = solved.states;
    // OutOfBudget can come from the raised flag or from the position limit, so the flag itself
    // tells them apart. It is read once, so both tests below see the same value.
    const bool stopped = stop != nullptr && stop->load();
    switch (solved.status) {
    case SolveStatus::Solved:
        break;
    case SolveStatus::Unsolvable:
        answer.verdict = ProofAnswer::Verdict::Unsolvable;
        return answer;
    case SolveStatus::OutOfBudget:
        answer.verdict = stopped ? ProofAnswer::Verdict::Stopped : ProofAnswer::Verdict::OverLimit;
        return answer;
    case SolveStatus::Invalid:
        answer.verdict = ProofAnswer::Verdict::Invalid;
        answer.error = solved.error;
        return answer;
    }
    answer.fewest = static_cast<int>(solved.steps.size());
    answer.steps = solved.steps;
    // A stop raised during a successful search skips the measuring; fewest and steps are filled,
    // yet the verdict is Stopped.
    if (stopped) {
        answer.verdict = ProofAnswer::Verdict::Stopped;
        return answer;
    }
    std::string why;
    const std::optional<levels::QualityFigures> figures =
        levels::LevelQuality::measure(level, *rules, answer.fewest, solved.steps, &why, &solver.goals());
    answer.verdict = ProofAnswer::Verdict::Solvable;
    if (!figures) {
        // Proved, but too big to measure: the proof stands, the figures are
        // said to be cut off.
        answer.exact = false;
        answer.error = why;
        return answer;
    }
    answer.optimalEnds = figures->optimalEnds;
    // With 3 force-turn coins of which 2 are needed, 1 is inert.
    answer.inertForceTurnCoins = figures->forceTurnCoins - figures->neededForceTurnCoins;
    answer.difficulty = figures->difficulty;
    answer.exact = figures->exact;
    return answer;
}
