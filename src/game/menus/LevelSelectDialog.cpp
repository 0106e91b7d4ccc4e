#include "game/menus/LevelSelectDialog.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "game/control/GameController.h"
#include "game/control/Progress.h"
#include "game/menus/GridNode.h"
#include "game/menus/PuzzleItem.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"

namespace {

const pe::Size kGridSize{4.0f, 5.0f};   // columns, rows
const pe::Size kCellSize{70.0f, 70.0f}; // points
constexpr float kButtonInset = 5.0f;    // points from the frame's sides
constexpr float kButtonDrop = 20.0f;    // points below the frame's bottom
// Longer than the grid's shrink (0.2 s), so a page is never added again
// while its items are still leaving.
constexpr float kPageLock = 0.33f; // seconds

// The page buttons of one dialog and the grid they turn.
struct Pager {
    GridNode* grid;
    ButtonControl* previous;
    ButtonControl* next;

    void showEnds() const
    {
        const int page = grid->getPageIndex();
        previous->setOpacity(page == 0 ? 0 : 255);
        next->setOpacity(page >= grid->getMaxPages() - 1 ? 0 : 255);
    }

    void turn(int delta) const
    {
        previous->setDisabled(true);
        next->setDisabled(true);
        grid->setPageIndex(grid->getPageIndex() + delta);
        showEnds();
        const Pager pager = *this;
        grid->runAction(pe::Sequence::create({pe::DelayTime::create(kPageLock), pe::CallFunc::create([pager] {
                                                  const int page = pager.grid->getPageIndex();
                                                  pager.previous->setDisabled(page == 0);
                                                  pager.next->setDisabled(page >= pager.grid->getMaxPages() - 1);
                                              })}));
    }
};

} // namespace

namespace DialogBox {

BasicDialogBox* LevelSelectDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent,
                                  const std::vector<PuzzleItem*>& items, int openAtLevel)
{
    ThemeManager* theme = ThemeManager::getInstance();
    BasicDialogBox* dialog = BasicDialogBox::create(tag, delegate, theme->getString("DialogBox:Frame", "Puzzle"));
    if (!dialog)
        return nullptr;
    GridNode* grid = GridNode::create(kGridSize, kCellSize, std::vector<pe::Node*>(items.begin(), items.end()));
    if (!grid)
        return nullptr;
    const int last = openAtLevel > 0 ? openAtLevel : Progress::lastPlayedLevel();
    grid->setPageIndex(last > 0 ? (last - 1) / grid->getItemsPerPage() : 0);

    if (ButtonControl* close = StageUtils::createButtonFromDict(theme->getDict("DialogBox", "NoButton")))
        dialog->setCloseButton(close);
    dialog->setDialogContent(grid);

    pe::Node* frame = dialog->getDialog();
    if (grid->getMaxPages() > 1 && frame) {
        const pe::Value common = theme->getDict("", "Common");
        ButtonControl* previous = StageUtils::createButtonFromDict(common["PrevButton"]);
        ButtonControl* next = StageUtils::createButtonFromDict(common["NextButton"]);
        if (previous && next) {
            const pe::Size& area = frame->getContentSize();
            previous->setAnchorPoint({0.0f, 0.0f});
            previous->setPosition(kButtonInset, -kButtonDrop);
            next->setAnchorPoint({1.0f, 0.0f});
            next->setPosition(area.width - kButtonInset, -kButtonDrop);
            frame->addChild(previous);
            frame->addChild(next);
            const Pager pager{grid, previous, next};
            pager.showEnds();
            previous->setCallback([pager](pe::Node*) {
                ThemeManager::getInstance()->playSFX("BTN_TOUCH");
                pager.turn(-1);
            });
            next->setCallback([pager](pe::Node*) {
                ThemeManager::getInstance()->playSFX("BTN_TOUCH");
                pager.turn(1);
            });
        }
    }
    AnalyticsManager::getInstance()->logScreen("Level Select Dialog");
    dialog->doModal(parent);
    return dialog;
}

} // namespace DialogBox
