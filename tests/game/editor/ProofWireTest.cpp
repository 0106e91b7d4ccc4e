#include "game/editor/ProofWire.h"

#include "game/editor/LevelProof.h"
#include "game/model/rules/LevelText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace {

// A level with every field set, including ones the game's level checks
// would refuse (no cells, an unknown coin type): the wire carries the
// editor's level as it stands, for the proof to judge.
_Level_Data_ oddLevel()
{
    _Level_Data_ level;
    level.id = 4'000'000'000u;
    level.type = 1;
    level.size = {3.0f, 2.5f};
    level.cells = {{0, 0, 1}, {-2, 7, 0x7fffffff}};
    level.coins = {{2, 5, 9, 8, 1, 0}, {7, 0, 0, 0, 2, 3}};
    level.hints = {{1, 0, 0}};
    return level;
}

void expectSameLevel(const _Level_Data_& got, const _Level_Data_& want)
{
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.size.width, want.size.width);
    EXPECT_EQ(got.size.height, want.size.height);
    EXPECT_EQ(levels::LevelText::cells(got), levels::LevelText::cells(want));
    ASSERT_EQ(got.coins.size(), want.coins.size());
    for (std::size_t i = 0; i < got.coins.size(); ++i) {
        const _Coin_Data_& a = got.coins[i];
        const _Coin_Data_& b = want.coins[i];
        EXPECT_EQ(std::make_tuple(a.type, a.direction, a.auxX, a.auxY, a.gridX, a.gridY),
                  std::make_tuple(b.type, b.direction, b.auxX, b.auxY, b.gridX, b.gridY))
            << "coin " << i;
    }
    EXPECT_EQ(levels::LevelText::hints(got.hints), levels::LevelText::hints(want.hints));
}

TEST(ProofWireTest, LevelsAndAnswersComeBackAsTheyWent)
{
    const _Level_Data_ level = oddLevel();
    std::optional<_Level_Data_> back = ProofWire::readLevel(ProofWire::writeLevel(level));
    ASSERT_TRUE(back.has_value());
    expectSameLevel(*back, level);

    // A real proof's answer, as the page's worker would send it.
    std::optional<_Level_Data_> solvable = levels::LevelText::parseLine("1 | 0 | 3 | 1 | 0:0,1,2 | 1,0:R;2,0:L:F |");
    ASSERT_TRUE(solvable.has_value());
    const ProofAnswer proof = LevelProof::prove(*solvable);
    ASSERT_EQ(proof.verdict, ProofAnswer::Verdict::Solvable);
    std::optional<ProofAnswer> answer = ProofWire::read(ProofWire::write(proof));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->verdict, proof.verdict);
    EXPECT_EQ(answer->fewest, proof.fewest);
    EXPECT_EQ(levels::LevelText::hints(answer->steps), levels::LevelText::hints(proof.steps));
    EXPECT_EQ(answer->optimalEnds, proof.optimalEnds);
    EXPECT_EQ(answer->forceTurnCoins, proof.forceTurnCoins);
    EXPECT_EQ(answer->inertForceTurnCoins, proof.inertForceTurnCoins);
    EXPECT_EQ(answer->difficulty, proof.difficulty);
    EXPECT_EQ(answer->exact, proof.exact);
    EXPECT_EQ(answer->positions, proof.positions);

    ProofAnswer invalid;
    invalid.verdict = ProofAnswer::Verdict::OverLimit;
    invalid.exact = false;
    invalid.error = "a reason, with | and \n in it";
    answer = ProofWire::read(ProofWire::write(invalid));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->verdict, ProofAnswer::Verdict::OverLimit);
    EXPECT_FALSE(answer->exact);
    EXPECT_EQ(answer->error, invalid.error);
}

TEST(ProofWireTest, BytesCutShortOrWrongAreRefused)
{
    const std::string level = ProofWire::writeLevel(oddLevel());
    ProofAnswer proof;
    proof.verdict = ProofAnswer::Verdict::Solvable;
    proof.steps = {{1, 2, 0}, {0, 0, 1}};
    const std::string answer = ProofWire::write(proof);
    // Every cut of a level is refused; an answer cut inside its fixed fields
    // or its steps is too (its error text, last, may be any length).
    for (std::size_t size = 0; size < level.size(); ++size)
        EXPECT_FALSE(ProofWire::readLevel(level.substr(0, size)).has_value()) << size;
    EXPECT_FALSE(ProofWire::readLevel(level + "x").has_value());
    const std::size_t fixed = answer.size();
    for (std::size_t size = 0; size < fixed; ++size)
        EXPECT_FALSE(ProofWire::read(answer.substr(0, size)).has_value()) << size;
    // A verdict past the last one, and a step count far past the bytes.
    std::string badVerdict = answer;
    badVerdict[0] = 9;
    EXPECT_FALSE(ProofWire::read(badVerdict).has_value());
    std::string hugeCount = level;
    hugeCount[19] = static_cast<char>(0x7f); // the top byte of the cell count
    EXPECT_FALSE(ProofWire::readLevel(hugeCount).has_value());
}

} // namespace
