/*
 * Exercises a wrapper around one SQLite connection that also serves as its own result cursor: a
 * select returns a pointer to the connection object, Next steps through the rows, cells are read
 * as text, and Release ends the statement. GoogleTest builds a new fixture for each test, so every
 * case starts unconnected in its own temporary directory, and those that need data call openSample
 * first. Failures show up as return values (null, zero, false or a nonzero SQLite code) with the
 * reason kept as the last error text. The cases cover opening, selecting, changing data,
 * transactions and closing.
 */
#include "game/data/SQLiteDB.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

class SQLiteDBTest : public ::testing::Test {
protected:
    // A database with one table of three columns and two rows, one holding NULL.
    void openSample()
    {
        // A fatal assertion here leaves only this helper, so the calling test would run on with a
        // half-built sample.
        ASSERT_TRUE(m_db.OpenConnection(m_dir.file("sample.db")));
        // The return value is the connection's running total of changed rows: creating a table
        // adds none, then the two inserts bring it to 1 and 2.
        ASSERT_EQ(m_db.Excute("CREATE TABLE t (a INTEGER, b TEXT, c TEXT);"), 0);
        ASSERT_EQ(m_db.Excute("INSERT INTO t VALUES (1, 'one', NULL);"), 1);
        ASSERT_EQ(m_db.Excute("INSERT INTO t VALUES (2, 'two', 'x');"), 2);
    }

    // Declared before the connection, so it is destroyed after it; the database file is closed
    // before its directory goes.
    pe::test::TempDirectory m_dir;
    SQLiteDB m_db;
};

TEST_F(SQLiteDBTest, OpenReportsSQLiteMessage)
{
    EXPECT_FALSE(m_db.isConnected());
    EXPECT_TRUE(m_db.OpenConnection(m_dir.file("new.db")));
    EXPECT_TRUE(m_db.isConnected());
    // This is SQLite's own text for SQLITE_OK, so right after an open the message is not empty
    // even though nothing failed.
    EXPECT_EQ(m_db.GetLastError(), "not an error");
}

TEST_F(SQLiteDBTest, OpenWithoutCreateRefusesMissingFileAndMakesNone)
{
    EXPECT_FALSE(m_db.OpenConnection(m_dir.file("missing.db"), false));
    EXPECT_FALSE(m_db.isConnected());
    EXPECT_FALSE(m_db.GetLastError().empty());
    // The look at the disk matters as much as the return value: a refused open must not leave an
    // empty file that a later open would accept.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("missing.db")));
}

TEST_F(SQLiteDBTest, OpenFailsOnADirectory)
{
    // Creation is allowed by default, but a directory already holds the name, so the open has to
    // fail.
    std::filesystem::create_directories(m_dir.file("folder.db"));
    EXPECT_FALSE(m_db.OpenConnection(m_dir.file("folder.db")));
    EXPECT_FALSE(m_db.isConnected());
}

TEST_F(SQLiteDBTest, NotConnectedRunsNothing)
{
    EXPECT_EQ(m_db.ExcuteSelect("SELECT 1;"), nullptr);
    // Zero is also what a successful CREATE TABLE gives on a new connection, so this value alone
    // does not tell failure from success.
    EXPECT_EQ(m_db.Excute("CREATE TABLE t (a);"), 0);
    EXPECT_NE(m_db.BeginTransaction(), SQLITE_OK);
    EXPECT_FALSE(m_db.Next());
    EXPECT_EQ(m_db.ColomnData(0), "");
}

TEST_F(SQLiteDBTest, SelectReadsNamesAndTextsRowByRow)
{
    openSample();
    IResult* result = m_db.ExcuteSelect("SELECT a, b, c FROM t ORDER BY a;");
    // The result is the connection itself, not an object to delete; calls through either pointer
    // or member move the same cursor.
    ASSERT_EQ(result, &m_db);
    ASSERT_EQ(result->GetColumnCount(), 3);
    EXPECT_EQ(result->NextColomnName(0), "a");
    EXPECT_EQ(result->NextColomnName(2), "c");
    // Valid indexes run from 0 to 2; one past the end and below zero give empty text instead of
    // reading outside the row.
    EXPECT_EQ(result->NextColomnName(3), "");
    EXPECT_EQ(result->NextColomnName(-1), "");

    ASSERT_TRUE(result->Next());
    EXPECT_EQ(result->ColomnData(0), "1");
    EXPECT_EQ(result->ColomnData(1), "one");
    EXPECT_EQ(result->ColomnData(2), "") << "SQL NULL reads as the empty text";
    EXPECT_EQ(result->ColomnData(3), "");
    EXPECT_EQ(result->ColomnData(-1), "");
    ASSERT_TRUE(result->Next());
    EXPECT_EQ(result->ColomnData(2), "x");
    EXPECT_FALSE(result->Next());
    EXPECT_EQ(result->ColomnData(0), "") << "no row, no text";

    result->Release();
    EXPECT_EQ(m_db.GetColumnCount(), 0);
    // With the statement released there is no column and no row left, and stepping is a harmless
    // false.
    EXPECT_FALSE(m_db.Next());
}

