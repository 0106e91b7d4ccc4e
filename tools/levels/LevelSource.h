#pragma once

#include <string>
#include <vector>

namespace levels {

// One level line of the level source text, its fields trimmed.
struct LevelSourceEntry {
    int line = 0; // 1-based line in the source
    long id = 0;
    std::string type;
    std::string columns;
    std::string rows;
    std::string cells;
    std::string coins;
    std::string hints; // may be empty
};

// Reads the level source text: one level per line,
//   Id | Type | Col | Row | Cells | Coins | Hints
// with the Hints field optional; blank lines and lines starting with '#'
// are skipped. The field texts are taken as they stand; the level checks of
// the game judge them once they are in the database.
class LevelSource {
public:
    // False when any line is malformed; errors() then says where and why.
    bool parse(const std::string& text, const std::string& sourceName);

    const std::vector<LevelSourceEntry>& entries() const { return m_entries; }
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    void addError(int line, const std::string& message);

    std::string m_sourceName;
    std::vector<LevelSourceEntry> m_entries;
    std::vector<std::string> m_errors;
};

} // namespace levels
