/*
 * Tests the integer settings store against real files in a temporary folder: what persists, what
 * reads as the default, and what happens to a file that is corrupt, unreadable or cannot be
 * written. A set changes the value in memory and hands the save to SaveWriter, so tests flush the
 * writer before they look for the result of a save. A reload drops what is in memory, and the next
 * read loads the file from the current writable folder. Store, writer and writable path are shared
 * by the whole process, so the fixture points them at its own folder and resets them afterwards.
 */
#include "engine/io/KeyValueStore.h"

#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/SaveWriter.h"
#include "support/LogCapture.h"
#include "support/PlistDocument.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace pe {
namespace {

using test::LogCapture;
using test::plistDocument;
using test::TempDirectory;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs with an empty
        // writable path.
        ASSERT_FALSE(m_dir.path().empty());
        FileUtils::getInstance().setWritablePath(m_dir.path());
        store().reload();
    }
    // Runs before m_dir is destroyed, and the reload keeps this test's values from reaching the
    // next one.
    void TearDown() override
    {
        FileUtils::getInstance().setWritablePath("");
        store().reload();
    }

    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    std::string storePath() const { return m_dir.file(KeyValueStore::kFileName); }

    TempDirectory m_dir;
};

TEST_F(KeyValueStoreTest, ValuesPersistAcrossReloads)
{
    EXPECT_EQ(store().filePath(), storePath());
    EXPECT_EQ(store().getIntegerForKey("MAX_HINT", 3), 3);
    // Reading a missing key answers the default without creating the file.
    EXPECT_FALSE(std::filesystem::exists(storePath()));

    // INT_MIN and INT_MAX cover both ends of the range, and the 0 shows that a stored zero is not
    // mistaken for a missing entry, which would read as 99 below.
    const std::pair<const char*, int> settings[] = {
        {"MAX_HINT", 5}, {"LAST_PLAYED_LEVEL", 0}, {"CURRENT_THEME", -7}, {"min", INT_MIN}, {"max", INT_MAX}};
    for (const auto& [key, value] : settings) {
        EXPECT_TRUE(store().setIntegerForKey(key, value));
    }
    EXPECT_TRUE(store().setIntegerForKey("MAX_HINT", 4)); // replaced in place
    // There is no flush before this reload: values set just before it must come back all the same.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("MAX_HINT"), 4);
    for (const auto& [key, value] : settings) {
        if (std::string(key) != "MAX_HINT") {
            EXPECT_EQ(store().getIntegerForKey(key, 99), value) << key;
        }
    }
    // Reads the file past the store, to show that the number is written as an integer element and
    // not as a string.
    const Value onDisk = PlistReader::readFile(storePath());
    EXPECT_EQ(onDisk["CURRENT_THEME"].type(), Value::Type::Integer);
    EXPECT_EQ(onDisk["CURRENT_THEME"].asText(), "-7");
}

