/*
 * Holds the shared part of the game controller: the single instance, level selection, hints,
 * titles and the events sent to the play scene. Selecting a level goes through the virtual
 * setLevelIndex, which asks the model for the record and keeps the old index when there is none.
 * Hint changes are written through Progress and then announced with a refresh event, as are
 * changes of the model's move count made through its call-back.
 */
#include "game/control/GameController.h"

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "game/control/GameController_impl.h"
#include "game/control/GeneratedLevels.h"
#include "game/control/UserLevels.h"
#include "game/data/DataLevel.h"
#include "game/model/rules/DailyPuzzle.h"

#include <algorithm>
#include <cstdio>
#include <sys/types.h>

namespace {

// The one controller; holds one reference.
GameController* s_GameController = nullptr;

std::string formatCount(long long count)
{
    char text[32];
    std::snprintf(text, sizeof text, "%zd", static_cast<ssize_t>(count));
    return text;
}

} // namespace

GameController* GameController::getInstance()
{
    if (!s_GameController)
        s_GameController = new GameController_impl();
    return s_GameController;
}

void GameController::destroyInstance()
{
    if (!s_GameController)
        return;
    GameController* controller = s_GameController;
    // The global is cleared before the release, so code that runs during destruction cannot pick
    // up the dying controller through it.
    s_GameController = nullptr;
    controller->release();
}

GameController::GameController()
{
    // The model lives inside the controller, so the call-back never outlives
    // the controller it points at.
    m_model.setRefreshCallback([this] { gameRefresh(); });
}

void GameController::firstInstall()
{
    pe::log("Controller::First Install");
    // One save for both: a start that finds the hints must find the level
    // too, or it would skip the first install and never store the level.
    pe::KeyValueStore::Batch together;
    Progress::setHintCount(kInitialHints);
    gameRefresh();
    Progress::setLastPlayedLevel(1);
}

bool GameController::selectRequestedLevel(std::optional<std::int32_t> level)
{
    // A daily puzzle or an endless level asked for on the command line is
    // made before the first board, at start-up rather than in a frame.
    if (level && *level > 0 && GeneratedLevels::isGeneratedId(static_cast<std::uint32_t>(*level))) {
        GeneratedLevels::getInstance().request(static_cast<std::uint32_t>(*level));
        GeneratedLevels::getInstance().waitIdle();
    }
    // Without a request the index is 0, which setLevelIndex turns into the last played level.
    setLevelIndex(level.value_or(0));
    // setLevelIndex reports nothing itself. A level without a record leaves the old index in
    // place, so a mismatch here means it was not found.
    if (level && getLevelIndex() != *level) {
        pe::log("Error: level %d cannot be read", *level);
        return false;
    }
    return true;
}

bool GameController::selectLevelRecord(const _Level_Data_& level, SceneMaker leave)
{
    if (std::string reason; !DataLevel::isLevelDataPlayable(level, &reason)) {
        pe::log("Error: the level record cannot be played: %s", reason.c_str());
        return false;
    }
    // The record must be in the model first, since setLevelIndex accepts the id only when the
    // model can supply a record for it.
    m_model.setPlayedRecord(level);
    setLevelIndex(static_cast<std::int32_t>(MoveGameModel::kPlayedRecordId));
    setLeaveScene(std::move(leave));
    return true;
}

bool GameController::isStandaloneLevel(std::uint32_t id)
{
    return id == MoveGameModel::kPlayedRecordId || UserLevels::isUserId(id);
}

void GameController::gameRefresh()
{
    sendEvent(GAME_EVENT_REFRESH);
}

void GameController::restartLevel()
{
    m_model.setMoveCount(0);
}

void GameController::nextLevel(bool forward)
{
    // Only the index moves here. The record is fetched when beginBoard asks the model for the new
    // level.
    m_levelIndex += forward ? 1 : -1;
    m_model.setMoveCount(0);
}

std::string GameController::getLevelTitle() const
{
    const auto id = static_cast<std::uint32_t>(m_levelIndex);
    // The sign is tested before the unsigned id is used, because an index of -1 would be cast to
    // 4294967295.
    if (m_levelIndex > 0 && levels::DailyPuzzle::isDailyId(id))
        return levels::DailyPuzzle::dateText(levels::DailyPuzzle::dayOfId(id));
    char text[32];
    std::snprintf(text, sizeof text, "Level %zd", static_cast<ssize_t>(m_levelIndex));
    return text;
}

bool GameController::usingHint()
{
    const int count = getMaxHint();
    if (count == 0)
        return false;
    Progress::setHintCount(std::max(count - 1, 0));
    gameRefresh();
    // Set before the restart, so that a scene handling the restart event already sees the hint as
    // active.
    m_hintActivated = true;
    if (m_model.getMoveCount() >= 1) {
        restartLevel();
        // Read again rather than assumed true: the scene may have called deactivateHint while
        // handling the restart.
        return m_hintActivated;
    }
    return true;
}

int GameController::getMaxHint() const
{
    return Progress::hintCount();
}

void GameController::setMaxHint(int count)
{
    // Negative counts are stored as 0, which usingHint takes as none left.
    Progress::setHintCount(count < 1 ? 0 : count);
    gameRefresh();
}

void GameController::initMaxHint()
{
    Progress::setHintCount(kInitialHints);
    gameRefresh();
}

std::string GameController::getHintCountText() const
{
    return formatCount(std::min(getMaxHint(), kMaxHintCountShown));
}

void GameController::sendEvent(_GAME_EVENTS_ event)
{
    if (m_game)
        m_game->onEvent(event);
}
