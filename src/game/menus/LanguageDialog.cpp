/*
 * Assembles the modal language picker and connects its scrolling strip to keyboard focus. The
 * list, its checkmark and the optional close button are set up before the dialog is positioned and
 * shown with doModal. Three handlers then share the strip: one offers the cells in view as
 * targets, one names the current language's cell as the preferred focus, and one scrolls when an
 * arrow leads to a cell out of view.
 */
#include "game/menus/LanguageDialog.h"

#include "game/menus/LocaleNode.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/KeyFocus.h"

#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

namespace {

const pe::Size kMinimumSize{280.0f, 0.0f};

} // namespace

namespace DialogBox {

BasicDialogBox* LanguageDialog(int tag, ModalLayerDelegate* delegate, pe::Node* parent, const pe::Vec2& anchor,
                               const pe::Vec2& offset)
{
    ThemeManager* theme = ThemeManager::getInstance();
    BasicDialogBox* dialog = BasicDialogBox::create(tag, delegate, theme->getString("DialogBox:Frame", "General"));
    LocaleNode* list = dialog ? LocaleNode::create(kMinimumSize) : nullptr;
    // Covers both failures, since the list is not created without a dialog.
    if (!list)
        return nullptr;
    list->setCheckmark(theme->getString("MainMenu:LanguageButton", "Checkmark"));
    if (ButtonControl* close = StageUtils::createButtonFromDict(theme->getDict("DialogBox", "NoButton")))
        dialog->setCloseButton(close);
    dialog->setDialogContent(list);
    // The keys reach the languages in view; an arrow past the last one
    // scrolls the strip by a cell.
    pe::TableView* strip = list->getTableView();
    dialog->getKeyFocus().setExtraTargets([list, strip](std::vector<KeyFocus::Target>& targets) {
        const pe::Rect view = KeyFocus::worldBox(strip);
        for (std::size_t i = 0; i < strip->getNumberOfCells(); ++i) {
            pe::TableViewCell* cell = strip->cellAtIndex(i);
            // A cell can be null here, so it is checked before its box is measured.
            if (!cell || !KeyFocus::isPressable(cell, strip))
                continue;
            const pe::Rect box = KeyFocus::worldBox(cell);
            const float middle = box.origin.x + box.size.width / 2.0f;
            // A cell counts as in view when its centre lies within the strip, edges included, so
            // one cut off by less than half can still be focused. The scroll handler uses the same
            // test; the two must agree, or an arrow could neither reach a cell nor scroll to it.
            if (middle < view.origin.x || middle > view.origin.x + view.size.width)
                continue;
            targets.push_back({cell, [list, strip, cell] { list->tableCellTouched(strip, cell); }});
        }
    });
    // Touching a language rebuilds the strip's cells: the focus comes back
    // on the current language's.
    dialog->getKeyFocus().setPreferredTarget([strip]() -> pe::Node* {
        const int current = static_cast<int>(LocalizeManager::getInstance()->getCurrentLanguge());
        // Cells are matched by tag, which is compared with the current language's number, not by
        // their position in the strip.
        for (std::size_t i = 0; i < strip->getNumberOfCells(); ++i)
            if (pe::TableViewCell* cell = strip->cellAtIndex(i); cell && cell->getTag() == current)
                return cell;
        return nullptr;
    });
    dialog->getKeyFocus().setScrollHandler([list, strip](pe::Node* focused, pe::KeyNavigation direction) {
        auto* cell = dynamic_cast<pe::TableViewCell*>(focused);
        // A cell without a parent has left the strip, so its index is no longer used. Up and down
        // are declined as well.
        if (!cell || cell->getParent() == nullptr
            || (direction != pe::KeyNavigation::Left && direction != pe::KeyNavigation::Right))
            return false;
        // Kept signed so that Left on cell 0 gives -1 and is caught by the range test below.
        const std::ptrdiff_t next = cell->getIdx() + (direction == pe::KeyNavigation::Right ? 1 : -1);
        if (next < 0 || next >= static_cast<std::ptrdiff_t>(strip->getNumberOfCells()))
            return false;
        // The next language is in view already: the arrow just goes there.
        const pe::Rect view = KeyFocus::worldBox(strip);
        if (pe::TableViewCell* shown = strip->cellAtIndex(static_cast<std::size_t>(next))) {
            const pe::Rect box = KeyFocus::worldBox(shown);
            const float middle = box.origin.x + box.size.width / 2.0f;
            if (middle >= view.origin.x && middle <= view.origin.x + view.size.width)
                return false;
        }
        const pe::Vec2 before = strip->getContentOffset();
        const float step = list->getCellSize().width;
        // Moving right shifts the content left: with cells 60 points wide, an x offset of 0
        // becomes -60.
        strip->setContentOffset(before + pe::Vec2(direction == pe::KeyNavigation::Right ? -step : step, 0.0f));
        // Comparing offsets reports whether the strip really moved; if the offset stayed the same,
        // the arrow counts as not handled.
        return strip->getContentOffset() != before;
    });
    dialog->setDialogPositionWithAnchor(anchor, offset);
    dialog->doModal(parent);
    return dialog;
}

} // namespace DialogBox
