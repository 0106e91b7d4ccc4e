#include "game/control/GameController_impl.h"

#include "engine/io/KeyValueStore.h"
#include "game/data/DataLevel.h"
#include "game/services/AnalyticsManager.h"

void GameController_impl::setLevelIndex(std::int32_t index)
{
    if (index <= 0)
        index = pe::KeyValueStore::getInstance().getIntegerForKey(kLastPlayedLevelKey, 0);
    // A level without a row leaves everything as it was.
    if (!m_model.isPrepareLevelData(index))
        return;
    m_model.initialize();
    // A newly selected level starts from no moves even when the theme has no
    // coin looks (re-reading them then stops before it clears the count), or
    // the last level's moves would be rated against this one.
    m_model.setMoveCount(0);
    m_levelIndex = index;
}

_Level_Data_ GameController_impl::beginBoard()
{
    const _Level_Data_ level = m_model.getLevelData(m_levelIndex);
    m_boardType = static_cast<std::int32_t>(level.type);
    return level;
}

void GameController_impl::boardBuilt()
{
    pe::KeyValueStore::getInstance().setIntegerForKey(kLastPlayedLevelKey, m_levelIndex);
    AnalyticsManager::getInstance()->logEvent("Board", "createBoard", "Level", m_levelIndex);
}

void GameController_impl::levelSolved()
{
    sendEvent(GAME_EVENT_LEVEL_SOLVED);
    m_hintActivated = false;
}

int GameController_impl::getCurrentLevelRank()
{
    const std::int32_t extra = m_model.getResult();
    if (extra <= 1)
        return kRankTop;
    if (extra == 2)
        return kRankMiddle;
    return kRankLow;
}

bool GameController_impl::isLastLevel()
{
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
