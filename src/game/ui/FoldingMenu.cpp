/*
 * Creates folding menus behind the public type, with FoldingMenu_impl as the real object. The
 * create overloads build on one another, adding first the callback and then the button. The fold
 * and unfold actions are just stored here.
 */
#include "game/ui/FoldingMenu.h"

#include "engine/actions/ActionInterval.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/FoldingMenu_impl.h"

FoldingMenu::FoldingMenu() = default;
FoldingMenu::~FoldingMenu() = default;

FoldingMenu* FoldingMenu::create()
{
    return FoldingMenu_impl::create();
}

FoldingMenu* FoldingMenu::create(SenderCallback callback)
{
    FoldingMenu* menu = create();
    if (menu)
        menu->setCallback(std::move(callback));
    return menu;
}

FoldingMenu* FoldingMenu::create(pe::Node* normal, pe::Node* selected, pe::Node* disabled, SenderCallback callback)
{
    FoldingMenu* menu = create(std::move(callback));
    if (!menu)
        return nullptr;
    // If no button can be made, the menu is still returned, without a folding button from this
    // call.
    if (ButtonControl* button = ButtonControl::create(normal, selected, disabled))
        menu->setFoldingButton(button);
    return menu;
}

pe::ActionInterval* FoldingMenu::getFoldingAction() const
{
    return m_foldingAction.get();
}

void FoldingMenu::setFoldingAction(pe::ActionInterval* action)
{
    m_foldingAction = action;
}

pe::ActionInterval* FoldingMenu::getUnFoldAction() const
{
    return m_unFoldAction.get();
}

void FoldingMenu::setUnFoldAction(pe::ActionInterval* action)
{
    m_unFoldAction = action;
}
