/*
 * Builds the items of the level select and starts a level when its coin is tapped. getLevelItems()
 * reads the theme's description and the packs once, makes the items and sets their locked or next
 * marks; getMyLevelItems() does the like for the player's own levels, without those marks. The
 * number shown and the level played can differ, so stars, analytics and play all go through
 * levelId(). A tap ends in pick(), which either answers a locked level with a passing line or
 * hands the level to the GameController and replaces the scene.
 */
#include "game/menus/PuzzleItem.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/control/GameController.h"
#include "game/control/Progress.h"
#include "game/control/UserLevels.h"
#include "game/data/StageUtils.h"
#include "game/menus/ApplicationShell.h"
#include "game/menus/FindNode.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PackList.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/LabelAttribute.h"
#include "game/ui/LabelFactory.h"
#include "game/ui/ShapeNode.h"
#include "game/ui/VisibleRect.h"

#include <cstdio>

namespace {

constexpr int kLevelItemCount = 220;
constexpr float kTransitionTime = 0.5f;     // seconds
constexpr float kNextTurnTime = 8.0f;       // seconds for a turn of the next ring
constexpr float kLockedLineSize = 14.0f;    // points
constexpr float kLockedLinePadding = 10.0f; // points around the line
constexpr float kLockedLineFade = 0.4f;     // seconds

} // namespace

PuzzleItem* PuzzleItem::create(const pe::Value& description, int levelNo)
{
    return create(description, levelNo, levelNo);
}

PuzzleItem* PuzzleItem::create(const pe::Value& description, int levelNo, int levelId)
{
    auto* item = pe::makeAutoreleased(new PuzzleItem(), &PuzzleItem::init);
    if (!item)
        return nullptr;
    // 0 means that the id is the number shown, and levelId() then returns m_levelNo. Number 3 with
    // id 1004 stores 1004, which also tells pick() that the level is the player's own.
    item->m_levelId = levelId == levelNo ? 0 : levelId;
    // Kept because setLocked() and setNext() run later, when the description is no longer at hand.
    item->m_lockPicture = description["Lock"].asText();
    item->m_lockedTint = description["LockedTint"].asText();
    item->m_nextPicture = description["NextMark"].asText();
    // The order counts: setupWithDict() makes the named children that setPuzzleNo() looks up, and
    // addStars() needs the number and the item's size.
    item->setupWithDict(description);
    item->setPuzzleNo(levelNo);
    item->setAnchorPoint({0.5f, 0.5f});
    item->addStars(description["Stars"]);
    return item;
}

void PuzzleItem::setPuzzleNo(int levelNo)
{
    if (levelNo == 0)
        return;
    setLevelNo(levelNo);
    if (auto* number = MenuNodes::findNamed<pe::Label>(this, "LevelNo")) {
        char text[24];
        std::snprintf(text, sizeof text, "%zd", static_cast<ssize_t>(levelNo));
        number->setString(text);
    }
    // pick() reads the level at the time of the tap, so the coin follows a later change of the
    // number.
    if (auto* coin = MenuNodes::findNamed<ButtonControl>(this, "PuzzleCoin"))
        coin->setCallback([this](pe::Node*) { pick(); });
}

