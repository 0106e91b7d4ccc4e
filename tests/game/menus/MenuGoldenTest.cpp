#include "engine/base/AutoreleasePool.h"
#include "engine/input/KeyCode.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/ApplicationManager.h"
#include "game/board/BoardDiagram.h"
#include "game/control/DailyProgress.h"
#include "game/control/GameController.h"
#include "game/control/GeneratedLevels.h"
#include "game/control/Progress.h"
#include "game/control/UserLevels.h"
#include "game/drive/SceneRegistry.h"
#include "game/menus/DailyMenu.h"
#include "game/menus/FindNode.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/NarratorDialog.h"
#include "game/menus/PackMenu.h"
#include "game/menus/PuzzleItem.h"
#include "game/menus/ThemeSelectScene.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/pieces/ArrowSet.h"
#include "game/pieces/RealCoin.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ServicePlugins.h"
#include "game/services/SocialPlugin.h"
#include "game/services/ThemeManager_impl.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/GroupNode.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ShippedStageTest.h"
#include "support/TempDirectory.h"
#include "support/VisibleBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Golden pictures of the menus in the shipped themes and languages. After an
// intended change of a menu or of the shipped art, regenerate them with
//   PELMORA_UPDATE_GOLDEN=1 build-test/tests/pelmora_game_tests --gtest_filter='MenuGoldenTest.*'
// and look at tests/golden/menu_*.png before committing them.

namespace {

constexpr int kClassic = 1;
constexpr int kContrast = 2;
// These are the numbers setCurrentLanguge() takes. They count from 0, while the theme numbers
// above start at 1.
constexpr unsigned kEnglish = 0;
constexpr unsigned kThai = 1;
constexpr unsigned kSpanish = 2;
constexpr unsigned kJapanese = 3;

// The shipped content on a 320 x 480 point stage, one pixel a point, in a
// fresh data folder, with the application manager made as at start-up.
class MenuGoldenTest : public pe::test::ShippedStageTest {
protected:
    void SetUp() override
    {
        ShippedStageTest::SetUp();
        // Called for its effect alone, the result is dropped. It follows the base set-up so that
        // the manager is made with the stage and the data folder already in place.
        ApplicationManager::getInstance();
    }

    void TearDown() override
    {
        // Dropped before the stage goes, so that the plugin does not keep pointing at a menu that
        // registered itself and is then deleted.
        ServicePlugins::social().setListener(nullptr);
        ApplicationManager::getInstance()->exit();
        ShippedStageTest::TearDown();
    }

    // Runs a new scene in a theme and a language for `seconds`.
    pe::Scene* show(const std::function<pe::Scene*()>& create, int theme, unsigned language, float seconds)
    {
        // Theme and language come before create(), so that the scene is already built in them.
        ThemeManager::getInstance()->setCurrentTheme(theme);
        LocalizeManager::getInstance()->setCurrentLanguge(language);
        pe::Scene* scene = create();
        // Nothing is run for a null scene. The tests assert on the returned pointer to stop there.
        if (!scene)
            return nullptr;
        director->runWithScene(scene);
        step(seconds);
        return scene;
    }

    MainMenu_Impl* menu() const
    {
        pe::Scene* scene = director->getRunningScene();
        // The menu is taken to be the scene's first child, and front() needs at least one. If that
        // child is of another class the cast gives null.
        return scene ? dynamic_cast<MainMenu_Impl*>(scene->getChildren().front()) : nullptr;
    }

    // Fixes the flag of createScene() at false, which leaves a function without arguments as
    // show() expects.
    static pe::Scene* mainMenu() { return MainMenu::createScene(false); }
};

// After the entrance (3.5 s): the title has spun and every control is in.
constexpr float kEntranceOver = 3.5f;
// The time a dialog gets after it is opened over the main menu. The theme select and the pack menu
// use it as their whole running time.
constexpr float kDialogOpen = 1.0f;

TEST_F(MenuGoldenTest, TheMainMenuInEveryLanguageAndBothThemes)
{
    struct Shot {
        const char* name;
        int theme;
        unsigned language;
    };
    // The four languages are pictured in the classic theme only and the contrast theme in English
    // only, so five pictures stand in for the eight combinations.
    for (const Shot& shot :
         {Shot{"menu_main_classic_en", kClassic, kEnglish}, Shot{"menu_main_classic_th", kClassic, kThai},
          Shot{"menu_main_classic_es", kClassic, kSpanish}, Shot{"menu_main_classic_ja", kClassic, kJapanese},
          Shot{"menu_main_contrast_en", kContrast, kEnglish}}) {
        ASSERT_NE(show(&mainMenu, shot.theme, shot.language, kEntranceOver), nullptr) << shot.name;
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), shot.name)) << shot.name;
        // Frees what this shot autoreleased before the next is built. It comes after the picture
        // has been taken and compared.
        pe::AutoreleasePool::instance().drain();
    }
}

