#pragma once

#include "game/pieces/PowerCoin.h"

// The behaviour of a powered coin: it takes its master's look, pops in, and
// leaves the board when taken off its cell.
class PowerCoin_impl : public PowerCoin {
public:
    static PowerCoin_impl* create();

    RealCoin* getMasterCoin() const override { return m_masterCoin; }
    // Master's look, the pop-in animation, then tells the master.
    void setMasterCoin(RealCoin* master) override;
    bool isPoweringCoin() const override { return true; }
    // Null: frees the cell and leaves the board.
    void setAttachedCell(CellBase* cell) override;
    void setPreview(bool preview) override { m_preview = preview; }

    // Tag of the pop-in animation; a master waits for it before counting an
    // undo back.
    static constexpr int kPoweringActionTag = 8192;
    static constexpr std::uint8_t kPreviewOpacity = 159;

protected:
    PowerCoin_impl() = default;

private:
    RealCoin* m_masterCoin = nullptr;
    std::uint8_t m_previewOpacity = kPreviewOpacity;
};
