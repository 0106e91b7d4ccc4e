/*
 * Queries a built database for each source entry, puts the row through DataLevel's own conversion
 * and checks, and gathers one message per failing level. The hints are parsed from the entry's
 * text rather than from the row.
 */
#include "levels/LevelDbChecker.h"

#include "game/data/DataLevel.h"
#include "game/data/SQLiteDB.h"

#include <cstdio>

namespace levels {

bool LevelDbChecker::check(const std::string& path, const std::vector<LevelSourceEntry>& entries,
                           const std::string& sourceName)
{
    // Lets one checker be used for several databases without carrying errors over.
    m_errors.clear();
    SQLiteDB db;
    if (!db.OpenConnection(path, false)) {
        m_errors.push_back("cannot open " + path + ": " + db.GetLastError());
        return false;
    }
    for (const LevelSourceEntry& entry : entries) {
        const std::string where = sourceName + ":" + std::to_string(entry.line) + ": level " + std::to_string(entry.id);
        // Room for the widest 64-bit id: 30 characters of text, up to 20 for the number, the
        // semicolon and the terminator make 52.
        char sql[64];
        std::snprintf(sql, sizeof sql, "Select * from levels where id=%ld;", entry.id);
        IResult* result = db.ExcuteSelect(sql);
        if (!result) {
            m_errors.push_back(where + ": query failed: " + db.GetLastError());
            continue;
        }
        // The row has to be built before the result it is read from is released.
        const pe::Value row = DataLevel::getDictFromRec(result);
        result->Release();
        _Level_Data_ level;
        if (row.isNull() || !DataLevel::levelDataFromRow(row, level)) {
            m_errors.push_back(where + ": refused by the game's level checks");
            continue;
        }
        DataLevel::TextFaults hintFaults;
        DataLevel::getHintsFromText(entry.hints, level, &hintFaults);
        if (hintFaults.count > 0) {
            m_errors.push_back(where + ": " + std::to_string(hintFaults.count)
                               + " hint steps the game would skip, the first: " + hintFaults.first);
        }
    }
    return m_errors.empty();
}

} // namespace levels
