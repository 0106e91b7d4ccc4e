/*
 * Drives the running main menu through taps and the back key, then checks what came of it in the
 * node tree, the key-value store, the audio engine and the director. The cases let the entrance
 * finish before they touch anything, apart from the one that watches the entrance itself. Controls
 * are reached by tag below the menu node, dialogs by tag on the menu layer that holds that node.
 * Settings live in singletons, so a case that starts from a given stored value writes it before it
 * opens the menu.
 */
#include "game/menus/MenuTestFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/SoundSwitch.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/services/ReducedMotion.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"

#include <gtest/gtest.h>

using pe::test::MenuTest;

namespace {

class MainMenuTest : public MenuTest {
protected:
    // The main menu running with its entrance over.
    MainMenu_Impl* openMenu(bool fromSplash = false)
    {
        run(MainMenu::createScene(fromSplash), kEntranceOver);
        return runningLayer<MainMenu_Impl>();
    }

    // Looks the control up below the current menu node on each call. A language change replaces
    // that node, so a control pointer kept from before must not be used after it.
    static pe::Node* control(MainMenu_Impl* menu, int tag) { return menu->getMenuNode()->getChildByTag(tag); }

    // Unfolds the option menu and taps its item.
    void tapOption(MainMenu_Impl* menu, const std::string& item)
    {
        // A failed ASSERT here leaves only this helper, not the test that called it, so callers
        // still check the outcome of the tap themselves.
        auto* options = dynamic_cast<FoldingMenu*>(control(menu, MainMenu_Impl::kOptionMenuTag));
        ASSERT_NE(options, nullptr);
        // Expects a folded menu, since the items are reached only once it is open. The check below
        // stops the helper before it taps an item in a menu that stayed folded.
        tap(options->getFoldingButton());
        ASSERT_FALSE(options->isFolded());
        tap(options->getMenuItemByName(item));
    }

    // How many menu nodes the menu layer holds.
    static int menuNodes(const MainMenu_Impl* menu)
    {
        // Counts by tag because getChildByTag gives a single node and would not show that an old
        // menu was left beside the new one.
        int count = 0;
        for (const pe::Node* child : menu->getChildren())
            count += child->getTag() == MainMenu_Impl::kMenuNodeTag ? 1 : 0;
        return count;
    }

    // The entrance case below steps 0.05 + 0.65 + 0.1 + 2.5 = 3.3 s before it expects every
    // control at full opacity, so 3.5 s covers that with a little to spare.
    static constexpr float kEntranceOver = 3.5f; // seconds
};

TEST_F(MainMenuTest, TheMenuIsBuiltFromTheThemeWithItsTags)
{
    MainMenu_Impl* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ComponnetsNode* menuNode = menu->getMenuNode();
    ASSERT_NE(menuNode, nullptr);
    EXPECT_EQ(menuNode->getTag(), MainMenu_Impl::kMenuNodeTag);
    for (int tag : {MainMenu_Impl::kTitleTag, MainMenu_Impl::kOptionMenuTag, MainMenu_Impl::kLanguageButtonTag,
                    MainMenu_Impl::kLevelButtonTag, MainMenu_Impl::kSocialButtonTag, MainMenu_Impl::kPlayButtonTag}) {
        EXPECT_NE(menuNode->getChildByTag(tag), nullptr) << tag;
    }
    EXPECT_FLOAT_EQ(control(menu, MainMenu_Impl::kTitleTag)->getScaleX(), 0.8f);
    // The language button sits in the top-right corner, 10 points in.
    const pe::Node* language = control(menu, MainMenu_Impl::kLanguageButtonTag);
    EXPECT_EQ(language->getPosition(), (pe::Vec2{310.0f, 470.0f}));
    // With this anchor the position is the button's own top-right corner, so the gap to the edges
    // of a 320 x 480 stage is 320 - 310 = 10 and 480 - 470 = 10 whatever the button's size.
    EXPECT_EQ(language->getAnchorPoint(), (pe::Vec2{1.0f, 1.0f}));
}

TEST_F(MainMenuTest, TheEntranceSpinsTheTitleThenFadesEveryControlIn)
{
    // openMenu would run past the entrance, so the scene is started by hand and stopped after 0.05
    // s, while the controls are still at opacity 0.
    run(MainMenu::createScene(true), 0.05f);
    auto* menu = runningLayer<MainMenu_Impl>();
    ASSERT_NE(menu, nullptr);
    for (int tag : {MainMenu_Impl::kPlayButtonTag, MainMenu_Impl::kOptionMenuTag, MainMenu_Impl::kLanguageButtonTag})
        EXPECT_EQ(control(menu, tag)->getOpacity(), 0) << tag;

    pe::Node* title = control(menu, MainMenu_Impl::kTitleTag);
    pe::Node* still = title->getChildByName("The");
    pe::Node* first = title->getChildByName("A");
    pe::Node* second = title->getChildByName("B");
    // The cover fades for 0.6 s; then the first part spins at once, the
    // second 0.1 s later, each for 0.6 s.
    step(0.6f + 0.05f);
    EXPECT_GT(first->getRotation3D().y, 0.0f);
    // This moment lies in the 0.1 s between the two starts: the first part has begun to turn and
    // the second has not. The next step of 0.1 s carries the second over its start.
    EXPECT_FLOAT_EQ(second->getRotation3D().y, 0.0f);
    step(0.1f);
    EXPECT_GT(second->getRotation3D().y, 0.0f);
    step(2.5f);
    EXPECT_FLOAT_EQ(still->getRotation3D().y, 0.0f) << "the part named The keeps still";
    // A finished spin stays at 360 degrees and does not go back to 0, which tells a part that has
    // turned once from one that never moved. The tolerance allows for rounding in the float angle.
    EXPECT_NEAR(first->getRotation3D().y, 360.0f, 1e-3f);
    for (int tag : {MainMenu_Impl::kPlayButtonTag, MainMenu_Impl::kLevelButtonTag, MainMenu_Impl::kSocialButtonTag,
                    MainMenu_Impl::kLanguageButtonTag, MainMenu_Impl::kOptionMenuTag})
        EXPECT_EQ(control(menu, tag)->getOpacity(), 255) << tag << " is seen after the entrance";
}

TEST_F(MainMenuTest, ThePlayButtonContinuesTheLastPlayedLevel)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kLastPlayedLevelKey, 3);
    MainMenu_Impl* menu = openMenu();
    // Sets the index to something other than the stored 3, so that the 3 read after the tap can
    // only come from the play button.
    GameController::getInstance()->setLevelIndex(1);
    tap(control(menu, MainMenu_Impl::kPlayButtonTag));
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 3);
}

