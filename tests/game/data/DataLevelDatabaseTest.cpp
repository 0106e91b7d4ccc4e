// DataLevel against real database files in a private writable directory.

#include "game/data/DataLevel.h"

#include "engine/base/Log.h"
#include "game/data/SQLiteDB.h"

#include "LevelTestFixture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pe::test::TempDirectory;

// Doubles each single quote, which is how SQL writes a quote inside a literal: it's becomes
// 'it''s'. Without that, a level text holding a quote would end the literal early and break the
// INSERT built by insertLevel.
std::string quote(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

// Id alone has a declared type. SQLite applies no conversion to the untyped columns, so the quoted
// '0' from insertLevel is stored as text, while the bare 0 in a hand-written INSERT is stored as a
// number.
constexpr const char* kLevelsTable =
    "CREATE TABLE levels (Id INTEGER PRIMARY KEY, Type, Col, Row, Cells, Coins, Hints);";

// A row of the levels table; texts are quoted, "NULL" stays SQL NULL.
std::string insertLevel(long id, const std::string& type, const std::string& col, const std::string& row,
                        const std::string& cells, const std::string& coins, const std::string& hints = "")
{
    // The four letters NULL pass unquoted, so this helper cannot store them as a text. An omitted
    // hints argument gives the empty text '', which is a different stored value from SQL NULL;
    // NullColumns depends on being able to write both.
    auto value = [](const std::string& text) { return text == "NULL" ? text : quote(text); };
    return "INSERT INTO levels VALUES (" + std::to_string(id) + ", " + value(type) + ", " + value(col) + ", "
           + value(row) + ", " + value(cells) + ", " + value(coins) + ", " + value(hints) + ");";
}

// Builds a database from scratch, one statement after the other. An ASSERT in a void helper
// returns only from the helper: the calling test is marked as failed but runs on, so a later
// failure there may just follow from this one.
void makeDatabase(const fs::path& path, const std::vector<std::string>& statements)
{
    // An old file has to go first, because CREATE TABLE fails on a table that is already there.
    // Removing a path that does not exist is no error.
    fs::remove(path);
    SQLiteDB db;
    // The file was removed above, so this open has to create it.
    ASSERT_TRUE(db.OpenConnection(path.string()));
    for (const std::string& sql : statements) {
        db.Excute(sql);
        // The message is cut to 200 characters because a statement can carry a level text of ten
        // megabytes.
        ASSERT_EQ(db.GetLastError(), "") << sql.substr(0, 200);
    }
}

// Compares two records field by field, with lists in order: the same cells in another sequence
// count as different. Tests of refused reads use it to show that the caller's record was not even
// partly written.
bool sameRecord(const _Level_Data_& a, const _Level_Data_& b)
{
    auto sameGrid = [](const std::vector<GridData_>& p, const std::vector<GridData_>& q) {
        // Equal lengths come first, since the loop indexes q with positions taken from p.
        if (p.size() != q.size()) {
            return false;
        }
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (p[i].x != q[i].x || p[i].y != q[i].y || p[i].value != q[i].value) {
                return false;
            }
        }
        return true;
    };
    if (a.coins.size() != b.coins.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.coins.size(); ++i) {
        const _Coin_Data_& p = a.coins[i];
        const _Coin_Data_& q = b.coins[i];
        if (p.type != q.type || p.direction != q.direction || p.auxX != q.auxX || p.auxY != q.auxY || p.gridX != q.gridX
            || p.gridY != q.gridY) {
            return false;
        }
    }
    return a.id == b.id && a.type == b.type && a.size == b.size && sameGrid(a.cells, b.cells)
           && sameGrid(a.hints, b.hints);
}

// Something recognisable that no level read produces.
_Level_Data_ sentinelRecord()
{
    // Tests hand this record to a read that must fail and then compare it with a fresh one. Every
    // list holds an entry, so a read that cleared a list before failing would be noticed as well.
    _Level_Data_ level;
    level.id = 31337;
    level.type = 7;
    level.size = pe::Size(5, 6);
    level.cells = {{4, 4, 4}};
    level.coins = {_Coin_Data_{3, 1, 2, 3, 4, 5}};
    level.hints = {{1, 1, 1}};
    return level;
}

