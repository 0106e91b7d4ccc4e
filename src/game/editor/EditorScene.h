#pragma once

#include "engine/base/Ref.h"
#include "game/editor/EditorLevel.h"
#include "game/editor/LevelProof.h"
#include "game/editor/ProofWorker.h"
#include "game/ui/KeyboardLayer.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pe {
class DrawNode;
class Label;
class Node;
class Scene;
class Touch;
} // namespace pe
class BoardMove;
class ButtonControl;
class Cell;

// The level editor: the board being made, drawn as the game draws it, with
// keys for its type and size, the tools (holes, coins, force-turn coins,
// moving and erasing coins) and the chosen coin's directions; beside it the
// live proof (LevelProof on a ProofWorker, so no edit waits for the
// solver). A proof answers one revision of the level; after a change the
// panel says it is proving until the answer for that revision arrives, so a
// stale answer is never shown as current.
//
// What is being edited lives on after the scene (the editing session), so
// that coming back from trying the level, or opening the editor again,
// finds the level, the tool and the chosen coin where they were.
class EditorScene : public KeyboardLayer {
public:
    enum class Tool {
        Hole,
        Coin,
        ForceTurn,
        Move,
        Erase
    };

    // The scene's and the screen's name ("editor" for --scene and the trace).
    static constexpr const char* kSceneName = "Editor";

    // A new scene (named kSceneName) holding one new EditorScene; null when
    // it cannot be made.
    static pe::Scene* createScene();
    static EditorScene* create();
    // Forgets the editing session: the next editor starts on a new board.
    static void resetSession();

    bool init() override;
    void beginning() override;
    void onKeyBackClicked() override;
    // Takes in the proof's answer once it is ready.
    void update(float dt) override;

    // What the keys and a tap do, for the keys' call-backs and for tests.
    void chooseTool(Tool tool);
    void setBoardType(std::uint32_t type);
    void resize(int columns, int rows);
    // A tap on the board's slot (x, y) with the chosen tool.
    void tapSlot(int x, int y);
    // A drag from one slot to another: moves the coin there with any tool.
    void dragSlot(int fromX, int fromY, int toX, int toY);
    void toggleDirection(std::uint32_t bit);
    // Plays the level in the play scene, with the proof's solution as its
    // hints; the play scene's way out comes back here. False (and a message)
    // while the level is not proved solvable.
    bool tryLevel();
    // Stores the level, proved solvable, in My levels (the same entry again
    // once saved); false (and a message) when it is not proved or cannot be
    // stored.
    bool saveLevel();
    // Puts the level's code on the clipboard.
    void copyCode();
    // Reads the clipboard's text as a level code.
    void pasteCode();
    // Reads a code into the editor: false, with the reason shown, when it
    // is not a code of a level the editor can hold.
    bool readCode(const std::string& code);

    const EditorLevel& getLevel() const { return m_session->level; }
    Tool getTool() const { return m_session->tool; }
    int getSelectedCoin() const { return m_session->selected; }
    // The answer for the current revision; nothing while it is being proved.
    const std::optional<ProofAnswer>& getProof() const { return m_session->proof; }
    // Blocks until the worker has answered the newest question (tests,
    // benchmarks); the next update() shows the answer.
    void waitForProof() { m_session->worker.waitIdle(); }
    // The proof panel's text, as shown.
    std::string proofText() const;
    // The last message (saved, copied, a bad code...), as shown.
    std::string statusText() const;
    // The level's code, as shown (in lines).
    std::string codeText() const;
    // The centre of slot (x, y) in design points; the board node's space
    // turned into the scene's, for scripts and tests.
    pe::Vec2 slotCentre(int x, int y) const;
    BoardMove* getBoard() const { return m_board.get(); }

    // Key tags, for tests and scripts.
    static constexpr int kTypeKeyTag = 10;
    static constexpr int kFirstToolTag = 20;
    static constexpr int kFirstDirectionTag = 40;
    static constexpr int kBackKeyTag = 60;
    static constexpr int kTryKeyTag = 61;
    static constexpr int kSaveKeyTag = 62;
    static constexpr int kCopyKeyTag = 63;
    static constexpr int kPasteKeyTag = 64;

    // Design points.
    static constexpr float kBoardTop = 374.0f;
    static constexpr float kBoardBottom = 202.0f;
    static constexpr float kBoardWidth = 300.0f;

protected:
    EditorScene() = default;
    ~EditorScene() override;

private:
    struct Session {
        EditorLevel level;
        Tool tool = Tool::Coin;
        int selected = -1; // coin index, or -1
        // The My levels entry this level was saved as; a later save replaces it.
        std::optional<std::uint32_t> savedAs;
        // The worker lives with the session: leaving the editor never waits
        // for a proof in hand, and coming back finds its answer.
        ProofWorker worker;
        std::optional<std::uint64_t> asked; // the revision last asked about
        std::optional<ProofAnswer> proof;   // the answer for the level's revision
    };

    struct Slot {
        int x = 0;
        int y = 0;
        pe::Node* node = nullptr; // the cell, or a hole's faint slot; a child of the board
    };

    void initBackground();
    void initTitle();
    void initBoardKeys();
    void initTools();
    void initDirections();
    void initPanel();
    void initActions();
    void initTouches();
    ButtonControl* makeKey(const std::string& key, bool small, std::function<void()> action, pe::Label** caption);

    // After every change of the level: a new board, a new question.
    void levelChanged();
    // Shows the level as it stands and asks the worker about it unless it
    // was asked already.
    void showLevel();
    void rebuildBoard();
    // Stops the board's entry: the editor shows it at rest.
    void settleBoard();
    void refreshKeys();
    void refreshPanel();
    void showStatus(const std::string& text, bool bad);
    const Slot* slotAt(const pe::Vec2& scenePoint) const;

    static std::shared_ptr<Session>& sharedSession();

    std::shared_ptr<Session> m_session;

    pe::Node* m_boardHolder = nullptr; // a child; not owned
    pe::RefPtr<BoardMove> m_board;
    std::vector<Slot> m_slots;
    pe::DrawNode* m_selection = nullptr; // a child of the board holder; not owned
    pe::Label* m_typeCaption = nullptr;
    pe::Label* m_columnsCaption = nullptr;
    pe::Label* m_rowsCaption = nullptr;
    std::array<pe::Label*, 5> m_toolCaptions{};
    std::array<ButtonControl*, 8> m_directionKeys{};
    pe::Label* m_proofLabel = nullptr;
    pe::Label* m_statusLabel = nullptr;
    pe::Label* m_codeLabel = nullptr;
    std::string m_status;
    // Where a touch on the board began, in slot positions; -1 when none.
    int m_pressX = -1;
    int m_pressY = -1;
};
