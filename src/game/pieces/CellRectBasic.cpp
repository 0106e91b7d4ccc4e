/*
 * Builds a cell's look during init(): the theme's node when a sprite is named and the node can be
 * made, otherwise two drawn discs. Both branches set the content size, from which the cell size is
 * then taken.
 */
#include "game/pieces/CellRectBasic.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawNode.h"
#include "game/services/ThemeManager.h"
#include "game/ui/NodeDescriptions.h"

namespace {
const pe::Color4F kFallbackRim{1.0f, 1.0f, 1.0f, 1.0f};
const pe::Color4F kFallbackFace{107.0f / 255.0f, 111.0f / 255.0f, 132.0f / 255.0f, 1.0f};
} // namespace

CellRectBasic* CellRectBasic::create()
{
    return pe::makeAutoreleased(new CellRectBasic(), &CellRectBasic::init);
}

bool CellRectBasic::init()
{
    if (!Cell::init())
        return false;
    pe::Node* face = nullptr;
    // A sprite name only allows the attempt; face can still come back null, and then the discs are
    // drawn.
    if (!getCellSprieteFrameName().empty())
        face = StageUtils::createNodeFromDict(ThemeManager::getInstance()->getDict("Game", "Cell"));
    if (face) {
        addChild(face, 0);
        face->setAnchorPoint({0.5f, 0.5f});
        const pe::Size size = face->getContentSize();
        face->setPosition(size.width / 2.0f, size.height / 2.0f);
        setContentSize(size);
    } else {
        pe::DrawNode* discs = pe::DrawNode::create(2.0f);
        const pe::Vec2 centre{kFallbackSide / 2.0f, kFallbackSide / 2.0f};
        // The rim goes first so that the face covers its middle: radii 27 and 24.5 leave a ring
        // 2.5 points wide.
        discs->drawDot(centre, kFallbackRimRadius, kFallbackRim);
        discs->drawDot(centre, kFallbackFaceRadius, kFallbackFace);
        addChild(discs);
        setContentSize({kFallbackSide, kFallbackSide});
    }
    m_cellSize = getContentSize();
    setAnchorPoint({0.0f, 1.0f});
    return true;
}

std::string CellRectBasic::getCellSprieteFrameName() const
{
    return ThemeManager::getInstance()->getString("Game:Cell", "Sprite");
}
