#pragma once

#include "engine/base/Ref.h"

#include <vector>

class BoardBase;
class RealCoin;
namespace pe {
class Node;
}

// What a real coin asks of the board it stands on: the grid model its lines
// run through, the node its powered coins join, the solved check once they
// are in, the other coins (a force-turn coin's release passes on to them)
// and the chain of coins powering right now. The board node implements it
// and hands itself to every real coin it takes as a child, so the coins never
// look at their parent's class.
class CoinBoard {
public:
    virtual BoardBase& getCoinGrid() = 0;
    // The node the coins are children of; powered coins are added to it.
    virtual pe::Node* getCoinLayer() = 0;
    // When the board may check: every cell completed means the level is solved.
    virtual void checkLevelSolved() = 0;
    virtual std::vector<pe::RefPtr<RealCoin>> getCoinsOnBoard() const = 0;

    // The coins whose lines are being powered right now, outermost first: a
    // force-turn coin already among them is not triggered again.
    virtual bool isInPoweringChain(const RealCoin* coin) const = 0;
    class PoweringChainEntry {
    public:
        PoweringChainEntry(CoinBoard& board, const RealCoin* coin) : m_board(board)
        {
            m_board.enterPoweringChain(coin);
        }
        ~PoweringChainEntry() { m_board.leavePoweringChain(); }
        PoweringChainEntry(const PoweringChainEntry&) = delete;
        PoweringChainEntry& operator=(const PoweringChainEntry&) = delete;

    private:
        CoinBoard& m_board;
    };

protected:
    CoinBoard() = default;
    ~CoinBoard() = default;

    virtual void enterPoweringChain(const RealCoin* coin) = 0;
    virtual void leavePoweringChain() = 0;
};
