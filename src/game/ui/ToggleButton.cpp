/*
 * Creates toggle buttons through the implementation class and holds the plain storage behind them.
 * The longer factories build on the shorter ones, setting the call-back first, then the items,
 * then the title. Null items are skipped, so positions in the list can differ from those in the
 * argument.
 */
#include "game/ui/ToggleButton.h"

#include "game/ui/ButtonControl.h"
#include "game/ui/ToggleButton_impl.h"

ToggleButton::ToggleButton() = default;

ToggleButton* ToggleButton::create()
{
    return ToggleButton_impl::create();
}

ToggleButton* ToggleButton::create(SenderCallback callback)
{
    ToggleButton* toggle = create();
    if (toggle)
        toggle->setCallback(std::move(callback));
    return toggle;
}

ToggleButton* ToggleButton::create(SenderCallback callback, const std::vector<ButtonControl*>& items,
                                   const std::string& title)
{
    ToggleButton* toggle = create(std::move(callback));
    if (!toggle)
        return nullptr;
    toggle->addItems(items);
    if (!title.empty())
        toggle->setTitle(title);
    return toggle;
}

void ToggleButton::setEnabled(bool)
{
}

void ToggleButton::addItems(const std::vector<ButtonControl*>& items)
{
    for (ButtonControl* item : items)
        if (item)
            m_items.emplace_back(item);
}