TEST_F(MainMenuTest, TheBackKeyAsksBeforeLeavingAndYesEndsTheLoop)
{
    MainMenu_Impl* menu = openMenu();
    pressBack();
    auto* question = dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(MainMenu_Impl::kExitQuestionTag));
    ASSERT_NE(question, nullptr);
    // The open question takes this second press: it closes, and the director keeps running.
    pressBack();
    EXPECT_EQ(menu->getChildByTag(MainMenu_Impl::kExitQuestionTag), nullptr) << "the back key answers no";
    EXPECT_FALSE(director->isEnded());

    tapOption(menu, "ExitApp");
    // The first question has left the menu, so its pointer is stale and the new one is looked up
    // again.
    question = dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(MainMenu_Impl::kExitQuestionTag));
    ASSERT_NE(question, nullptr);
    auto* yes = dynamic_cast<ButtonControl*>(question->getDialogContent()->getChildByTag(256));
    ASSERT_NE(yes, nullptr);
    tap(yes);
    EXPECT_TRUE(director->isEnded());
    m_madeManager = false; // the exit path has released the application manager
}

TEST_F(MainMenuTest, ALanguageChangeRebuildsTheMenuOnceInTheNewLanguage)
{
    MainMenu_Impl* menu = openMenu();
    tap(control(menu, MainMenu_Impl::kLanguageButtonTag));
    auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(MainMenu_Impl::kLanguageDialogTag));
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->getDialogContent();
    ASSERT_NE(list, nullptr);
    // Kept only to compare addresses. Once the menu is rebuilt this pointer must not be followed.
    ComponnetsNode* before = menu->getMenuNode();

    // The second cell of the strip is Thai.
    const pe::Vec2 listOrigin = list->convertToWorldSpace({0.0f, 0.0f});
    // The tap is measured from the middle of the content, then moved by its origin in world space.
    // For content 200 points wide it falls 100 + 35 = 135 points from the left edge and 40 up.
    const float middle = list->getContentSize().width * 0.5f;
    tapAt(listOrigin + pe::Vec2{middle + 35.0f, 40.0f});
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), 1u);
    // The default of -1 is no language, so a missing key cannot pass for a stored one. The choice
    // is saved at once, while the dialog is still open.
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(LocalizeManager_impl::kCurrentLanguageKey, -1), 1);
    EXPECT_EQ(menu->getMenuNode(), before) << "the menu waits for the dialog to close";

    pressBack();
    step(1.0f);
    EXPECT_NE(menu->getMenuNode(), before);
    EXPECT_EQ(menuNodes(menu), 1) << "the rebuilt menu replaces the old one";
}

TEST_F(MainMenuTest, ClosingTheLanguageDialogWithTheSameLanguageKeepsTheMenu)
{
    MainMenu_Impl* menu = openMenu();
    ComponnetsNode* before = menu->getMenuNode();
    tap(control(menu, MainMenu_Impl::kLanguageButtonTag));
    ASSERT_NE(menu->getChildByTag(MainMenu_Impl::kLanguageDialogTag), nullptr);
    pressBack(2.0f);
    EXPECT_EQ(menu->getChildByTag(MainMenu_Impl::kLanguageDialogTag), nullptr);
    // An unchanged address means no rebuild took place, the counterpart of the case above, where
    // another language gives another node.
    EXPECT_EQ(menu->getMenuNode(), before);
}

