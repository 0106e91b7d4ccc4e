#include "game/menus/LanguageDialog.h"

#include "game/menus/LocaleNode.h"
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
            if (!cell || !KeyFocus::isPressable(cell, strip))
                continue;
            const pe::Rect box = KeyFocus::worldBox(cell);
            const float middle = box.origin.x + box.size.width / 2.0f;
            if (middle < view.origin.x || middle > view.origin.x + view.size.width)
                continue;
            targets.push_back({cell, [list, strip, cell] { list->tableCellTouched(strip, cell); }});
        }
    });
    dialog->getKeyFocus().setEdgeHandler([list, strip](pe::KeyNavigation direction) {
        if (direction != pe::KeyNavigation::Left && direction != pe::KeyNavigation::Right)
            return false;
        const pe::Vec2 before = strip->getContentOffset();
        const float step = list->getCellSize().width;
        strip->setContentOffset(before + pe::Vec2(direction == pe::KeyNavigation::Right ? -step : step, 0.0f));
        return strip->getContentOffset() != before;
    });
    dialog->setDialogPositionWithAnchor(anchor, offset);
    dialog->doModal(parent);
    return dialog;
}

} // namespace DialogBox
