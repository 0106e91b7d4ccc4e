#pragma once

#include "engine/base/Value.h"
#include "game/ui/ComponnetsNode.h"

#include <string>
#include <vector>

// One level of the level select, built from the theme's "PuzzleItem"
// description: a "LevelNo" label showing the number and a "PuzzleCoin"
// button that starts the level (either may be absent). Under the number it
// shows the best rank stored for the level as stars on a plate, earned and
// missing alike. A locked level shows the theme's padlock instead of its
// number and answers a tap with a short line; the next level to play wears
// the theme's ring.
class PuzzleItem : public ComponnetsNode {
public:
    // Built from the description, numbered, anchored at its centre; null
    // when it cannot be made.
    static PuzzleItem* create(const pe::Value& description, int levelNo);
    // The same for a level whose id is not the number shown (the player's
    // own levels, numbered in their list): the coin starts level `levelId`
    // and the stars are that level's; the play scene leaves to My levels.
    static PuzzleItem* create(const pe::Value& description, int levelNo, int levelId);

    virtual int getLevelNo() const { return m_levelNo; }
    virtual void setLevelNo(int levelNo) { m_levelNo = levelNo; }
    // Numbers the item and makes its coin start that level; 0 does nothing.
    void setPuzzleNo(int levelNo);

    // A level of a pack that is not open yet.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    // Marks the level the player should play next.
    void setNext(bool next);
    bool isNext() const { return m_next; }

    // Tags of the star row, the padlock and the next ring.
    static constexpr int kStarsTag = 300;
    static constexpr int kLockTag = 301;
    static constexpr int kNextTag = 302;
    // The locked line, a child of the running scene while it shows.
    static constexpr int kLockedLineTag = 303;
    static constexpr int kLockedLineZOrder = 1000;
    static constexpr float kLockedLineTime = 1.6f; // seconds before it fades

protected:
    PuzzleItem() = default;

private:
    // Starts the item's level in the play scene.
    void pick();
    int levelId() const { return m_levelId != 0 ? m_levelId : m_levelNo; }
    void addStars(const pe::Value& stars);
    // The translated locked line over the screen's middle, for a moment.
    void showLockedLine();

    int m_levelNo = 0;
    int m_levelId = 0; // the level the coin starts; the number when 0
    bool m_locked = false;
    bool m_next = false;
    // The theme's padlock, locked tint ("RRGGBB") and next ring.
    std::string m_lockPicture;
    std::string m_lockedTint;
    std::string m_nextPicture;
};

// The 220 level items, levels 1 to 220, all from the theme's "PuzzleItem";
// the levels of locked packs locked, the next level to play marked.
std::vector<PuzzleItem*> getLevelItems();
// An item for each of the player's own levels (UserLevels), numbered from 1.
std::vector<PuzzleItem*> getMyLevelItems();
