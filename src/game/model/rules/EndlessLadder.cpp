#include "game/model/rules/EndlessLadder.h"

#include "game/data/BoardLimits.h"
#include "game/model/rules/LevelRandom.h"

#include <algorithm>

namespace levels {

namespace {

constexpr int kRounds = 24;
constexpr int kEaseFromRound = 8;
constexpr int kAttemptsPerRound = 40;
constexpr double kMaxOptimalFirstShare = 1.0 / 3.0;
constexpr double kMaxGreedyRate = 0.25;
constexpr std::uint64_t kEndlessSalt = 0xe4d1e55ULL;
// The climb: a coin more every kStepsPerCoin steps, a row and a column more
// every kStepsPerSize steps, from the designed set's late sizes.
constexpr int kStepsPerCoin = 25;
constexpr int kStepsPerSize = 30;
constexpr int kFirstCoins = 5;
constexpr int kMostCoins = 8;
constexpr int kFirstSize = 6;
constexpr int kMechanics = 5;

const char* const kSquareStraight = "Right,Left,Up,Down,RightUp,RightDown,LeftDown,LeftUp,Horz,Vert";
const char* const kSquareDiagonal = "Right,Left,Up,Down,RightUp,LeftDown,UR,DR,DL,UL,R+DR,D+DL,U+UR,L+UL,Slash";
const char* const kHexDiagonal = "Right,Left,UR,DR,DL,UL,UR+DL,UL+DR,R+UL+DL,L+UR+DR,R+UR,L+DL";

std::vector<std::uint32_t> masksOf(const std::string& names)
{
    std::vector<std::uint32_t> masks;
    std::size_t begin = 0;
    while (begin <= names.size()) {
        const std::size_t end = std::min(names.find(',', begin), names.size());
        if (const std::optional<std::uint32_t> mask = arrowMaskFromName(names.substr(begin, end - begin))) {
            masks.push_back(*mask);
        }
        begin = end + 1;
    }
    return masks;
}

} // namespace

GeneratorParams EndlessLadder::paramsFor(long step, int round)
{
    const int mechanic = static_cast<int>(step % kMechanics);
    const int grown = static_cast<int>(step / kStepsPerSize);
    GeneratorParams params;
    params.boardType = mechanic == 2 || mechanic == 4 ? 1 : 0;
    params.columns = std::min(kFirstSize + grown, BoardLimits::kMaxColumns);
    params.rows = std::min(kFirstSize + grown + (params.boardType == 0 ? 1 : 0), BoardLimits::kMaxRows);
    const int ease = std::max(0, round - kEaseFromRound + 1);
    params.coins =
        std::max(3, std::min(kFirstCoins + static_cast<int>(step / kStepsPerCoin), kMostCoins) - (ease + 7) / 8);
    params.forceTurnCoins = mechanic == 1 || mechanic == 4 ? 1 : 0;
    params.holes = params.boardType == 0 ? 2 : 0;
    params.extraMove = step % 3 == 2;
    params.diagonal = mechanic >= 2;
    params.masks = masksOf(params.boardType == 1 ? kHexDiagonal : mechanic == 3 ? kSquareDiagonal : kSquareStraight);
    params.maxSolvedPositions = 1;
    params.maxOptimalFirstShare = kMaxOptimalFirstShare;
    params.maxGreedyRate = kMaxGreedyRate;
    params.maxGreedyThreeStarRate = kMaxGreedyRate;
    params.avoidWallBacked = true;
    params.attempts = kAttemptsPerRound;
    LevelRandom random(static_cast<std::uint64_t>(step) * 0x9e3779b97f4a7c15ULL + kEndlessSalt
                       + static_cast<std::uint64_t>(round) * 104729U);
    params.seed = random.next();
    return params;
}

std::optional<GeneratedLevel> EndlessLadder::generate(long step, const std::atomic<bool>* stop)
{
    return LevelGenerator::generateFirst(
        [step, stop](int round) {
            GeneratorParams params = paramsFor(step, round);
            params.stop = stop;
            return params;
        },
        kRounds, levelId(step));
}

} // namespace levels
