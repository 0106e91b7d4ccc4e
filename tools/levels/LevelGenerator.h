#pragma once

#include "game/data/LevelData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levels {

// Direction sets a coin may carry: those that show an arrow on the board.
struct ArrowSet {
    const char* name;
    std::uint32_t mask;
};
const std::vector<ArrowSet>& arrowSets();
// The arrow set of a name ("Right", "Horz", ...), if there is one.
std::optional<std::uint32_t> arrowMaskFromName(const std::string& name);
// On a hexagonal board only the sideways sets keep their meaning.
bool isArrowSetUsable(std::uint32_t boardType, std::uint32_t mask);

struct GeneratorParams {
    std::uint32_t boardType = 0; // 0 square, 1 hexagonal
    int columns = 4;
    int rows = 4;
    int holes = 0;          // holes placed before the coins; cells no line reaches become holes too
    bool noOtherHoles = false; // only the placed holes: every other cell must be filled in the solved layout
    int coins = 2;          // movable coins
    int forceTurnCoins = 0;
    std::vector<std::uint32_t> masks; // arrow-set masks to draw from; empty means every usable set
    bool extraMove = false; // want fewest moves = coins + 1 rather than = coins
    std::uint64_t seed = 1;
    int attempts = 400;     // solved layouts tried before giving up
};

// A generated level with its shortest solution as hint steps.
struct GeneratedLevel {
    _Level_Data_ level;
    std::vector<GridData_> hints;
};

// Builds levels for given parameters, deterministic for a seed. A solved
// layout is drawn first (coins placed where they fill the most cells, the
// cells no line reaches become holes); then the movable coins are scattered
// off every solved position and the solver keeps the start when its fewest
// moves equal the number of movable coins (or one more, when asked).
class LevelGenerator {
public:
    // Checks the parameters; the reason on failure.
    static bool checkParams(const GeneratorParams& params, std::string* error);

    // Nothing when no attempt gave a level that fits; `error` says why.
    static std::optional<GeneratedLevel> generate(const GeneratorParams& params, std::uint32_t id, std::string* error);
};

} // namespace levels
