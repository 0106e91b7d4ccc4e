#pragma once

#include "game/model/GridBasic.h"

class CoinBase;

// One grid position that holds a cell; it can hold one coin, which it does
// not own.
class CellBase : public GridBasic {
public:
    // Clears the placed coin.
    virtual bool init();
    // init(), then the grid data.
    virtual bool init(const GridData_& data);
    // coin may be null.
    virtual void setPlacedCoin(CoinBase* coin);
    // True when a coin may be put here.
    virtual bool isCanBePlace() const;
    virtual bool isCoinPlaced() const;
    // True when the cell counts as filled for the end of the level.
    virtual bool isCompleted() const;

    // May be null.
    CoinBase* getPlacedCoin() const { return m_placedCoin; }

private:
    CoinBase* m_placedCoin = nullptr;
};
