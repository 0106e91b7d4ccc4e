#pragma once

#include "engine/base/Value.h"

#include <string>
#include <vector>

namespace pe {
class Node;
}
class ModalLayerDelegate;

// One page of the tutorial: its text, and what the theme's page shows above
// it (the page's dictionary): a "Board" drawn as the play board draws it (a
// level's "Type", "Col", "Row", "Cells" and "Coins", as in the level rows,
// and optionally "DragTo", the "x,y" cell its first coin is shown dragged
// to), or the play scene's "Buttons" (names in "Game:Buttons") side by side.
struct TutorialPage {
    std::string text;
    pe::Value look;
};

namespace DialogBox {

class NarratorDialog;

// Shows the tutorial over `parent`: a narrator dialog as large as the
// visible area with the theme's close button and tap-to-continue line; each
// tap turns a page. Returns the dialog (owned by `parent` once shown), or null.
NarratorDialog* TutorialDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent, const std::string& title,
                               const std::vector<TutorialPage>& pages);

// A short message over `parent` that a tap closes: a narrator dialog of one
// page, centred. Returns the dialog, or null.
NarratorDialog* MessageDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent, const std::string& title,
                              const std::string& message);

} // namespace DialogBox
