/*
 * Runs the theme checker on a theme written to a temporary asset folder and looks up its findings
 * by message text and line. SetUp lays out what the theme may refer to, two sheets and one sound,
 * so that good and bad references can be told apart. The checker's third argument names screens
 * that are still pending; missing keys read by them are kept as findings but flagged.
 */
#include "assets/ThemeChecker.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using assets::ThemeChecker;

constexpr const char* kSheet = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                               "<key>cell.png</key><dict/><key>coin.png</key><dict/></dict></dict></plist>";

// A theme with a few faults, one a line, so the lines in the findings can
// be told apart.
constexpr const char* kTheme = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>ID</key>
	<string>one</string>
	<key>Textures</key>
	<array>
		<string>sheet</string>
	</array>
	<key>SFX</key>
	<dict>
		<key>BTN_TOUCH</key>
		<string>sounds/ok.wav</string>
		<key>COIN_TOUCH</key>
		<string>sounds/gone.wav</string>
	</dict>
	<key>Game</key>
	<dict>
		<key>Cell</key>
		<dict>
			<key>Sprite</key>
			<string>cell.png</string>
		</dict>
		<key>HintGuide</key>
		<string>ghost.png</string>
		<key>Background</key>
		<string>204060</string>
		<key>LevelLabel</key>
		<dict>
			<key>Offset</key>
			<string>10</string>
			<key>TextColor</key>
			<string>#FFFFFFFF</string>
			<key>Anchor</key>
			<string>middle</string>
		</dict>
	</dict>
</dict>
</plist>
)";

class ThemeCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("assets/sd/sheet.plist", kSheet);
        m_dir.write("assets/hd/sheet.plist", kSheet);
        // Four bytes and no sound in them: the checks here need the file to exist, not to play.
        m_dir.write("assets/sounds/ok.wav", "RIFF");
        m_theme = m_dir.write("assets/themes/one.plist", kTheme);
    }

    // The findings whose message holds `text`.
    std::vector<ThemeChecker::Finding> matching(const std::vector<ThemeChecker::Finding>& all, const std::string& text)
    {
        std::vector<ThemeChecker::Finding> found;
        std::copy_if(all.begin(), all.end(), std::back_inserter(found),
                     [&](const auto& f) { return f.message.find(text) != std::string::npos; });
        return found;
    }

    // ASSERT_EQ leaves this helper only, not the calling test, so one lookup that fails does not
    // hide the others. It also keeps found[0] from being read when nothing matched.
    void expectOneAt(const std::vector<ThemeChecker::Finding>& all, const std::string& text, int line)
    {
        const auto found = matching(all, text);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_EQ(found[0].line, line) << text;
    }

    pe::test::TempDirectory m_dir;
    std::string m_theme;
};

TEST_F(ThemeCheckerTest, EachFaultIsReportedOnceAtItsLine)
{
    const auto findings = ThemeChecker::check(m_theme, {m_dir.file("assets")});
    expectOneAt(findings, "\"ID\" is not an integer: one", 4);
    expectOneAt(findings, "the sound file sounds/gone.wav is in no asset folder", 14);
    expectOneAt(findings, "sprite frame ghost.png is in no sd sheet", 24);
    expectOneAt(findings, "\"Game:Background\" has six digits", 26);
    expectOneAt(findings, "\"Game:LevelLabel:Offset\" is not a point x,y: 10", 30);
    expectOneAt(findings, "\"Game:LevelLabel:Anchor\" is neither an anchor name", 34);
    // A missing key is reported at its section; a missing section at the
    // nearest section there is.
    expectOneAt(findings, "missing key \"Game\" \"PlayField\"", 17);
    expectOneAt(findings, "missing section \"Game:Arrow\" (read by the coins)", 17);
    expectOneAt(findings, "missing key \"\" \"Name\"", 1);
    // What is right is not reported.
    EXPECT_TRUE(matching(findings, "cell.png").empty());
    EXPECT_TRUE(matching(findings, "TextColor").empty());
    EXPECT_TRUE(matching(findings, "ok.wav").empty());
    EXPECT_TRUE(std::none_of(findings.begin(), findings.end(), [](const auto& f) { return f.pending; }));
}

TEST_F(ThemeCheckerTest, KeysOfPendingScreensAreSetApartAndBrokenFilesRefused)
{
    const auto findings = ThemeChecker::check(m_theme, {m_dir.file("assets")}, {"the game scene"});
    const auto playField = matching(findings, "missing key \"Game\" \"PlayField\"");
    ASSERT_EQ(playField.size(), 1u);
    // PlayField is missing and read by a pending screen, so it is flagged. ghost.png is a wrong
    // value that is present in the theme, and it stays an ordinary finding.
    EXPECT_TRUE(playField[0].pending);
    EXPECT_FALSE(matching(findings, "ghost.png")[0].pending);

    const auto broken = ThemeChecker::check(m_dir.write("broken.plist", "<plist><dict><key>ID</key>"), {});
    // A file that cannot be parsed gives a single finding, not a list of missing keys.
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].message, "not a property list with a dictionary at its root");
    EXPECT_EQ(ThemeChecker::check(m_dir.file("missing.plist"), {})[0].message, "cannot read the file");
}

} // namespace
