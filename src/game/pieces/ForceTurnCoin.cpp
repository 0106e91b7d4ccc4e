/*
 * Lets a coin power its lines only while another coin triggers it. setTrig() switches the trigger
 * on or off, and release() takes the power back and tells the other coins, so a chain of triggered
 * coins collapses one after another.
 */
#include "game/pieces/ForceTurnCoin.h"

#include "engine/base/Factory.h"
#include "game/services/ThemeManager.h"

namespace {
const pe::Color4F kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
}

ForceTurnCoin* ForceTurnCoin::create()
{
    return pe::makeAutoreleased(new ForceTurnCoin(), &ForceTurnCoin::init);
}

bool ForceTurnCoin::setCoinData(const _Coin_Data_& data)
{
    if (!CoinBase::setCoinData(data))
        return false;
    const pe::Value look = ThemeManager::getInstance()->getDict("Game:Mechanics", "ForceTurn");
    setCoinSprite(look["Sprite"].asText());
    m_poweredSprite = look["PoweredSprite"].asText();
    setEdgeColor(kOpaqueWhite);
    setCoinColor(kOpaqueWhite);
    m_triggered = false;
    setupArrows();
    return true;
}

void ForceTurnCoin::addPoweringCoins()
{
    if (m_triggered)
        RealCoin_impl::addPoweringCoins();
}

void ForceTurnCoin::relative(RealCoin* coin)
{
    setTrig(coin, false);
}

void ForceTurnCoin::setTrig(RealCoin* coin, bool on)
{
    if (on) {
        // Set before powering, because addPoweringCoins() does nothing while this is false.
        m_triggered = true;
        addPoweringCoins();
        m_triggerCoin = coin;
        return;
    }
    if (m_triggered && coin == m_triggerCoin)
        release();
}

void ForceTurnCoin::release()
{
    if (!m_triggered)
        return;
    // Cleared before the others are told: if two coins triggered each other, the release coming
    // back stops at the check above instead of recursing endlessly.
    m_triggered = false;
    m_triggerCoin = nullptr;
    removePoweringCoins();
    // The coins this one triggered lose their power with it; each of them
    // passes the release on in turn.
    if (CoinBoard* board = getCoinBoard()) {
        // A separate list of counted references keeps the coins alive while nested releases run.
        const std::vector<pe::RefPtr<RealCoin>> coins = board->getCoinsOnBoard();
        for (const pe::RefPtr<RealCoin>& other : coins) {
            if (other.get() != this)
                other->relative(this);
        }
    }
}