TEST_F(KeyValueStoreTest, EntriesThatAreNotIntegersReadAsTheDefaultAndAreKept)
{
    // This is written after the reload in SetUp, yet the reads below see it, because a reload
    // leaves the loading to the next access.
    m_dir.write(KeyValueStore::kFileName, plistDocument(R"(<dict>
        <key>name</key><string>player</string>
        <key>hex</key><integer>0x10</integer>
        <key>leading zero</key><integer>010</integer>
        <key>huge</key><integer>99999999999</integer>
        <key>flag</key><true/>
        <key>junk</key><integer>12abc</integer>
    </dict>)"));
    // Capture starts before the first read, since that read loads the file and reports the dropped
    // entry.
    LogCapture log;
    EXPECT_EQ(store().getIntegerForKey("name", -1), -1);
    EXPECT_EQ(store().getIntegerForKey("hex", -1), 16);
    // A leading zero does not mean octal: 010 reads as 10, not 8, while the 0x prefix above does
    // select base 16.
    EXPECT_EQ(store().getIntegerForKey("leading zero", -1), 10);
    // 99999999999 is beyond the largest int, 2147483647, so it reads as the default instead of
    // being cut down.
    EXPECT_EQ(store().getIntegerForKey("huge", -1), -1);
    EXPECT_EQ(store().getIntegerForKey("flag", -1), -1);
    EXPECT_TRUE(log.contains({"dropping entry \"junk\""}));

    // Saving one key writes the other entries out again, so those that read as the default must
    // keep their text and type.
    ASSERT_TRUE(store().setIntegerForKey("CURRENT_LANG", 2));
    SaveWriter::getInstance().flush();
    const Value onDisk = PlistReader::readFile(storePath());
    EXPECT_EQ(onDisk["name"].asText(), "player");
    EXPECT_EQ(onDisk["huge"].asText(), "99999999999");
    EXPECT_EQ(onDisk["flag"].type(), Value::Type::Boolean);
    EXPECT_EQ(onDisk["CURRENT_LANG"].asText(), "2");
}

TEST_F(KeyValueStoreTest, ACorruptStoreIsMovedAsideAndNothingElseIsLost)
{
    // The text breaks off inside the integer; the 9 is not salvaged, and the read answers the
    // default 3.
    const std::string garbage = "<plist><dict><key>MAX_HINT</key><integer>9";
    m_dir.write(KeyValueStore::kFileName, garbage);
    // Neighbours in the same folder, which must come through byte for byte when the store is moved
    // aside.
    m_dir.write("app.plist", plistDocument("<dict/>"));
    m_dir.write("levels.movegame.db", "database bytes");

    LogCapture log;
    EXPECT_EQ(store().getIntegerForKey("MAX_HINT", 3), 3);
    EXPECT_TRUE(log.contains(
        {"KeyValueStore", storePath(), "is not a valid property list", "moved aside", storePath() + ".corrupt"}));
    EXPECT_EQ(TempDirectory::read(storePath() + ".corrupt"), garbage);
    EXPECT_FALSE(std::filesystem::exists(storePath()));
    EXPECT_EQ(TempDirectory::read(m_dir.file("app.plist")), plistDocument("<dict/>"));
    EXPECT_EQ(TempDirectory::read(m_dir.file("levels.movegame.db")), "database bytes");

    ASSERT_TRUE(store().setIntegerForKey("MAX_HINT", 1));
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("MAX_HINT"), 1);

    // A second corrupt store is set aside under its own name, keeping the first.
    m_dir.write(KeyValueStore::kFileName, plistDocument("<array/>"));
    // The store has already loaded its own file, so it needs a reload to notice the replacement.
    // That one is a valid property list, but with an array at the top it counts as corrupt too.
    store().reload();
    log.clear();
    EXPECT_EQ(store().getIntegerForKey("MAX_HINT", 3), 3);
    EXPECT_TRUE(log.contains({storePath(), "holds no dictionary of settings", "moved aside"}));
    EXPECT_EQ(TempDirectory::read(storePath() + ".corrupt"), garbage);
    EXPECT_EQ(TempDirectory::read(storePath() + ".2.corrupt"), plistDocument("<array/>"));
}

TEST_F(KeyValueStoreTest, AFailedSaveIsReportedAndTheValueStillHeld)
{
    // The order matters: this read loads the store while nothing is there. Had the folder come
    // first, the store would count as unreadable and the set below would answer false.
    EXPECT_EQ(store().getIntegerForKey("MAX_HINT"), 0); // read: no file yet
    std::filesystem::create_directories(storePath());   // then a folder where the file belongs
    LogCapture log;
    // True means that the save was accepted, not that it reached the disk. The failure shows up in
    // the log at the flush, and the value stays in memory.
    EXPECT_TRUE(store().setIntegerForKey("MAX_HINT", 8)) << "handed to the writer";
    SaveWriter::getInstance().flush();
    EXPECT_TRUE(log.contains({"FileUtils: cannot write", storePath(), "rename failed"}));
    EXPECT_EQ(store().getIntegerForKey("MAX_HINT"), 8);
}

