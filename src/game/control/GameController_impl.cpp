#include "game/control/GameController_impl.h"

#include "game/control/GeneratedLevels.h"
#include "game/data/DataLevel.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/model/rules/EndlessLadder.h"
#include "game/services/AnalyticsManager.h"

void GameController_impl::setLevelIndex(std::int32_t index)
{
    if (index <= 0)
        index = Progress::lastPlayedLevel();
    // A level without a row leaves everything as it was.
    if (!m_model.isPrepareLevelData(index))
        return;
    m_model.initialize();
    // A newly selected level starts from no moves even when the theme has no
    // coin looks (re-reading them then stops before it clears the count), or
    // the last level's moves would be rated against this one.
    m_model.setMoveCount(0);
    m_levelIndex = index;
    // A new level leaves by the main menu unless its caller says otherwise.
    m_leaveScene = nullptr;
}

_Level_Data_ GameController_impl::beginBoard()
{
    const _Level_Data_ level = m_model.getLevelData(m_levelIndex);
    m_boardType = static_cast<std::int32_t>(level.type);
    return level;
}

void GameController_impl::boardBuilt()
{
    const auto id = static_cast<std::uint32_t>(m_levelIndex);
    // A daily puzzle is played from the daily screen; the play button goes
    // on with the set or the endless ladder.
    if (!levels::DailyPuzzle::isDailyId(id) && !isStandaloneLevel(id))
        Progress::setLastPlayedLevel(m_levelIndex);
    if (levels::EndlessLadder::isEndlessId(id) && Progress::endlessLevel() < m_levelIndex)
        Progress::setEndlessLevel(m_levelIndex);
    // The ladder's next level is made while this one is played, so that the
    // result dialog finds it.
    if (levels::EndlessLadder::isEndlessId(id + 1))
        GeneratedLevels::getInstance().request(id + 1);
    AnalyticsManager::getInstance()->logEvent("Board", "createBoard", "Level", m_levelIndex);
}

void GameController_impl::levelSolved()
{
    sendEvent(GAME_EVENT_LEVEL_SOLVED);
    m_hintActivated = false;
}

int GameController_impl::getCurrentLevelRank()
{
    // The result dialog's look-ahead (isLastLevel) leaves the next level in
    // the model's one-level cache, and "again" replays this one on the same
    // board: the extra moves count this level's coins.
    (void)m_model.isPrepareLevelData(m_levelIndex);
    const std::int32_t extra = m_model.getResult();
    if (extra <= 1)
        return kRankTop;
    if (extra == 2)
        return kRankMiddle;
    return kRankLow;
}

bool GameController_impl::isLastLevel()
{
    // Each daily puzzle stands alone.
    const auto id = static_cast<std::uint32_t>(m_levelIndex);
    if (levels::DailyPuzzle::isDailyId(id) || isStandaloneLevel(id))
        return true;
    const std::int32_t next = m_levelIndex + 1;
    return !m_model.isPrepareLevelData(next);
}

void GameController_impl::restartLevel()
{
    GameController::restartLevel();
    sendEvent(GAME_EVENT_RESTART_LEVEL);
}

void GameController_impl::nextLevel(bool forward)
{
    GameController::nextLevel(forward);
    sendEvent(GAME_EVENT_LEVEL_CHANGED);
}
