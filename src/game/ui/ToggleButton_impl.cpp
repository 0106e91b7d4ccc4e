/*
 * Stacks buttons at one centre and switches their visibility to step through them. addItems routes
 * each item's tap to itemTapped, which advances the selection through setSelectedIndex and then
 * calls the toggle's own call-back. m_selectedIndex names the current item, while m_shownIndex
 * records the last one setSelectedIndex showed.
 */
#include "game/ui/ToggleButton_impl.h"

#include "engine/base/Factory.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/LabelFactory.h"

ToggleButton_impl* ToggleButton_impl::create()
{
    return pe::makeAutoreleased(new ToggleButton_impl(), &ToggleButton_impl::init);
}

bool ToggleButton_impl::init()
{
    if (!ToggleButton::init())
        return false;
    m_titleAttribute.setButtonLabelProfile(StageUtils::LabelAttribute::kMessageFontSize,
                                           pe::Color4B(255, 255, 255, 255),
                                           StageUtils::LabelAttribute::kMessageStorkeWidth, pe::Color4B(0, 0, 0, 255));
    return true;
}

void ToggleButton_impl::setTitle(const std::string& title)
{
    ToggleButton::setTitle(title);
    // The label takes the attribute as it is now, so setTitleAttribute has to come before
    // setTitle.
    StageUtils::setTitleLabel(this, title, m_titleAttribute, kTitleTag, kTitleZOrder);
}

void ToggleButton_impl::setSelectedIndex(int index)
{
    if (m_items.empty())
        return;
    // This is also the wrap: with three items, a tap on item 2 asks for 3 and gets 0.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        index = 0;
    // m_shownIndex starts at -1, so the first call passes even for index 0; a visible item 0 is
    // then hidden and shown again, running both hooks.
    if (index == m_shownIndex)
        return;
    if (m_selectedIndex >= 0 && m_selectedIndex < static_cast<int>(m_items.size())) {
        ButtonControl* current = m_items[m_selectedIndex].get();
        if (current->isVisible()) {
            unselected();
            current->setVisible(false);
        }
    }
    m_selectedIndex = index;
    ButtonControl* next = m_items[index].get();
    if (!next->isVisible()) {
        selected();
        next->setVisible(true);
    }
    m_shownIndex = index;
}

void ToggleButton_impl::setEnabled(bool enabled)
{
    if (m_selectedIndex >= 0 && m_selectedIndex < static_cast<int>(m_items.size()))
        m_items[m_selectedIndex]->setDisabled(!enabled);
}

void ToggleButton_impl::addItems(const std::vector<ButtonControl*>& items)
{
    if (items.empty())
        return;
    if (m_items.empty())
        for (ButtonControl* item : items)
            if (item) {
                // The first non-null item of the first batch sets the size; later batches are
                // centred in that same size.
                setContentSize(item->getContentSize());
                break;
            }
    const pe::Vec2 middle(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    for (ButtonControl* item : items) {
        if (!item)
            continue;
        const int k = static_cast<int>(m_items.size());
        // The item reaches its toggle button as its parent, so the item does
        // not hold the toggle button that holds it.
        item->setCallback([](pe::Node* sender) {
            if (auto* toggle = dynamic_cast<ToggleButton_impl*>(sender->getParent()))
                toggle->itemTapped();
        });
        item->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
        item->setPosition(middle);
        // Earlier items lie above later ones, so the first covers the rest while all are visible:
        // item 0 gets 15, item 14 gets 1.
        addChild(item, k < kItemTopZOrder ? kItemTopZOrder - k : 0, kItemTagBase + k);
        m_items.emplace_back(item);
    }
}

void ToggleButton_impl::itemTapped()
{
    // The selection moves first, so the call-back sees the new index. A hidden toggle keeps its
    // selection but still calls back.
    if (isVisible())
        setSelectedIndex(m_selectedIndex + 1);
    callBack();
}
