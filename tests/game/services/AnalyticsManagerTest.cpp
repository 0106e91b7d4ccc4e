/*
 * Checks where analytics calls end up. With no plugin installed, each call becomes one JSON line
 * appended to a file in the writable directory and is also written to the log; with a plugin
 * installed, the calls go to it and no file appears. The manager is a shared singleton, so the
 * fixture clears the plugin and points the writable path at a temporary directory before each
 * test. Several tests prepare the file beforehand to check appending, a record cut short, a
 * symbolic link and rotation. The last part checks the JSON string quoting by itself.
 */
#include "game/services/AnalyticsManager.h"
#include "engine/io/FileUtils.h"
#include "game/services/AnalyticsJsonLinesPlugin.h"
#include "game/services/AnalyticsPlugin.h"
#include "game/services/JsonText.h"
#include "game/services/ServicePlugins.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Both the writable path and the installed plugin are process-wide, so each test starts by setting
// them afresh.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pe::FileUtils::getInstance().setWritablePath(m_dir.slashed());
        ServicePlugins::setAnalytics(nullptr);
    }
    // Runs before the temporary directory member is destroyed, so the path does not outlast the
    // directory.
    void TearDown() override { pe::FileUtils::getInstance().setWritablePath(""); }

    // Reads the file again on every call, so it shows what is on disk at that moment.
    std::vector<std::string> records() const { return m_dir.lines(AnalyticsJsonLinesPlugin::kFileName); }

    pe::test::TempDirectory m_dir;
    pe::test::LogCapture m_log;
};

TEST_F(AnalyticsManagerTest, EveryKindOfRecordIsOneJsonLine)
{
    AnalyticsManager* analytics = AnalyticsManager::getInstance();
    ASSERT_EQ(analytics, AnalyticsManager::getInstance());
    analytics->logScreen("Main Menu");
    analytics->logEvent("Puzzles", "Select", "level #", 17);
    // The quotes in the description must come out escaped; the backslashes in the raw string below
    // are literal characters of the expected line.
    analytics->logException("disk \"full\"", true);
    analytics->logTiming("Load", 250, "Board", "Level");
    analytics->logSocial("Facebook", "Login", "me");

    const std::vector<std::string> expected = {
        R"({"type":"screen","name":"Main Menu"})",
        R"({"type":"event","category":"Puzzles","action":"Select","label":"level #","value":17})",
        R"({"type":"exception","description":"disk \"full\"","fatal":true})",
        R"({"type":"timing","category":"Load","interval":250,"name":"Board","label":"Level"})",
        R"({"type":"social","network":"Facebook","action":"Login","target":"me"})",
    };
    // Compares the whole list, so a missing, extra or reordered record fails as well as a wrong
    // one.
    EXPECT_EQ(records(), expected);
    // Each record is logged as well.
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(m_log.lines().begin(), m_log.lines().end(), "Analytics: " + line), m_log.lines().end())
            << line;
    }
}

TEST_F(AnalyticsManagerTest, RecordsAppendToEarlierOnes)
{
    // The earlier record ends with a newline, so the next one can follow directly without a blank
    // line between them.
    m_dir.write(AnalyticsJsonLinesPlugin::kFileName, "{\"type\":\"screen\",\"name\":\"Before\"}\n");
    AnalyticsManager::getInstance()->logEvent("Game", "Solved", "Level", -3);
    EXPECT_EQ(records(), (std::vector<std::string>{
                             R"({"type":"screen","name":"Before"})",
                             R"({"type":"event","category":"Game","action":"Solved","label":"Level","value":-3})",
                         }));
}

TEST_F(AnalyticsManagerTest, AFileCutShortGetsTheNextRecordOnANewLine)
{
    // The second record stops in the middle and has no newline. Without a line break first, the
    // next record would be glued to the fragment and both would be unreadable; instead the
    // fragment keeps a line of its own.
    m_dir.write(AnalyticsJsonLinesPlugin::kFileName, "{\"type\":\"screen\",\"name\":\"Whole\"}\n{\"type\":\"scr");
    AnalyticsManager::getInstance()->logScreen("Next");
    EXPECT_EQ(records(), (std::vector<std::string>{R"({"type":"screen","name":"Whole"})", R"({"type":"scr)",
                                                   R"({"type":"screen","name":"Next"})"}));
}

TEST_F(AnalyticsManagerTest, ALinkInThePlaceOfTheFileIsNotFollowed)
{
    const std::string victim = m_dir.write("elsewhere/passwd", "root:x:0:0\n");
    // The link stands exactly where the record file would be, so a plain open for appending would
    // write into its target.
    std::filesystem::create_symlink(victim, m_dir.file(AnalyticsJsonLinesPlugin::kFileName));
    AnalyticsManager::getInstance()->logScreen("Main Menu");
    // The target must keep its exact content, which shows that the record was not written through
    // the link.
    EXPECT_EQ(pe::test::TempDirectory::read(victim), "root:x:0:0\n");
    EXPECT_TRUE(m_log.contains({"cannot open", "symbolic link, which is not followed"}));
}

