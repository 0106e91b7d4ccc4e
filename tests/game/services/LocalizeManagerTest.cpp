#include "game/services/LocalizeManager.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/services/ServicesTestEnvironment.h"
#include "game/services/ThemeManager.h"
#include "support/TempDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// These IDs belong to the fixture's list, which names them in the order 1, 0, 5, 7. Position and
// ID differ on purpose, so a lookup that confuses the two is noticed.
constexpr LANG_INFO_TYPE kEnglish = 1;
constexpr LANG_INFO_TYPE kThai = 0;
constexpr LANG_INFO_TYPE kBroken = 5;
constexpr LANG_INFO_TYPE kUntranslated = 7;

// A theme whose only content is a "Font" section (or none).
class FontTheme : public ThemeManager {
public:
    // Stores the section as given. A null value stands for a theme without fonts.
    static pe::RefPtr<ThemeManager> make(pe::Value fonts)
    {
        FontTheme* theme = new FontTheme();
        theme->m_fonts = std::move(fonts);
        return pe::RefPtr<ThemeManager>::adopt(theme);
    }
    void setCurrentTheme(int) override {}
    std::string getValue(const std::string&, const std::string&) const override { return {}; }
    pe::Value getObject(const std::string&, const std::string&) const override { return {}; }
    pe::Value getDict(const std::string& path, const std::string& key) const override
    {
        // Answers only for the top-level "Font" key, so a request under another path or key gets a
        // null value.
        return path.empty() && key == "Font" ? m_fonts : pe::Value();
    }
    void playSFX(const std::string&, const std::string&) override {}
    void playSFX(const std::string&) override {}

private:
    pe::Value m_fonts;
};

// Creates a manager apart from the singleton, so each test can run setup() afresh over its own
// fixture and store. Whatever setup() depends on must be prepared before this call.
pe::RefPtr<LocalizeManager_impl> makeManager(ThemeManager* themes = nullptr)
{
    LocalizeManager_impl* manager = LocalizeManager_impl::create(themes);
    manager->setup();
    return pe::RefPtr<LocalizeManager_impl>::adopt(manager);
}

// The default of -1 separates "nothing stored" from Thai, whose ID is 0.
int storedLanguage()
{
    return pe::KeyValueStore::getInstance().getIntegerForKey(LocalizeManager_impl::kCurrentLanguageKey, -1);
}

// Writes to the store behind the manager's back, to prepare a start or to plant a value that would
// show an unwanted write.
void storeLanguage(int langID)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(LocalizeManager_impl::kCurrentLanguageKey, langID);
}

class LocalizeManagerTest : public ::testing::Test {
protected:
    ServicesTestEnvironment m_env{ServicesTestEnvironment::fixture("lang")};
};

TEST_F(LocalizeManagerTest, SetupListsLanguagesOnceEach)
{
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    const std::vector<_Lang_Info_> infos = localize->getLangInfos();
    // Later checks index up to 3, so a wrong size has to end the test here.
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[0].langID, kEnglish);
    EXPECT_EQ(infos[0].name, "English");
    EXPECT_EQ(infos[0].suffix, "en");
    EXPECT_EQ(infos[0].iconFileName, "en.png");
    EXPECT_EQ(infos[0].localizeFileName, "en.plist");
    EXPECT_EQ(infos[1].name, "Thai");
    // The second entry with ID 1 is dropped, the first kept.
    EXPECT_EQ(infos[2].langID, kBroken);
    EXPECT_EQ(infos[3].langID, kUntranslated);
    EXPECT_TRUE(m_env.loggedContaining("language ID 1 listed twice"));
    EXPECT_EQ(localize->getLocalizePath(), "lang");
    EXPECT_EQ(localize->getSystemFont(), "system:Tahoma");
}

struct DescriptorCase {
    int index;
    LANG_INFO_TYPE expected;
};

