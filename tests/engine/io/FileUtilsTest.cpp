/*
 * Exercises FileUtils against real files in a temporary directory: name lookup through search
 * paths and roots, reading with size limits, writing through a temporary file and a rename,
 * setting damaged files aside, and choosing the writable directory. The fixture gives each test
 * its own FileUtils with two roots, two search paths and a data folder. Failures are checked
 * twice, by the returned value and by the log line a LogCapture collects, so the capture has to
 * exist before the call under test. One test also makes directory flushes fail through the fsync
 * defined here.
 */
#include "engine/io/FileUtils.h"

#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utime.h>

namespace {
// Fault injection: while set, fsync of a directory fails with EIO. The
// engine library is linked statically into this program, so its calls land
// here; everything else goes straight to the kernel.
std::atomic<bool> failFolderSync{false};
} // namespace

// Takes the place of the C library's fsync for this program. Failing for directories alone lets
// the flush of the temporary file succeed, so a write gets as far as its rename before the error
// appears.
extern "C" int fsync(int fd)
{
    struct stat info {};
    if (failFolderSync && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    // The system call is made directly, since calling fsync by name would come back into this
    // function.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace pe {
namespace {

using test::LogCapture;
using test::TempDirectory;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // The old value is copied because the pointer from getenv may be invalidated by the setenv
        // or unsetenv that follows.
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        // No value removes the variable, while an empty string sets it to empty; the writable
        // directory test needs both.
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // Puts back the old value, or removes the variable if it was not set before.
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    // Not a copy: the name must outlive this object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

// Lists the names directly inside a folder, subfolders included. They are sorted because directory
// iteration has no fixed order, so expected lists must be written in byte order, with digits
// before letters.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        m_first = m_dir.file("first");
        m_second = m_dir.file("second");
        m_files.setResourceRoots({m_first, m_second});
        m_files.setSearchPaths({"hd", "sd"});
        m_files.setWritablePath(m_dir.file("data"));
    }

    TempDirectory m_dir;
    std::string m_first;
    std::string m_second;
    FileUtils m_files;
};

TEST_F(FileUtilsTest, DefaultRootsAreTheGeneratedThenTheRepositoryAssets)
{
    // A new object is needed, as the fixture has already given m_files other roots and search
    // paths.
    const FileUtils fresh;
    const std::vector<std::string> expected{PELMORA_BINARY_DIR "/assets", PELMORA_SOURCE_DIR "/assets"};
    EXPECT_EQ(fresh.getResourceRoots(), expected);
    EXPECT_TRUE(fresh.getSearchPaths().empty());
}

TEST_F(FileUtilsTest, RelativeNamesResolveBySearchPathThenRoot)
{
    m_dir.write("second/hd/both.png", "hd");
    m_dir.write("first/sd/both.png", "sd");
    m_dir.write("first/plain.plist", "root");
    m_dir.write("second/sd/plain.plist", "sd");
    m_dir.write("first/level/levels.db", "first");
    m_dir.write("second/level/levels.db", "second");
    m_dir.write("second/only.txt", "second");
    std::filesystem::create_directories(m_dir.file("first/sd/folder.png"));

    struct Case {
        const char* name;
        std::string expected;
    };
    // The search path is the outer order and the root the inner one: both.png is sought as
    // first/hd, second/hd, first/sd, second/sd, and stops at the second. An empty expected path
    // means not found.
    const Case cases[] = {
        {"both.png", m_second + "/hd/both.png"},           // an earlier search path beats an earlier root
        {"plain.plist", m_second + "/sd/plain.plist"},     // any search path beats a root
        {"level/levels.db", m_first + "/level/levels.db"}, // roots in order
        {"only.txt", m_second + "/only.txt"},
        {"missing.png", ""},
        {"folder.png", ""}, // a directory is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_files.fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(m_files.isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesAndAbsoluteSearchPathsAreUsedAsTheyAre)
{
    const std::string outside = m_dir.write("outside/theme.plist", "x");
    EXPECT_EQ(m_files.fullPathForFilename(outside), outside);
    EXPECT_EQ(m_files.fullPathForFilename(m_dir.file("outside/none.plist")), "");

    // An absolute search path stands on its own and is not joined to a root.
    m_files.setSearchPaths({m_dir.file("outside")});
    EXPECT_EQ(m_files.fullPathForFilename("theme.plist"), outside);
}

TEST_F(FileUtilsTest, SettingSearchPathsReplacesTheWholeList)
{
    m_dir.write("first/hd/art.png", "hd");
    m_dir.write("first/sd/art.png", "sd");
    m_files.setSearchPaths({"sd"});
    EXPECT_EQ(m_files.getSearchPaths(), std::vector<std::string>{"sd"});
    EXPECT_EQ(m_files.fullPathForFilename("art.png"), m_first + "/sd/art.png");
    m_files.setSearchPaths({});
    // The files lie in hd and sd below the root, so without search paths the bare name no longer
    // reaches them.
    EXPECT_EQ(m_files.fullPathForFilename("art.png"), "");
}

TEST_F(FileUtilsTest, ReadsTextAndBytes)
{
    // The explicit length 5 keeps the zero byte and what follows it; without it the string would
    // end after "a".
    const std::string bytes("a\0b\xff\n", 5);
    m_dir.write("first/sd/blob.bin", bytes);
    EXPECT_EQ(m_files.getStringFromFile("blob.bin"), bytes);
    EXPECT_EQ(m_files.getDataFromFile("blob.bin"), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    m_dir.write("first/empty.txt", "");
    // Starting from old text shows that reading an empty file succeeds and also clears the output.
    std::string out = "stale";
    EXPECT_TRUE(m_files.readFile("empty.txt", out));
    EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, MissingOrOversizedFilesGiveEmptyContentsAndALogLine)
{
    LogCapture log;
    EXPECT_EQ(m_files.getStringFromFile("nothing.txt"), "");
    EXPECT_TRUE(m_files.getDataFromFile("nothing.txt").empty());
    EXPECT_TRUE(log.contains({"nothing.txt", "not found"}));

    m_dir.write("first/big.txt", std::string(100, 'x'));
    std::string out;
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
    EXPECT_FALSE(m_files.readFile("big.txt", out, 99));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains({"big.txt", "too large"}));
    EXPECT_TRUE(m_files.readFile("big.txt", out, 100));
}

TEST_F(FileUtilsTest, WritesReplaceTheTargetAndLeaveNoTemporaryFiles)
{
    const std::string target = m_dir.file("out/app.plist");
    std::filesystem::create_directories(m_dir.file("out"));
    ASSERT_TRUE(m_files.writeStringToFile("first version, longer", target));
    // The second text is shorter, so any bytes left over from the first would show.
    ASSERT_TRUE(m_files.writeStringToFile("second", target));
    EXPECT_EQ(TempDirectory::read(target), "second");
    ASSERT_TRUE(m_files.writeDataToFile({0x00, 0x01, 0xfe}, target));
    EXPECT_EQ(TempDirectory::read(target), std::string("\x00\x01\xfe", 3));
    EXPECT_EQ(filesIn(m_dir.file("out")), std::vector<std::string>{"app.plist"});
}

TEST_F(FileUtilsTest, AFailedFolderFlushIsReportedAsAFailure)
{
    const std::string target = m_dir.write("out/app.plist", "old");
    LogCapture log;
    failFolderSync = true;
    const bool written = m_files.writeStringToFile("new", target);
    // Cleared before the checks, because the flag is shared by the whole program and would make
    // later folder flushes fail too.
    failFolderSync = false;
    EXPECT_FALSE(written);
    EXPECT_TRUE(log.contains({"out/app.plist", "flushing its folder to disk failed", "Input/output error"}));
    // The rename had happened: the new contents are in place, no temporary is left.
    EXPECT_EQ(TempDirectory::read(target), "new");
    EXPECT_EQ(filesIn(m_dir.file("out")), std::vector<std::string>{"app.plist"});
}

TEST_F(FileUtilsTest, StaleTemporaryFilesAreRemovedWhenTheDirectoryIsFirstUsed)
{
    // Sets a file's access and modification times back by the given seconds. A failed assertion
    // here ends just this lambda, not the test that calls it.
    auto age = [](const std::string& path, int seconds) {
        const std::time_t then = std::time(nullptr) - seconds;
        const utimbuf times{then, then};
        ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
    };
    // Five seconds past the limit, so these files count as stale whatever time the test itself
    // takes.
    const int old = FileUtils::kStaleTemporarySeconds + 5;
    // Removal needs both the age and the naming: ".tmp." followed by six characters at the end.
    // This file and the next meet both; "Fresh1" has the form but is too young, and "abc" is too
    // short.
    age(m_dir.write("data/settings.plist.tmp.a1B2c3", "torn"), old);
    age(m_dir.write("data/levels.movegame.db.tmp.XyZ789", std::string(53 * 1024, 'd')), old);
    m_dir.write("data/app.plist.tmp.Fresh1", "a write under way in another instance");
    age(m_dir.write("data/notes.tmp.txt", "not our naming"), old);
    age(m_dir.write("data/short.tmp.abc", "not our naming"), old);
    age(m_dir.write("data/settings.plist", "kept"), old);

    LogCapture log;
    // The first request for the directory triggers the clean-up, so the files must be in place and
    // the capture running by now.
    m_files.getWritablePath();
    EXPECT_EQ(filesIn(m_dir.file("data")),
              (std::vector<std::string>{"app.plist.tmp.Fresh1", "notes.tmp.txt", "settings.plist", "short.tmp.abc"}));
    EXPECT_TRUE(log.contains({"removed 2 temporary files", m_dir.file("data/")}));
}

TEST_F(FileUtilsTest, ReadingAPathTellsMissingFromUnreadable)
{
    std::string out;
    EXPECT_EQ(m_files.readPath(m_dir.file("absent"), out), FileUtils::ReadStatus::Missing);
    // A missing parent folder counts as Missing too, not as a fault.
    EXPECT_EQ(m_files.readPath(m_dir.file("absent/inner"), out), FileUtils::ReadStatus::Missing);
    EXPECT_EQ(m_files.readPath(m_dir.write("small", "12345"), out, 5), FileUtils::ReadStatus::Read);
    EXPECT_EQ(out, "12345");
    // Five bytes against a limit of 4; the refusal must also clear the "12345" left from the read
    // before.
    EXPECT_EQ(m_files.readPath(m_dir.file("small"), out, 4), FileUtils::ReadStatus::TooLarge);
    EXPECT_TRUE(out.empty());

    std::filesystem::create_directories(m_dir.file("folder"));
    // A link to its own name can never be resolved. The dangling link below must count as
    // Unreadable although its target is absent, because something does stand at that path.
    std::filesystem::create_symlink("loop", m_dir.file("loop"));
    std::filesystem::create_symlink("absent", m_dir.file("dangling"));
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so
    // readPath must turn it down without waiting.
    ASSERT_EQ(::mkfifo(m_dir.file("pipe").c_str(), 0644), 0);
    struct Case {
        const char* name;
        const char* cause;
    };
    for (const Case& c : {Case{"folder", "is a directory"}, Case{"loop", "cannot open"},
                          Case{"dangling", "cannot open"}, Case{"pipe", "not a regular file"}}) {
        // A new capture for each case, so a cause logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(m_files.readPath(m_dir.file(c.name), out), FileUtils::ReadStatus::Unreadable) << c.name;
        EXPECT_TRUE(log.contains({m_dir.file(c.name), c.cause})) << c.name;
    }
}

TEST_F(FileUtilsTest, SetAsideCopiesAreNumberedNeverOverwrittenAndTheNewestKept)
{
    const std::string path = m_dir.file("data/settings.plist");
    // Writes the file anew and moves it aside, returning the name of the copy. Each call needs the
    // fresh write because the move takes the file away.
    auto setAside = [&](const std::string& contents) {
        m_dir.write("data/settings.plist", contents);
        return m_files.setAside(path);
    };
    EXPECT_EQ(setAside("first"), path + ".corrupt");
    // The first copy has no number, so counting starts at 2.
    EXPECT_EQ(setAside("second"), path + ".2.corrupt");
    EXPECT_FALSE(std::filesystem::exists(path));

    // Copies far along the count (the thousandth and more) are never reused.
    m_dir.write("data/settings.plist.1000.corrupt", "thousandth");
    // The number follows the highest one present, 1000, even though 3 is still free. Filling gaps
    // would make a new copy look older than it is.
    EXPECT_EQ(setAside("next"), path + ".1001.corrupt");
    EXPECT_EQ(TempDirectory::read(path + ".1000.corrupt"), "thousandth");
    EXPECT_EQ(TempDirectory::read(path + ".1001.corrupt"), "next");

    // Only the newest five stay; names of other files are left alone.
    m_dir.write("data/settings.plist.backup", "mine");
    m_dir.write("data/settings.plist.x.corrupt", "not a copy number");
    // These become 1002 to 1005. With 1001 they make five, so the unnumbered copy, 2 and 1000 are
    // dropped as the oldest.
    for (int i = 0; i < 4; ++i) {
        setAside("more " + std::to_string(i));
    }
    EXPECT_EQ(
        filesIn(m_dir.file("data")),
        (std::vector<std::string>{"settings.plist.1001.corrupt", "settings.plist.1002.corrupt",
                                  "settings.plist.1003.corrupt", "settings.plist.1004.corrupt",
                                  "settings.plist.1005.corrupt", "settings.plist.backup", "settings.plist.x.corrupt"}));
    EXPECT_EQ(TempDirectory::read(path + ".1005.corrupt"), "more 3");

    LogCapture log;
    // The last call moved the file away, so nothing is left to set aside; the empty result reports
    // that failure.
    EXPECT_EQ(m_files.setAside(path), "");
    EXPECT_TRUE(log.contains({"cannot move", "settings.plist aside"}));
}

TEST_F(FileUtilsTest, RelativeWritePathsGoBelowTheWritableDirectory)
{
    ASSERT_TRUE(m_files.writeStringToFile("hello", "note.txt"));
    EXPECT_EQ(TempDirectory::read(m_dir.file("data/note.txt")), "hello");
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    LogCapture log;
    // A directory cannot be replaced by a file: the rename fails after the
    // temporary file was written in full.
    std::filesystem::create_directories(m_dir.file("out/busy"));
    m_dir.write("out/busy/inner.txt", "kept");
    EXPECT_FALSE(m_files.writeStringToFile("new", m_dir.file("out/busy")));
    EXPECT_TRUE(log.contains({"out/busy", "cannot write"}));
    EXPECT_EQ(TempDirectory::read(m_dir.file("out/busy/inner.txt")), "kept");
    // The temporary file must be removed when the rename fails, not just when it succeeds.
    EXPECT_EQ(filesIn(m_dir.file("out")), std::vector<std::string>{"busy"});

    // Missing parent folders of an absolute target are not created; the write fails instead.
    EXPECT_FALSE(m_files.writeStringToFile("new", m_dir.file("no/such/folder/file.txt")));
    EXPECT_TRUE(log.contains({"no/such/folder/file.txt", "cannot write"}));
}

TEST_F(FileUtilsTest, TheWriteObserverHearsOfEverySuccessfulWriteOnly)
{
    std::vector<std::string> heard;
    // The observer refers to a local variable, so m_files must not write once this test has
    // returned.
    m_files.setWriteObserver([&heard](const std::string& path) { heard.push_back(path); });
    ASSERT_TRUE(m_files.writeStringToFile("a", "settings.plist"));
    ASSERT_TRUE(m_files.writeDataToFile({1, 2}, "copy.db"));
    // A rename is reported once, under the new name. The two failures below add nothing to the
    // list.
    ASSERT_TRUE(m_files.renameFile("copy.db", "levels.db"));
    LogCapture log;
    EXPECT_FALSE(m_files.writeStringToFile("b", m_dir.file("no/such/folder/file.txt")));
    EXPECT_FALSE(m_files.renameFile("missing.db", "other.db"));
    const std::string data = m_files.getWritablePath();
    EXPECT_EQ(heard, (std::vector<std::string>{data + "settings.plist", data + "copy.db", data + "levels.db"}));
}

TEST_F(FileUtilsTest, AWritableDirectoryThatCannotBeCreatedIsReportedOnce)
{
    // A regular file where a parent folder is needed makes creating the directory fail, whatever
    // the user's permissions.
    m_dir.write("plain-file", "x");
    m_files.setWritablePath(m_dir.file("plain-file/data"));
    LogCapture log;
    EXPECT_EQ(m_files.getWritablePath(), m_dir.file("plain-file/data/"));
    EXPECT_EQ(m_files.getWritablePath(), m_dir.file("plain-file/data/"));
    // Two requests but one line: the failure is remembered, while the path is still returned with
    // its closing slash.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains({"cannot create the writable directory", "plain-file/data/"}));
    EXPECT_FALSE(m_files.writeStringToFile("lost?", "note.txt"));
    EXPECT_TRUE(log.contains({"cannot write", "plain-file/data/note.txt"}));
}

TEST_F(FileUtilsTest, RenamesFiles)
{
    const std::string from = m_dir.write("data/a.txt", "a");
    EXPECT_TRUE(m_files.renameFile(from, m_dir.file("data/b.txt")));
    EXPECT_EQ(TempDirectory::read(m_dir.file("data/b.txt")), "a");
    LogCapture log;
    // The first rename took the source away, so this one has nothing to move.
    EXPECT_FALSE(m_files.renameFile(from, m_dir.file("data/c.txt")));
    EXPECT_TRUE(log.contains({"a.txt", "cannot rename"}));
}

TEST_F(FileUtilsTest, WritableDirectoryFollowsOverrideThenEnvironment)
{
    // Points the home directory into the temporary one, so the default cases create their folders
    // there and not in the user's real home.
    ScopedEnv home("HOME", m_dir.file("home"));
    struct Case {
        std::optional<std::string> dataDir;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // PELMORA_DATA_DIR is used as it is, while XDG_DATA_HOME gets "pelmora/" added. An empty data
    // directory counts as unset, a closing slash is not doubled, and a relative XDG path is
    // ignored in favour of the home directory.
    const Case cases[] = {
        {m_dir.file("env-data"), m_dir.file("xdg"), m_dir.file("env-data") + "/"},
        {std::nullopt, m_dir.file("xdg"), m_dir.file("xdg") + "/pelmora/"},
        {std::string(), m_dir.file("xdg") + "/", m_dir.file("xdg") + "/pelmora/"},
        {std::nullopt, std::nullopt, m_dir.file("home") + "/.local/share/pelmora/"},
        {std::nullopt, std::string("relative"), m_dir.file("home") + "/.local/share/pelmora/"},
    };
    for (const Case& c : cases) {
        ScopedEnv dataDir("PELMORA_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // Made after the variables are set, and without the override that the fixture gives
        // m_files.
        FileUtils files;
        EXPECT_EQ(files.getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;

        files.setWritablePath(m_dir.file("flag/nested"));
        EXPECT_EQ(files.getWritablePath(), m_dir.file("flag/nested") + "/");
        EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("flag/nested")));
        // An empty path removes the override, so the environment decides again.
        files.setWritablePath("");
        EXPECT_EQ(files.getWritablePath(), c.expected);
    }
}

} // namespace
} // namespace pe
