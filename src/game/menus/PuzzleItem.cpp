#include "game/menus/PuzzleItem.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/control/GameController.h"
#include "game/control/Progress.h"
#include "game/data/StageUtils.h"
#include "game/menus/ApplicationShell.h"
#include "game/menus/FindNode.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"

#include <cstdio>

namespace {

constexpr int kLevelItemCount = 220;
constexpr float kTransitionTime = 0.5f; // seconds

} // namespace

PuzzleItem* PuzzleItem::create(const pe::Value& description, int levelNo)
{
    auto* item = new PuzzleItem();
    if (!item->init()) {
        item->release();
        return nullptr;
    }
    item->autorelease();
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
    if (auto* coin = MenuNodes::findNamed<ButtonControl>(this, "PuzzleCoin"))
        coin->setCallback([this](pe::Node*) { pick(); });
}

void PuzzleItem::addStars(const pe::Value& stars)
{
    if (!stars.isDictionary() || m_levelNo <= 0)
        return;
    const int earned = Progress::stars(m_levelNo);
    // An unsolved level shows no mark at all.
    if (earned == 0)
        return;
    auto* row = pe::Node::create();
    const float spacing = StageUtils::floatFromString(stars["Spacing"].asText());
    const pe::Vec2 at = StageUtils::anchorFromString(stars["AnchorPos"].asText());
    for (int i = 0; i < Progress::kMaxStars; ++i) {
        const std::string& frame = stars[i < earned ? "Filled" : "Empty"].asText();
        pe::Sprite* star = pe::Sprite::createWithSpriteFrameName(frame);
        if (!star)
            continue;
        star->setPosition(static_cast<float>(i - 1) * spacing, 0.0f);
        row->addChild(star);
    }
    const pe::Size& size = getContentSize();
    row->setPosition(at.x * size.width, at.y * size.height);
    addChild(row, 2, kStarsTag);
}

void PuzzleItem::pick()
{
    AnalyticsManager::getInstance()->logEvent("Puzzles", "Select", "level #", m_levelNo);
    GameController::getInstance()->setLevelIndex(m_levelNo);
    ApplicationShell* shell = ApplicationShell::current();
    if (pe::Scene* game = shell ? shell->createPlayScene() : nullptr)
        pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(kTransitionTime, game));
}

std::vector<PuzzleItem*> getLevelItems()
{
    // Fetched once: a description kept in its own file is read only once.
    const pe::Value description = ThemeManager::getInstance()->getDict("", "PuzzleItem");
    std::vector<PuzzleItem*> items;
    items.reserve(kLevelItemCount);
    for (int level = 1; level <= kLevelItemCount; ++level) {
        if (PuzzleItem* item = PuzzleItem::create(description, level))
            items.push_back(item);
    }
    return items;
}
