#pragma once

#include <vector>

namespace pe {
class Node;
}
class ModalLayerDelegate;
class PuzzleItem;

namespace DialogBox {

class BasicDialogBox;

// Shows the level select over `parent`: the items on pages of 20 in the
// theme's puzzle frame, opening on the page of the last played level, with
// previous and next buttons below the frame when there is more than one
// page. With `openAtLevel` above 0 it opens on that level's page instead.
// Returns the dialog (owned by `parent` once shown), or null.
BasicDialogBox* LevelSelectDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent,
                                  const std::vector<PuzzleItem*>& items, int openAtLevel = 0);

} // namespace DialogBox
