#pragma once

#include "game/board/BoardCursor.h"
#include "game/board/Board_prototype.h"

#include <functional>
#include <vector>

// Where one coin stands in an undo snapshot.
struct _UNDO_INFO_ {
    std::int32_t coinTag = 0;
    std::int32_t cellTag = 0;
};

// The board of the move game: a drop on a new cell is a counted, undoable
// move that advances the hint; a drop where no preview was offered flies
// back. Also the restart, completion and exit animations.
class BoardMove : public Board_prototype {
public:
    static BoardMove* create();

    virtual bool getIsReturning() const { return m_returning; }
    virtual void setIsReturning(bool returning) { m_returning = returning; }

    void setReadyToPlay(bool ready) override;
    void completed() override;
    bool isReadyToCheckLevelSolved() const override { return isReadyToPlay() && !m_touching; }
    void destroy() override;
    void restart() override;
    bool onTouchBegan(pe::Touch* touch) override;
    void onTouchMoved(pe::Touch* touch) override;
    void onTouchEnded(pe::Touch* touch) override;
    // A cancelled drag is a rejected drop: the coin flies back, nothing counts.
    void onTouchCancelled(pe::Touch* touch) override;
    void undo() override;
    int undoStepNums() override;
    // Replays the last undone move: the coins fly to where it left them and
    // it counts, traces and advances the hint as the move did. During a hint
    // only the hinted move can be replayed.
    void redo() override;
    int redoStepNums() override;

    // The drag primitives the touch handlers and the key cursor share, so a
    // move made with keys counts and traces exactly as a drag. pickUp lifts
    // the coin (false when it may not move now); dragOver moves the held coin
    // to `position` (board coordinates) over `cell` (may be null) with the
    // preview a finger there would get; drop puts it down, as a lifted finger.
    bool pickUp(RealCoin* coin, Cell* under);
    void dragOver(pe::Vec2 position, Cell* cell);
    void drop();
    // Gives the held coin back to its cell: a rejected drop, nothing counts.
    void cancelDrag();

    // Keys on the board, through its cursor: an arrow moves the cursor (and
    // a held coin, with the preview a finger there would get); Press picks
    // up the coin under it or drops the held one; Back gives a held coin
    // back. False when the key means nothing here (an arrow with no cell
    // that way, Back with nothing held), so the scene may use it.
    bool cursorKey(pe::KeyNavigation key);
    BoardCursor* getCursor() const { return m_cursor.get(); }
    // A coin is held by the keys (the board is not ready for touches then).
    bool isKeyHolding() const { return m_keyHolding; }

    using Board_prototype::setCoins;
    // Puts the level's coins on their start cells, edge-on, turning face-on.
    void setCoins();
    void addUndo();
    void backup_cells();
    void revert_cells();
    void undoProcessing();
    // undoProcessing's twin for a redo: counts the move again once the
    // coins have powered.
    void redoProcessing();
    void removeCells();
    // An undo or redo is still flying its coins or waiting for their powering.
    bool isRestoring() const;

    const std::vector<std::vector<_UNDO_INFO_>>& getUndoStack() const { return m_undoStack; }
    // The positions undone moves led to, the next one to replay last.
    const std::vector<std::vector<_UNDO_INFO_>>& getRedoStack() const { return m_redoStack; }

    // Seconds.
    static constexpr float kCompletionDelay = 1.0f;
    static constexpr float kFlipSeconds = 0.5f;
    static constexpr float kCoinsAppearDelay = 0.5f;
    static constexpr float kReadyDelay = 1.2f;
    static constexpr float kReturnSeconds = 0.3f;
    static constexpr float kUndoMoveSeconds = 0.3f;
    static constexpr float kUndoPowerDelay = 0.5f;
    static constexpr float kUndoPollInterval = 0.2f;
    static constexpr float kStarSpinSeconds = 0.3f;
    static constexpr float kSolvedDelay = 0.4f;
    static constexpr float kExitSpinSeconds = 0.4f;
    // Action tag of a coin's flight back to a cell (rejected drop, undo).
    static constexpr int kFlightActionTag = 1;
    // The restart's delayed steps: the coins coming in, the board made ready.
    static constexpr int kRestartActionTag = 3;
    // Action tag of an undo's wait before the coins power again.
    static constexpr int kUndoActionTag = 2;
    static constexpr const char* kCheckCompletedKey = "checkCompleted";
    static constexpr const char* kWaitForPoweringKey = "WaitForPoweringComplete";
    static constexpr const char* kStarFrame = "puzzle_star.png";
    static constexpr const char* kCursorTimerKey = "KeyCursor";

protected:
    BoardMove() = default;

private:
    // The coin goes back to its own cell with a bounce; nothing counts.
    void rejectDrop();
    // Drops what a restart or the exit would leave half done: an undo still
    // to be counted back, a held coin and its preview.
    void abandonPendingWork();
    pe::Node* createStar() const;
    // Every coin of the snapshot flies to its cell and stands there at once;
    // the coins list becomes the snapshot's coins.
    void restoreSnapshot(const std::vector<_UNDO_INFO_>& snapshot);
    // After the flights: the coins power again, then `settle` runs.
    void powerAfterRestore(std::function<void()> settle);
    // Counts the restored move (forward: a redo) once every coin has powered.
    void settleRestore(bool forward);
    // The redo the hint allows: during a hint only the hinted coin may move,
    // and only onto the hinted cell.
    bool hintAllowsRedo() const;

    std::vector<std::vector<_UNDO_INFO_>> m_undoStack;
    std::vector<std::vector<_UNDO_INFO_>> m_redoStack;
    pe::RefPtr<BoardCursor> m_cursor;
    bool m_keyHolding = false;
    std::vector<std::int32_t> m_dragBackup;
};
