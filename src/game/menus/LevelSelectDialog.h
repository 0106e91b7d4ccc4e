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

// Shows the level select over `parent`, dimmed: the items on pages of 20 (a
// page is a pack) in the theme's puzzle frame, opening on the page of the
// last played level, with previous and next buttons and the page ("n / 11")
// below the frame when there is more than one page. Over the grid, the
// page's pack name is a button: `onPackTitle` when given, else it opens the
// pack menu (whose back key returns to the main menu). With `openAtLevel`
// above 0 it opens on that level's page instead. Returns the dialog (owned
// by `parent` once shown), or null.
BasicDialogBox* LevelSelectDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent,
                                  const std::vector<PuzzleItem*>& items, int openAtLevel = 0,
                                  std::function<void()> onPackTitle = {});

// The level select's grid, or null.
GridNode* LevelSelectGrid(BasicDialogBox* dialog);

// Names of the level select's header nodes.
inline constexpr const char* kPackTitleName = "PackTitle";
inline constexpr const char* kPageLabelName = "PageLabel";

} // namespace DialogBox
