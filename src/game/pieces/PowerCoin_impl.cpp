/*
 * Dresses a powered coin in its master's look, grows it from nothing and links it to master and
 * cell. The preview flag is copied in setMasterCoin() and read in setAttachedCell(), so the master
 * has to be set first for a preview to skip onPlaced().
 */
#include "game/pieces/PowerCoin_impl.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "game/pieces/Cell.h"
#include "game/pieces/RealCoin.h"
#include "game/services/ReducedMotion.h"

#include <algorithm>

PowerCoin_impl* PowerCoin_impl::create()
{
    return pe::makeAutoreleased(new PowerCoin_impl(), &PowerCoin_impl::init);
}

void PowerCoin_impl::setMasterCoin(RealCoin* master)
{
    const pe::Color4F edge = master->getEdgeColor();
    if (const std::string frame = master->getPoweredCoinSprite(); !frame.empty()) {
        setCoinSprite(frame);
        if (pe::Node* face = getChildByTag(kFaceTag)) {
            // Clamped first so that each channel fits a byte; 0.5 becomes 127.
            face->setColor({static_cast<std::uint8_t>(std::clamp(edge.r, 0.0f, 1.0f) * 255.0f),
                            static_cast<std::uint8_t>(std::clamp(edge.g, 0.0f, 1.0f) * 255.0f),
                            static_cast<std::uint8_t>(std::clamp(edge.b, 0.0f, 1.0f) * 255.0f)});
        }
    }
    // The edge colour goes first, because setCoinColor() may draw discs that use it.
    setEdgeColor(edge);
    setCoinColor(master->getCoinColor());
    setPreview(master->isPreview());
    setScale(0.0f);
    // Runs last in either sequence and reads the preview flag only then; the bounce peaks at scale
    // 1.2 and takes 1.4 seconds in all.
    pe::CallFunc* settled = pe::CallFunc::create([this] {
        if (isPreview())
            setOpacity(m_previewOpacity);
    });
    // Reduced motion: one short growth instead of the bounce.
    pe::Action* popIn =
        pe::Director::getInstance()->isReducedMotion()
            ? pe::Sequence::create({pe::ScaleTo::create(ReducedMotion::kLongestMove, 1.0f), settled})
            : pe::Sequence::create({pe::ScaleTo::create(0.1f, 0.85f), pe::ScaleTo::create(0.166f, 1.15f),
                                    pe::ScaleTo::create(0.2f, 1.2f), pe::ScaleTo::create(0.267f, 0.95f),
                                    pe::DelayTime::create(0.3f), pe::ScaleTo::create(0.367f, 1.0f), settled});
    popIn->setTag(kPoweringActionTag);
    runAction(popIn);
    m_masterCoin = master;
    master->addedPoweringCoin(this);
}

void PowerCoin_impl::setAttachedCell(CellBase* cell)
{
    if (!cell) {
        // The cell is emptied only if it still holds this coin, so a later occupant stays.
        if (auto* attached = dynamic_cast<Cell*>(m_attachedCell); attached && attached->getPlacedCoin() == this)
            attached->setPlacedCoin(static_cast<Coin*>(nullptr));
        // Cleared before the removal, which may drop the last reference and destroy this coin; no
        // member is touched afterwards.
        m_attachedCell = nullptr;
        removeFromParentAndCleanup(true);
        return;
    }
    m_attachedCell = cell;
    if (!isPreview())
        onPlaced();
}
