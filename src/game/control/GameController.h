#pragma once

#include "engine/base/Ref.h"
#include "game/control/GameEventDelegate.h"
#include "game/control/MoveGameModel.h"
#include "game/control/Progress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pe {
class Scene;
}

// How a level is played; the move game is the only way.
enum _GAME_PLAY_ : std::int32_t {
    GAME_PLAY_MOVE = 0,
};

// The process-wide game state: which level is played, the board for it, the
// hint count and the last played level (both kept in the key-value store),
// the rank of a solved level, and the events sent to the registered play
// scene. The instance is a GameController_impl.
class GameController : public pe::Ref {
public:
    // Creates the singleton on first call; the global keeps one reference.
    static GameController* getInstance();
    // Drops the global's reference (the application's exit path; tests).
    static void destroyInstance();

    virtual _GAME_PLAY_ getPlayMethod() const { return m_playMethod; }
    virtual void setPlayMethod(_GAME_PLAY_ method) { m_playMethod = method; }
    // Board type of the last board built: 0 square, 1 hexagonal.
    virtual std::int32_t getBoardType() const { return m_boardType; }
    virtual std::int32_t getLevelIndex() const { return m_levelIndex; }
    virtual void setLevelIndex(std::int32_t index) { m_levelIndex = index; }
    // Selects the level a command line asked for (none: the first). False,
    // with a log line, when that level cannot be read.
    bool selectRequestedLevel(std::optional<std::int32_t> level);

    // Makes the scene the play scene leaves to; null when it cannot be made.
    using SceneMaker = std::function<pe::Scene*()>;
    // Selects a level record that is not among the stored levels (a level
    // code, the editor's level), played as MoveGameModel::kPlayedRecordId
    // with its own hints (the solver's when it has none). It earns no stars
    // and is never the last played level. `leave` is where the play scene's
    // way out goes (see setLeaveScene). False, with a log line and nothing
    // changed, when no board can be built from it.
    bool selectLevelRecord(const _Level_Data_& level, SceneMaker leave = {});
    // Where the play scene's way out (the option menu's main-menu item) goes
    // instead of the main menu: the editor, a menu page. Empty for the main
    // menu; selecting a level clears it, so set it after setLevelIndex.
    void setLeaveScene(SceneMaker leave) { m_leaveScene = std::move(leave); }
    const SceneMaker& getLeaveScene() const { return m_leaveScene; }
    // A level played on its own (a played record, a player's level): no
    // next level, and no last-played mark for the main menu's continue.
    static bool isStandaloneLevel(std::uint32_t id);
    virtual bool getHintActivated() const { return m_hintActivated; }
    // The registered play scene, not owned; may be null.
    virtual GameEventDelegate* getGame() const { return m_game; }
    virtual void setGame(GameEventDelegate* game) { m_game = game; }
    virtual void firstInstall();
    // Sends the refresh event to the registered play scene, if any.
    virtual void gameRefresh();
    // The two halves of building the current level's board, which the board
    // side does (Board::createBoard): the level's record, whose type is kept
    // as the board type; then, whether or not a board came of it, the level
    // is stored as the last played and reported.
    virtual _Level_Data_ beginBoard() = 0;
    virtual void boardBuilt() = 0;
    virtual void levelSolved() = 0;
    // 2, 1 or 0 from the moves made beyond one per coin.
    virtual int getCurrentLevelRank() = 0;
    // True when no level exists after the current one.
    virtual bool isLastLevel() = 0;
    virtual void restartLevel();
    virtual void nextLevel(bool forward);
    virtual std::string getLevelTitle() const;
    // Spends one hint; false (and nothing changes) when none is left.
    virtual bool usingHint();

    int getMaxHint() const;
    void setMaxHint(int count);
    void initMaxHint();
    void deactivateHint() { m_hintActivated = false; }
    // The stored hint count as text; 9999 or more shows as 9999.
    std::string getHintCountText() const;

    MoveGameModel& getModel() { return m_model; }

    static constexpr int kInitialHints = 3;
    static constexpr int kMaxHintCountShown = 9999;

protected:
    GameController();
    ~GameController() override = default;

    // Sends an event to the registered play scene; dropped when none is.
    void sendEvent(_GAME_EVENTS_ event);

    _GAME_PLAY_ m_playMethod = GAME_PLAY_MOVE;
    std::int32_t m_boardType = 0;
    std::int32_t m_levelIndex = 1;
    bool m_hintActivated = false;
    GameEventDelegate* m_game = nullptr;
    MoveGameModel m_model;
    SceneMaker m_leaveScene;
};
