#pragma once

#include "game/control/GameController.h"

// The game controller the singleton is made of: level selection against the
// level database, board creation, rank and the look-ahead for the last level.
class GameController_impl : public GameController {
public:
    GameController_impl() = default;

    void setLevelIndex(std::int32_t index) override;
    _Level_Data_ beginBoard() override;
    void boardBuilt() override;
    void levelSolved() override;
    int getCurrentLevelRank() override;
    bool isLastLevel() override;
    void restartLevel() override;
    void nextLevel(bool forward) override;

    // Ranks for extra moves beyond one per coin.
    static constexpr int kRankTop = 2;
    static constexpr int kRankMiddle = 1;
    static constexpr int kRankLow = 0;

protected:
    ~GameController_impl() override = default;
};
