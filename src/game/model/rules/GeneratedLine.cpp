/*
 * Sends a numeric id to the generator that claims it, testing for a daily id first, and writes the
 * outcome as text; an unclaimed id and a generator that gives nothing both end as nullopt.
 */
#include "game/model/rules/GeneratedLine.h"

#include "game/model/rules/DailyPuzzle.h"
#include "game/model/rules/EndlessLadder.h"
#include "game/model/rules/LevelText.h"

namespace levels {

std::optional<std::string> GeneratedLine::make(std::uint32_t id, const std::atomic<bool>* stop)
{
    std::optional<GeneratedLevel> level;
    if (DailyPuzzle::isDailyId(id)) {
        level = DailyPuzzle::generate(DailyPuzzle::dayOfId(id), stop);
    } else if (EndlessLadder::isEndlessId(id)) {
        level = EndlessLadder::generate(EndlessLadder::stepOfId(id), stop);
    }
    if (!level) {
        return std::nullopt;
    }
    return LevelText::line(level->level, level->hints) + '\n';
}

} // namespace levels
