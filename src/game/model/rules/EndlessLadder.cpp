#include "game/model/rules/EndlessLadder.h"

#include "game/data/BoardLimits.h"

#include <algorithm>

namespace levels {

namespace {

// Rounds tried before a step gives up, each with a seed of its own; past
// the first kRoundsPerStep they ask a coin fewer, then two fewer and no
// extra move, then one fewer on a board a row and a column smaller.
constexpr int kRounds = 48;
constexpr int kRoundsPerStep = 8;
constexpr std::uint64_t kEndlessSalt = 0xe4d1e55ULL;
// The climb: a coin more every kStepsPerCoin steps (up to kMostCoins), a
// row and a column more every kStepsPerSize steps, from the designed set's
// late sizes, up to the largest board.
constexpr int kStepsPerCoin = 40;
constexpr int kStepsPerSize = 50;
constexpr int kFirstCoins = 5;
constexpr int kMostCoins = 7;
constexpr int kFirstSize = 6;
constexpr int kMechanics = 5;

const char* const kSquareStraight = "Right,Left,Up,Down,RightUp,RightDown,LeftDown,LeftUp,Horz,Vert";
const char* const kSquareDiagonal = "Right,Left,Up,Down,RightUp,LeftDown,UR,DR,DL,UL,R+DR,D+DL,U+UR,L+UL,Slash";
const char* const kHexDiagonal = "Right,Left,UR,DR,DL,UL,UR+DL,UL+DR,R+UL+DL,L+UR+DR,R+UR,L+DL";

} // namespace

GeneratorParams EndlessLadder::paramsFor(long step, int round)
{
    const int mechanic = static_cast<int>(step % kMechanics);
    const int ease = round / kRoundsPerStep;
    const int grown = static_cast<int>(step / kStepsPerSize) - (ease >= 3 ? 1 : 0);
    GeneratorParams params;
    params.boardType = mechanic == 2 || mechanic == 4 ? 1 : 0;
    params.columns = std::min(kFirstSize + grown, BoardLimits::kMaxColumns);
    params.rows = std::min(kFirstSize + grown + (params.boardType == 0 ? 1 : 0), BoardLimits::kMaxRows);
    const int fewer = ease == 0 ? 0 : ease == 2 ? 2 : 1;
    params.coins = std::max(3, std::min(kFirstCoins + static_cast<int>(step / kStepsPerCoin), kMostCoins) - fewer);
    params.forceTurnCoins = mechanic == 1 || mechanic == 4 ? 1 : 0;
    params.holes = params.boardType == 0 ? 2 : 0;
    params.extraMove = step % 3 == 2 && ease < 2;
    params.diagonal = mechanic >= 2;
    params.masks = LevelGenerator::masksFromNames(params.boardType == 1 ? kHexDiagonal
                                                  : mechanic == 3       ? kSquareDiagonal
                                                                        : kSquareStraight);
    LevelGenerator::holdToSetCriteria(params, static_cast<std::uint64_t>(step), kEndlessSalt, round);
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