// Any window shape shows the whole menu, its backdrop filling the window: a
// landscape window, a tall phone and a square one, each drawn at half its
// frame's size.
TEST_F(MenuGoldenTest, TheMainMenuOnEveryWindowShape)
{
    struct Shape {
        pe::Size frame;
        const char* name;
    };
    for (const Shape& shape :
         {Shape{{1280, 720}, "landscape"}, Shape{{780, 1688}, "tall"}, Shape{{640, 640}, "square"}}) {
        director->setFrameSize(shape.frame);
        director->setDesignResolutionSize(320, 480, pe::ResolutionPolicy::FitInside);
        for (const int theme : {kClassic, kContrast}) {
            const std::string name =
                std::string("menu_main_") + shape.name + (theme == kClassic ? "_classic" : "_contrast");
            ASSERT_NE(show(&mainMenu, theme, kEnglish, kEntranceOver), nullptr) << name;
            EXPECT_TRUE(pe::golden::matchesGolden(
                pe::rendertest::renderVisibleArea(director->getRunningScene(), 2.0f, pe::Color4B(0, 0, 0, 255)), name))
                << name;
            EXPECT_EQ(pe::test::outsideVisibleArea(*director->getRunningScene()), std::vector<std::string>()) << name;
            pe::AutoreleasePool::instance().drain();
        }
    }
}

// The title's letters spin once each as the menu comes in; at no frame is
// one drawn mirrored. The frame with the most letters past their quarter
// turn, and those turned furthest towards their backs, is kept as a
// picture in each theme.
TEST_F(MenuGoldenTest, TheSpinningTitleNeverReadsBackwards)
{
    for (const auto& [theme, name] :
         {std::pair{kClassic, "menu_title_turning_classic"}, std::pair{kContrast, "menu_title_turning_contrast"}}) {
        SCOPED_TRACE(name);
        ASSERT_NE(show(&mainMenu, theme, kEnglish, kFrame), nullptr);
        auto* title = MenuNodes::findNamed<GroupNode>(director->getRunningScene(), "PmaTitle");
        ASSERT_NE(title, nullptr);
        int most = 0;
        float furthest = 0.0f; // the sum of their backs' share of the view
        pe::Image turning;
        for (int frame = 0; frame < static_cast<int>(kEntranceOver * 60.0f); ++frame) {
            step(kFrame);
            int pastQuarter = 0;
            float back = 0.0f;
            for (const pe::Node* part : title->getChildren()) {
                const pe::Mat4 world = part->getNodeToWorldTransform();
                EXPECT_GE(world.m[0] * world.m[5] - world.m[1] * world.m[4], -1e-4f)
                    << part->getName() << " mirrored at frame " << frame;
                const float facing = std::cos(part->getRotation3D().y * 3.14159265f / 180.0f);
                if (facing < 0.0f) {
                    ++pastQuarter;
                    back -= facing;
                }
            }
            if (pastQuarter > most || (pastQuarter == most && back > furthest)) {
                most = pastQuarter;
                furthest = back;
                turning = picture();
            }
        }
        ASSERT_GT(most, 0) << "the letters turn";
        EXPECT_TRUE(pe::golden::matchesGolden(turning, name));
        pe::AutoreleasePool::instance().drain();
    }
}

TEST_F(MenuGoldenTest, TheMainMenusDialogsInBothThemes)
{
    struct Shot {
        const char* name;
        int theme;
        std::function<void(MainMenu_Impl*)> open;
    };
    // The level dialog is opened directly with its tag and items, while the other three go through
    // a method of the menu itself.
    const auto levels = [](MainMenu_Impl* main) {
        DialogBox::LevelSelectDialog(MainMenu_Impl::kLevelSelectTag, main, main, getLevelItems());
    };
    const auto language = [](MainMenu_Impl* main) { main->languageDlg(); };
    const auto tutorial = [](MainMenu_Impl* main) { main->testTutorial(); };
    const auto exit = [](MainMenu_Impl* main) { main->askForExit(); };
    const Shot shots[] = {
        {"menu_levels_classic", kClassic, levels},       {"menu_levels_contrast", kContrast, levels},
        {"menu_language_classic", kClassic, language},   {"menu_tutorial_classic", kClassic, tutorial},
        {"menu_tutorial_contrast", kContrast, tutorial}, {"menu_exit_classic", kClassic, exit},
    };
    for (const Shot& shot : shots) {
        ASSERT_NE(show(&mainMenu, shot.theme, kEnglish, kEntranceOver), nullptr) << shot.name;
        ASSERT_NE(menu(), nullptr);
        // menu() is asked again for every shot because show() has replaced the scene, and a
        // pointer from the round before would be stale.
        shot.open(menu());
        step(kDialogOpen);
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), shot.name)) << shot.name;
        pe::AutoreleasePool::instance().drain();
    }
}