// GoogleTest builds a new fixture object for each test, so files and captured log lines do not
// carry over from one test to the next. A test has to put a shipped database in place itself;
// AFailedCopyLeavesNoWorkingCopyAndTheNextReadCopies relies on none being there at the start.
class DataLevelDatabaseTest : public ::testing::Test {
protected:
    pe::test::LevelFiles m_files;
    pe::test::LogCapture m_log;
};

TEST_F(DataLevelDatabaseTest, FirstReadCopiesTheShippedDatabase)
{
    m_files.ship(pe::test::fixtureLevelDB());
    // Without this check, a working copy left by the setup would make the later exists() test pass
    // with nothing copied.
    ASSERT_FALSE(fs::exists(m_files.workingCopy()));

    DataLevel data;
    _Level_Data_ level;
    ASSERT_TRUE(data.getLevelDataFromDB(1, level));
    ASSERT_TRUE(fs::exists(m_files.workingCopy()));
    // Comparing bytes shows that the copy is complete and that reading a level did not change it.
    EXPECT_EQ(TempDirectory::read(m_files.workingCopy()), TempDirectory::read(m_files.shippedCopy()));
    EXPECT_EQ(data.getFullPathOfLevelDB(DataLevel::kLevelDBFileName, DataLevel::kLevelDBFolder),
              m_files.workingCopy().string());

    EXPECT_EQ(level.id, 1u);
    EXPECT_EQ(level.type, 0u);
    EXPECT_EQ(level.size, pe::Size(3, 3));
    EXPECT_EQ(level.cells.size(), 9u);
    ASSERT_EQ(level.coins.size(), 1u);
    EXPECT_EQ(level.coins[0].gridX, 1u);
    EXPECT_EQ(level.coins[0].direction, static_cast<std::uint32_t>(DIRECTION_U | DIRECTION_R));
    EXPECT_TRUE(level.hints.empty());
}

TEST_F(DataLevelDatabaseTest, HandWrittenLevelsReadAsWritten)
{
    m_files.ship(pe::test::fixtureLevelDB());
    DataLevel data;

    _Level_Data_ holes;
    ASSERT_TRUE(data.getLevelDataFromDB(2, holes));
    EXPECT_EQ(holes.cells.size(), 7u);
    EXPECT_EQ(holes.coins.size(), 2u);
    // The expected record is a copy of the one just read with only the hints replaced, so this
    // compares nothing but the hints. {2, 0, 1} means that coin 1 goes to column 2, row 0. Cells
    // and coins are covered by the counts above.
    EXPECT_TRUE(sameRecord(holes, [&] {
        _Level_Data_ expected = holes;
        expected.hints = {{0, 0, 0}, {2, 0, 1}};
        return expected;
    }()));

    _Level_Data_ hex;
    ASSERT_TRUE(data.getLevelDataFromDB(3, hex));
    EXPECT_EQ(hex.type, 1u);
    EXPECT_EQ(hex.size, pe::Size(4, 4));
    // A 4 by 4 board has 16 places, so this level has one hole.
    EXPECT_EQ(hex.cells.size(), 15u);
    ASSERT_EQ(hex.hints.size(), 1u);
    // The value of a hint is the index of a coin, counted from 0, so 1 is the second coin.
    EXPECT_EQ(hex.hints[0].value, 1);

    _Level_Data_ forceTurn;
    ASSERT_TRUE(data.getLevelDataFromDB(4, forceTurn));
    ASSERT_EQ(forceTurn.coins.size(), 2u);
    EXPECT_EQ(forceTurn.coins[0].type, 0u);
    EXPECT_EQ(forceTurn.coins[1].type, 2u);
    EXPECT_EQ(forceTurn.coins[1].direction, static_cast<std::uint32_t>(DIRECTION_D));
    EXPECT_EQ(forceTurn.coins[1].auxX, 7u);
    EXPECT_EQ(forceTurn.coins[1].auxY, 8u);

    _Level_Data_ largest;
    ASSERT_TRUE(data.getLevelDataFromDB(5, largest));
    // 10 by 12 is the largest board the level check accepts; PlayableLevelTest holds the sizes
    // just past it.
    EXPECT_EQ(largest.size, pe::Size(10, 12));
    EXPECT_EQ(largest.cells.size(), 12u);
}

