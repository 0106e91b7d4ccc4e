/*
 * Builds a fresh database file holding one levels table, filled by a single prepared INSERT inside
 * one transaction. Connection owns the SQLite handles, so each early return in write() closes
 * them, and closing without a commit rolls the inserted rows back.
 */
#include "levels/LevelDbWriter.h"

#include <sqlite3.h>

#include <cstdio>

namespace levels {

namespace {

// INTEGER affinity turns a bound text such as "6" into the number 6, while "6x" stays text. The
// primary key makes a repeated id fail on insert.
constexpr const char* kCreateTable = "CREATE TABLE levels ("
                                     "\"Id\" INTEGER PRIMARY KEY, "
                                     "\"Type\" INTEGER NOT NULL, "
                                     "\"Col\" INTEGER NOT NULL, "
                                     "\"Row\" INTEGER NOT NULL, "
                                     "\"Cells\" TEXT NOT NULL, "
                                     "\"Coins\" TEXT NOT NULL, "
                                     "\"Hints\" TEXT NOT NULL DEFAULT '');";

constexpr const char* kInsertLevel =
    "INSERT INTO levels (\"Id\", \"Type\", \"Col\", \"Row\", \"Cells\", \"Coins\", \"Hints\") "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7);";

// Owns one connection and one statement for the length of a write.
class Connection {
public:
    ~Connection()
    {
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one. Both calls accept null.
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }

    bool open(const std::string& path)
    {
        // SQLite usually hands back a handle even on failure, which is what message() reads and
        // the destructor closes.
        const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        return rc == SQLITE_OK;
    }

    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool prepareInsert() { return sqlite3_prepare_v2(m_db, kInsertLevel, -1, &m_statement, nullptr) == SQLITE_OK; }

    bool insert(const LevelSourceEntry& entry)
    {
        // A statement that has been stepped must be reset before new values can be bound.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        sqlite3_bind_int64(m_statement, 1, entry.id);
        // Type, Col and Row go in as written; the game's checks reject a text
        // that is not a clean number, so nothing is lost by not converting here.
        bindText(2, entry.type);
        bindText(3, entry.columns);
        bindText(4, entry.rows);
        bindText(5, entry.cells);
        bindText(6, entry.coins);
        bindText(7, entry.hints);
        return sqlite3_step(m_statement) == SQLITE_DONE;
    }

    std::string message() const { return m_db ? sqlite3_errmsg(m_db) : "out of memory"; }

private:
    void bindText(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy. An empty string is stored as empty
        // text, not as NULL, which the columns would reject.
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

bool LevelDbWriter::write(const std::vector<LevelSourceEntry>& entries, const std::string& path, std::string& error)
{
    // A leftover file would already contain the table and make CREATE TABLE fail.
    std::remove(path.c_str());
    Connection db;
    if (!db.open(path)) {
        error = "cannot create " + path + ": " + db.message();
        return false;
    }
    // The order matters: the INSERT can only be prepared once the table exists.
    if (!db.exec(kCreateTable) || !db.exec("BEGIN TRANSACTION") || !db.prepareInsert()) {
        error = "cannot set up " + path + ": " + db.message();
        return false;
    }
    for (const LevelSourceEntry& entry : entries) {
        if (!db.insert(entry)) {
            error = "line " + std::to_string(entry.line) + ": cannot store level " + std::to_string(entry.id) + ": "
                    + db.message();
            return false;
        }
    }
    if (!db.exec("COMMIT TRANSACTION")) {
        error = "cannot commit " + path + ": " + db.message();
        return false;
    }
    return true;
}

} // namespace levels
