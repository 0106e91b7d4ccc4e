#include "game/menus/MenuTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "game/control/Progress.h"
#include "game/menus/GridNode.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PuzzleItem.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"

#include <gtest/gtest.h>

using pe::test::MenuTest;

namespace {

class LevelSelectTest : public MenuTest {
protected:
    // The level select opened from the main menu's levels button.
    DialogBox::BasicDialogBox* openLevels()
    {
        run(MainMenu::createScene(false), 3.5f);
        auto* menu = runningLayer<MainMenu_Impl>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        tap(menu->getMenuNode()->getChildByTag(MainMenu_Impl::kLevelButtonTag));
        return dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(MainMenu_Impl::kLevelSelectTag));
    }

    static GridNode* gridOf(DialogBox::BasicDialogBox* dialog)
    {
        return dynamic_cast<GridNode*>(dialog->getDialogContent());
    }

    // The page buttons: the frame's children that are buttons and not the close button.
    static std::vector<ButtonControl*> pageButtons(DialogBox::BasicDialogBox* dialog)
    {
        std::vector<ButtonControl*> buttons;
        for (pe::Node* child : dialog->getDialog()->getChildren()) {
            auto* button = dynamic_cast<ButtonControl*>(child);
            if (button && button->getAnchorPoint().y == 0.0f)
                buttons.push_back(button);
        }
        return buttons;
    }
};

TEST_F(LevelSelectTest, ItOpensOnThePageOfTheLastPlayedLevel)
{
    struct Case {
        int last;
        int page;
        int firstShown;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{20, 0, 1}, Case{21, 1, 21}, Case{220, 10, 201}, Case{221, 0, 0}}) {
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kLastPlayedLevelKey, c.last);
        DialogBox::BasicDialogBox* dialog = openLevels();
        ASSERT_NE(dialog, nullptr) << c.last;
        GridNode* grid = gridOf(dialog);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getMaxPages(), 11);
        EXPECT_EQ(grid->getPageIndex(), c.page) << "last played " << c.last;
        if (c.firstShown == 0) {
            EXPECT_TRUE(grid->getChildren().empty()) << "a level beyond 220 asks for a page that does not exist";
        } else {
            auto* first = dynamic_cast<PuzzleItem*>(grid->getChildren().front());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->getLevelNo(), c.firstShown);
        }
    }
}

TEST_F(LevelSelectTest, ThePageButtonsTurnPagesAndHideAtTheEnds)
{
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    std::vector<ButtonControl*> buttons = pageButtons(dialog);
    ASSERT_EQ(buttons.size(), 2u);
    ButtonControl* previous = buttons[0]->getPositionX() < buttons[1]->getPositionX() ? buttons[0] : buttons[1];
    ButtonControl* next = previous == buttons[0] ? buttons[1] : buttons[0];
    GridNode* grid = gridOf(dialog);
    EXPECT_EQ(previous->getOpacity(), 0) << "no previous page on the first";
    EXPECT_EQ(next->getOpacity(), 255);

    tap(next);
    EXPECT_EQ(grid->getPageIndex(), 1);
    EXPECT_EQ(previous->getOpacity(), 255);
    tap(previous);
    EXPECT_EQ(grid->getPageIndex(), 0);
    EXPECT_TRUE(previous->isDisabled()) << "the previous button stays off on the first page";
    for (int page = 1; page <= 10; ++page)
        tap(next, 0.4f);
    EXPECT_EQ(grid->getPageIndex(), 10);
    EXPECT_EQ(next->getOpacity(), 0);
    EXPECT_TRUE(next->isDisabled());
    EXPECT_EQ(grid->getChildrenCount(), 20u) << "the old pages have left";
}

TEST_F(LevelSelectTest, PressingAnItemSelectsItsLevel)
{
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    GridNode* grid = gridOf(dialog);
    auto* third = dynamic_cast<PuzzleItem*>(grid->getChildren()[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getLevelNo(), 3);
    tap(third);
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 3);
}

TEST_F(LevelSelectTest, ItemsShowTheStoredStars)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(2), 2);
    const pe::Value description = ThemeManager::getInstance()->getDict("", "PuzzleItem");
    pe::RefPtr<PuzzleItem> unsolved = PuzzleItem::create(description, 1);
    pe::RefPtr<PuzzleItem> solved = PuzzleItem::create(description, 2);
    EXPECT_EQ(unsolved->getChildByTag(PuzzleItem::kStarsTag), nullptr) << "no mark on an unsolved level";
    pe::Node* stars = solved->getChildByTag(PuzzleItem::kStarsTag);
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->getChildrenCount(), 3u);
}

TEST_F(LevelSelectTest, ANumberZeroLeavesAnItemUnnumbered)
{
    pe::ValueDictionary bare;
    bare.set("Size", pe::Value("40,40"));
    pe::RefPtr<PuzzleItem> item = PuzzleItem::create(pe::Value(bare), 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getLevelNo(), 0);
    EXPECT_EQ(item->getAnchorPoint(), (pe::Vec2{0.5f, 0.5f}));
}

TEST_F(LevelSelectTest, AnItemWithoutANumberStillStartsItsLevelAndOneWithoutACoinCannot)
{
    run(MainMenu::createScene(false), 0.1f);
    pe::ValueDictionary coinOnly;
    coinOnly.set("Size", pe::Value("40,40"));
    pe::Value components = pe::Value(pe::Value::Array{});
    pe::ValueDictionary coin;
    coin.set("Type", pe::Value("Button"));
    coin.set("Name", pe::Value("PuzzleCoin"));
    coin.set("Normal", pe::Value("face.png"));
    coin.set("Selected", pe::Value("face.png"));
    components.arrayRef().push_back(pe::Value(coin));
    coinOnly.set("Components", components);
    PuzzleItem* item = PuzzleItem::create(pe::Value(coinOnly), 2);
    ASSERT_NE(item, nullptr);
    item->setPosition(100.0f, 100.0f);
    director->getRunningScene()->addChild(item, 30);
    GameController::getInstance()->setLevelIndex(1);
    step(0.1f);
    tap(item);
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 2);

    pe::ValueDictionary bare;
    bare.set("Size", pe::Value("40,40"));
    PuzzleItem* still = PuzzleItem::create(pe::Value(bare), 3);
    still->setPosition(200.0f, 100.0f);
    director->getRunningScene()->addChild(still, 30);
    step(0.1f);
    tap(still);
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 2) << "nothing to press";
}

TEST_F(LevelSelectTest, TwentyLevelsOrFewerMakeNoPageButtons)
{
    run(MainMenu::createScene(false), 0.1f);
    auto* menu = runningLayer<MainMenu_Impl>();
    std::vector<PuzzleItem*> items = getLevelItems();
    items.resize(20);
    DialogBox::BasicDialogBox* dialog = DialogBox::LevelSelectDialog(777, menu, menu, items);
    ASSERT_NE(dialog, nullptr);
    step(1.0f);
    EXPECT_TRUE(pageButtons(dialog).empty());
    EXPECT_EQ(gridOf(dialog)->getMaxPages(), 1);
}

} // namespace