TEST_F(DataLevelDatabaseTest, OneConnectionPerDataLevel)
{
    m_files.ship(pe::test::fixtureLevelDB());
    DataLevel data;
    // No level has been read yet, so this call has to open the connection itself. The second call
    // must hand back the same pointer instead of opening the database again.
    SQLiteDB* first = data.getLevelDB();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isConnected());
    EXPECT_EQ(data.getLevelDB(), first);
}

TEST_F(DataLevelDatabaseTest, AChangedShippedDatabaseDoesNotReachAnExistingCopy)
{
    m_files.ship(pe::test::fixtureLevelDB());
    {
        // This scope ends the first DataLevel before the shipped file is replaced, so the second
        // one below can know about the earlier copy only from what is on disk.
        DataLevel data;
        _Level_Data_ level;
        ASSERT_TRUE(data.getLevelDataFromDB(1, level));
    }
    const std::string copied = TempDirectory::read(m_files.workingCopy());
    // An update ships another level 1.
    makeDatabase(m_files.shippedCopy(), {kLevelsTable, insertLevel(1, "0", "1", "1", "0:0", "0,0:R")});

    DataLevel data;
    _Level_Data_ level;
    ASSERT_TRUE(data.getLevelDataFromDB(1, level));
    // The replaced shipped file holds a 1 by 1 level under the same id, so a size of 3 by 3 can
    // only come from the older working copy.
    EXPECT_EQ(level.size, pe::Size(3, 3)) << "still the first copy's level";
    EXPECT_EQ(TempDirectory::read(m_files.workingCopy()), copied);
}

// Adds a level id as parameter to the database fixture, so each id runs with its own files and
// log.
class MissingLevelTest : public DataLevelDatabaseTest, public ::testing::WithParamInterface<long> {};

TEST_P(MissingLevelTest, LeavesTheRecordUntouched)
{
    m_files.ship(pe::test::fixtureLevelDB());
    DataLevel data;
    _Level_Data_ level = sentinelRecord();
    EXPECT_FALSE(data.getLevelDataFromDB(GetParam(), level));
    EXPECT_TRUE(sameRecord(level, sentinelRecord()));
    // The dictionary lookup reports a missing row as a null value, not as an empty dictionary.
    EXPECT_TRUE(data.getDictFromDB(GetParam()).isNull());
}

// 999 is simply not in the fixture. The two limits guard against narrowing: where long has 64
// bits, cutting LONG_MAX to 32 bits leaves -1 and cutting LONG_MIN leaves 0, so a shortened id
// would turn into another one.
INSTANTIATE_TEST_SUITE_P(Ids, MissingLevelTest, ::testing::Values(999L, 0L, -1L, LONG_MAX, LONG_MIN));

TEST_F(DataLevelDatabaseTest, AnInterruptedCopyIsRecoveredAtTheNextRead)
{
    m_files.ship(pe::test::fixtureLevelDB());
    // A copy killed half-way leaves only its temporary file behind.
    const std::string shipped = TempDirectory::read(m_files.shippedCopy());
    // Half of the shipped bytes under a temporary name beside the working copy. The next read must
    // neither take this file for the copy nor be stopped by it; the byte comparison at the end
    // proves that a whole new copy was made.
    pe::test::writeBytes(m_files.writableDir() / "levels.movegame.db.tmp.Ab12Cd",
                         shipped.substr(0, shipped.size() / 2));
    ASSERT_FALSE(fs::exists(m_files.workingCopy()));

    DataLevel data;
    _Level_Data_ level;
    ASSERT_TRUE(data.getLevelDataFromDB(5, level));
    EXPECT_EQ(TempDirectory::read(m_files.workingCopy()), shipped);
}

