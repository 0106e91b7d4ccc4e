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

#include <algorithm>
#include <memory>

namespace {

const pe::Size kGridSize{4.0f, 5.0f};      // columns, rows
const pe::Size kCellSize{70.0f, 66.0f};    // points
constexpr float kHeaderHeight = 30.0f;     // points over the grid for the pack's name
constexpr float kHeaderInset = 6.0f;       // points from the content's left edge
constexpr float kHeaderIconHeight = 26.4f; // points, a header button's picture before its name
constexpr float kPageSize = 15.0f;         // points, the page line's font size
constexpr float kPageLift = 6.0f;          // points from the frame's bottom to the page line's
constexpr int kHeaderTag = 77;
constexpr const char* kPackPicture = "menu_btn_packs.png";
constexpr const char* kLevelsPicture = "menu_btn_levels.png";
constexpr float kButtonInset = 5.0f; // points from the frame's sides
constexpr float kButtonDrop = 20.0f; // points below the frame's bottom
// Longer than the grid's shrink (0.2 s), so a page is never added again
// while its items are still leaving.
constexpr float kPageLock = 0.33f;          // seconds
constexpr float kPackMenuTransition = 0.5f; // seconds
constexpr float kToggleTextScale = 0.8f;    // of the header's font size: the page's name reads first
constexpr float kToggleGap = 8.0f;          // points between the header's two buttons, and before the close button

// Sets the "Name" label of both faces of a header button and sizes the
// button to its normal face; the name is scaled down to `maxWidth` points
// (0: no limit) so that a long name never runs into the next button.
void setHeaderText(ButtonControl* button, const std::string& text, float maxWidth)
{
    if (!button)
        return;
    for (pe::Node* face : {button->getNormalNode(), button->getSelectedNode()}) {
        auto* name = face ? dynamic_cast<pe::Label*>(face->getChildByName("Name")) : nullptr;
        if (!name)
            continue;
        name->setString(text);
        name->setScale(1.0f);
        const float room = maxWidth - name->getPosition().x;
        const float width = name->getContentSize().width;
        if (maxWidth > 0.0f && width > room && room > 0.0f)
            name->setScale(room / width);
        face->setContentSize({name->getPosition().x + width * name->getScale(), kHeaderHeight});
    }
    // The button takes its face's new size; the faces stay centred in it.
    const pe::Size size = button->getNormalNode()->getContentSize();
    button->setContentSize(size);
    for (pe::Node* face : {button->getNormalNode(), button->getSelectedNode()}) {
        if (face)
            face->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

// The two pages of one dialog: the shipped levels in packs, and the
// player's own ("My levels"). Only the shown one's grid is visible.
struct Pages {
    GridNode* levels = nullptr;
    GridNode* mine = nullptr;
    bool mineShown = false;
    // Points the header's left part may take, right of the toggle's room.
    float titleRoom = 0.0f;

    GridNode* shown() const { return mineShown ? mine : levels; }
};

// The header and the page line of the shown page: the pack's name (levels
// 1-20 are the first pack's page) or "My levels", the toggle between the
// two, the empty page's text, and "n / N".
void showPage(const Pages& pages, pe::Node* content, pe::Node* frame)
{
    GridNode* grid = pages.shown();
    pages.levels->setVisible(!pages.mineShown);
    pages.mine->setVisible(pages.mineShown);
    const bool empty = pages.mine->getItems().empty();
    if (pe::Node* text = content->getChildByName(DialogBox::kMyLevelsEmptyName))
        text->setVisible(pages.mineShown && empty);
    const int page = grid->getPageIndex();
    auto* title = dynamic_cast<ButtonControl*>(content->getChildByName(DialogBox::kPackTitleName));
    if (title) {
        const std::vector<_Pack_Info_> packs = PackList::read();
        const _Pack_Info_* pack = PackList::packOf(packs, page * grid->getItemsPerPage() + 1);
        title->setVisible(!pages.mineShown);
        setHeaderText(title, pack ? LocalizeManager::text(pack->name) : std::string(" "), pages.titleRoom);
    }
    if (pe::Node* mineTitle = content->getChildByName(DialogBox::kMyLevelsTitleName))
        mineTitle->setVisible(pages.mineShown);
    if (auto* toggle = dynamic_cast<ButtonControl*>(content->getChildByName(DialogBox::kMyLevelsButtonName))) {
        setHeaderText(toggle, LocalizeManager::text(pages.mineShown ? "ALL_LEVELS" : "MY_LEVELS"), 0.0f);
    }
    if (auto* line = dynamic_cast<pe::Label*>(frame ? frame->getChildByName(DialogBox::kPageLabelName) : nullptr))
        line->setString(pages.mineShown && empty
                            ? std::string(" ")
                            : std::to_string(page + 1) + " / " + std::to_string(grid->getMaxPages()));
}

// A face of a header button: the picture (none when empty), then the name
// in the header's font size times `textScale`.
pe::Node* headerFace(const pe::Value& look, pe::Color3B tint, const std::string& picture, float textScale = 1.0f)
{
    auto* face = pe::Node::create();
    StageUtils::LabelAttribute attribute;
    attribute.setFontName(LocalizeManager::getInstance()->getTitleFont());
    attribute.setFontSize(StageUtils::floatFromString(look["FontSize"].asText()) * textScale);
    attribute.setTextColor(StageUtils::Color4BFromHexString(look["TextColor"].asText()));
    attribute.setStorkeColor(StageUtils::Color4BFromHexString(look["TextStrokeColor"].asText()));
    attribute.setStorkeWidth(1.5f);
    attribute.setAnchor({0.0f, 0.5f});
    pe::Label* name = StageUtils::createLabel(" ", attribute, pe::Size{});
    pe::Sprite* icon = picture.empty() ? nullptr : pe::Sprite::createWithSpriteFrameName(picture);
    if (!face || !name)
        return face;
    float x = 0.0f;
    if (icon) {
        const float iconHeight = icon->getContentSize().height;
        icon->setScale(iconHeight > 0.0f ? kHeaderIconHeight / iconHeight : 1.0f);
        icon->setAnchorPoint({0.0f, 0.5f});
        icon->setPosition(0.0f, kHeaderHeight * 0.5f);
        icon->setColor(tint);
        face->addChild(icon);
        x = icon->getContentSize().width * icon->getScale() + 4.0f;
    }
    name->setName("Name");
    name->setPosition(x, kHeaderHeight * 0.5f);
    name->setColor(tint);
    face->addChild(name);
    face->setContentSize({x + name->getContentSize().width, kHeaderHeight});
    return face;
}

// The page buttons of one dialog and the pages they turn.
struct Pager {
    std::shared_ptr<Pages> pages;
    ButtonControl* previous;
    ButtonControl* next;
    pe::Node* content;
    pe::Node* frame;

    void showEnds() const
    {
        GridNode* grid = pages->shown();
        previous->setOpacity(grid->getPageIndex() == 0 ? 0 : 255);
        next->setOpacity(grid->getPageIndex() >= grid->getMaxPages() - 1 ? 0 : 255);
    }

    // Enables the buttons, except the one at its end of the range.
    void enableEnds() const
    {
        GridNode* grid = pages->shown();
        previous->setDisabled(grid->getPageIndex() == 0);
        next->setDisabled(grid->getPageIndex() >= grid->getMaxPages() - 1);
    }

    void turn(int delta) const
    {
        previous->setDisabled(true);
        next->setDisabled(true);
        GridNode* grid = pages->shown();
        grid->setPageIndex(grid->getPageIndex() + delta);
        showEnds();
        showPage(*pages, content, frame);
        const Pager pager = *this;
        grid->runAction(pe::Sequence::create({pe::DelayTime::create(kPageLock), pe::CallFunc::create([pager, grid] {
                                                  // The other page may be shown by now; its own ends hold then.
                                                  if (pager.pages->shown() == grid)
                                                      pager.enableEnds();
                                              })}));
    }
};

// The empty My levels page's text, in the middle of the grid's area.
pe::Label* emptyText(const pe::Value& look, const pe::Size& area)
{
    StageUtils::LabelAttribute attribute;
    attribute.setFontName(LocalizeManager::getInstance()->getTitleFont());
    attribute.setFontSize(StageUtils::floatFromString(look["FontSize"].asText()));
    attribute.setTextColor(StageUtils::Color4BFromHexString(look["EmptyColor"].asText()));
    attribute.setStorkeColor(StageUtils::Color4BFromHexString(look["TextStrokeColor"].asText()));
    attribute.setStorkeWidth(1.5f);
    attribute.setAnchor({0.5f, 0.5f});
    attribute.setHAlignment(pe::TextHAlignment::CENTER);
    pe::Label* text = StageUtils::createLabel(LocalizeManager::text("MY_LEVELS_EMPTY"), attribute, pe::Size{});
    if (!text)
        return nullptr;
    text->setName(DialogBox::kMyLevelsEmptyName);
    text->setPosition(area.width * 0.5f, area.height * 0.5f);
    return text;
}

} // namespace

namespace DialogBox {

GridNode* LevelSelectGrid(BasicDialogBox* dialog)
{
    pe::Node* content = dialog ? dialog->getDialogContent() : nullptr;
    for (pe::Node* child : content ? content->getChildren() : std::vector<pe::Node*>{}) {
        auto* grid = dynamic_cast<GridNode*>(child);
        if (grid && grid->getName() != kMyLevelsGridName)
            return grid;
    }
    return nullptr;
}

GridNode* MyLevelsGrid(BasicDialogBox* dialog)
{
    pe::Node* content = dialog ? dialog->getDialogContent() : nullptr;
    return content ? dynamic_cast<GridNode*>(content->getChildByName(kMyLevelsGridName)) : nullptr;
}

BasicDialogBox* LevelSelectDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent,
                                  const std::vector<PuzzleItem*>& items, int openAtLevel,
                                  std::function<void()> onPackTitle, LevelSelectPage page)
{
    ThemeManager* theme = ThemeManager::getInstance();
    BasicDialogBox* dialog = BasicDialogBox::create(tag, delegate, theme->getString("DialogBox:Frame", "Puzzle"));
    if (!dialog)
        return nullptr;
    GridNode* grid = GridNode::create(kGridSize, kCellSize, std::vector<pe::Node*>(items.begin(), items.end()));
    const std::vector<PuzzleItem*> ownItems = getMyLevelItems();
    GridNode* mine = GridNode::create(kGridSize, kCellSize, std::vector<pe::Node*>(ownItems.begin(), ownItems.end()));
    if (!grid || !mine)
        return nullptr;
    const int last = openAtLevel > 0 ? openAtLevel : Progress::lastPlayedLevel();
    grid->setPageIndex(last > 0 ? (last - 1) / grid->getItemsPerPage() : 0);
    mine->setPageIndex(0);
    mine->setName(kMyLevelsGridName);
    auto pages = std::make_shared<Pages>();
    pages->levels = grid;
    pages->mine = mine;
    pages->mineShown = page == LevelSelectPage::MyLevels;

    ButtonControl* close = StageUtils::createButtonFromDict(theme->getDict("DialogBox", "NoButton"));
    if (close)
        dialog->setCloseButton(close);
    // The grids with the header over them: the pack's name (or "My levels")
    // at the left, the button to the other page at the right, clear of the
    // close button in the frame's corner.
    pe::Node* content = pe::Node::create();
    const pe::Size gridArea = grid->getContentSize();
    content->setContentSize({gridArea.width, gridArea.height + kHeaderHeight});
    content->addChild(grid);
    content->addChild(mine);
    const pe::Value look = theme->getDict("LevelSelect", "Header");
    const float headerY = gridArea.height + kHeaderHeight * 0.5f;
    const float toggleRight = gridArea.width - (close ? close->getContentSize().width : 0.0f) - kToggleGap;
    pe::Node* normal = headerFace(look, {255, 255, 255}, kPackPicture);
    pe::Node* selected = headerFace(look, {170, 170, 170}, kPackPicture);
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
        title->setPosition(kHeaderInset, headerY);
        content->addChild(title, 0, kHeaderTag);
    }
    if (pe::Node* mineTitle = headerFace(look, {255, 255, 255}, std::string())) {
        if (auto* name = dynamic_cast<pe::Label*>(mineTitle->getChildByName("Name")))
            name->setString(LocalizeManager::text("MY_LEVELS"));
        mineTitle->setName(kMyLevelsTitleName);
        mineTitle->setAnchorPoint({0.0f, 0.5f});
        mineTitle->setPosition(kHeaderInset, headerY);
        content->addChild(mineTitle);
    }
    if (pe::Label* text = emptyText(look, gridArea))
        content->addChild(text);

    dialog->setDialogContent(content);
    dialog->setDimOpacity(theme->getColor("DialogBox", "DimColor"));

    pe::Node* frame = dialog->getDialog();
    std::function<void()> pagesChanged = [] {};
    if (frame && (grid->getMaxPages() > 1 || mine->getMaxPages() > 1)) {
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
            if (pe::Label* pageLine = StageUtils::createLabel(" ", attribute, pe::Size{})) {
                pageLine->setName(kPageLabelName);
                pageLine->setPosition(area.width * 0.5f, kPageLift);
                frame->addChild(pageLine);
            }
            const Pager pager{pages, previous, next, content, frame};
            pager.showEnds();
            pagesChanged = [pager] {
                pager.showEnds();
                pager.enableEnds();
            };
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
    // The toggle between the pages: "My levels" over the packs, "All levels" over the player's own.
    ButtonControl* toggle = ButtonControl::create(headerFace(look, {255, 255, 255}, kLevelsPicture, kToggleTextScale),
                                                  headerFace(look, {170, 170, 170}, kLevelsPicture, kToggleTextScale),
                                                  std::string(), [pages, content, frame, pagesChanged](pe::Node*) {
                                                      ThemeManager::getInstance()->playSFX("BTN_TOUCH");
                                                      pages->mineShown = !pages->mineShown;
                                                      showPage(*pages, content, frame);
                                                      pagesChanged();
                                                  });
    if (toggle) {
        toggle->setName(kMyLevelsButtonName);
        toggle->setAnchorPoint({1.0f, 0.5f});
        toggle->setPosition(toggleRight, headerY);
        content->addChild(toggle);
        // The pack's name takes what the toggle leaves, whichever page it names.
        setHeaderText(toggle, LocalizeManager::text("MY_LEVELS"), 0.0f);
        const float toMine = toggle->getContentSize().width;
        setHeaderText(toggle, LocalizeManager::text("ALL_LEVELS"), 0.0f);
        const float toAll = toggle->getContentSize().width;
        pages->titleRoom = toggleRight - std::max(toMine, toAll) - kToggleGap - kHeaderInset;
    }
    showPage(*pages, content, frame);
    AnalyticsManager::getInstance()->logScreen(pages->mineShown ? "My Levels" : "Level Select Dialog");
    dialog->doModal(parent);
    return dialog;
}

} // namespace DialogBox