TEST_F(LocalizeManagerTest, DescriptorLookupsFallBackToTheFirstLanguage)
{
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    EXPECT_EQ(localize->getLangInfo(kThai).name, "Thai");
    EXPECT_EQ(localize->getLangInfo(kUntranslated).name, "Untranslated");
    EXPECT_EQ(localize->getLangInfo(42).name, "English");
    // Index 1 gives Thai although its ID is 0. With four languages, index 3 is the last valid one,
    // and 4, -1 and 1000 fall back to the first entry.
    const std::vector<DescriptorCase> cases = {
        {0, kEnglish}, {1, kThai}, {3, kUntranslated}, {4, kEnglish}, {-1, kEnglish}, {1000, kEnglish},
    };
    for (const DescriptorCase& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(localize->getLangInfoFromIndex(c.index).langID, c.expected);
    }
}

struct TextCase {
    std::string key;
    std::string expected;
};

TEST_F(LocalizeManagerTest, PlatformTableOverCommonTable)
{
    storeLanguage(static_cast<int>(kEnglish));
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    ASSERT_EQ(localize->getCurrentLanguge(), kEnglish);
    // The platform table is read from its folder without a line naming a
    // platform the program is not running on.
    EXPECT_FALSE(m_env.logged("Platform <android> Localize form lang/android/en.plist "));
    EXPECT_TRUE(m_env.logged("Common Localize form lang/en.plist "));
    const std::vector<TextCase> cases = {
        {"BOTH", "platform text"},
        {"ONLY_PLATFORM", "only on the platform"},
        {"ONLY_COMMON", "only in common"},
        // An empty platform entry does not hide the common one.
        {"BLANKED", "common text"},
        {"NOWHERE", "NOWHERE"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(localize->getLocalizedString(c.key, c.key), c.expected);
    }
    EXPECT_EQ(localize->getLocalizedString("NOWHERE", "fallback"), "fallback");
}

TEST_F(LocalizeManagerTest, StartsWithTheStoredLanguageOrLanguageZero)
{
    {
        pe::RefPtr<LocalizeManager_impl> localize = makeManager();
        // Nothing stored: language 0, whose tables are read.
        EXPECT_EQ(localize->getCurrentLanguge(), kThai);
        EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "สวัสดี");
        // Starting does not store anything.
        EXPECT_EQ(storedLanguage(), -1);
    }
    {
        // A stored language that is no longer listed keeps language 0, and
        // the texts are those of language 0 too.
        storeLanguage(42);
        pe::RefPtr<LocalizeManager_impl> localize = makeManager();
        EXPECT_EQ(localize->getCurrentLanguge(), kThai);
        EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "สวัสดี");
        // The unusable number stays in the store: falling back at the start does not overwrite the
        // player's setting.
        EXPECT_EQ(storedLanguage(), 42);
    }
}

// Stands outside the fixture because it needs an environment with a different language list, one
// without ID 0.
TEST(LocalizeManagerWithoutLanguageZeroTest, UnlistedLanguagesReadTheFirstLanguagesTables)
{
    ServicesTestEnvironment env(ServicesTestEnvironment::fixture("lang"), {"no-zero"});
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    // The current language is reported as 0 even though no entry has that ID, while the texts come
    // from the first entry, English.
    EXPECT_EQ(localize->getCurrentLanguge(), 0u);
    EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "Hello");
    EXPECT_EQ(localize->getLocalizedString("BOTH", "BOTH"), "platform text");
}

TEST_F(LocalizeManagerTest, ChangingLanguageStoresItAndReloadsBothTables)
{
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    m_env.clearLog();
    const _Lang_Info_ info = localize->setCurrentLanguge(kEnglish);
    EXPECT_EQ(info.name, "English");
    EXPECT_EQ(localize->getCurrentLanguge(), kEnglish);
    EXPECT_EQ(storedLanguage(), static_cast<int>(kEnglish));
    EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "Hello");
    EXPECT_EQ(localize->getLocalizedString("ONLY_PLATFORM", "x"), "only on the platform");
    EXPECT_EQ(m_env.log(), (std::vector<std::string>{"Common Localize form lang/en.plist "}));

    // The current language again: nothing is stored or read.
    storeLanguage(99);
    m_env.clearLog();
    localize->setCurrentLanguge(kEnglish);
    EXPECT_TRUE(m_env.log().empty());
    EXPECT_EQ(storedLanguage(), 99);

    // An unlisted language: the current one stays, nothing is stored or read,
    // and the descriptor looked up is the first language's.
    m_env.clearLog();
    EXPECT_EQ(localize->setCurrentLanguge(42).langID, kEnglish);
    EXPECT_EQ(localize->getCurrentLanguge(), kEnglish);
    EXPECT_EQ(storedLanguage(), 99);
    EXPECT_TRUE(m_env.log().empty());
}

