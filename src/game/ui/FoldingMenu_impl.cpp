/*
 * Builds the bar as one child node and opens or closes it by moving a single axis of its scale
 * between 0 and 1. A tap arrives in folding through the button's call-back; it flips the state,
 * runs the matching action on the button if there is one, and ends in finishFolding, which calls
 * the call-back and then enables the button again. The bar is looked up by tag on each use instead
 * of being stored, so the state can be set before addItems has made a bar.
 */
#include "game/ui/FoldingMenu_impl.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/NodePlacement.h"
#include "game/ui/ShapeNode.h"

namespace {

// Types 0 and 1 fold vertically, 2 and 3 horizontally.
bool foldsVertically(int type)
{
    return type < 2;
}

} // namespace

FoldingMenu_impl* FoldingMenu_impl::create()
{
    return pe::makeAutoreleased(new FoldingMenu_impl(), &FoldingMenu_impl::init);
}

void FoldingMenu_impl::onEnter()
{
    FoldingMenu::onEnter();
    prepare();
}

void FoldingMenu_impl::setFoldingButton(ButtonControl* button)
{
    if (button == m_foldingButton)
        return;
    ButtonControl* old = m_foldingButton;
    m_foldingButton = button;
    if (button) {
        // The button reaches its menu as its parent, so it does not hold it.
        button->setCallback([](pe::Node* sender) {
            if (auto* menu = dynamic_cast<FoldingMenu_impl*>(sender->getParent()))
                menu->folding();
        });
        // The size must be taken first, because the centre below is computed from it. A null
        // button skips this block, and the menu keeps its former size.
        setContentSize(button->getContentSize());
        button->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
        button->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        addChild(button, kFoldingButtonZOrder, kFoldingButtonTag);
    }
    // For a moment both buttons carry the same tag; removing by pointer takes out the old one and
    // not its replacement.
    if (old)
        removeChild(old, true);
}

ShapeNode* FoldingMenu_impl::bar() const
{
    return dynamic_cast<ShapeNode*>(getChildByTag(kBarTag));
}

void FoldingMenu_impl::setFolded(bool folded)
{
    if (folded == isFolded())
        return;
    if (ShapeNode* shape = bar()) {
        const int type = getFoldingType();
        // Only the folding axis shrinks: closing type 0 heads for (1, 0), closing type 2 for (0,
        // 1), and opening heads for (1, 1).
        const float x = (type > 1 && folded) ? 0.0f : 1.0f;
        const float y = (type < 2 && folded) ? 0.0f : 1.0f;
        shape->runAction(pe::ScaleTo::create(getFoldingDuration(), x, y));
    }
    // Stored even without a bar; prepare applies the flag once addItems has built one.
    FoldingMenu::setFolded(folded);
}

void FoldingMenu_impl::prepare()
{
    ShapeNode* shape = bar();
    if (!shape)
        return;
    const float scale = isFolded() ? 0.0f : 1.0f;
    if (foldsVertically(getFoldingType()))
        shape->setScaleY(scale);
    else
        shape->setScaleX(scale);
}

ButtonControl* FoldingMenu_impl::getMenuItemByName(const std::string& name) const
{
    ShapeNode* shape = bar();
    return shape ? dynamic_cast<ButtonControl*>(shape->getChildByName(name)) : nullptr;
}

void FoldingMenu_impl::addItems(const std::vector<ButtonControl*>& items)
{
    std::vector<ButtonControl*> present;
    for (ButtonControl* item : items)
        if (item)
            present.push_back(item);
    const int type = getFoldingType();
    if (present.empty() || !foldsVertically(type))
        return;
    const float itemHeight = present.front()->getContentSize().height;
    const float pad = getPadSize().height;
    const float n = static_cast<float>(present.size());
    // There is one gap fewer than there are items: three items 40 high with a pad of 20 give 40 *
    // 3 + 20 * 2 = 160. The first item's height stands for all of them.
    const float barHeight = itemHeight * n + pad * (n - 1.0f);
    pe::Vec2 reference(getContentSize().width * 0.5f, getContentSize().height);
    if (type == 1) {
        pe::log("%s", kNotImplemented);
        reference = pe::Vec2(0.0f, 0.0f);
    }
    const float barWidth = getBarSize().width;
    if (barWidth <= 0.0f)
        return;
    ShapeNode* shape = ShapeNode::create(pe::Size(barWidth, barHeight));
    if (!shape)
        return;
    shape->drawSolidRect(pe::Vec2(0.0f, 0.0f), pe::Vec2(barWidth, barHeight), getBarColor());
    shape->setAnchorPoint(type == 0 ? pe::Vec2(0.5f, 0.0f) : pe::Vec2(0.5f, 1.0f));
    // For type 0 the bar's bottom edge sits on the menu's top edge plus the offset: a 100 x 60
    // menu with the default offset (0, -10) puts the middle of that edge at (50, 50).
    shape->setPosition(reference + getMenuOffset());
    addChild(shape, kBarZOrder, kBarTag);

    float y = barHeight + pad * 0.5f;
    for (ButtonControl* item : present) {
        item->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
        item->setPosition(barWidth * 0.5f, y);
        shape->addChild(item);
        y -= item->getContentSize().height + pad;
    }
    prepare();
}

void FoldingMenu_impl::folding()
{
    ButtonControl* button = getFoldingButton();
    // Disabled before the state flips, so another tap cannot reverse the fold while the action
    // runs; finishFolding lifts this.
    if (button)
        button->setDisabled(true);
    setFolded(!isFolded());
    // The state has already flipped, so being folded here means that this tap closed the bar.
    pe::ActionInterval* action = isFolded() ? getUnFoldAction() : getFoldingAction();
    // The call-back run by finishFolding may release the menu, yet finishFolding still reads the
    // button afterwards; this reference keeps the menu alive until then.
    pe::RefPtr<FoldingMenu_impl> keepAlive(this);
    if (!button || !action) {
        finishFolding();
        return;
    }
    // The follow-up reaches the menu as the button's parent, so the running
    // action does not hold the menu that owns the button.
    StageUtils::runActionAndCall(button, action, pe::CallFunc::createWithNode([](pe::Node* target) {
                                     if (auto* menu = dynamic_cast<FoldingMenu_impl*>(target->getParent()))
                                         menu->finishFolding();
                                 }));
}

void FoldingMenu_impl::finishFolding()
{
    active();
    if (ButtonControl* button = getFoldingButton())
        button->setDisabled(false);
}

void FoldingMenu_impl::active()
{
    onActive();
    callBack();
}
