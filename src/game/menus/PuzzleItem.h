#pragma once

#include "engine/base/Value.h"
#include "game/ui/ComponnetsNode.h"

#include <vector>

// One level of the level select, built from the theme's "PuzzleItem"
// description: a "LevelNo" label showing the number and a "PuzzleCoin"
// button that starts the level (either may be absent). Under the number it
// shows the best rank stored for the level as small stars.
class PuzzleItem : public ComponnetsNode {
public:
    // Built from the description, numbered, anchored at its centre; null
    // when it cannot be made.
    static PuzzleItem* create(const pe::Value& description, int levelNo);

    virtual int getLevelNo() const { return m_levelNo; }
    virtual void setLevelNo(int levelNo) { m_levelNo = levelNo; }
    // Numbers the item and makes its coin start that level; 0 does nothing.
    void setPuzzleNo(int levelNo);

    // Tag of the star row added under the number.
    static constexpr int kStarsTag = 300;

protected:
    PuzzleItem() = default;

private:
    // Starts the item's level in the play scene.
    void pick();
    void addStars(const pe::Value& stars);

    int m_levelNo = 0;
};

// The 220 level items, levels 1 to 220, all from the theme's "PuzzleItem".
std::vector<PuzzleItem*> getLevelItems();
