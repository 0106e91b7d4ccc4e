/*
 * Keeps one coin pointer per cell and answers the queries by testing it for null, so placement and
 * completion follow directly from the last pointer stored.
 */
#include "game/model/CellBase.h"

bool CellBase::init()
{
    m_placedCoin = nullptr;
    return true;
}

bool CellBase::init(const GridData_& data)
{
    if (!init()) {
        return false;
    }
    setGridData(data);
    return true;
}

void CellBase::setPlacedCoin(CoinBase* coin)
{
    m_placedCoin = coin;
}

bool CellBase::isCanBePlace() const
{
    return m_placedCoin == nullptr;
}

bool CellBase::isCoinPlaced() const
{
    return m_placedCoin != nullptr;
}

bool CellBase::isCompleted() const
{
    return isCoinPlaced();
}
