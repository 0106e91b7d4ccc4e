#include "game/editor/LevelProof.h"

#include "game/editor/ProofWorker.h"
#include "game/model/rules/LevelText.h"
#include "game/model/rules/RulesBoard.h"
#include "game/model/rules/RulesLevel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

namespace {

_Level_Data_ levelFrom(const std::string& line)
{
    std::optional<_Level_Data_> level = levels::LevelText::parseLine(line);
    EXPECT_TRUE(level.has_value()) << line;
    return level.value_or(_Level_Data_{});
}

// The small boards the proof is checked on, each drawn in its comment
// (columns left to right, row 0 on top; R, L, D: the coin's directions).
struct ProofCase {
    const char* name;
    const char* line;
    ProofAnswer::Verdict verdict;
    int fewest;
    int optimalEnds;
    int forceTurnCoins;
    int inertForceTurnCoins;
};

const ProofCase kCases[] = {
    // [U][ ][ ]  a coin pointing off a one-row board fills nothing, wherever it goes.
    {"unsolvable", "1 | 0 | 3 | 1 | 0:0,1,2 | 0,0:U |", ProofAnswer::Verdict::Unsolvable, 0, 0, 0, 0},
    // [ ][R][F<]  the coin moves to the left end; its line reaches the
    // force-turn coin, whose line back covers nothing new: inert.
    {"inert force-turn", "1 | 0 | 3 | 1 | 0:0,1,2 | 1,0:R;2,0:L:F |", ProofAnswer::Verdict::Solvable, 1, 1, 1, 1},
    // [ ][R][Fv]
    // [ ][ ][  ]  the force-turn coin's line down is the only way to fill
    //          (2, 1): needed.
    {"needed force-turn", "1 | 0 | 3 | 2 | 0:0,1,2;1:2 | 1,0:R;2,0:D:F |", ProofAnswer::Verdict::Solvable, 1, 1, 1, 0},
    // [ ][B]
    // [ ][A]  two coins of R, D and DR: either may go to the top-left
    // cell, and the two ends differ.
    {"two optimal ends", "1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 1,1:R,D,DR;1,0:R,D,DR |", ProofAnswer::Verdict::Solvable, 1, 2,
     0, 0},
};

TEST(LevelProofTest, AnswersOnSmallBoards)
{
    for (const ProofCase& c : kCases) {
        const ProofAnswer answer = LevelProof::prove(levelFrom(c.line));
        EXPECT_EQ(answer.verdict, c.verdict) << c.name << ": " << answer.error;
        EXPECT_EQ(answer.forceTurnCoins, c.forceTurnCoins) << c.name;
        if (c.verdict != ProofAnswer::Verdict::Solvable)
            continue;
        EXPECT_EQ(answer.fewest, c.fewest) << c.name;
        EXPECT_EQ(static_cast<int>(answer.steps.size()), c.fewest) << c.name;
        EXPECT_EQ(answer.optimalEnds, c.optimalEnds) << c.name;
        EXPECT_EQ(answer.inertForceTurnCoins, c.inertForceTurnCoins) << c.name;
        EXPECT_GT(answer.difficulty, 0.0) << c.name;
        EXPECT_TRUE(answer.exact) << c.name;
    }
}

TEST(LevelProofTest, TheStepsSolveTheLevel)
{
    const _Level_Data_ level = levelFrom(kCases[2].line);
    const ProofAnswer answer = LevelProof::prove(level);
    const std::optional<RulesLevel> rules = RulesLevel::create(level, nullptr);
    ASSERT_TRUE(rules);
    RulesBoard board(*rules);
    ASSERT_TRUE(board.play(answer.steps));
    EXPECT_TRUE(board.isSolved());
}

TEST(LevelProofTest, ARecordTheRulesRefuseIsInvalidWithTheReason)
{
    _Level_Data_ level = levelFrom(kCases[0].line);
    level.coins[0].gridX = 7;
    const ProofAnswer answer = LevelProof::prove(level);
    EXPECT_EQ(answer.verdict, ProofAnswer::Verdict::Invalid);
    EXPECT_FALSE(answer.error.empty());
}

// Twelve coins pointing right on an open 10 x 12 board, one in each row
// away from its left end: solved by moving each coin to its row's start,
// which a search takes more than a few positions to prove.
_Level_Data_ largeLevel()
{
    std::string coins;
    for (int row = 0; row < 12; ++row)
        coins += (row ? ";" : "") + std::to_string(1 + (row * 3) % 9) + "," + std::to_string(row) + ":R";
    std::string cells;
    for (int row = 0; row < 12; ++row)
        cells += (row ? ";" : "") + std::to_string(row) + ":0,1,2,3,4,5,6,7,8,9";
    return levelFrom("1 | 0 | 10 | 12 | " + cells + " | " + coins + " |");
}

TEST(LevelProofTest, ARaisedStopFlagEndsTheSearchAsStopped)
{
    const std::atomic<bool> stop{true};
    EXPECT_EQ(LevelProof::prove(largeLevel(), &stop).verdict, ProofAnswer::Verdict::Stopped);
}

TEST(LevelProofTest, ASearchPastItsLimitIsOverTheLimitNotUnsolvable)
{
    const ProofAnswer answer = LevelProof::prove(largeLevel(), nullptr, 5);
    EXPECT_EQ(answer.verdict, ProofAnswer::Verdict::OverLimit);
    EXPECT_LE(answer.positions, 5u);
}

TEST(ProofWorkerTest, HandsOutOnlyTheAnswerToTheNewestQuestion)
{
    ProofWorker worker;
    worker.ask(levelFrom(kCases[0].line), 1);
    worker.ask(levelFrom(kCases[1].line), 2);
    worker.waitIdle();
    std::optional<ProofWorker::Result> result = worker.collect();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->revision, 2u);
    EXPECT_EQ(result->answer.verdict, ProofAnswer::Verdict::Solvable) << "the second level's answer";
    EXPECT_FALSE(worker.collect()) << "taken once";

    // An answer that arrives after a newer question is never handed out.
    worker.ask(levelFrom(kCases[3].line), 3);
    worker.waitIdle();
    worker.ask(levelFrom(kCases[0].line), 4);
    worker.waitIdle();
    result = worker.collect();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->revision, 4u);
    EXPECT_EQ(result->answer.verdict, ProofAnswer::Verdict::Unsolvable);
    EXPECT_FALSE(worker.isBusy());
}

} // namespace
