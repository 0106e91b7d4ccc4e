/*
 * Wraps one SQLite connection and lends itself out as the row reader of its latest query.
 * ExcuteSelect only prepares the statement, Next steps it, and ColomnData reads the row it stands
 * on, until Release, a close or the next select finalizes it. These calls share the statement,
 * m_columnCount and m_hasRow. Excute and the transaction calls bypass that statement and go
 * through sqlite3_exec.
 */
#include "game/data/SQLiteDB.h"

#include <sqlite3.h>

SQLiteDB::SQLiteDB() : m_connection(std::make_unique<Connection>())
{
}

SQLiteDB::~SQLiteDB()
{
    CloseConnection();
}

bool SQLiteDB::OpenConnection(const std::string& path, bool createIfMissing)
{
    return open(path, SQLITE_OPEN_READWRITE | (createIfMissing ? SQLITE_OPEN_CREATE : 0));
}

bool SQLiteDB::OpenReadOnly(const std::string& path)
{
    return open(path, SQLITE_OPEN_READONLY);
}

bool SQLiteDB::open(const std::string& path, int flags)
{
    // Closing first lets one object be reopened on another file, and leaves m_connected false for
    // the failure path below to return.
    CloseConnection();
    m_connection->path = path;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite hands back a handle even when the open fails; it carries the message.
    m_lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return m_connected;
    }
    m_connection->db = db;
    m_connected = true;
    return m_connected;
}

void SQLiteDB::CloseConnection()
{
    // The statement must go first: sqlite3_close refuses with SQLITE_BUSY while one is still open,
    // and the handle would be lost.
    finalizeStatement();
    m_columnCount = 0;
    if (m_connection->db) {
        sqlite3_close(m_connection->db);
        m_connection->db = nullptr;
    }
    m_connected = false;
}

IResult* SQLiteDB::ExcuteSelect(const std::string& sql)
{
    if (!m_connected) {
        return nullptr;
    }
    // One open result per connection: a new query ends the previous one.
    finalizeStatement();
    m_columnCount = 0;
    sqlite3_stmt* statement = nullptr;
    // The length counts the terminating zero, which spares SQLite a copy of the text. Only the
    // first statement in sql is compiled; the null tail argument drops the rest.
    const int rc =
        sqlite3_prepare_v2(m_connection->db, sql.c_str(), static_cast<int>(sql.size()) + 1, &statement, nullptr);
    if (rc != SQLITE_OK || !statement) {
        // An empty or comment-only text prepares to no statement at all.
        m_lastError = rc != SQLITE_OK ? sqlite3_errmsg(m_connection->db) : "no statement in query";
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_connection->statement = statement;
    m_columnCount = sqlite3_column_count(statement);
    return this;
}

int SQLiteDB::Excute(const std::string& sql)
{
    if (!m_connected) {
        return 0;
    }
    m_lastError.clear();
    char* message = nullptr;
    const int rc = sqlite3_exec(m_connection->db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        m_lastError = message ? message : sqlite3_errmsg(m_connection->db);
        sqlite3_free(message);
        return 0;
    }
    // The count runs from the opening of the connection, not per call: inserting 3 rows and then 2
    // returns 3, then 5.
    return sqlite3_total_changes(m_connection->db);
}

int SQLiteDB::BeginTransaction()
{
    return runStatementCode("BEGIN TRANSACTION");
}

int SQLiteDB::CommitTransection()
{
    return runStatementCode("COMMIT TRANSACTION");
}

std::string SQLiteDB::NextColomnName(int i)
{
    if (!m_connection->statement || i < 0 || i >= m_columnCount) {
        return {};
    }
    const char* name = sqlite3_column_name(m_connection->statement, i);
    return name ? name : "";
}

bool SQLiteDB::Next()
{
    m_hasRow = false;
    if (!m_connection->statement) {
        return false;
    }
    // A failed step and the end of the rows both return false; only the failure writes
    // m_lastError.
    const int rc = sqlite3_step(m_connection->statement);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
    } else if (rc != SQLITE_DONE) {
        m_lastError = sqlite3_errmsg(m_connection->db);
    }
    return m_hasRow;
}

std::string SQLiteDB::ColomnData(int i)
{
    if (!m_hasRow || i < 0 || i >= m_columnCount) {
        return {};
    }
    // SQL NULL has no text and reads as the empty text.
    const unsigned char* text = sqlite3_column_text(m_connection->statement, i);
    if (!text) {
        return {};
    }
    // Asked after the text, because sqlite3_column_text may convert the value and the size must be
    // that of the converted form. The explicit length keeps embedded zero bytes.
    const int bytes = sqlite3_column_bytes(m_connection->statement, i);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

void SQLiteDB::Release()
{
    finalizeStatement();
    m_columnCount = 0;
    m_lastError.clear();
}

void SQLiteDB::finalizeStatement()
{
    if (m_connection->statement) {
        sqlite3_finalize(m_connection->statement);
        m_connection->statement = nullptr;
    }
    m_hasRow = false;
}

int SQLiteDB::runStatementCode(const char* sql)
{
    // Zero means success here (SQLITE_OK), whereas Excute returns 0 on failure; m_lastError is
    // left as it was.
    if (!m_connected) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(m_connection->db, sql, nullptr, nullptr, nullptr);
}
