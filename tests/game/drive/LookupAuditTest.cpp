/*
 * Makes lookups that succeed and lookups that fail through the theme and language managers, then
 * checks what the LookupAudit singleton recorded. The managers report to it themselves, so the
 * tests only call the ordinary getters. Both tests load a manager from a fixture folder first and
 * then reset the audit, so that the counts cover only the lookups written out in the test.
 */
#include "game/drive/LookupAudit.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/services/ServicesTestEnvironment.h"
#include "game/services/ThemeManager_impl.h"

#include <gtest/gtest.h>

namespace {

// Turns the process-wide recorder on for one test and leaves it off and empty.
class LookupAuditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied before it is switched on, so nothing from an earlier test is counted. The
        // context gives the theme and language printed with a miss.
        LookupAudit::getInstance().reset();
        LookupAudit::getInstance().setEnabled(true);
        LookupAudit::getInstance().setContext("Forest", "English");
    }
    void TearDown() override
    {
        LookupAudit::getInstance().setEnabled(false);
        LookupAudit::getInstance().reset();
    }
};

TEST_F(LookupAuditTest, ThemeLookupsThatFindNothingAreMissesWithTheirSectionAndKey)
{
    ServicesTestEnvironment env(ServicesTestEnvironment::fixture("theme"));
    ThemeManager_impl* manager = ThemeManager_impl::create();
    manager->setup();
    pe::RefPtr<ThemeManager> themes = pe::RefPtr<ThemeManager>::adopt(manager);
    themes->setCurrentTheme(1); // Forest
    LookupAudit& audit = LookupAudit::getInstance();
    // Drops whatever loading and choosing the theme may have recorded; the exact counts below rely
    // on it.
    audit.reset();

    EXPECT_EQ(themes->getString("Game:Cell", "Sprite"), "cell.png");
    EXPECT_TRUE(themes->getArray("Game", "Decor").isArray());
    EXPECT_TRUE(audit.misses().empty());
    EXPECT_EQ(audit.lookupCount(), 2u);

    // Absent key; a path component that is missing (the lookup still reads
    // "Sprite" of "Game", but the theme lacks what was asked for); a getDict
    // whose text names no file.
    EXPECT_EQ(themes->getString("Game:Cell", "Shadow"), "");
    EXPECT_EQ(themes->getString("Game:Nowhere", "Sprite"), "game-sprite");
    EXPECT_TRUE(themes->getDict("Game", "Sprite").isNull());
    const std::vector<LookupAudit::Miss> misses = audit.misses();
    // The misses are not in the order of the calls: the getDict() one came last but stands first,
    // since "Game" sorts before "Game:Cell" and "Game:Nowhere".
    ASSERT_EQ(misses.size(), 3u);
    EXPECT_EQ(misses[0].section, "Game");
    EXPECT_EQ(misses[0].key, "Sprite (file game-sprite)");
    EXPECT_EQ(misses[1].section, "Game:Cell");
    EXPECT_EQ(misses[1].key, "Shadow");
    EXPECT_EQ(misses[2].section, "Game:Nowhere");
    EXPECT_EQ(misses[2].theme, "Forest");
    // rfind() finds the last "audit: ", so only the closing line is compared. Its 5 lookups are
    // the 2 that succeeded and the 3 that missed.
    EXPECT_EQ(audit.report().substr(audit.report().rfind("audit: ")), "audit: 5 lookups, 3 missing\n");
}

TEST_F(LookupAuditTest, TextsMissingFromBothTablesAreMissesOnceEach)
{
    ServicesTestEnvironment env(ServicesTestEnvironment::fixture("lang"));
    LocalizeManager_impl* manager = LocalizeManager_impl::create(nullptr);
    manager->setup();
    pe::RefPtr<LocalizeManager_impl> localize = pe::RefPtr<LocalizeManager_impl>::adopt(manager);
    LookupAudit& audit = LookupAudit::getInstance();
    audit.reset();

    localize->getLocalizedString("NOT_THERE", "NOT_THERE");
    // Asking again raises the lookup count to 2 but adds no second miss.
    localize->getLocalizedString("NOT_THERE", "NOT_THERE");
    ASSERT_EQ(audit.misses().size(), 1u);
    EXPECT_EQ(audit.misses()[0].kind, "text");
    EXPECT_EQ(audit.lookupCount(), 2u);
    EXPECT_EQ(audit.report(), "audit: missing text \"NOT_THERE\" (theme \"Forest\", language \"English\")\n"
                              "audit: 2 lookups, 1 missing\n");

    // Off, nothing is counted.
    audit.setEnabled(false);
    localize->getLocalizedString("ALSO_NOT_THERE", "x");
    // Still the 2 from before: switching the audit off stops the counting but does not clear it.
    EXPECT_EQ(audit.lookupCount(), 2u);
}

} // namespace