void PuzzleItem::addStars(const pe::Value& stars)
{
    // A theme without a "Stars" dictionary, or an item without a level, gets no row.
    if (!stars.isDictionary() || levelId() <= 0)
        return;
    const int earned = Progress::stars(levelId());
    // An unsolved level shows no mark at all.
    if (earned == 0)
        return;
    auto* row = pe::Node::create();
    const float spacing = StageUtils::floatFromString(stars["Spacing"].asText());
    const pe::Vec2 at = StageUtils::anchorFromString(stars["AnchorPos"].asText());
    // The plate behind the row lets missing stars read as clearly as earned ones.
    if (pe::Sprite* plate = pe::Sprite::createWithSpriteFrameName(stars["Plate"].asText()))
        row->addChild(plate);
    for (int i = 0; i < Progress::kMaxStars; ++i) {
        // Earned stars come first: with 2 earned, indexes 0 and 1 are filled and the rest empty. A
        // star whose picture is missing leaves its place free.
        const std::string& frame = stars[i < earned ? "Filled" : "Empty"].asText();
        pe::Sprite* star = pe::Sprite::createWithSpriteFrameName(frame);
        if (!star)
            continue;
        // Offsets count from the second star: a spacing of 12 gives -12, 0 and 12 for the first
        // three.
        star->setPosition(static_cast<float>(i - 1) * spacing, 0.0f);
        row->addChild(star);
    }
    const pe::Size& size = getContentSize();
    // "AnchorPos" is a share of the item's size: 0.5, 0.2 on an item of 100 by 100 puts the row at
    // 50, 20.
    row->setPosition(at.x * size.width, at.y * size.height);
    addChild(row, 2, kStarsTag);
}

// Can be called again in either direction: the old padlock goes first, and unlocking shows the
// number and sets the faces back to white, which means untinted.
void PuzzleItem::setLocked(bool locked)
{
    m_locked = locked;
    removeChildByTag(kLockTag);
    auto* number = MenuNodes::findNamed<pe::Label>(this, "LevelNo");
    auto* coin = MenuNodes::findNamed<ButtonControl>(this, "PuzzleCoin");
    if (number)
        number->setVisible(!locked);
    if (coin && !m_lockedTint.empty()) {
        const pe::Color4B colour = StageUtils::Color4BFromHexString(m_lockedTint + "FF");
        const pe::Color3B face = locked ? pe::Color3B{colour.r, colour.g, colour.b} : pe::Color3B{255, 255, 255};
        // Both faces are coloured, so the coin keeps its tint while pressed; cascading carries the
        // colour to the faces' children.
        for (pe::Node* node : {coin->getNormalNode(), coin->getSelectedNode()}) {
            if (!node)
                continue;
            node->setCascadeColorEnabled(true);
            node->setColor(face);
        }
    }
    if (!locked)
        return;
    if (pe::Sprite* lock = pe::Sprite::createWithSpriteFrameName(m_lockPicture)) {
        const pe::Size& size = getContentSize();
        lock->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(lock, 3, kLockTag);
    }
}

void PuzzleItem::setNext(bool next)
{
    m_next = next;
    removeChildByTag(kNextTag);
    if (!next)
        return;
    // The ring lies behind the item at order -1 and turns 360 degrees in 8 seconds, 45 a second,
    // until it is removed. Without its picture the item still counts as next.
    if (pe::Sprite* ring = pe::Sprite::createWithSpriteFrameName(m_nextPicture)) {
        const pe::Size& size = getContentSize();
        ring->setPosition(size.width * 0.5f, size.height * 0.5f);
        ring->runAction(pe::RepeatForever::create(pe::RotateBy::create(kNextTurnTime, 360.0f)));
        addChild(ring, -1, kNextTag);
    }
}

