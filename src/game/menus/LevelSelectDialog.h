#pragma once

#include <functional>
#include <vector>

namespace pe {
class Node;
}
class GridNode;
class ModalLayerDelegate;
class PuzzleItem;

namespace DialogBox {

class BasicDialogBox;

// The two pages of the level select: the shipped levels in their packs, and
// the player's own ("My levels": each level numbered in the order saved,
// with its stars; a text says how to make one when there is none).
enum class LevelSelectPage {
    Levels,
    MyLevels
};

// Shows the level select over `parent`, dimmed: the items on pages of 20 (a
// page is a pack) in the theme's puzzle frame, opening on the page of the
// last played level, with previous and next buttons and the page ("n / 11")
// below the frame when there is more than one page. Over the grid, the
// page's pack name is a button: `onPackTitle` when given, else it opens the
// pack menu (whose back key returns to the main menu). With `openAtLevel`
// above 0 it opens on that level's page instead. Returns the dialog (owned
// by `parent` once shown), or null. A button at the header's right turns to
// the other page; `page` is the one it opens on.
BasicDialogBox* LevelSelectDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent,
                                  const std::vector<PuzzleItem*>& items, int openAtLevel = 0,
                                  std::function<void()> onPackTitle = {},
                                  LevelSelectPage page = LevelSelectPage::Levels);

// The level select's grid of the shipped levels, or null.
GridNode* LevelSelectGrid(BasicDialogBox* dialog);
// Its grid of the player's own levels, or null.
GridNode* MyLevelsGrid(BasicDialogBox* dialog);

// Names of the level select's header and page nodes.
inline constexpr const char* kPackTitleName = "PackTitle";
inline constexpr const char* kPageLabelName = "PageLabel";
inline constexpr const char* kMyLevelsButtonName = "MyLevelsButton";
inline constexpr const char* kMyLevelsTitleName = "MyLevelsTitle";
inline constexpr const char* kMyLevelsEmptyName = "MyLevelsEmpty";
inline constexpr const char* kMyLevelsGridName = "MyLevelsGrid";

} // namespace DialogBox