// Something that cannot be read may still be the player's progress (a
// permission or disk fault): it is never set aside nor written over.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeReadIsLeftAloneAndTheRunUsesDefaults)
{
    const std::string progress = plistDocument("<dict><key>MAX_HINT</key><integer>7</integer></dict>");
    struct Case {
        const char* name;
        // Puts the obstacle in the store's place, which the loop has emptied beforehand.
        std::function<void()> make;
    };
    std::vector<Case> cases = {
        {"a directory", [&] { m_dir.write(std::string(KeyValueStore::kFileName) + "/inner", progress); }},
        {"a link loop", [&] { std::filesystem::create_symlink(KeyValueStore::kFileName, storePath()); }},
        {"a link to a file that is gone", [&] { std::filesystem::create_symlink(m_dir.file("gone"), storePath()); }},
    };
    // Permissions bind everyone but the superuser.
    if (::geteuid() != 0) {
        cases.push_back({"a file without read permission", [&] {
                             m_dir.write(KeyValueStore::kFileName, progress);
                             std::filesystem::permissions(storePath(), std::filesystem::perms::none);
                         }});
    }
    for (const Case& c : cases) {
        // Clears the previous case's obstacle; for a symbolic link this removes the link itself,
        // not what it points to.
        std::filesystem::remove_all(storePath());
        c.make();
        store().reload();
        LogCapture log;
        EXPECT_EQ(store().getIntegerForKey("MAX_HINT", 3), 3) << c.name;
        // False says that the value will not be saved, though it still replaces the one in memory.
        EXPECT_FALSE(store().setIntegerForKey("MAX_HINT", 1)) << c.name;
        EXPECT_FALSE(store().setIntegerForKey("LAST_PLAYED_LEVEL", 4)) << c.name;
        EXPECT_EQ(store().getIntegerForKey("MAX_HINT"), 1) << c.name << ": held in memory";
        // One message covers the read and both refused saves.
        EXPECT_EQ(log.count("cannot be read; it is left as it is"), 1u) << c.name;
        EXPECT_FALSE(log.contains("could not save")) << c.name << ": said once, at the read";
        EXPECT_FALSE(std::filesystem::exists(storePath() + ".corrupt")) << c.name;
        // symlink_status does not follow links, so a looping or dangling link still counts as
        // existing; a plain exists on the path would try to follow it.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(storePath()))) << c.name << ": kept";
    }
    // What was in the folder's place is untouched after the saves were refused.
    std::filesystem::remove_all(storePath());
    m_dir.write(std::string(KeyValueStore::kFileName) + "/inner", progress);
    store().reload();
    store().setIntegerForKey("MAX_HINT", 1);
    EXPECT_EQ(TempDirectory::read(storePath() + "/inner"), progress);
}

TEST_F(KeyValueStoreTest, ReloadFollowsTheWritableDirectory)
{
    // Not flushed before the folder changes, yet it must end up in the first folder, where the
    // last check finds it.
    ASSERT_TRUE(store().setIntegerForKey("CURRENT_THEME", 1));
    TempDirectory other;
    FileUtils::getInstance().setWritablePath(other.path());
    store().reload();
    // The 1 set for the first folder must not carry over, so the new folder answers the default 0.
    EXPECT_EQ(store().getIntegerForKey("CURRENT_THEME", 0), 0);
    ASSERT_TRUE(store().setIntegerForKey("CURRENT_THEME", 2));
    SaveWriter::getInstance().flush();
    EXPECT_TRUE(std::filesystem::exists(other.file(KeyValueStore::kFileName)));
    // The path leaves the second folder before that folder's TempDirectory goes out of scope.
    FileUtils::getInstance().setWritablePath(m_dir.path());
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("CURRENT_THEME", 0), 1);
}

} // namespace
} // namespace pe
