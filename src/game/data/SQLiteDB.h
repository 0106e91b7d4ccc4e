#pragma once

#include "game/data/IResult.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A connection to one SQLite database file, which is also the result of its
// last query (at most one open statement per connection).
class SQLiteDB : public IResult {
public:
    SQLiteDB();
    ~SQLiteDB() override;
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;

    // Opens the file at path; with createIfMissing off a missing file is an
    // error instead of a new empty database. Keeps SQLite's message as the
    // last error either way ("not an error" on success).
    [[nodiscard]] bool OpenConnection(const std::string& path, bool createIfMissing = true);
    // Opens an existing database for reading only (the shipped file, when
    // no working copy can be made); same results as OpenConnection.
    [[nodiscard]] bool OpenReadOnly(const std::string& path);
    void CloseConnection();
    bool isConnected() const { return m_connected; }
    std::string GetLastError() const { return m_lastError; }

    // Prepares sql; the connection itself on success, null on failure (the
    // message is kept as the last error) or when not connected.
    IResult* ExcuteSelect(const std::string& sql);
    // Runs sql directly; SQLite's count of total changes on this connection,
    // or 0 on failure or when not connected.
    int Excute(const std::string& sql);
    // SQLite's result code.
    int BeginTransaction();
    int CommitTransection();

    int GetColumnCount() override { return m_columnCount; }
    std::string NextColomnName(int i) override;
    bool Next() override;
    std::string ColomnData(int i) override;
    void Release() override;

private:
    // The open of both kinds, with SQLite's open flags.
    bool open(const std::string& path, int flags);

    struct Connection {
        std::string path;
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
    };

    void finalizeStatement();
    int runStatementCode(const char* sql);

    std::unique_ptr<Connection> m_connection;
    bool m_connected = false;
    std::string m_lastError;
    int m_columnCount = 0;
    // True while the statement stands on a row, so columns are only read from a row.
    bool m_hasRow = false;
};
