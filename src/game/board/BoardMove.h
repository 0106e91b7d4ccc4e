#pragma once

#include "game/board/Board_prototype.h"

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

    using Board_prototype::setCoins;
    // Puts the level's coins on their start cells, edge-on, turning face-on.
    void setCoins();
    void addUndo();
    void backup_cells();
    void revert_cells();
    void undoProcessing();
    void removeCells();

    const std::vector<std::vector<_UNDO_INFO_>>& getUndoStack() const { return m_undoStack; }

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

protected:
    BoardMove() = default;

private:
    // The coin goes back to its own cell with a bounce; nothing counts.
    void rejectDrop();
    // Drops what a restart or the exit would leave half done: an undo still
    // to be counted back, a held coin and its preview.
    void abandonPendingWork();
    pe::Node* createStar() const;

    std::vector<std::vector<_UNDO_INFO_>> m_undoStack;
    std::vector<std::int32_t> m_dragBackup;
};
