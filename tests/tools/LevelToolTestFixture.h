/*
 * Builds the input for the level tool tests in two forms. makeDatabase writes rows into a SQLite
 * file that the tool opens by path, while rowFromLine turns one line of level text, its fields
 * divided by '|', into the dictionary the game's loader takes. Both rely on the same seven columns
 * in the same order, so a change to one has to be made in the other.
 */
#pragma once

#include "engine/base/Value.h"
#include "game/data/SQLiteDB.h"
#include "game/data/StandardUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pe::test {

struct Row {
    int id;
    std::string type, columns, rows, cells, coins, hints;
};

// A level database with the shipped table layout holding `rows`.
inline void makeDatabase(const std::string& path, const std::vector<Row>& rows)
{
    SQLiteDB db;
    // A fatal assertion returns from this function only: the calling test runs on, without the
    // table.
    ASSERT_TRUE(db.OpenConnection(path));
    db.Excute("CREATE TABLE levels (\"Id\" INTEGER PRIMARY KEY, \"Type\", \"Col\", \"Row\", \"Cells\", \"Coins\","
              " \"Hints\" TEXT NOT NULL DEFAULT '');");
    for (const Row& row : rows) {
        // Fixture text only: no quotes inside the values.
        db.Excute("INSERT INTO levels VALUES (" + std::to_string(row.id) + ", '" + row.type + "', '" + row.columns
                  + "', '" + row.rows + "', '" + row.cells + "', '" + row.coins + "', '" + row.hints + "');");
    }
    db.CloseConnection();
}

// The row dictionary the game reads for one line of level source text.
inline pe::Value rowFromLine(const std::string& line)
{
    std::vector<std::string> fields;
    StandardUtils::split(line, '|', fields);
    const auto trim = [](std::string text) {
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        // Blank text has no first character to cut from, and substr(npos) would throw, hence the
        // empty string.
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    const auto array = [&](const std::string& text) {
        std::vector<std::string> pieces;
        StandardUtils::split(trim(text), ';', pieces);
        pe::Value::Array values;
        for (const std::string& piece : pieces) {
            values.push_back(pe::Value::string(piece));
        }
        return pe::Value(std::move(values));
    };
    pe::Value row{pe::ValueDictionary{}};
    const char* names[] = {"Id", "Type", "Col", "Row", "Cells", "Coins", "Hints"};
    for (std::size_t i = 0; i < fields.size() && i < 7; ++i) {
        const std::string name = names[i];
        // Cells and Coins become arrays split on ';', so "0:0,1;1:0" gives two entries; Hints
        // stays one string although it uses ';' as well.
        row.dictionaryRef().set(name, name == "Cells" || name == "Coins" ? array(fields[i])
                                                                         : pe::Value::string(trim(fields[i])));
    }
    return row;
}

} // namespace pe::test