// My levels with three of the player's levels, the second solved with two
// stars; and the page with none, which says how to make one.
TEST_F(MenuGoldenTest, MyLevelsInBothThemes)
{
    const auto open = [](MainMenu_Impl* main) {
        DialogBox::LevelSelectDialog(MainMenu_Impl::kLevelSelectTag, main, main, getLevelItems(), 0, {},
                                     DialogBox::LevelSelectPage::MyLevels);
    };
    ASSERT_NE(show(&mainMenu, kClassic, kEnglish, kEntranceOver), nullptr);
    open(menu());
    step(kDialogOpen);
    EXPECT_TRUE(pe::golden::matchesGolden(picture(), "menu_mylevels_empty_classic"));
    pe::AutoreleasePool::instance().drain();

    _Level_Data_ level;
    level.size = pe::Size(3, 1);
    level.cells = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    level.coins = {{0, DIRECTION_U, 0, 0, 0, 0}, {0, DIRECTION_L, 0, 0, 2, 0}};
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(UserLevels::getInstance().save(level).value_or(0));
    Progress::recordStars(static_cast<int>(ids[1]), 2);
    for (const auto& [theme, name] :
         {std::pair{kClassic, "menu_mylevels_classic"}, std::pair{kContrast, "menu_mylevels_contrast"}}) {
        ASSERT_NE(show(&mainMenu, theme, kEnglish, kEntranceOver), nullptr) << name;
        open(menu());
        step(kDialogOpen);
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), name)) << name;
        pe::AutoreleasePool::instance().drain();
    }
}

// Every page of the tutorial, in both themes: the boards are drawn with the
// play board's own cells, coins, arrows and powered cells (in the theme
// shown, also after a change of theme), the last page with the play scene's
// undo and hint buttons. At both densities: the sd sheet on a 320 x 480
// frame, the hd sheet on a 640 x 960 one.
TEST_F(MenuGoldenTest, TheTutorialsPagesInBothThemesAndDensities)
{
    struct Density {
        const char* name;
        pe::Size frame;
        std::vector<std::string> searchPaths;
        float scale;
    };
    const Density densities[] = {{"sd", {320.0f, 480.0f}, {"sd"}, 1.0f}, {"hd", {640.0f, 960.0f}, {"hd", "sd"}, 2.0f}};
    for (const Density& density : densities) {
        pe::FileUtils::getInstance().setSearchPaths(density.searchPaths);
        director->setFrameSize(density.frame);
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        // Classic first: the contrast pages come after a change of theme.
        for (const int theme : {kClassic, kContrast}) {
            const std::string prefix =
                std::string("menu_tutorial_") + (theme == kClassic ? "classic_" : "contrast_") + density.name + "_";
            ASSERT_NE(show(&mainMenu, theme, kEnglish, kEntranceOver), nullptr) << prefix;
            ASSERT_NE(menu(), nullptr);
            menu()->testTutorial();
            auto* dialog = dynamic_cast<DialogBox::NarratorDialog*>(menu()->getChildByTag(MainMenu_Impl::kTutorialTag));
            ASSERT_NE(dialog, nullptr) << prefix;
            const std::size_t pages = dialog->getPages().size();
            ASSERT_EQ(pages, 6u) << prefix;
            const MoveGameModel& model = GameController::getInstance()->getModel();
            pe::EventDispatcher& events = director->getEventDispatcher();
            for (std::size_t page = 0; page < pages; ++page) {
                const std::string name = prefix + std::to_string(page + 1);
                if (page > 0) {
                    events.dispatchTouchBegan(1, {160.0f, 240.0f});
                    step(kFrame);
                    events.dispatchTouchEnded(1, {160.0f, 240.0f});
                }
                // The page fades in and its powered cells pop in.
                step(2.0f);
                ASSERT_NE(dialog->getPicture(), nullptr) << name;
                if (auto* board = dynamic_cast<BoardDiagram*>(dialog->getPicture())) {
                    EXPECT_TRUE(!board->getCoins().empty() || board->getDraggedCoin()) << name << ": coins stand on it";
                    for (const pe::RefPtr<RealCoin>& coin : board->getCoins()) {
                        if (coin->type == CoinBase::COIN_FORCE_TURN)
                            continue;
                        EXPECT_EQ(coin->getCoinSprite(),
                                  model.getCoinPresent(ArrowSet::presentIndex(coin->direction)).sprite)
                            << name << ": a coin as the play board draws it in this theme";
                    }
                }
                EXPECT_TRUE(
                    pe::golden::matchesGolden(pe::rendertest::renderNode(director->getRunningScene(), {320.0f, 480.0f},
                                                                         density.scale, {0, 0, 0, 255}),
                                              name))
                    << name;
            }
            pe::AutoreleasePool::instance().drain();
        }
    }
}

