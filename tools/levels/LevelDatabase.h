#pragma once

#include "engine/base/Value.h"
#include "game/data/LevelData.h"

#include <memory>
#include <string>
#include <vector>

class SQLiteDB;

namespace levels {

// One level row of a database file, read the way the game reads it.
struct LevelRow {
    long id = 0;
    bool readable = false;  // the row parsed and describes a playable board
    std::string problem;    // why it is not readable
    _Level_Data_ level;     // with the stored hint steps
    std::string hintsText;  // the "Hints" column as stored
    bool hintsClean = true; // every stored hint step parsed
};

// Reads level rows from a level database file given by path (not the
// game's working copy): the same query, row dictionary and level checks as
// the game, without filling missing hints from the solver.
class LevelDatabase {
public:
    LevelDatabase();
    ~LevelDatabase();

    // False, with the reason in `error`, when the file is missing or is not
    // a level database.
    bool open(const std::string& path, std::string* error);
    // Every level id, ascending.
    std::vector<long> ids();
    // False when no row has this id.
    bool read(long id, LevelRow* row);

private:
    std::unique_ptr<SQLiteDB> m_db;
};

} // namespace levels
