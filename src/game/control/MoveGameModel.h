#pragma once

#include "engine/base/Geometry.h"
#include "game/data/LevelData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One coin look of the current theme.
struct _COIN_PRESENT_ {
    std::string sprite;      // sprite frame name of the coin face
    pe::Color4B color;       // coin colour (white unless the theme gives one)
    pe::Color4B edge;        // edge colour (white unless the theme gives one)
    bool isSetColor = false; // tint the face with the edge colour; the coin colour goes to an overlay
    // Optional ("PoweredSprite"): the frame of the coins this look powers, so
    // that they read as powered rather than as more coins. Empty: they show
    // the face sprite, as without the key.
    std::string poweredSprite;
};

// The undrawn state of the move game: the move count of the level being
// played, the coin looks of the current theme, and a one-level cache of level
// records. Embedded in the game controller, which it tells about changes
// through the refresh call-back it was given; every reader of the cache asks
// by id, because the controller's look-ahead may replace it with another
// level.
class MoveGameModel {
public:
    MoveGameModel();

    // Called after every change the play scene shows (the move count); may
    // be empty.
    void setRefreshCallback(std::function<void()> onRefresh) { m_onRefresh = std::move(onRefresh); }

    // Re-reads the coin looks from the current theme ("Game:Coin" / "Sprites")
    // and sets the move count to 0. Without that array the list stays empty
    // and the move count keeps its value.
    void initialize();
    // Re-reads the coin looks only, for what draws coins outside a level: the
    // move count is left alone. False, with an empty list, without that array.
    bool readCoinPresents();

    // The look at index; the first look for an index outside the list; a red
    // coin with a black edge and no sprite when the theme gave no looks.
    _COIN_PRESENT_ getCoinPresent(int index) const;
    const std::vector<_COIN_PRESENT_>& getCoinPresents() const { return m_coinPresents; }

    std::int32_t getMoveCount() const { return m_moveCount; }
    void setMoveCount(std::int32_t count) { m_moveCount = count; }
    // Adds 1 (forward) or subtracts 1, calls the refresh call-back, and
    // returns the new count.
    std::int32_t incementMoveCount(bool forward);
    // The move count as text; 999 or more shows as 999.
    std::string getMoveCountText() const;

    // A copy of the record for levelId, read into the cache first when the
    // cache holds another id. A record whose row stored no hints gets them
    // from the solver as it enters the cache. When the read fails the copy is
    // of whatever the cache held before.
    _Level_Data_ getLevelData(std::int32_t levelId);
    // Reads the record for levelId into the cache when it holds another id.
    void prepareLevelData(std::int32_t levelId);
    // True when the cache holds levelId, after trying to read it.
    bool isPrepareLevelData(std::int32_t levelId);
    // The id of the cached record; 0 when nothing was read yet.
    std::uint32_t getCachedLevelId() const { return m_levelData.id; }

    // Holds `level` as the record of kPlayedRecordId (a level code, the
    // editor's level) and reads it into the cache. It is held apart from the
    // cache, so reading another level never loses it. A record without hints,
    // or whose hints do not solve it (with a log line), gets the solver's.
    void setPlayedRecord(_Level_Data_ level);

    // Moves made beyond one per coin of the cached record.
    std::int32_t getResult() const;

    static constexpr std::int32_t kMaxMoveCountShown = 999;
    // The id a played record is played under: above the player's own levels
    // (UserLevels), so it names no stored level and no stored stars.
    static constexpr std::uint32_t kPlayedRecordId = 200'000'000;

private:
    bool cacheHolds(std::int32_t levelId) const;

    std::function<void()> m_onRefresh;
    std::int32_t m_moveCount = 0;
    std::vector<_COIN_PRESENT_> m_coinPresents;
    _Level_Data_ m_levelData;
    _Level_Data_ m_playedRecord; // id 0 until a record is played
};
