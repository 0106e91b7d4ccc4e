#pragma once

#include "engine/scene/Scene.h"
#include "game/control/GameEventDelegate.h"
#include "game/drive/BoardAutoplay.h"

#include <memory>
#include <optional>

class BoardMove;

// A plain scene holding the current level's board, scaled to the design
// width: the stage for `pelmora --level N`, with optional autoplay. It stands
// in for the play scene as the controller's event target: a restart event
// restarts the board; a solved level under autoplay goes on to the next one
// (the run ends after the last). The back key leaves for the main menu.
class BoardScene : public pe::Scene, public GameEventDelegate {
public:
    // The scene's node name.
    static constexpr const char* kSceneName = "Board";

    // The scene for the controller's current level; null when no board can
    // be built for it.
    static BoardScene* create(std::optional<BoardAutoplay::Mode> autoplay = std::nullopt,
                              int autoplaySteps = BoardAutoplay::kDefaultSteps);
    // The scene --level, --autoplay and --autoplay-steps ask for.
    static pe::Scene* createFromOptions();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onEvent(_GAME_EVENTS_ event) override;

    BoardMove* getBoard() const { return m_board.get(); }
    const BoardAutoplay* getAutoplay() const { return m_autoplay.get(); }

    // Seconds.
    static constexpr float kResultDelay = 0.5f;
    // Share of the design height the board may take.
    static constexpr float kHeightShare = 0.9f;
    // Seconds of the turn to the main menu.
    static constexpr float kLeaveSeconds = 0.5f;

protected:
    BoardScene() = default;
    ~BoardScene() override;

private:
    // Builds the controller's current level, shows it and restarts it once
    // its cells have popped in; false when the board cannot be built.
    bool showLevel();
    void goToNextLevel();

    pe::RefPtr<BoardMove> m_board;
    std::unique_ptr<BoardAutoplay> m_autoplay;
    bool m_changingLevel = false;
};