void PuzzleItem::showLockedLine()
{
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    // A further tap replaces the line still showing, so lines do not stack and the time starts
    // afresh.
    scene->removeChildByTag(kLockedLineTag);
    ThemeManager* theme = ThemeManager::getInstance();
    const std::string key = "LEVEL_LOCKED_MSG";
    StageUtils::LabelAttribute attribute;
    attribute.setMessageProfile(kLockedLineSize, theme->getColor("LevelSelect:LockedLine", "TextColor"), 1.0f,
                                theme->getColor("LevelSelect:LockedLine", "TextStrokeColor"));
    attribute.setHAlignment(pe::TextHAlignment::CENTER);
    pe::Label* line =
        StageUtils::createLabel(LocalizeManager::getInstance()->getLocalizedString(key, key), attribute, pe::Size{});
    if (!line)
        return;
    const pe::Size textSize = line->getContentSize();
    // The padding counts on both sides: a text of 200 by 20 gives a plate of 220 by 40.
    const pe::Size plateSize{textSize.width + 2.0f * kLockedLinePadding, textSize.height + 2.0f * kLockedLinePadding};
    ShapeNode* plate = ShapeNode::create(plateSize);
    if (!plate)
        return;
    plate->fillColor(theme->getColor("LevelSelect:LockedLine", "PlateColor"));
    plate->setAnchorPoint({0.5f, 0.5f});
    const VisibleRect screen = VisibleRect::screen();
    plate->setPosition(screen.getMidX(), screen.getMidY());
    line->setAnchorPoint({0.5f, 0.5f});
    line->setPosition(plateSize.width * 0.5f, plateSize.height * 0.5f);
    plate->addChild(line);
    plate->setName("LockedLine");
    // The fade runs on the plate; without cascading, the text would stay opaque until it is
    // removed.
    plate->setCascadeOpacityEnabled(true);
    // The line shows for 1.6 seconds, fades for 0.4, and then the plate takes itself and its text
    // off the scene.
    plate->runAction(
        pe::Sequence::create({pe::DelayTime::create(kLockedLineTime), pe::FadeOut::create(kLockedLineFade),
                              pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
    scene->addChild(plate, kLockedLineZOrder, kLockedLineTag);
}

void PuzzleItem::pick()
{
    // A locked level stops here, before the controller is touched.
    if (m_locked) {
        ThemeManager::getInstance()->playSFX("COIN_REJECTIION");
        showLockedLine();
        return;
    }
    AnalyticsManager::getInstance()->logEvent("Puzzles", "Select", "level #", levelId());
    GameController* controller = GameController::getInstance();
    // The index is read back below, so the way out to My levels is set only if the controller now
    // holds this very level.
    controller->setLevelIndex(levelId());
    // A player's own level leaves to their page of the level select.
    if (m_levelId != 0 && controller->getLevelIndex() == m_levelId)
        controller->setLeaveScene([] { return MainMenu::createScene(false, DialogBox::LevelSelectPage::MyLevels); });
    // Without a shell or a play scene the level select stays on screen, though the controller
    // already has the new level.
    ApplicationShell* shell = ApplicationShell::current();
    if (pe::Scene* game = shell ? shell->createPlayScene() : nullptr)
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, game));
}

std::vector<PuzzleItem*> getLevelItems()
{
    // Fetched once: a description kept in its own file is read only once.
    const pe::Value description = ThemeManager::getInstance()->getDict("", "PuzzleItem");
    const std::vector<_Pack_Info_> packs = PackList::read();
    // The next level: the first open one without stars.
    int next = 0;
    // The items are autoreleased and returned as plain pointers, so the caller has to add them to
    // a node to keep them.
    std::vector<PuzzleItem*> items;
    items.reserve(kLevelItemCount);
    for (int level = 1; level <= kLevelItemCount; ++level) {
        PuzzleItem* item = PuzzleItem::create(description, level);
        if (!item)
            continue;
        // A null pack does not lock the level.
        const _Pack_Info_* pack = PackList::packOf(packs, level);
        // At most one level is marked: with stars on 1 to 5 and none on 6, next becomes 6 and
        // later levels fail the next == 0 test. Unsolved levels of locked packs are passed over,
        // and when the open levels all have stars, none is marked.
        if (pack && !pack->unlocked)
            item->setLocked(true);
        else if (next == 0 && Progress::stars(level) == 0) {
            next = level;
            item->setNext(true);
        }
        items.push_back(item);
    }
    return items;
}

std::vector<PuzzleItem*> getMyLevelItems()
{
    const pe::Value description = ThemeManager::getInstance()->getDict("", "PuzzleItem");
    std::vector<PuzzleItem*> items;
    int number = 0;
    for (const _Level_Data_& level : UserLevels::getInstance().list()) {
        // The number goes up even if an item cannot be made, so it stays the level's place in the
        // list: ids 1001 and 1007 show as 1 and 2.
        if (PuzzleItem* item = PuzzleItem::create(description, ++number, static_cast<int>(level.id)))
            items.push_back(item);
    }
    return items;
}
