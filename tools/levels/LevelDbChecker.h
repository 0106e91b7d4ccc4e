#pragma once

#include "levels/LevelSource.h"

#include <string>
#include <vector>

namespace levels {

// Reads every level of a built database back the way the game does (the
// same query, row dictionary and level checks) and holds the hints to the
// same standard: a hint the game would skip is an error here.
class LevelDbChecker {
public:
    // False when any level fails; errors() says which and why (the game's own
    // log lines, on stderr, give the detail).
    bool check(const std::string& path, const std::vector<LevelSourceEntry>& entries, const std::string& sourceName);

    const std::vector<std::string>& errors() const { return m_errors; }

private:
    std::vector<std::string> m_errors;
};

} // namespace levels