TEST_F(MainMenuTest, TheSoundItemSwitchesEffectsAndMusicTogether)
{
    MainMenu_Impl* menu = openMenu();
    EXPECT_TRUE(SoundSwitch::isOn());
    tapOption(menu, "Sound");
    // Off is stored as 0, and the default of -1 keeps "stored as off" apart from "never stored".
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(SoundSwitch::kKey, -1), 0);
    EXPECT_FLOAT_EQ(pe::AudioEngine::getInstance()->getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(pe::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    auto* options = dynamic_cast<FoldingMenu*>(control(menu, MainMenu_Impl::kOptionMenuTag));
    // The menu is still unfolded after the first choice, so the item is tapped directly. Going
    // through tapOption again would tap the folding button first.
    tap(options->getMenuItemByName("Sound"));
    EXPECT_TRUE(SoundSwitch::isOn());
    EXPECT_FLOAT_EQ(pe::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
}

// Beside the sound switch: "Reduced motion", off until chosen, stored as
// "REDUCED_MOTION", its face showing the setting, and the engine told.
TEST_F(MainMenuTest, TheMotionItemSwitchesReducedMotion)
{
    MainMenu_Impl* menu = openMenu();
    auto* options = dynamic_cast<FoldingMenu*>(control(menu, MainMenu_Impl::kOptionMenuTag));
    ASSERT_NE(options, nullptr);
    ButtonControl* item = options->getMenuItemByName("Motion");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(ReducedMotion::isOn());
    EXPECT_FALSE(pe::Director::getInstance()->isReducedMotion());
    // Reads the picture afresh on each call, so it follows the item's state. The normal node may
    // be the sprite itself or hold it as a direct child; the first sprite found counts, and
    // without one the result is null.
    const auto face = [item] {
        pe::Node* normal = item->getNormalNode();
        auto* picture = dynamic_cast<pe::Sprite*>(normal);
        for (std::size_t i = 0; !picture && i < normal->getChildrenCount(); ++i)
            picture = dynamic_cast<pe::Sprite*>(normal->getChildren()[i]);
        return picture ? picture->getSpriteFrame() : nullptr;
    };
    // Resolves the frame through the current theme's string for that state, so the comparison is
    // by frame pointer and no file name is written here.
    const auto frame = [](const char* state) {
        return pe::SpriteFrameCache::getInstance().getSpriteFrameByName(
            ThemeManager::getInstance()->getString("MainMenu:MotionButton", state));
    };
    ASSERT_NE(frame("Full"), nullptr);
    ASSERT_NE(frame("Reduced"), nullptr);
    // These three checks give the later comparisons their meaning: two null frames, or one frame
    // shared by both states, would compare equal whatever the button showed.
    ASSERT_NE(frame("Full"), frame("Reduced"));
    EXPECT_EQ(face(), frame("Full"));
    tapOption(menu, "Motion");
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ReducedMotion::kKey, -1), 1);
    EXPECT_TRUE(pe::Director::getInstance()->isReducedMotion());
    EXPECT_EQ(face(), frame("Reduced"));
    tap(item);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ReducedMotion::kKey, -1), 0);
    EXPECT_FALSE(pe::Director::getInstance()->isReducedMotion());
    EXPECT_EQ(face(), frame("Full"));
}

TEST_F(MainMenuTest, SigningInWithoutASocialNetworkSaysSo)
{
    MainMenu_Impl* menu = openMenu();
    tap(control(menu, MainMenu_Impl::kSocialButtonTag));
    EXPECT_NE(menu->getChildByTag(MainMenu_Impl::kSocialDialogTag), nullptr);
    // The button must stay usable after the failed sign-in, so that the player can try again.
    EXPECT_FALSE(dynamic_cast<ButtonControl*>(control(menu, MainMenu_Impl::kSocialButtonTag))->isDisabled());
}

TEST_F(MainMenuTest, TheTutorialTurnsItsPagesAndClosesAfterTheLast)
{
    MainMenu_Impl* menu = openMenu();
    tapOption(menu, "Tutorial");
    pe::Node* tutorial = menu->getChildByTag(MainMenu_Impl::kTutorialTag);
    ASSERT_NE(tutorial, nullptr);
    tapAt({160.0f, 240.0f});
    EXPECT_NE(menu->getChildByTag(MainMenu_Impl::kTutorialTag), nullptr) << "the second page is shown";
    // The first tap turned to the last page and this one goes past it, which closes the tutorial.
    // The node is looked up by tag again below, as the earlier pointer may no longer be valid.
    tapAt({160.0f, 240.0f}, 1.5f);
    EXPECT_EQ(menu->getChildByTag(MainMenu_Impl::kTutorialTag), nullptr);
}

} // namespace
