/*
 * Cuts a level source text into entries, one per level line, and records a message with the source
 * name and line number for each line it rejects. parse drops the results of an earlier call and
 * walks the text once; a malformed line goes to addError and is skipped, so one run reports on the
 * whole text and the good lines still become entries. Only the field count and the Id are judged
 * here.
 */
#include "levels/LevelSource.h"

#include "game/data/StandardUtils.h"

#include <cerrno>
#include <cstdlib>
#include <set>

namespace levels {

namespace {

constexpr std::size_t kFieldsWithoutHints = 6;
constexpr std::size_t kFieldsWithHints = 7;
// Ids are read back with "%ld" and stored in a 32-bit record field.
constexpr long kMaxLevelId = 2147483647L;

std::string trimmed(const std::string& text)
{
    const char* const blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool isDigits(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

bool LevelSource::parse(const std::string& text, const std::string& sourceName)
{
    m_sourceName = sourceName;
    m_entries.clear();
    m_errors.clear();
    std::set<long> ids;
    std::size_t start = 0;
    int lineNumber = 0;
    // A text that ends in a newline gets one more round with start equal to its size, which yields
    // an empty line. After the last piece start is size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++lineNumber;
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // split drops a trailing empty piece, so "... | coins |" has six fields.
        std::vector<std::string> fields;
        StandardUtils::split(line, '|', fields);
        if (fields.size() != kFieldsWithoutHints && fields.size() != kFieldsWithHints) {
            addError(lineNumber, "expected 6 or 7 fields separated by '|' (Id|Type|Col|Row|Cells|Coins|Hints), found "
                                     + std::to_string(fields.size()));
            continue;
        }
        for (std::string& field : fields) {
            field = trimmed(field);
        }
        LevelSourceEntry entry;
        entry.line = lineNumber;
        errno = 0;
        // 0 marks an Id that is empty or not all digits; the range test below rejects it.
        entry.id = isDigits(fields[0]) ? std::strtol(fields[0].c_str(), nullptr, 10) : 0;
        // Where long has 32 bits, strtol clamps a larger number to 2147483647, which would pass
        // the range test; ERANGE, with errno cleared beforehand, still gives it away.
        if (entry.id < 1 || entry.id > kMaxLevelId || errno == ERANGE) {
            addError(lineNumber, "the Id \"" + fields[0] + "\" must be a number from 1 to 2147483647");
            continue;
        }
        if (!ids.insert(entry.id).second) {
            addError(lineNumber, "level " + std::to_string(entry.id) + " appears twice");
            continue;
        }
        entry.type = fields[1];
        entry.columns = fields[2];
        entry.rows = fields[3];
        entry.cells = fields[4];
        entry.coins = fields[5];
        if (fields.size() == kFieldsWithHints) {
            entry.hints = fields[6];
        }
        m_entries.push_back(std::move(entry));
    }
    return m_errors.empty();
}

void LevelSource::addError(int line, const std::string& message)
{
    m_errors.push_back(m_sourceName + ":" + std::to_string(line) + ": " + message);
}

} // namespace levels
