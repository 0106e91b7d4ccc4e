#pragma once

// What the play scene needs of a board's undo and redo: stepping back one
// counted move or replaying the last one stepped back, and how far each can go.
class BoardMove_INTERFACE {
public:
    virtual void undo() = 0;
    // 1 means there is nothing to undo.
    virtual int undoStepNums() = 0;
    virtual void redo() = 0;
    // The undone moves that can be replayed now; 0 means there is nothing to redo.
    virtual int redoStepNums() = 0;

protected:
    ~BoardMove_INTERFACE() = default;
};
