#pragma once

#include "game/pieces/Coin.h"
#include "game/pieces/CoinBoard.h"

#include <vector>

// A coin the level places: it powers straight lines of cells along its
// directions while it stands on a cell, shows its directions with a pulsing
// arrow and, while dragged or previewed, a faint guide line. RealCoin_impl
// holds the behaviour; GoldenCoin and ForceTurnCoin are the concrete kinds.
class RealCoin : public Coin {
public:
    // Type 2 a ForceTurnCoin, any other a GoldenCoin, given the record; null
    // only when the coin cannot be made.
    static RealCoin* create(const _Coin_Data_& data);

    virtual void addGuideLine() = 0;
    virtual void removeGuideLine() = 0;
    virtual void addPoweringCoins() = 0;
    // Called by each powered coin this coin has just put on the board.
    virtual void addedPoweringCoin(Coin* coin) = 0;
    virtual bool isPoweringCompeleted() const = 0;
    // Another real coin left its cell (lifted, or a preview withdrawn).
    virtual void relative(RealCoin*) {}
    virtual std::vector<Coin*> getPoweringCoins() const = 0;
    virtual void setPoweringCoins(const std::vector<Coin*>& coins) = 0;
    virtual void setVisibleArrows(bool visible) = 0;
    virtual void setupArrows() = 0;
    virtual void removePoweringCoin(Coin* coin) = 0;
    // The sprite frame of the coins this coin powers: the theme's powered
    // frame for its look when there is one, its own face otherwise.
    virtual std::string getPoweredCoinSprite() const = 0;
    bool setCoinData(const _Coin_Data_& data) override = 0;

    // The board node that takes this coin as a child tells it so.
    void setCoinBoard(CoinBoard* board, const pe::Node* boardNode)
    {
        m_board = board;
        m_boardNode = boardNode;
    }

protected:
    RealCoin() = default;

    // The board this coin stands on while it is that board's child; null
    // while it is not on a board (lifted, or never placed).
    CoinBoard* getCoinBoard() const { return getParent() && getParent() == m_boardNode ? m_board : nullptr; }

private:
    CoinBoard* m_board = nullptr;
    // Compared, never followed: the board a coin last joined may be gone.
    const pe::Node* m_boardNode = nullptr;
};
