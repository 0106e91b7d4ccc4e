#pragma once

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "game/control/GameController.h"
#include "game/control/GameEventDelegate.h"
#include "game/control/GeneratedLevels.h"
#include "game/control/UserLevels.h"
#include "game/services/BackgroundMusic.h"
#include "game/services/ThemeManager_impl.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pe::test {

// One level row of a test database.
struct LevelRow {
    int id;
    int type;
    int columns;
    int rows;
    const char* cells;
    const char* coins;
};

// Five cells in a row with five coins: level 1. Level 2 is a square of four
// cells with two coins. Level 3 is the highest id.
inline const std::vector<LevelRow> kTestLevels = {
    {1, 0, 5, 1, "0:0,1,2,3,4", "0,0:R;1,0:R;2,0:R;3,0:R;4,0:L"},
    {2, 0, 2, 2, "0:0,1;1:0,1", "0,0:R;1,1:U"},
    {3, 1, 3, 1, "0:0,1,2", "0,0:R"},
};

// A fresh writable directory per test (the key-value store and the level
// database's working copy live there) and a clean game controller. Log lines
// are collected instead of printed.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        pe::FileUtils::getInstance().setWritablePath(m_dir.slashed());
        pe::KeyValueStore::getInstance().reload();
        writeLevelDatabase(kTestLevels);
        UserLevels::getInstance().reset();
        GameController::destroyInstance();
        BackgroundMusic::reset();
    }

    void TearDown() override
    {
        // A level the test had made ahead must not land in the next test's folder.
        GeneratedLevels::getInstance().reset();
        UserLevels::getInstance().reset();
        GameController::destroyInstance();
        BackgroundMusic::reset();
        pe::FileUtils::getInstance().setResourceRoots(m_roots);
        // A fixture theme must not outlive the test that chose it.
        if (m_themeReplaced)
            static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
        pe::FileUtils::getInstance().setWritablePath("");
        pe::KeyValueStore::getInstance().reload();
    }

    // Writes the working copy of the level database, so the shipped one is
    // never copied in.
    void writeLevelDatabase(const std::vector<LevelRow>& levels)
    {
        const std::string path = m_dir.file("levels.movegame.db");
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE levels (Id INTEGER PRIMARY KEY, Type INTEGER, Col INTEGER, "
                          "Row INTEGER, Cells TEXT, Coins TEXT);";
        for (const LevelRow& l : levels) {
            sql += "INSERT INTO levels VALUES (" + std::to_string(l.id) + "," + std::to_string(l.type) + ","
                   + std::to_string(l.columns) + "," + std::to_string(l.rows) + ",'" + l.cells + "','" + l.coins
                   + "');";
        }
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Makes the theme of a fixture folder current, as at start-up: the theme
    // manager is made afresh from that folder's theme list.
    void useTheme(const std::string& fixture)
    {
        pe::FileUtils::getInstance().setResourceRoots({std::string(PELMORA_TEST_DIR) + "/fixtures/control/" + fixture});
        static_cast<ThemeManager_impl*>(ThemeManager::getInstance())->release();
        ThemeManager::getInstance();
        m_themeReplaced = true;
    }

    // Makes the database unreadable, so any further level read fails.
    // Empties the working copy and hides the shipped database, so that a
    // damaged copy cannot be replaced and every read fails.
    void breakLevelDatabase()
    {
        const std::string path = m_dir.file("levels.movegame.db");
        std::filesystem::resize_file(path, 0);
        pe::FileUtils::getInstance().setResourceRoots({m_dir.file("no-assets")});
    }

    int stored(const char* key, int fallback = -1)
    {
        return pe::KeyValueStore::getInstance().getIntegerForKey(key, fallback);
    }

    bool logged(const std::string& line) const
    {
        for (const std::string& l : m_log.lines())
            if (l == line)
                return true;
        return false;
    }

    pe::test::TempDirectory m_dir;
    bool m_themeReplaced = false;
    std::vector<std::string> m_roots = pe::FileUtils::getInstance().getResourceRoots();
    pe::test::LogCapture m_log;
};

// A play scene stand-in that records the events it receives.
class RecordingGame : public GameEventDelegate {
public:
    void onEvent(_GAME_EVENTS_ event) override { events.push_back(event); }
    std::vector<_GAME_EVENTS_> events;
};

} // namespace pe::test
