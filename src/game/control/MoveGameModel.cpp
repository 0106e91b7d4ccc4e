/*
 * Holds what the board needs for play: the coin looks from the theme, the move count and a cache
 * of one level record. Level requests go through prepareLevelData, which picks the source by the
 * kind of id and fills in solver hints where a record has none. It returns no result;
 * isPrepareLevelData tells success by comparing the cached id with the one asked for. A record set
 * from outside is also kept apart, so it can be loaded again after another level took the cache.
 */
#include "game/control/MoveGameModel.h"

#include "engine/base/Log.h"
#include "game/control/GeneratedLevels.h"
#include "game/control/UserLevels.h"
#include "game/data/DataLevel.h"
#include "game/data/StageUtils.h"
#include "game/model/rules/RulesBoard.h"
#include "game/model/rules/RulesLevel.h"
#include "game/model/rules/SolverHints.h"
#include "game/services/ThemeManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kCoinSection = "Game:Coin";
constexpr const char* kCoinSpritesKey = "Sprites";

// The look of every coin when the theme names none: loud enough to be seen
// as a fault of the theme.
_COIN_PRESENT_ missingThemeLook()
{
    _COIN_PRESENT_ look;
    look.color = pe::Color4B(255, 0, 0, 255);
    look.edge = pe::Color4B(0, 0, 0, 255);
    return look;
}

// Whether playing the record's hint steps from its start solves it.
bool hintsSolve(const _Level_Data_& level)
{
    const std::optional<RulesLevel> rules = RulesLevel::create(level, nullptr);
    // A record that cannot be turned into rules counts as unsolved, so its hints are dropped.
    if (!rules)
        return false;
    RulesBoard board(*rules);
    return board.play(level.hints) && board.isSolved();
}

bool flagFromText(const std::string& text)
{
    // Any other text counts as true, including "no" or "False".
    return !(text.empty() || text == "0" || text == "false");
}

} // namespace

MoveGameModel::MoveGameModel()
{
    initialize();
    // initialize clears the count only when the theme has a list of sprites, so it is set here for
    // the other case.
    m_moveCount = 0;
}

void MoveGameModel::initialize()
{
    if (readCoinPresents())
        m_moveCount = 0;
}

bool MoveGameModel::readCoinPresents()
{
    // Emptied before the theme is read, so a missing list leads getCoinPresent to the fallback
    // look, not to the previous theme's.
    m_coinPresents.clear();
    const pe::Value sprites = ThemeManager::getInstance()->getArray(kCoinSection, kCoinSpritesKey);
    if (!sprites.isArray())
        return false;
    for (const pe::Value& element : sprites.asArray()) {
        // Skipped entries leave no gap: if the second of three is not a dictionary, the third
        // becomes index 1.
        if (!element.isDictionary())
            continue;
        _COIN_PRESENT_ look;
        look.sprite = element["Sprite"].asText();
        const std::string& color = element["Color"].asText();
        if (!color.empty())
            look.color = StageUtils::Color4BFromHexString(color);
        const std::string& edge = element["Edge"].asText();
        if (!edge.empty())
            look.edge = StageUtils::Color4BFromHexString(edge);
        look.isSetColor = flagFromText(element["IsSetColor"].asText());
        look.poweredSprite = element["PoweredSprite"].asText();
        m_coinPresents.push_back(look);
    }
    return true;
}

_COIN_PRESENT_ MoveGameModel::getCoinPresent(int index) const
{
    if (m_coinPresents.empty())
        return missingThemeLook();
    // With 5 looks, index 5 or -1 gives the first one, so a coin type the theme does not cover is
    // still drawn.
    if (index < 0 || static_cast<std::size_t>(index) >= m_coinPresents.size())
        return m_coinPresents.front();
    return m_coinPresents[static_cast<std::size_t>(index)];
}

std::int32_t MoveGameModel::incementMoveCount(bool forward)
{
    m_moveCount += forward ? 1 : -1;
    // Called after the count has changed, so the listener reads the new value.
    if (m_onRefresh)
        m_onRefresh();
    return m_moveCount;
}

std::string MoveGameModel::getMoveCountText() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%zd", static_cast<ssize_t>(std::min(m_moveCount, kMaxMoveCountShown)));
    return text;
}

bool MoveGameModel::cacheHolds(std::int32_t levelId) const
{
    // Zero and negative ids are refused before the cast, which would turn them into ids a record
    // might carry.
    return levelId > 0 && m_levelData.id == static_cast<std::uint32_t>(levelId);
}

void MoveGameModel::prepareLevelData(std::int32_t levelId)
{
    if (cacheHolds(levelId))
        return;
    // The daily puzzles and the endless ladder come from the generator: a
    // level not made yet is asked for, and reads as missing until it is.
    const auto id = static_cast<std::uint32_t>(levelId);
    if (levelId > 0 && GeneratedLevels::isGeneratedId(id)) {
        GeneratedLevels& generated = GeneratedLevels::getInstance();
        if (std::optional<_Level_Data_> level = generated.find(id)) {
            m_levelData = std::move(*level);
            if (m_levelData.hints.empty())
                SolverHints::fill(m_levelData);
        } else {
            generated.request(id);
        }
        return;
    }
    if (id == kPlayedRecordId) {
        // Until setPlayedRecord has run the ids differ, the cache is left alone and the level
        // reads as missing.
        if (m_playedRecord.id == kPlayedRecordId)
            m_levelData = m_playedRecord;
        return;
    }
    if (UserLevels::isUserId(id)) {
        if (std::optional<_Level_Data_> level = UserLevels::getInstance().find(id)) {
            m_levelData = std::move(*level);
            if (m_levelData.hints.empty())
                SolverHints::fill(m_levelData);
        }
        return;
    }
    DataLevel data;
    if (data.getLevelDataFromDB(levelId, m_levelData) && m_levelData.hints.empty())
        SolverHints::fill(m_levelData);
}

void MoveGameModel::setPlayedRecord(_Level_Data_ level)
{
    // Whatever id the record came with is replaced, so the cache check and the lookup by
    // kPlayedRecordId both match it.
    level.id = kPlayedRecordId;
    // A record's hints come from outside (a code someone made): a list that
    // does not solve the level would lead the player astray.
    if (!level.hints.empty() && !hintsSolve(level)) {
        pe::log("Level record: its %zu hint steps do not solve it; the solver's are used", level.hints.size());
        level.hints.clear();
    }
    if (level.hints.empty())
        SolverHints::fill(level);
    // Copied before the move below empties level. The copy brings the record back after a
    // look-ahead has put another level in the cache.
    m_playedRecord = level;
    m_levelData = std::move(level);
}

_Level_Data_ MoveGameModel::getLevelData(std::int32_t levelId)
{
    prepareLevelData(levelId);
    // When the level could not be loaded this may still be the previous record, so check with
    // isPrepareLevelData first.
    return m_levelData;
}

bool MoveGameModel::isPrepareLevelData(std::int32_t levelId)
{
    prepareLevelData(levelId);
    return cacheHolds(levelId);
}

std::int32_t MoveGameModel::getResult() const
{
    // With 5 coins, 7 moves give 2 and 4 moves give -1. The coins are those of the cached record,
    // so the rated level must be in the cache.
    return m_moveCount - static_cast<std::int32_t>(m_levelData.coins.size());
}
