#include "game/menus/LevelSelectDialog.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/control/GameController.h"
#include "game/control/Progress.h"
#include "game/data/StageUtils.h"
#include "game/menus/GridNode.h"
#include "game/menus/PackList.h"
#include "game/menus/PackMenu.h"
#include "game/menus/PuzzleItem.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"

namespace {

const pe::Size kGridSize{4.0f, 5.0f};   // columns, rows
const pe::Size kCellSize{70.0f, 66.0f}; // points
constexpr float kHeaderHeight = 30.0f;  // points over the grid for the pack's name
constexpr float kHeaderInset = 6.0f;    // points from the content's left edge
constexpr float kPackIconScale = 0.55f; // of the packs button's picture, before the name
constexpr float kPageSize = 15.0f;      // points, the page line's font size
constexpr float kPageLift = 6.0f;       // points from the frame's bottom to the page line's
constexpr int kHeaderTag = 77;
constexpr float kButtonInset = 5.0f; // points from the frame's sides
constexpr float kButtonDrop = 20.0f; // points below the frame's bottom
// Longer than the grid's shrink (0.2 s), so a page is never added again
// while its items are still leaving.
constexpr float kPageLock = 0.33f;          // seconds
constexpr float kPackMenuTransition = 0.5f; // seconds

std::string localized(const std::string& key)
{
    return LocalizeManager::getInstance()->getLocalizedString(key, key);
}

// The page's pack name (levels 1-20 are the first pack's page) and "n / N".
void showPage(GridNode* grid, pe::Node* content, pe::Node* frame)
{
    const std::vector<_Pack_Info_> packs = PackList::read();
    const int page = grid->getPageIndex();
    const _Pack_Info_* pack = PackList::packOf(packs, page * grid->getItemsPerPage() + 1);
    if (auto* title = dynamic_cast<ButtonControl*>(content->getChildByName(DialogBox::kPackTitleName))) {
        for (pe::Node* face : {title->getNormalNode(), title->getSelectedNode()}) {
            auto* name = face ? dynamic_cast<pe::Label*>(face->getChildByName("Name")) : nullptr;
            if (!name)
                continue;
            name->setString(pack ? localized(pack->name) : std::string(" "));
            face->setContentSize({name->getPosition().x + name->getContentSize().width, kHeaderHeight});
        }
        // The button takes its face's new size; the faces stay centred in it.
        const pe::Size size = title->getNormalNode()->getContentSize();
        title->setContentSize(size);
        for (pe::Node* face : {title->getNormalNode(), title->getSelectedNode()}) {
            if (face)
                face->setPosition(size.width * 0.5f, size.height * 0.5f);
        }
    }
    if (auto* line = dynamic_cast<pe::Label*>(frame ? frame->getChildByName(DialogBox::kPageLabelName) : nullptr))
        line->setString(std::to_string(page + 1) + " / " + std::to_string(grid->getMaxPages()));
}

// A face of the pack-name button: the packs picture, then the name.
pe::Node* headerFace(const pe::Value& look, pe::Color3B tint)
{
    auto* face = pe::Node::create();
    StageUtils::LabelAttribute attribute;
    attribute.setFontName(LocalizeManager::getInstance()->getTitleFont());
    attribute.setFontSize(StageUtils::floatFromString(look["FontSize"].asText()));
    attribute.setTextColor(StageUtils::Color4BFromHexString(look["TextColor"].asText()));
    attribute.setStorkeColor(StageUtils::Color4BFromHexString(look["TextStrokeColor"].asText()));
    attribute.setStorkeWidth(1.5f);
    attribute.setAnchor({0.0f, 0.5f});
    pe::Label* name = StageUtils::createLabel(" ", attribute, pe::Size{});
    pe::Sprite* icon = pe::Sprite::createWithSpriteFrameName("menu_btn_packs.png");
    if (!face || !name)
        return face;
    float x = 0.0f;
    if (icon) {
        icon->setScale(kPackIconScale);
        icon->setAnchorPoint({0.0f, 0.5f});
        icon->setPosition(0.0f, kHeaderHeight * 0.5f);
        icon->setColor(tint);
        face->addChild(icon);
        x = icon->getContentSize().width * kPackIconScale + 4.0f;
    }
    name->setName("Name");
    name->setPosition(x, kHeaderHeight * 0.5f);
    name->setColor(tint);
    face->addChild(name);
    face->setContentSize({x + name->getContentSize().width, kHeaderHeight});
    return face;
}

// The page buttons of one dialog and the grid they turn.
struct Pager {
    GridNode* grid;
    ButtonControl* previous;
    ButtonControl* next;
    pe::Node* content;
    pe::Node* frame;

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
        showPage(grid, content, frame);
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

GridNode* LevelSelectGrid(BasicDialogBox* dialog)
{
    pe::Node* content = dialog ? dialog->getDialogContent() : nullptr;
    for (pe::Node* child : content ? content->getChildren() : std::vector<pe::Node*>{}) {
        if (auto* grid = dynamic_cast<GridNode*>(child))
            return grid;
    }
    return nullptr;
}

BasicDialogBox* LevelSelectDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent,
                                  const std::vector<PuzzleItem*>& items, int openAtLevel,
                                  std::function<void()> onPackTitle)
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
    // The grid with the pack-name header over it.
    pe::Node* content = pe::Node::create();
    const pe::Size gridArea = grid->getContentSize();
    content->setContentSize({gridArea.width, gridArea.height + kHeaderHeight});
    content->addChild(grid);
    const pe::Value look = theme->getDict("LevelSelect", "Header");
    pe::Node* normal = headerFace(look, {255, 255, 255});
    pe::Node* selected = headerFace(look, {170, 170, 170});
    if (ButtonControl* title = ButtonControl::create(normal, selected, std::string(), [onPackTitle](pe::Node*) {
            ThemeManager::getInstance()->playSFX("BTN_TOUCH");
            if (onPackTitle) {
                onPackTitle();
                return;
            }
            if (pe::Scene* packs = PackMenu::createScene(true))
                pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kPackMenuTransition, packs));
        })) {
        title->setName(kPackTitleName);
        title->setAnchorPoint({0.0f, 0.5f});
        title->setPosition(kHeaderInset, gridArea.height + kHeaderHeight * 0.5f);
        content->addChild(title, 0, kHeaderTag);
    }
    dialog->setDialogContent(content);
    dialog->setDimOpacity(theme->getColor("DialogBox", "DimColor"));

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
            StageUtils::LabelAttribute attribute;
            attribute.setFontName(LocalizeManager::getInstance()->getTitleFont());
            attribute.setFontSize(kPageSize);
            attribute.setTextColor(StageUtils::Color4BFromHexString(look["PageColor"].asText()));
            attribute.setAnchor({0.5f, 0.0f});
            if (pe::Label* page = StageUtils::createLabel(" ", attribute, pe::Size{})) {
                page->setName(kPageLabelName);
                page->setPosition(area.width * 0.5f, kPageLift);
                frame->addChild(page);
            }
            const Pager pager{grid, previous, next, content, frame};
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
    showPage(grid, content, frame);
    AnalyticsManager::getInstance()->logScreen("Level Select Dialog");
    dialog->doModal(parent);
    return dialog;
}

} // namespace DialogBox