TEST_F(DataLevelDatabaseTest, AFailedCopyLeavesNoWorkingCopyAndTheNextReadCopies)
{
    // ship() is not called before this read, so there is no source to copy from.
    DataLevel data;
    _Level_Data_ level = sentinelRecord();
    EXPECT_FALSE(data.getLevelDataFromDB(1, level)) << "nothing is shipped";
    EXPECT_TRUE(sameRecord(level, sentinelRecord()));
    EXPECT_FALSE(fs::exists(m_files.workingCopy())) << "the open must not create an empty database";
    EXPECT_TRUE(m_log.contains({"cannot copy", "no readable source"}));

    m_files.ship(pe::test::fixtureLevelDB());
    // The failed attempt must not be remembered: the same object has to try the copy again once a
    // source exists.
    EXPECT_TRUE(data.getLevelDataFromDB(1, level)) << "the same DataLevel tries again";
    EXPECT_EQ(level.id, 1u);
}

// A data folder that cannot take the working copy (here a file stands where
// it should be made; a read-only or full one fails the copy alike) made
// every level unreadable: the shipped file is read as it is, never written,
// and the player told once that progress will not be saved.
TEST_F(DataLevelDatabaseTest, WithoutAWorkingCopyTheShippedDatabaseIsReadAsItIs)
{
    m_files.ship(pe::test::fixtureLevelDB());
    const std::string shippedBefore = pe::test::TempDirectory::read(m_files.shippedCopy().string());
    // The folder is deleted and a plain file takes its name, so no path below it can be created.
    // The temporary stream is closed at the end of its statement, before the first read.
    fs::remove_all(m_files.writableDir());
    std::ofstream(m_files.writableDir()) << "a file where the folder belongs";
    std::vector<std::string> notices;
    // The sink keeps a reference to notices, so the previous sink must be back before that vector
    // goes away. The checks in between are EXPECTs, which do not return early, so the restoring
    // line is reached even when one of them fails.
    const pe::LogSink previous = pe::setNoticeSink([&](const std::string& line) { notices.push_back(line); });
    for (int read = 0; read < 2; ++read) {
        // Each pass makes its own DataLevel, yet one notice is expected in total. Telling the
        // player once therefore holds across objects, not for each object.
        DataLevel data;
        _Level_Data_ level = sentinelRecord();
        EXPECT_TRUE(data.getLevelDataFromDB(1, level)) << "read " << read;
        EXPECT_EQ(level.id, 1u);
    }
    pe::setNoticeSink(previous);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(m_log.contains({"reading the shipped", m_files.shippedCopy().string()}));
    EXPECT_EQ(pe::test::TempDirectory::read(m_files.shippedCopy().string()), shippedBefore);
}

// The last argument asks for overwriting. With false, an existing destination counts as success
// even when its contents differ from the source; with true it is replaced.
TEST_F(DataLevelDatabaseTest, VerifyFileFromResCopiesOnlyWhenAsked)
{
    const fs::path source = m_files.writableDir() / "source.bin";
    const fs::path destination = m_files.writableDir() / "copy.bin";
    DataLevel data;
    pe::test::writeBytes(source, "first");
    EXPECT_TRUE(data.verifyFileFromRes(destination.string(), source.string(), false));
    EXPECT_EQ(TempDirectory::read(destination), "first");

    pe::test::writeBytes(source, "second");
    EXPECT_TRUE(data.verifyFileFromRes(destination.string(), source.string(), false));
    EXPECT_EQ(TempDirectory::read(destination), "first") << "an existing copy stays";
    EXPECT_TRUE(data.verifyFileFromRes(destination.string(), source.string(), true));
    EXPECT_EQ(TempDirectory::read(destination), "second") << "overwrite replaces it";

    const fs::path other = m_files.writableDir() / "other.bin";
    // A missing source and an empty source path both fail, and neither may leave a destination
    // file behind, because a later call without overwriting would accept that file as the copy.
    EXPECT_FALSE(data.verifyFileFromRes(other.string(), (m_files.writableDir() / "absent.bin").string(), false));
    EXPECT_FALSE(data.verifyFileFromRes(other.string(), "", false));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(m_log.contains("cannot copy"));
}

