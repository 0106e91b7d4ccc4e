/*
 * Builds the language list, puts it in a themed dialog with an optional close button, and shows it
 * over the parent.
 */
#include "game/menus/LanguageDialog.h"

#include "game/menus/LocaleNode.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"

namespace {

// Only the width is forced; a height of 0 leaves the list as tall as its contents.
const pe::Size kMinimumSize{280.0f, 0.0f};

} // namespace

namespace DialogBox {

BasicDialogBox* LanguageDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent, const pe::Vec2& anchor,
                               const pe::Vec2& offset)
{
    ThemeManager* theme = ThemeManager::getInstance();
    BasicDialogBox* dialog = BasicDialogBox::create(tag, delegate, theme->getString("DialogBox:Frame", "General"));
    LocaleNode* list = dialog ? LocaleNode::create(kMinimumSize) : nullptr;
    if (!list)
        return nullptr;
    // Set before the dialog is shown, because the list looks this name up whenever it builds a
    // cell.
    list->setCheckmark(theme->getString("MainMenu:LanguageButton", "Checkmark"));
    if (ButtonControl* close = StageUtils::createButtonFromDict(theme->getDict("DialogBox", "NoButton")))
        dialog->setCloseButton(close);
    dialog->setDialogContent(list);
    dialog->setDialogPositionWithAnchor(anchor, offset);
    dialog->doModal(parent);
    return dialog;
}

} // namespace DialogBox
