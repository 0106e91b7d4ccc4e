#include "engine/io/SaveWriter.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pe {
namespace {

using test::LogCapture;
using test::TempDirectory;

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test has a writer of its own, so counts start at zero.
class SaveWriterTest : public ::testing::Test {
protected:
    void TearDown() override { FileUtils::getInstance().setWriteObserver({}); }

    TempDirectory m_dir;
    SaveWriter m_writer;
};

TEST_F(SaveWriterTest, SubmitReturnsAtOnceAndFlushWaitsForTheFile)
{
    const std::string target = m_dir.file("settings.plist");
    m_writer.submit(target, "first");
    m_writer.flush();
    EXPECT_EQ(TempDirectory::read(target), "first");
    EXPECT_FALSE(m_writer.isBusy());
    EXPECT_EQ(filesIn(m_dir.path()), std::vector<std::string>{"settings.plist"}) << "no temporary file is left";
}

// Many changes of one file while the writer is busy on the disk: the file
// ends with the newest, is never written with an older one after a newer
// one, and the changes that waited behind a newer one were never written.
TEST_F(SaveWriterTest, OnlyTheNewestWaitingContentsOfAFileAreWritten)
{
    const std::string target = m_dir.file("settings.plist");
    const std::string other = m_dir.file("app.plist");
    std::vector<std::string> written;
    FileUtils::getInstance().setWriteObserver([&](const std::string& path) { written.push_back(path); });
    constexpr int kVersions = 1000;
    for (int i = 1; i <= kVersions; ++i) {
        m_writer.submit(target, "version " + std::to_string(i));
        if (i == 1)
            m_writer.submit(other, "description");
    }
    m_writer.flush();
    EXPECT_EQ(TempDirectory::read(target), "version " + std::to_string(kVersions));
    EXPECT_EQ(TempDirectory::read(other), "description");
    EXPECT_EQ(m_writer.getSubmittedCount(), std::uint64_t(kVersions + 1));
    const auto targetWrites = std::count(written.begin(), written.end(), target);
    EXPECT_GE(targetWrites, 1);
    // A durable write takes far longer than a thousand hand-overs.
    EXPECT_LT(targetWrites, kVersions) << "every version was written: nothing waiting was replaced";
    EXPECT_EQ(std::count(written.begin(), written.end(), other), 1);
}

// A failure is logged on the thread that reports, the first one also said
// to the person running the program; the next ones only logged.
TEST_F(SaveWriterTest, AFailedWriteIsLoggedAndTheFirstIsSaidOnce)
{
    LogCapture log;
    std::vector<std::string> notices;
    const LogSink previous = setNoticeSink([&](const std::string& line) { notices.push_back(line); });
    const std::string missing = m_dir.file("gone/settings.plist");
    m_writer.submit(missing, "lost");
    m_writer.flush();
    m_writer.submit(m_dir.file("gone/app.plist"), "lost too");
    m_writer.flush();
    setNoticeSink(previous);
    EXPECT_EQ(m_writer.getFailedCount(), 2u);
    EXPECT_TRUE(log.contains({"FileUtils: cannot write", missing, "cannot create a temporary file"}));
    EXPECT_EQ(log.count("FileUtils: cannot write"), 2u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("progress will not be saved: cannot write to "), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(m_dir.file("gone/")), std::string::npos) << notices[0];
}

// A write that finished is reported only when the main thread asks: the
// writer thread itself never logs or calls the observer.
TEST_F(SaveWriterTest, OutcomesAreReportedOnlyByReportOrFlush)
{
    std::vector<std::string> written;
    FileUtils::getInstance().setWriteObserver([&](const std::string& path) { written.push_back(path); });
    const std::string target = m_dir.file("settings.plist");
    m_writer.submit(target, "saved");
    while (m_writer.isBusy()) {
    }
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(TempDirectory::read(target), "saved");
    m_writer.report();
    EXPECT_EQ(written, std::vector<std::string>{target});
}

// Destroying a writer finishes what is waiting.
TEST_F(SaveWriterTest, TheWriterFinishesItsWritesBeforeItStops)
{
    const std::string target = m_dir.file("settings.plist");
    {
        SaveWriter writer;
        for (int i = 0; i < 20; ++i)
            writer.submit(m_dir.file("file" + std::to_string(i)), "contents");
        writer.submit(target, "last");
    }
    EXPECT_EQ(TempDirectory::read(target), "last");
    EXPECT_EQ(TempDirectory::read(m_dir.file("file19")), "contents");
}

} // namespace
} // namespace pe
