#pragma once

// What the play scene needs of a board's undo: stepping back one counted
// move, and how many positions the history holds.
class BoardMove_INTERFACE {
public:
    virtual void undo() = 0;
    // 1 means there is nothing to undo.
    virtual int undoStepNums() = 0;

protected:
    ~BoardMove_INTERFACE() = default;
};
