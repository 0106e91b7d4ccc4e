#pragma once

#include "game/pieces/RealCoin_impl.h"

// A fixed coin that turns power: it never moves, and while a line of another
// real coin reaches its cell it powers along its own directions.
class ForceTurnCoin : public RealCoin_impl {
public:
    static ForceTurnCoin* create();

    // Face from the theme's "Game:Mechanics" "ForceTurn" sprite, white colours,
    // the arrow of its own mask; starts untriggered.
    bool setCoinData(const _Coin_Data_& data) override;
    bool isMovable() const override { return false; }
    // Powers only while triggered.
    void addPoweringCoins() override;
    // The coin left: releases this coin when it was the trigger.
    void relative(RealCoin* coin) override;
    virtual bool getIsTriged() const { return m_triggered; }

    // On: triggered by coin, powers, remembers coin. Off: only when coin is
    // the trigger coin; releases this coin.
    void setTrig(RealCoin* coin, bool on);
    // Drops the trigger and every powered coin whatever triggered it (undo
    // re-places every coin, so no earlier trigger holds), releasing in turn
    // the force-turn coins this one triggered.
    void release();
    RealCoin* getTriggerCoin() const { return m_triggerCoin; }

protected:
    ForceTurnCoin() = default;

private:
    bool m_triggered = false;
    // Compared, never dereferenced: it may name a coin that has left the board.
    RealCoin* m_triggerCoin = nullptr;
};