TEST_F(SQLiteDBTest, RejectedSelectKeepsTheMessage)
{
    openSample();
    EXPECT_EQ(m_db.ExcuteSelect("SELECT * FROM missing_table;"), nullptr);
    EXPECT_NE(m_db.GetLastError().find("no such table"), std::string::npos) << m_db.GetLastError();
    EXPECT_EQ(m_db.GetColumnCount(), 0);
    EXPECT_EQ(m_db.ExcuteSelect(""), nullptr) << "an empty text is no statement";
    // The connection stays usable.
    ASSERT_NE(m_db.ExcuteSelect("SELECT count(*) FROM t;"), nullptr);
    ASSERT_TRUE(m_db.Next());
    EXPECT_EQ(m_db.ColomnData(0), "2");
    m_db.Release();
    // The earlier "no such table" text is gone by now, and the text is empty here, unlike the "not
    // an error" seen after an open.
    EXPECT_EQ(m_db.GetLastError(), "");
}

TEST_F(SQLiteDBTest, ANewSelectEndsThePreviousOne)
{
    openSample();
    ASSERT_NE(m_db.ExcuteSelect("SELECT a FROM t;"), nullptr);
    ASSERT_TRUE(m_db.Next());
    // The first select is still on a row and was not released. Descending order puts the row with
    // a = 2 first, so two columns and the text "two" can only come from the new statement.
    ASSERT_NE(m_db.ExcuteSelect("SELECT b, c FROM t ORDER BY a DESC;"), nullptr);
    EXPECT_EQ(m_db.GetColumnCount(), 2);
    ASSERT_TRUE(m_db.Next());
    EXPECT_EQ(m_db.ColomnData(0), "two");
    m_db.Release();
}

TEST_F(SQLiteDBTest, ExcuteCountsTotalChangesAndKeepsFailures)
{
    openSample();
    EXPECT_EQ(m_db.Excute("UPDATE t SET b = 'many';"), 4) << "two inserts and two updates so far";
    EXPECT_EQ(m_db.Excute("INSERT INTO nowhere VALUES (1);"), 0);
    EXPECT_NE(m_db.GetLastError().find("no such table"), std::string::npos);
    // One deleted row takes the total from 4 to 5, which shows that the failed insert's 0 was a
    // failure mark and did not reset the count.
    EXPECT_EQ(m_db.Excute("DELETE FROM t WHERE a = 1;"), 5);
    EXPECT_EQ(m_db.GetLastError(), "") << "a good statement clears the last error";
}

TEST_F(SQLiteDBTest, TransactionsReturnSQLiteCodes)
{
    openSample();
    EXPECT_EQ(m_db.BeginTransaction(), SQLITE_OK);
    m_db.Excute("INSERT INTO t VALUES (3, 'three', NULL);");
    EXPECT_EQ(m_db.CommitTransection(), SQLITE_OK);
    EXPECT_NE(m_db.CommitTransection(), SQLITE_OK) << "no transaction is open";

    // A second connection sees only committed data, so the count of 3 (two sample rows and one
    // inserted) proves the commit reached the file.
    SQLiteDB reopened;
    ASSERT_TRUE(reopened.OpenConnection(m_dir.file("sample.db")));
    ASSERT_NE(reopened.ExcuteSelect("SELECT count(*) FROM t;"), nullptr);
    ASSERT_TRUE(reopened.Next());
    EXPECT_EQ(reopened.ColomnData(0), "3");
    reopened.Release();
}

TEST_F(SQLiteDBTest, AFileThatIsNotADatabaseFailsAtTheFirstQuery)
{
    m_dir.write("junk.db", std::string(4096, 'j'));
    // SQLite reads the header lazily: the open succeeds, the query does not.
    ASSERT_TRUE(m_db.OpenConnection(m_dir.file("junk.db")));
    EXPECT_EQ(m_db.ExcuteSelect("SELECT * FROM levels;"), nullptr);
    EXPECT_NE(m_db.GetLastError().find("not a database"), std::string::npos) << m_db.GetLastError();
}

TEST_F(SQLiteDBTest, CloseAndReopen)
{
    openSample();
    ASSERT_NE(m_db.ExcuteSelect("SELECT a FROM t;"), nullptr);
    // The select is still open here; closing has to end it too, so the Next below finds neither a
    // connection nor a row.
    m_db.CloseConnection();
    EXPECT_FALSE(m_db.isConnected());
    EXPECT_FALSE(m_db.Next());
    ASSERT_TRUE(m_db.OpenConnection(m_dir.file("sample.db")));
    ASSERT_NE(m_db.ExcuteSelect("SELECT b FROM t WHERE a = 2;"), nullptr);
    ASSERT_TRUE(m_db.Next());
    EXPECT_EQ(m_db.ColomnData(0), "two");
    m_db.Release();
}

} // namespace