TEST_F(LocalizeManagerTest, UnreadableTablesLeaveDefaultsNotTheOldLanguage)
{
    storeLanguage(static_cast<int>(kEnglish));
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    ASSERT_EQ(localize->getLocalizedString("ONLY_PLATFORM", "x"), "only on the platform");

    // Thai's platform table is truncated: it is dropped, not kept from English.
    localize->setCurrentLanguge(kThai);
    EXPECT_TRUE(m_env.loggedContaining("lang/android/th.plist is damaged and is skipped"));
    EXPECT_TRUE(localize->getPlatformDict().isNull());
    EXPECT_EQ(localize->getLocalizedString("ONLY_PLATFORM", "x"), "x");
    EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "สวัสดี");

    // A truncated common table reads as an empty one.
    localize->setCurrentLanguge(kBroken);
    EXPECT_TRUE(m_env.loggedContaining("lang/broken.plist is damaged and is skipped"));
    ASSERT_TRUE(localize->getCommonDict().isDictionary());
    EXPECT_EQ(localize->getCommonDict().size(), 0u);
    EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "HELLO");

    // No files at all: every text is its default.
    localize->setCurrentLanguge(kUntranslated);
    EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "HELLO");
    EXPECT_EQ(localize->getCurrentLanguge(), kUntranslated);
}

struct FontCase {
    const char* name;
    // "-" for a theme without a "Font" section; "" for a section without "Locale".
    std::string locale;
    std::string title;
    std::string message;
};

TEST_F(LocalizeManagerTest, FontsComeFromTheThemeWhenItsLocaleFits)
{
    // The current language is Thai ("th").
    const std::vector<FontCase> cases = {
        {"no theme fonts", "-", "FallbackTitle.ttf", "FallbackMessage.ttf"},
        {"no locale", "", "ThemeTitle.ttf", ""},
        {"all", "all", "ThemeTitle.ttf", ""},
        {"own suffix", "th", "ThemeTitle.ttf", ""},
        {"list with suffix", "en,th,ja", "ThemeTitle.ttf", ""},
        {"list without suffix", "en,ja", "FallbackTitle.ttf", "FallbackMessage.ttf"},
        {"other case", "TH", "FallbackTitle.ttf", "FallbackMessage.ttf"},
        {"blank before suffix", "en, th", "FallbackTitle.ttf", "FallbackMessage.ttf"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        pe::Value fonts;
        // For "-" the value stays null, so the theme reports no "Font" section at all.
        if (c.locale != "-") {
            pe::ValueDictionary section;
            section.set("Title", "ThemeTitle.ttf");
            if (!c.locale.empty()) {
                // Left out for the empty locale, because a section without the key counts as
                // fitting every language.
                section.set("Locale", c.locale);
            }
            fonts = pe::Value(std::move(section));
        }
        pe::RefPtr<ThemeManager> theme = FontTheme::make(fonts);
        // The theme is passed at creation, so each case needs its own manager. It is declared
        // before the manager and so is destroyed after it.
        pe::RefPtr<LocalizeManager_impl> localize = makeManager(theme.get());
        ASSERT_EQ(localize->getCurrentLanguge(), kThai);
        EXPECT_EQ(localize->getTitleFont(), c.title);
        // The section has no "Message" entry, and a fitting theme then gives an empty font instead
        // of the fallback. The theme is chosen as a whole, not key by key. The list "en, th" does
        // not fit because its second item is " th" with the blank included.
        EXPECT_EQ(localize->getMessageFont(), c.message);
    }
}

TEST_F(LocalizeManagerTest, ALanguagesOwnFontsStandBeforeTheFallbackButNotBeforeTheTheme)
{
    // English lists its own title font (and no message font); its duplicate
    // entry's fonts are dropped with the entry.
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    localize->setCurrentLanguge(kEnglish);
    EXPECT_EQ(localize->getTitleFont(), "EnglishTitle.ttf");
    // Title and message are settled separately here: English has its own title font, but its
    // message font still comes from the fallback.
    EXPECT_EQ(localize->getMessageFont(), "FallbackMessage.ttf");
    localize->setCurrentLanguge(kThai);
    // Going back to Thai must not carry over the English title font.
    EXPECT_EQ(localize->getTitleFont(), "FallbackTitle.ttf");

    pe::ValueDictionary section;
    section.set("Title", "ThemeTitle.ttf");
    section.set("Locale", "en");
    pe::RefPtr<ThemeManager> theme = FontTheme::make(pe::Value(std::move(section)));
    pe::RefPtr<LocalizeManager_impl> themed = makeManager(theme.get());
    themed->setCurrentLanguge(kEnglish);
    // The same language now has both a theme font and its own font, and the theme's wins because
    // its locale "en" matches.
    EXPECT_EQ(themed->getTitleFont(), "ThemeTitle.ttf");
}

// Language lists that give no languages: missing, truncated, empty.
class BadLanguageListTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BadLanguageListTest, GivesDefaultsAndAnEmptyDescriptor)
{
    pe::test::TempDirectory empty;
    const bool missing = GetParam() == "missing";
    // The list's folder alone as the root: a damaged list with no other one
    // behind it in the search.
    ServicesTestEnvironment env(missing ? empty.path() : ServicesTestEnvironment::fixture("lang/" + GetParam()));
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();

