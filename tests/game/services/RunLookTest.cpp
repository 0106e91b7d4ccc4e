/*
 * Checks that a theme or language chosen for one run overrides the stored choice without being
 * written to the key-value store. Names and numeric IDs are resolved against the shipped lists,
 * then choices are set, the services reset and the managers asked what they use. RunLook keeps the
 * choices across resetServices(), so the fixture has to clear them itself.
 */
#include "game/services/RunLook.h"

#include "engine/io/KeyValueStore.h"
#include "game/services/LocalizeManager.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/services/ThemeManager.h"
#include "game/services/ThemeManager_impl.h"
#include "support/ShippedStageTest.h"

#include <gtest/gtest.h>

namespace {

class RunLookTest : public pe::test::ShippedStageTest {
protected:
    void TearDown() override
    {
        // Left set, these choices would decide the theme and language of later tests in the same
        // process.
        RunLook::setTheme(std::nullopt);
        RunLook::setLanguage(std::nullopt);
        ShippedStageTest::TearDown();
    }
};

TEST_F(RunLookTest, ThemesAndLanguagesAreFoundByNameOrID)
{
    EXPECT_EQ(RunLook::findTheme("classic"), 1);
    EXPECT_EQ(RunLook::findTheme("contrast"), 2);
    EXPECT_EQ(RunLook::findTheme("2"), 2);
    std::string known;
    // Names match by exact case, and a failed lookup fills known with the names and IDs that would
    // have worked.
    EXPECT_EQ(RunLook::findTheme("Contrast", &known), std::nullopt);
    EXPECT_EQ(known, "classic (1), contrast (2)");
    EXPECT_EQ(RunLook::findTheme("3"), std::nullopt);
    EXPECT_EQ(RunLook::findTheme("-1"), std::nullopt);
    EXPECT_EQ(RunLook::findTheme(""), std::nullopt);

    EXPECT_EQ(RunLook::findLanguage("en"), 0);
    EXPECT_EQ(RunLook::findLanguage("th"), 1);
    EXPECT_EQ(RunLook::findLanguage("es"), 2);
    EXPECT_EQ(RunLook::findLanguage("ja"), 3);
    EXPECT_EQ(RunLook::findLanguage("3"), 3);
    // known still holds the theme list here, and the lookup replaces it instead of appending.
    EXPECT_EQ(RunLook::findLanguage("jp", &known), std::nullopt);
    EXPECT_EQ(known, "en (0), th (1), es (2), ja (3)");
}

TEST_F(RunLookTest, TheChoiceOfARunStandsForTheStoredOneAndIsNeverStored)
{
    pe::KeyValueStore& store = pe::KeyValueStore::getInstance();
    store.setIntegerForKey(ThemeManager_impl::kCurrentThemeKey, 1);
    store.setIntegerForKey(LocalizeManager_impl::kCurrentLanguageKey, 2);
    RunLook::setTheme(2);
    RunLook::setLanguage(3);
    // Comes after the stored values and the run's choices, so the managers start from both.
    resetServices();

    EXPECT_EQ(ThemeManager::getInstance()->getValue("", "ID"), "2");
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), 3u);
    // The run uses theme 2 and language 3 while the store keeps 1 and 2.
    EXPECT_EQ(store.getIntegerForKey(ThemeManager_impl::kCurrentThemeKey, -1), 1);
    EXPECT_EQ(store.getIntegerForKey(LocalizeManager_impl::kCurrentLanguageKey, -1), 2);

    // What the player chooses during the run is stored as always.
    ThemeManager::getInstance()->setCurrentTheme(1);
    LocalizeManager::getInstance()->setCurrentLanguge(1);
    EXPECT_EQ(store.getIntegerForKey(ThemeManager_impl::kCurrentThemeKey, -1), 1);
    EXPECT_EQ(store.getIntegerForKey(LocalizeManager_impl::kCurrentLanguageKey, -1), 1);

    // Without a choice for the run, the stored one comes back.
    RunLook::setTheme(std::nullopt);
    RunLook::setLanguage(std::nullopt);
    // Differs from the theme 1 set above, so reading 2 below shows that the value came from the
    // store.
    store.setIntegerForKey(ThemeManager_impl::kCurrentThemeKey, 2);
    resetServices();
    EXPECT_EQ(ThemeManager::getInstance()->getValue("", "ID"), "2");
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), 1u);
}

} // namespace
