/*
 * Opens a level database and turns its rows into LevelRow records, checking each in stages. open
 * must succeed before ids or read is called, since both use the connection it makes. In read a row
 * passes the column test, the text parse, the playability test and then the hint parse; a failure
 * before the hints leaves the reason in problem and readable false.
 */
#include "levels/LevelDatabase.h"

#include "game/data/DataLevel.h"
#include "game/data/IResult.h"
#include "game/data/SQLiteDB.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace levels {

// Defined here because the header only declares SQLiteDB, and the unique_ptr needs the complete
// type to delete it.
LevelDatabase::LevelDatabase() = default;
LevelDatabase::~LevelDatabase() = default;

bool LevelDatabase::open(const std::string& path, std::string* error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = "no such file: " + path;
        return false;
    }
    m_db = std::make_unique<SQLiteDB>();
    if (!m_db->OpenConnection(path, false)) {
        *error = "cannot open " + path + ": " + m_db->GetLastError();
        return false;
    }
    // Opening alone does not show that the file has a levels table; this query does.
    IResult* result = m_db->ExcuteSelect("SELECT count(*) FROM levels;");
    if (result == nullptr) {
        *error = path + " is not a level database: " + m_db->GetLastError();
        return false;
    }
    result->Release();
    return true;
}

// A failed query gives an empty list, the same as a table without rows.
std::vector<long> LevelDatabase::ids()
{
    std::vector<long> ids;
    IResult* result = m_db->ExcuteSelect("SELECT Id FROM levels ORDER BY Id;");
    if (result == nullptr) {
        return ids;
    }
    while (result->Next()) {
        ids.push_back(std::strtol(result->ColomnData(0).c_str(), nullptr, 10));
    }
    result->Release();
    return ids;
}

// True says only that the row exists; the caller must look at readable before using the level.
bool LevelDatabase::read(long id, LevelRow* row)
{
    // The id is formatted as a number, so no outside text reaches the SQL.
    char sql[64];
    std::snprintf(sql, sizeof sql, "Select * from levels where id=%ld;", id);
    IResult* result = m_db->ExcuteSelect(sql);
    if (result == nullptr) {
        return false;
    }
    const pe::Value dict = DataLevel::getDictFromRec(result);
    result->Release();
    if (dict.isNull()) {
        return false;
    }
    *row = LevelRow{};
    row->id = id;
    // Hints is left out, so its absence does not refuse the row here.
    for (const char* column : {"Id", "Type", "Col", "Row", "Cells", "Coins"}) {
        if (dict[column].isNull()) {
            row->problem = std::string("the row has no \"") + column + "\" column";
            return true;
        }
    }
    DataLevel::TextFaults faults;
    row->level = DataLevel::levelDataFromDict(dict, &faults);
    if (faults.count > 0) {
        row->problem = std::to_string(faults.count) + " faults in the level text, the first: " + faults.first;
        return true;
    }
    std::string reason;
    if (!DataLevel::isLevelDataPlayable(row->level, &reason)) {
        row->problem = reason;
        return true;
    }
    row->hintsText = dict["Hints"].asText();
    DataLevel::TextFaults hintFaults;
    row->level.hints = DataLevel::getHintsFromText(row->hintsText, row->level, &hintFaults);
    // Faulty hint steps only clear this flag; the level itself stays readable.
    row->hintsClean = hintFaults.count == 0;
    row->readable = true;
    return true;
}

} // namespace levels
