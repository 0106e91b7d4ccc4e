#pragma once

#include "game/model/rules/LevelQuality.h"

#include "game/data/LevelData.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace levels {

// Named direction sets for the command line ("Right", "Horz", ...).
struct ArrowSet {
    const char* name;
    std::uint32_t mask;
};
const std::vector<ArrowSet>& arrowSets();
// The mask of a set name, or of direction names joined by "+" ("UR+DL").
std::optional<std::uint32_t> arrowMaskFromName(const std::string& name);
// A coin may carry any non-empty set of the board's directions: every one
// is drawn on the coin. Hexagonal boards have no U and D.
bool isArrowSetUsable(std::uint32_t boardType, std::uint32_t mask);
// Whether the mask holds one of the four diagonal directions (on hexagonal
// boards UR, DR, DL and UL are the slanted sides).
bool hasDiagonal(std::uint32_t mask);

struct GeneratorParams {
    std::uint32_t boardType = 0; // 0 square, 1 hexagonal
    int columns = 4;
    int rows = 4;
    int holes = 0;             // holes placed before the coins; cells no line reaches become holes too
    bool noOtherHoles = false; // only the placed holes: every other cell must be filled in the solved layout
    int coins = 2;             // movable coins
    int forceTurnCoins = 0;
    std::vector<std::uint32_t> masks; // direction sets to draw from; empty means the board's straight sets
    bool extraMove = false;           // want fewest moves = coins + 1 rather than = coins
    bool diagonal = false;            // some coin must carry a diagonal direction
    bool blockedLine = false;         // in the solved layout a coin must stop another coin's line
    bool noBlockedLine = false;       // in the solved layout no coin may stop another coin's line
    int maxSolvedPositions = 1;       // solved positions the board may have in all
    int minFillPercent = 0; // cells the solved layout must fill, in percent of the cells left after the placed holes
    int minCoinPercent = 0; // coins of either kind, in percent of the solved board's cells: a crowded board
    double maxOptimalFirstShare = 1.0;   // share of legal first moves that may be optimal
    double maxGreedyRate = 1.0;          // share of greedy games that may solve it in the fewest moves
    double maxGreedyThreeStarRate = 1.0; // share of greedy games that may earn three stars
    bool avoidWallBacked = false;        // refuse an end position with every coin backed against a wall
    int unanchoredCoins = 0;    // the last movable coins of the layout stand where a line has a cell behind the coin
    bool withDifficulty = true; // measure the kept level's difficulty (the dearest figure; nothing depends on it)
    std::uint64_t seed = 1;
    int attempts = 400; // solved layouts tried before giving up
    // Checked before every layout tried: set, it ends the search with
    // nothing (a worker thread's generation cancelled). May be null.
    const std::atomic<bool>* stop = nullptr;
};

// A generated level with its shortest solution as hint steps and its figures.
struct GeneratedLevel {
    _Level_Data_ level;
    std::vector<GridData_> hints;
    QualityFigures figures;
};

// Builds levels for given parameters, deterministic for a seed.
//
// The solved layout comes first and is built where it is needed, not where it
// pays most: each movable coin goes on a random one of the spots from which
// it fills a random cell still empty, each force-turn coin on a random cell
// that a line already reaches, and the cells no line reaches become holes. A
// layout is kept when its board has few solved positions. Then the movable
// coins are scattered off every solved position and the solver keeps a start
// whose fewest moves are the number of movable coins (or one more, when
// asked) and whose figures (LevelQuality) meet the parameters: every
// force-turn coin needed, few optimal first moves, a greedy player misled.
class LevelGenerator {
public:
    // Checks the parameters; the reason on failure.
    static bool checkParams(const GeneratorParams& params, std::string* error);

    // Nothing when no attempt gave a level that fits; `error` says why.
    static std::optional<GeneratedLevel> generate(const GeneratorParams& params, std::uint32_t id, std::string* error);

    // Holds generated puzzles to the designed set's criteria (one solved
    // position, at most a third of first moves optimal, greedy play neither
    // solving it in the fewest moves nor earning three stars in over a quarter
    // of games, no wall-backed end) and seeds round `round` of level `index`
    // of a series named by `salt`.
    static void holdToSetCriteria(GeneratorParams& params, std::uint64_t index, std::uint64_t salt, int round);
    // The direction sets named in a comma-separated list (unknown names skipped).
    static std::vector<std::uint32_t> masksFromNames(const std::string& names);

    // The first level that rounds 0, 1, ... of `paramsFor` give, trying at
    // most `rounds`; nothing when none did or a round's `stop` was set.
    static std::optional<GeneratedLevel> generateFirst(const std::function<GeneratorParams(int round)>& paramsFor,
                                                       int rounds, std::uint32_t id);
};

} // namespace levels