TEST_F(AnalyticsManagerTest, AFullFileIsRotated)
{
    const std::string old(AnalyticsJsonLinesPlugin::kMaxFileBytes, 'o');
    // An older rotated file is already there, so the rotation has to replace it and not merely
    // rename into a free place.
    m_dir.write(AnalyticsJsonLinesPlugin::kRotatedFileName, "the rotation before\n");
    // One byte is dropped for the newline, which makes the file exactly kMaxFileBytes long;
    // reaching the limit is already enough to rotate.
    m_dir.write(AnalyticsJsonLinesPlugin::kFileName, old.substr(0, old.size() - 1) + "\n");
    AnalyticsManager::getInstance()->logScreen("Fresh");
    EXPECT_EQ(records(), std::vector<std::string>{R"({"type":"screen","name":"Fresh"})"});
    // The size matches the full file, not the short text written before, so the old rotated file
    // is gone.
    EXPECT_EQ(pe::test::TempDirectory::read(m_dir.file(AnalyticsJsonLinesPlugin::kRotatedFileName)).size(), old.size());

    // Just below the limit the file still grows.
    m_dir.write(AnalyticsJsonLinesPlugin::kFileName, old.substr(0, old.size() - 2) + "\n");
    // The file is now one byte under the limit, and the new record takes it past. It is still
    // appended, because the size is judged before the write and not by what the write would add.
    AnalyticsManager::getInstance()->logScreen("Appended");
    EXPECT_EQ(records().back(), R"({"type":"screen","name":"Appended"})");
    // The long line and the new record; a rotation would have left only one.
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(AnalyticsManagerTest, UnwritableDirectoryIsLoggedNotFatal)
{
    // A writable "directory" that is really a file cannot hold the record file.
    m_dir.write("plain-file", "x");
    pe::FileUtils::getInstance().setWritablePath(m_dir.file("plain-file") + "/");
    // Drops anything logged so far, so the report found below must come from the call that
    // follows.
    m_log.clear();
    AnalyticsManager::getInstance()->logScreen("Game Main");
    bool reported = false;
    for (const std::string& line : m_log.lines()) {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        reported = reported || line.rfind("Analytics: cannot", 0) == 0;
    }
    EXPECT_TRUE(reported);
}

// Records what reaches the plugin, to show the manager forwards unchanged.
class RecordingPlugin : public AnalyticsPlugin {
public:
    // Writes into the test's own vector, so the calls can still be read after the plugin is gone.
    // The vector must outlive the plugin.
    explicit RecordingPlugin(std::vector<std::string>& calls) : m_calls(calls) {}
    void init(const pe::ValueDictionary* configuration) override
    {
        // Keeps only whether a configuration was passed, not what it held.
        m_calls.push_back(configuration ? "init(config)" : "init(null)");
    }
    void logScreen(const std::string& name) override { m_calls.push_back("screen " + name); }
    void logEvent(const std::string& c, const std::string& a, const std::string& l, int v) override
    {
        // The arguments are joined in the order received, so two swapped ones would change the
        // text.
        m_calls.push_back("event " + c + "/" + a + "/" + l + "/" + std::to_string(v));
    }
    void logException(const std::string& d, bool fatal) override
    {
        // The suffix appears only for fatal exceptions, so both values of the flag can be told
        // apart.
        m_calls.push_back("exception " + d + (fatal ? " fatal" : ""));
    }
    void logTiming(const std::string& c, int i, const std::string& n, const std::string& l) override
    {
        m_calls.push_back("timing " + c + "/" + std::to_string(i) + "/" + n + "/" + l);
    }
    void logSocial(const std::string& n, const std::string& a, const std::string& t) override
    {
        m_calls.push_back("social " + n + "/" + a + "/" + t);
    }

private:
    std::vector<std::string>& m_calls;
};

TEST_F(AnalyticsManagerTest, AnInstalledPluginReplacesTheStandIn)
{
    std::vector<std::string> calls;
    AnalyticsManager* analytics = AnalyticsManager::getInstance();
    // Ownership passes to ServicePlugins. The manager pointer was fetched earlier and is not
    // fetched again, so installing a plugin also affects callers that already hold the manager.
    ServicePlugins::setAnalytics(std::make_unique<RecordingPlugin>(calls));
    analytics->init();
    analytics->logScreen("Level Select Dialog");
    analytics->logEvent("Board", "Restart", "Level", 4);
    analytics->logException("oops", false);
    analytics->logTiming("T", 5, "N", "L");
    analytics->logSocial("S", "A", "T");
    // Removes the plugin while the vector it refers to still exists.
    ServicePlugins::setAnalytics(nullptr);

    EXPECT_EQ(calls,
              (std::vector<std::string>{"init(null)", "screen Level Select Dialog", "event Board/Restart/Level/4",
                                        "exception oops", "timing T/5/N/L", "social S/A/T"}));
    // The plugin takes the place of the file writer; the two do not run side by side.
    EXPECT_TRUE(records().empty());
}

// Holds std::string and not a C string, so that a text can contain a null byte.
struct QuoteCase {
    std::string text;
    std::string json;
};

TEST(JsonTextTest, QuotedEscapesWhatJsonRequires)
{
    const std::vector<QuoteCase> cases = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\nnext\ttab\r", R"("line\nnext\ttab\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {"/", R"("/")"},
        // Well-formed UTF-8 passes through: Thai, an emoji.
        {"\xE0\xB8\x81\xF0\x9F\x98\x80", "\"\xE0\xB8\x81\xF0\x9F\x98\x80\""},
        // A stray continuation byte, a cut sequence, an overlong "/" and a
        // surrogate each become U+FFFD per bad byte.
        {"\x80", "\"\xEF\xBF\xBD\""},
        {"a\xE0\xB8", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const QuoteCase& c : cases) {
        // Names the failing case by its expected output, as the loop has no other label.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonText::quoted(c.text), c.json);
    }
}

} // namespace