TEST_F(DataLevelDatabaseTest, AFileThatIsNotADatabaseIsNoLevel)
{
    // 22 bytes of text and 2048 filler bytes make 2070, well beyond SQLite's 100-byte header, so
    // the file is refused for what it contains and not for being short.
    pe::test::writeBytes(m_files.shippedCopy(), std::string("not a database at all\n") + std::string(2048, '\x01'));
    DataLevel data;
    _Level_Data_ level = sentinelRecord();
    EXPECT_FALSE(data.getLevelDataFromDB(1, level));
    EXPECT_TRUE(sameRecord(level, sentinelRecord()));
    EXPECT_TRUE(m_log.contains("file is not a database"));
}

TEST_F(DataLevelDatabaseTest, AnEmptyFileIsNoLevel)
{
    // SQLite opens a file of zero length as a valid database without tables, so the open succeeds
    // and the fault shows only when the table is looked for.
    pe::test::writeBytes(m_files.shippedCopy(), "");
    DataLevel data;
    _Level_Data_ level;
    EXPECT_FALSE(data.getLevelDataFromDB(1, level));
    EXPECT_TRUE(m_log.contains("no \"levels\" table"));
}

TEST_F(DataLevelDatabaseTest, ATableWithoutTheLevelColumnsIsNoLevel)
{
    // Row 1 exists, so the read fails because of the columns and not because of a missing id.
    // Cells, Coins and Hints are all absent; the log names Cells.
    makeDatabase(m_files.shippedCopy(), {"CREATE TABLE levels (Id INTEGER PRIMARY KEY, Type, Col, Row);",
                                         "INSERT INTO levels VALUES (1, 0, 3, 3);"});
    DataLevel data;
    _Level_Data_ level = sentinelRecord();
    EXPECT_FALSE(data.getLevelDataFromDB(1, level));
    EXPECT_TRUE(sameRecord(level, sentinelRecord()));
    EXPECT_TRUE(m_log.contains("no \"Cells\" column"));
}

TEST_F(DataLevelDatabaseTest, ColumnNamesAreCaseSensitiveKeys)
{
    // A query's "id" finds the row; the dictionary keys keep the table's spelling.
    const fs::path path = m_files.writableDir() / "lower.db";
    makeDatabase(path, {"CREATE TABLE levels (id INTEGER PRIMARY KEY, type, col, row, cells, coins);",
                        "INSERT INTO levels VALUES (1, 0, 1, 1, '0:0', '0,0:R');"});
    SQLiteDB db;
    ASSERT_TRUE(db.OpenConnection(path.string(), false));
    // The dictionary is built while the query is still open and read after Release(), so it has to
    // hold the values itself.
    const pe::Value row = DataLevel::getDictFromRec(db.ExcuteSelect("Select * from levels where id=1;"));
    db.Release();
    ASSERT_TRUE(row.isDictionary());
    // Splitting at ';' goes by the exact key, so the lower-case column stays a plain text instead
    // of becoming an array.
    EXPECT_EQ(row["cells"].asText(), "0:0") << "only \"Cells\" is split";

    // Shipped so, no level reads: the level columns are spelt "Cells", "Coins", ...
    fs::copy_file(path, m_files.shippedCopy());
    DataLevel data;
    _Level_Data_ level;
    EXPECT_FALSE(data.getLevelDataFromDB(1, level));
    EXPECT_TRUE(m_log.contains("the \"levels\" table has no \"Id\" column"));
}