    EXPECT_TRUE(env.loggedContaining("localizes.plist lists no languages"));
    EXPECT_TRUE(localize->getLangInfos().empty());
    for (const _Lang_Info_& info :
         {localize->getLangInfo(3), localize->getLangInfoFromIndex(0), localize->setCurrentLanguge(2)}) {
        EXPECT_EQ(info.langID, 0u);
        EXPECT_EQ(info.name, "");
        EXPECT_EQ(info.localizeFileName, "");
    }
    EXPECT_EQ(localize->getCurrentLanguge(), 0u);
    EXPECT_EQ(storedLanguage(), -1);
    EXPECT_EQ(localize->getLocalizedString("HELLO", "HELLO"), "HELLO");
    // Only the empty list still names fallback fonts.
    EXPECT_EQ(localize->getTitleFont(), GetParam() == "empty" ? "FallbackTitle.ttf" : "");
    EXPECT_EQ(localize->getMessageFont(), "");
}

// The parameter itself becomes the end of the test name, so a new value may contain only
// characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(LanguageLists, BadLanguageListTest, ::testing::Values("missing", "corrupt", "empty"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A damaged list found first (here in a search path, as one in an --assets
// folder would be) hid the sound one behind it: it is skipped, said once,
// and the next one's languages are used.
TEST(DamagedLanguageListTest, IsSkippedForTheNextListInTheSearch)
{
    ServicesTestEnvironment env(ServicesTestEnvironment::fixture("lang"), {"corrupt"});
    std::vector<std::string> notices;
    const pe::LogSink previous = pe::setNoticeSink([&](const std::string& line) { notices.push_back(line); });
    pe::RefPtr<LocalizeManager_impl> localize = makeManager();
    pe::setNoticeSink(previous);
    EXPECT_FALSE(localize->getLangInfos().empty());
    EXPECT_EQ(localize->getLangInfo(kEnglish).name, "English");
    // (The fixture's Thai platform table, read for the language chosen at
    // the start, is damaged too, and said as well.)
    const auto list = std::count_if(notices.begin(), notices.end(), [](const std::string& line) {
        return line.find("localizes.plist is damaged") != std::string::npos;
    });
    EXPECT_EQ(list, 1) << ::testing::PrintToString(notices);
    EXPECT_NE(notices[0].find("corrupt/localizes.plist is damaged and is skipped; using "
                              + ServicesTestEnvironment::fixture("lang") + "/localizes.plist"),
              std::string::npos)
        << ::testing::PrintToString(notices);
}

TEST_F(LocalizeManagerTest, TheSingletonIsMadeOnce)
{
    // Other tests of this process may have made it already, over other
    // fixtures, so only its identity is checked here; setup() is tested above.
    LocalizeManager* localize = LocalizeManager::getInstance();
    ASSERT_NE(localize, nullptr);
    EXPECT_EQ(LocalizeManager::getInstance(), localize);
}

} // namespace