// The tutorial's continue line pulses down to half strength in Classic and
// stands at full strength in high contrast, whose palette has no half tones.
TEST_F(MenuGoldenTest, TheContinueLinePulsesInClassicAndStandsStillInHighContrast)
{
    const std::function<const pe::Label*(const pe::Node*)> findContinue = [&](const pe::Node* node) {
        if (const auto* label = dynamic_cast<const pe::Label*>(node); label && label->getString() == "Tap to continue")
            return label;
        for (const pe::Node* child : node->getChildren())
            if (const pe::Label* found = findContinue(child))
                return found;
        return static_cast<const pe::Label*>(nullptr);
    };
    for (const auto& [theme, lowest] : {std::pair{kClassic, 128}, std::pair{kContrast, 255}}) {
        ASSERT_NE(show(&mainMenu, theme, kEnglish, kEntranceOver), nullptr);
        menu()->testTutorial();
        // Open, and the line has come in.
        step(kDialogOpen + 1.0f);
        const pe::Label* line = findContinue(menu());
        ASSERT_NE(line, nullptr) << theme;
        int seen = 255;
        for (int frame = 0; frame < 120; ++frame) {
            step(kFrame);
            seen = std::min(seen, static_cast<int>(line->getDisplayedOpacity()));
        }
        EXPECT_NEAR(seen, lowest, 2) << "theme " << theme;
        pe::AutoreleasePool::instance().drain();
    }
}

// The option menu unfolded: exit, theme, tutorial, sound and the
// "Reduced motion" switch beside it, in both themes and in the longest
// of its captions' languages.
TEST_F(MenuGoldenTest, TheOptionMenuWithTheMotionSwitch)
{
    struct Shot {
        const char* name;
        int theme;
        unsigned language;
    };
    for (const Shot& shot :
         {Shot{"menu_options_classic_en", kClassic, kEnglish}, Shot{"menu_options_contrast_es", kContrast, kSpanish}}) {
        ASSERT_NE(show(&mainMenu, shot.theme, shot.language, kEntranceOver), nullptr) << shot.name;
        auto* options = dynamic_cast<FoldingMenu*>(menu()->getMenuNode()->getChildByTag(MainMenu_Impl::kOptionMenuTag));
        ASSERT_NE(options, nullptr);
        ButtonControl* button = options->getFoldingButton();
        const pe::Vec2 at =
            button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
        director->getEventDispatcher().dispatchTouchBegan(1, at);
        step(kFrame);
        director->getEventDispatcher().dispatchTouchEnded(1, at);
        step(kDialogOpen);
        ASSERT_FALSE(options->isFolded()) << shot.name;
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), shot.name)) << shot.name;
        pe::AutoreleasePool::instance().drain();
    }
}

TEST_F(MenuGoldenTest, TheThemeSelectAndThePackMenuInBothThemes)
{
    // createScene() takes an argument here, so a lambda binds it to fit the same table as
    // ThemeSelectScene::create.
    const auto packs = [] { return PackMenu::createScene(true); };
    struct Shot {
        const char* name;
        int theme;
        std::function<pe::Scene*()> create;
    };
    const Shot shots[] = {
        {"menu_themes_classic", kClassic, &ThemeSelectScene::create},
        {"menu_themes_contrast", kContrast, &ThemeSelectScene::create},
        {"menu_packs_classic", kClassic, packs},
        {"menu_packs_contrast", kContrast, packs},
    };
    for (const Shot& shot : shots) {
        ASSERT_NE(show(shot.create, shot.theme, kEnglish, kDialogOpen), nullptr) << shot.name;
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), shot.name)) << shot.name;
        pe::AutoreleasePool::instance().drain();
    }
}

TEST_F(MenuGoldenTest, TheDailyScreenInBothThemes)
{
    // A fixed today, a week made, one day solved with two stars, a streak of one.
    const long monday = *levels::DailyPuzzle::parseDay("2027-01-04");
    DailyProgress::setToday(monday);
    DailyProgress::recordSolved(monday - 1, monday - 1, 2);
    for (const auto& [name, theme] :
         {std::pair{"menu_daily_classic", kClassic}, std::pair{"menu_daily_contrast", kContrast}}) {
        ASSERT_NE(show(&DailyMenu::createScene, theme, kEnglish, kDialogOpen), nullptr) << name;
        GeneratedLevels::getInstance().waitIdle();
        step(0.1f);
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), name)) << name;
        pe::AutoreleasePool::instance().drain();
    }
    DailyProgress::setToday(std::nullopt);
}

} // namespace