// The working copy holds nothing of the player's: whatever damaged it, the
// shipped levels come back with one log line, and the damaged file is kept
// aside for a look.
TEST_F(DataLevelDatabaseTest, ADamagedWorkingCopyIsSetAsideAndCopiedAgain)
{
    m_files.ship(pe::test::fixtureLevelDB());
    const std::string shipped = TempDirectory::read(m_files.shippedCopy());
    const fs::path copy = m_files.workingCopy();
    const fs::path lowerCase = m_files.writableDir() / "schema.db";
    // The helper databases get names of their own in the writable folder, so building them does
    // not touch the working copy. Two of the cases below copy them into its place.
    makeDatabase(lowerCase, {"CREATE TABLE levels (Id INTEGER PRIMARY KEY, Type, Col, Row, Cells);"});
    const fs::path otherTable = m_files.writableDir() / "other.db";
    makeDatabase(otherTable, {"CREATE TABLE scores (Id INTEGER PRIMARY KEY, Stars);"});
    std::string corruptPages = shipped;
    // Overwrites bytes 4096 to 8191, or up to the end of a shorter file. The header in front stays
    // intact, so the file still looks like a database and the damage lies in its pages. The
    // pattern varies from byte to byte: 4096 gives 0xA5, 4097 gives 0xA4.
    for (std::size_t i = 4096; i < corruptPages.size() && i < 8192; ++i) {
        corruptPages[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    }
    struct Case {
        const char* name;
        // Puts the damaged file in place of the working copy. It runs after the loop has removed
        // the previous one, so it may assume that the path is free, as fs::copy_file needs.
        std::function<void()> make;
        // Text expected in the single log line, next to the parts that are common to all cases.
        const char* fault;
    };
    std::vector<Case> cases = {
        {"empty", [&] { pe::test::writeBytes(copy, ""); }, "no \"levels\" table"},
        {"truncated", [&] { pe::test::writeBytes(copy, shipped.substr(0, shipped.size() / 2)); }, ""},
        {"random bytes", [&] { pe::test::writeBytes(copy, std::string(4096, '\x5a')); }, "file is not a database"},
        {"damaged pages", [&] { pe::test::writeBytes(copy, corruptPages); }, ""},
        {"a column missing", [&] { fs::copy_file(lowerCase, copy); }, "has no \"Coins\" column"},
        {"no levels table", [&] { fs::copy_file(otherTable, copy); }, "no \"levels\" table"},
        {"a directory", [&] { fs::create_directories(copy / "inner"); }, ""},
    };
    // Permissions bind everyone but the superuser.
    if (::geteuid() != 0) {
        cases.push_back({"unreadable",
                         [&] {
                             fs::copy_file(m_files.shippedCopy(), copy);
                             fs::permissions(copy, fs::perms::none);
                         },
                         ""});
    }
    for (const Case& c : cases) {
        for (const auto& entry : fs::directory_iterator(m_files.writableDir())) {
            if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
                // Files set aside by the previous case must go, or the exists() check at the end
                // of the loop would pass without this case having set anything aside.
                fs::remove_all(entry.path());
            }
        }
        fs::remove_all(copy);
        c.make();
        // Drops the lines of the previous case, so that the count of one below belongs to this
        // case alone.
        m_log.clear();
        DataLevel data;
        _Level_Data_ level;
        EXPECT_TRUE(data.getLevelDataFromDB(1, level)) << c.name;
        // The second read goes through the same DataLevel and must find the repaired copy.
        // Together the two reads may log one line only.
        EXPECT_TRUE(data.getLevelDataFromDB(5, level)) << c.name;
        EXPECT_EQ(TempDirectory::read(copy), shipped) << c.name;
        ASSERT_EQ(m_log.count("level database"), 1u) << c.name << ": " << ::testing::PrintToString(m_log.lines());
        EXPECT_FALSE(m_log.contains("Error")) << c.name << ": " << ::testing::PrintToString(m_log.lines());
        EXPECT_TRUE(m_log.contains({"was damaged", c.fault, "set aside as", ".corrupt", "copied again"}))
            << c.name << ": " << ::testing::PrintToString(m_log.lines());
        // symlink_status looks at the entry itself without opening it, so the check works alike
        // for the directory case and for a file with no permissions.
        EXPECT_TRUE(fs::exists(fs::symlink_status(copy.string() + ".corrupt"))) << c.name;
    }

    // A sound copy that differs from the shipped file is still never replaced.
    fs::remove(copy);
    // This copy is well formed but holds a 1 by 1 level where the shipped file has 3 by 3. The
    // size read below shows which file was used, and the empty log shows that it was not taken for
    // damaged.
    makeDatabase(copy, {kLevelsTable, insertLevel(1, "0", "1", "1", "0:0", "0,0:R")});
    const std::string own = TempDirectory::read(copy);
    m_log.clear();
    DataLevel data;
    _Level_Data_ level;
    EXPECT_TRUE(data.getLevelDataFromDB(1, level));
    EXPECT_EQ(level.size, pe::Size(1, 1));
    EXPECT_EQ(TempDirectory::read(copy), own);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(DataLevelDatabaseTest, AnOversizeLevelTextIsRefusedBeforeItIsSplit)
{
    // Row 1 is too long in Cells with ten megabytes of ';', row 2 in Hints by a single byte. In
    // row 3 the coin text has 65531 blanks and the five characters 0,0:R, exactly 65536 bytes, so
    // the limit itself is still allowed.
    makeDatabase(m_files.shippedCopy(),
                 {kLevelsTable, insertLevel(1, "0", "3", "3", std::string(10 * 1024 * 1024, ';'), "0,0:R"),
                  insertLevel(2, "0", "1", "1", "0:0", "0,0:R", std::string(DataLevel::kMaxLevelTextBytes + 1, 'x')),
                  insertLevel(3, "0", "1", "1", "0:0", std::string(DataLevel::kMaxLevelTextBytes - 5, ' ') + "0,0:R")});
    DataLevel data;
    for (long id : {1L, 2L}) {
        m_log.clear();
        _Level_Data_ level = sentinelRecord();
        EXPECT_FALSE(data.getLevelDataFromDB(id, level)) << id;
        EXPECT_TRUE(sameRecord(level, sentinelRecord())) << id;
        // One line for each refused row. Had the text of row 1 been split first, its ten million
        // empty pieces would each have been a fault.
        ASSERT_EQ(m_log.lines().size(), 1u) << id;
        EXPECT_TRUE(m_log.contains({"refused a row whose", "bytes (at most 65536)"})) << m_log.lines().front();
    }
    m_log.clear();
    // Only the dictionary is asked for here: this is about the size limit, not about whether the
    // padded coin text makes a playable level.
    EXPECT_TRUE(data.getDictFromDB(3).isDictionary()) << "at the limit the text is still read";
}

TEST_F(DataLevelDatabaseTest, TheRowDictionary)
{
    makeDatabase(m_files.shippedCopy(),
                 {"CREATE TABLE levels (Id INTEGER PRIMARY KEY, Type, Col, Row, Cells, Coins, Hints, Extra);",
                  "INSERT INTO levels VALUES (8, 0, 3, 3, '0:1,2;1:0', '1,0:R;', NULL, 'kept');"});
    DataLevel data;
    const pe::Value row = data.getDictFromDB(8);
    ASSERT_TRUE(row.isDictionary());
    // The keys come in the column order of the table, and a column that no level field uses, such
    // as Extra, is kept too.
    EXPECT_EQ(row.asDictionary().keys(),
              (std::vector<std::string>{"Id", "Type", "Col", "Row", "Cells", "Coins", "Hints", "Extra"}));
    ASSERT_TRUE(row["Cells"].isArray());
    // Cells and Coins are split at ';' into arrays, so '0:1,2;1:0' gives two texts. Hints stays
    // one text and is split later by the hint parser.
    ASSERT_EQ(row["Cells"].size(), 2u);
    EXPECT_EQ(row["Cells"][0].asText(), "0:1,2");
    EXPECT_EQ(row["Cells"][1].asText(), "1:0");
    ASSERT_EQ(row["Coins"].size(), 1u) << "a trailing ';' adds no empty element";
    EXPECT_EQ(row["Id"].asText(), "8");
    EXPECT_TRUE(row["Hints"].isString());
    EXPECT_EQ(row["Hints"].asText(), "") << "SQL NULL reads as the empty text";
    EXPECT_EQ(row["Extra"].asText(), "kept");
}

TEST_F(DataLevelDatabaseTest, NullColumns)
{
    makeDatabase(m_files.shippedCopy(), {kLevelsTable, insertLevel(1, "0", "2", "1", "0:0,1", "0,0:R", "NULL"),
                                         insertLevel(2, "0", "2", "1", "NULL", "0,0:R"),
                                         insertLevel(3, "NULL", "NULL", "NULL", "NULL", "NULL", "NULL")});
    DataLevel data;
    _Level_Data_ level;
    // A level may lack hints but not cells or coins, so NULL is accepted in Hints alone.
    ASSERT_TRUE(data.getLevelDataFromDB(1, level)) << "a NULL hint text is no hints";
    EXPECT_TRUE(level.hints.empty());
    level = sentinelRecord();
    EXPECT_FALSE(data.getLevelDataFromDB(2, level));
    EXPECT_FALSE(data.getLevelDataFromDB(3, level));
    // Checked once after both refused reads, which share the record: neither may have changed it.
    EXPECT_TRUE(sameRecord(level, sentinelRecord()));
    ASSERT_TRUE(data.getDictFromDB(2)["Cells"].isArray());
    // A NULL in Cells still becomes an array, an empty one, so the key keeps its type whatever the
    // column holds.
    EXPECT_EQ(data.getDictFromDB(2)["Cells"].size(), 0u);
}

TEST_F(DataLevelDatabaseTest, BadRowsAreNeverLevels)
{
    std::string manyCells;
    // Each piece has four characters, so the text is 40000 bytes and stays below the 65536 limit:
    // the row is refused for its cells, not for its length. The fourth piece, 0:3, already lies
    // outside the 3 by 3 board.
    for (int i = 0; i < 10000; ++i) {
        manyCells += std::to_string(i % 3) + ":" + std::to_string(i % 5) + ";";
    }
    // Each row breaks a different rule. Row 2 has a coin column too large for an integer, row 3 a
    // cell at column -1, row 7 an impossible board size, row 8 nothing but separators, and row 9
    // two coins on (0,0).
    std::vector<std::string> statements{
        kLevelsTable,
        insertLevel(1, "0", "3", "3", manyCells, "0,0:R"),
        insertLevel(2, "0", "3", "3", "0:0,1,2", "99999999999999999999999,0:R"),
        insertLevel(3, "0", "3", "3", "0:0,-1", "0,0:R"),
        insertLevel(4, "0", "3", "3", "0:0,1", "-1,-1:R"),
        insertLevel(5, "0", "3", "3", "0:0,\xe0\xb8\x81\xff", "0,0:\xc3\xa9"),
        insertLevel(6, "", "", "", "", ""),
        insertLevel(7, "0", "-5", "99999999999", "0:0", "0,0:R"),
        insertLevel(8, "0", "3", "3", ";;;;", ";;;"),
        insertLevel(9, "0", "3", "3", "0:0,1", "0,0:R;0,0:L"),
    };
    makeDatabase(m_files.shippedCopy(), statements);
    DataLevel data;
    for (long id = 1; id <= 9; ++id) {
        // The log is not cleared between rows, so growth from this count shows that the current
        // row was reported.
        const std::size_t linesBefore = m_log.lines().size();
        _Level_Data_ level = sentinelRecord();
        EXPECT_FALSE(data.getLevelDataFromDB(id, level)) << "row " << id;
        EXPECT_TRUE(sameRecord(level, sentinelRecord())) << "row " << id;
        EXPECT_GT(m_log.lines().size(), linesBefore) << "row " << id << " was refused without a log line";
    }
}

TEST_F(DataLevelDatabaseTest, EveryShippedLevelReads)
{
    m_files.ship(pe::test::shippedLevelDB());
    SQLiteDB db;
    // The ids come from a connection of the test's own, so the list of levels to check does not
    // depend on the reader under test.
    ASSERT_TRUE(db.OpenConnection(pe::test::shippedLevelDB().string(), false));
    ASSERT_NE(db.ExcuteSelect("SELECT Id FROM levels ORDER BY Id;"), nullptr);
    std::vector<long> ids;
    while (db.Next()) {
        ids.push_back(std::stol(db.ColomnData(0)));
    }
    db.Release();
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(ids.empty());

    DataLevel data;
    for (long id : ids) {
        _Level_Data_ level;
        ASSERT_TRUE(data.getLevelDataFromDB(id, level)) << "shipped level " << id;
        EXPECT_EQ(level.id, static_cast<std::uint32_t>(id));
    }
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(m_log.lines().empty()) << m_log.lines().front();
}

} // namespace
