#pragma once

#include "game/board/Board_prototype.h"

#include <cstddef>

// A level drawn at rest for a picture (the tutorial's diagrams): the board's
// own cells, coins, arrows and powered cells in the current theme, laid out
// as the play scene lays them out, and powered by the same rule. It takes no
// touches, plays no sound, writes no trace and never tells the controller
// anything: it is never ready to play, so it is never solved.
class BoardDiagram : public Board_prototype {
public:
    // The name of the node, never the play board's (tools outside look for that one).
    static constexpr const char* kNodeName = "BoardDiagram";

    // The level's cells with its coins on them, every line powered; null when
    // the record cannot be laid out.
    static BoardDiagram* create(const _Level_Data_& level);

    // Shows coin number `coin` of the level lifted on its way to the cell at
    // `target`: the coin half-way there, its see-through preview powering
    // from the target, and the dotted path of the drag. False (nothing
    // changed) when there is no such coin or the target cannot take it.
    bool showDrag(std::size_t coin, const pe::Vec2& target);

    // A picture has no entry animation: its cells stand from the first frame.
    void beginning() override {}
    // Never ready, so none of these is ever asked for; a picture has no moves.
    void completed() override {}
    void destroy() override {}
    void restart() override {}
    void undo() override {}
    int undoStepNums() override { return 1; }
    void redo() override {}
    int redoStepNums() override { return 0; }

private:
    BoardDiagram() = default;

    void placeCoins();
};
