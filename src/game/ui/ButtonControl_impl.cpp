/*
 * Drives a tappable button by keeping up to three child nodes, one for each state, and letting one
 * shared routine, invalidateNode, decide which of them is visible. The setters for state and faces
 * end in that routine, which also starts or stops the idle animation on the normal face. Touches
 * arrive through a listener installed in onEnter and removed in onExit. They move the selected
 * flag, and a release on the button leads to process, which runs the call-back, plays the active
 * animation on the selected face and ends in finishPress. Both animations are found again by tag
 * on their face, not through stored pointers.
 */
#include "game/ui/ButtonControl_impl.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "game/ui/LabelFactory.h"

ButtonControl_impl* ButtonControl_impl::create()
{
    return pe::makeAutoreleased(new ButtonControl_impl(), &ButtonControl_impl::init);
}

bool ButtonControl_impl::init()
{
    if (!ButtonControl::init())
        return false;
    m_titleAttribute.setButtonLabelProfile(StageUtils::LabelAttribute::kMessageFontSize,
                                           pe::Color4B(255, 255, 255, 255),
                                           StageUtils::LabelAttribute::kMessageStorkeWidth, pe::Color4B(0, 0, 0, 255));
    // A caption of two lines sits centred under its button, as one line does.
    m_titleAttribute.setHAlignment(pe::TextHAlignment::CENTER);
    setCascadeOpacityEnabled(true);
    return true;
}

void ButtonControl_impl::onEnter()
{
    ButtonControl::onEnter();
    setTouchEnable(true);
    invalidateNode();
}

void ButtonControl_impl::onExit()
{
    setTouchEnable(false);
    ButtonControl::onExit();
}

void ButtonControl_impl::setTitle(const std::string& title)
{
    ButtonControl::setTitle(title);
    StageUtils::setTitleLabel(this, title, m_titleAttribute, kTitleTag, kTitleZOrder);
}

void ButtonControl_impl::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    ButtonControl::setSelected(selected);
    invalidateNode();
}

void ButtonControl_impl::setDisabled(bool disabled)
{
    if (disabled == isDisabled())
        return;
    // The base setter is used so that the faces are refreshed once, at the end, with both flags
    // already changed. This class's own setter would refresh them in between, still as an enabled
    // button.
    if (disabled && isSelected())
        ButtonControl::setSelected(false);
    ButtonControl::setDisabled(disabled);
    invalidateNode();
}

// Callers return early for an unchanged node, so the old and new face differ here; were they the
// same, the last step would remove the face just added. A null face only empties the slot.
void ButtonControl_impl::replaceFace(pe::Node*& slot, pe::Node* face, int tag)
{
    pe::Node* old = slot;
    slot = face;
    if (face) {
        setupNode(face);
        addChild(face, kFaceZOrder, tag);
    }
    if (old)
        removeChild(old, true);
}

void ButtonControl_impl::setNormalNode(pe::Node* node)
{
    if (node == m_normalNode)
        return;
    // The idle animation runs on the face itself, so it ends here with the old one; invalidateNode
    // starts it on the new face if that is visible.
    if (m_normalNode)
        m_normalNode->stopActionByTag(kIdleActionTag);
    // The size must be set before replaceFace, because setupNode centres the face by the button's
    // content size: a face of 100 by 40 lands at (50, 20). A null node keeps the former size.
    if (node)
        setContentSize(node->getContentSize());
    replaceFace(m_normalNode, node, kNormalTag);
    invalidateNode();
}

void ButtonControl_impl::setSelectedNode(pe::Node* node)
{
    if (node == m_selectedNode)
        return;
    replaceFace(m_selectedNode, node, kSelectedTag);
    invalidateNode();
}

void ButtonControl_impl::setDisabledNode(pe::Node* node)
{
    if (node == m_disabledNode)
        return;
    replaceFace(m_disabledNode, node, kDisabledTag);
    invalidateNode();
}

void ButtonControl_impl::setFlippedX(bool flipped)
{
    for (pe::Node* face : {m_normalNode, m_selectedNode, m_disabledNode}) {
        if (!face)
            continue;
        if (auto* sprite = dynamic_cast<pe::Sprite*>(face)) {
            sprite->setFlippedX(flipped);
            continue;
        }
        for (pe::Node* child : face->getChildren())
            if (auto* sprite = dynamic_cast<pe::Sprite*>(child))
                sprite->setFlippedX(flipped);
    }
    ButtonControl::setFlippedX(flipped);
}

void ButtonControl_impl::setFlippedY(bool flipped)
{
    for (pe::Node* face : {m_normalNode, m_selectedNode, m_disabledNode})
        if (auto* sprite = dynamic_cast<pe::Sprite*>(face))
            sprite->setFlippedY(flipped);
    ButtonControl::setFlippedY(flipped);
}

void ButtonControl_impl::setIdleAction(pe::ActionInterval* action)
{
    if (action == getIdleAction())
        return;
    // The old animation is stopped first because startIldeAction leaves a running one alone:
    // without this step the new action would be stored but not played.
    startIldeAction(false);
    ButtonControl::setIdleAction(action);
    if (action)
        startIldeAction(true);
}

void ButtonControl_impl::setVisible(bool visible)
{
    ButtonControl::setVisible(visible);
    invalidateNode();
}

void ButtonControl_impl::setTouchEnable(bool enable)
{
    pe::EventDispatcher& dispatcher = pe::Director::getInstance()->getEventDispatcher();
    if (!enable) {
        dispatcher.removeEventListenersForTarget(this);
        m_touchListener.reset();
        return;
    }
    if (m_touchListener && m_touchListener->isRegistered())
        return;
    m_touchListener = pe::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    // The lambdas hold a bare pointer and do not keep the button alive, which is why onExit has to
    // take the listener out of the dispatcher.
    m_touchListener->onTouchBegan = [this](pe::Touch* touch) { return onTouchBegan(touch); };
    m_touchListener->onTouchMoved = [this](pe::Touch* touch) { onTouchMoved(touch); };
    m_touchListener->onTouchEnded = [this](pe::Touch* touch) { onTouchEnded(touch); };
    m_touchListener->onTouchCancelled = [this](pe::Touch* touch) { onTouchCancelled(touch); };
    dispatcher.addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

void ButtonControl_impl::invalidateNode()
{
    const bool disabled = isDisabled();
    const bool selected = isSelected();
    if (m_disabledNode)
        m_disabledNode->setVisible(disabled);
    // A disabled button without a disabled face falls back to its normal one: disabled, not
    // selected and no disabled node gives true here, and with a disabled node it gives false.
    if (m_normalNode)
        m_normalNode->setVisible(disabled ? (!m_disabledNode && !selected) : !selected);
    if (m_selectedNode)
        m_selectedNode->setVisible(!disabled && selected);
    if (m_normalNode)
        startIldeAction(m_normalNode->isVisible());
}

bool ButtonControl_impl::touchHits(const pe::Touch* touch) const
{
    if (!m_normalNode || !touch)
        return false;
    // The point is in the normal face's space but is tested against the button's size; the two fit
    // because setNormalNode gives the button that face's size.
    const pe::Vec2 local = m_normalNode->convertTouchToNodeSpace(touch);
    const pe::Size size = getContentSize();
    return pe::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool ButtonControl_impl::isShown() const
{
    if (!isVisible() || getOpacity() == 0)
        return false;
    const pe::Node* parent = getParent();
    if (parent && parent->getOpacity() == 0)
        return false;
    for (; parent; parent = parent->getParent())
        if (!parent->isVisible())
            return false;
    return true;
}

bool ButtonControl_impl::onTouchBegan(pe::Touch* touch)
{
    if (isDisabled() || !isShown() || !touchHits(touch))
        return false;
    setSelected(true);
    return true;
}

void ButtonControl_impl::onTouchMoved(pe::Touch* touch)
{
    if (isDisabled() || !isShown())
        return;
    // Sliding off the button and back on changes the face each time the edge is crossed; between
    // crossings setSelected sees no change and returns.
    setSelected(touchHits(touch));
}

void ButtonControl_impl::onTouchEnded(pe::Touch* touch)
{
    // On a hit the button is left selected, since process needs the selected face for the active
    // animation and deselects when the press is finished.
    if (!isDisabled() && touchHits(touch)) {
        process();
        return;
    }
    // A touch that jumped off the button between two moves ends off it
    // while still selected.
    setSelected(false);
}

void ButtonControl_impl::onTouchCancelled(pe::Touch*)
{
    setSelected(false);
}

void ButtonControl_impl::process()
{
    if (isDisabled())
        return;
    // The call-back may drop the last other reference to this button, so this one keeps its
    // members valid until the function returns.
    pe::RefPtr<ButtonControl_impl> keepAlive(this);
    active();
    // A second tap during the active animation runs the call-back again but starts no second
    // animation; the one in progress still ends in finishPress.
    if (m_selectedNode && m_selectedNode->getActionByTag(kActiveActionTag))
        return;
    startIldeAction(false);
    pe::ActionInterval* action = getActiveAction();
    if (!action || !m_selectedNode) {
        finishPress();
        return;
    }
    // The follow-up finds the button as the face's parent, so the running
    // action does not hold the button that owns it.
    pe::ActionInterval* press =
        pe::Sequence::create({action, pe::CallFunc::createWithNode([](pe::Node* face) {
                                  // The cast also gives null for a face that has no parent, and
                                  // then nothing is done.
                                  if (auto* button = dynamic_cast<ButtonControl_impl*>(face->getParent()))
                                      button->finishPress();
                              })});
    press->setTag(kActiveActionTag);
    m_selectedNode->runAction(press);
}

void ButtonControl_impl::finishPress()
{
    setSelected(false);
    // Needed when the button was not selected, for example when process is called without a touch:
    // setSelected then returns early, and the idle animation stopped by process would stay
    // stopped.
    startIldeAction(true);
}

void ButtonControl_impl::active()
{
    onActive();
    callBack();
}

// The tag on the normal face is the only record that the idle animation runs. Starting it twice
// therefore keeps the first run going instead of beginning again, which lets invalidateNode call
// this on every refresh.
void ButtonControl_impl::startIldeAction(bool start)
{
    if (!m_normalNode)
        return;
    if (m_normalNode->getActionByTag(kIdleActionTag)) {
        if (!start)
            m_normalNode->stopActionByTag(kIdleActionTag);
        return;
    }
    pe::ActionInterval* idle = getIdleAction();
    if (!start || !idle)
        return;
    pe::Action* repeat = pe::RepeatForever::create(idle);
    repeat->setTag(kIdleActionTag);
    m_normalNode->runAction(repeat);
}

void ButtonControl_impl::setupNode(pe::Node* face)
{
    if (!face)
        return;
    const pe::Size size = getContentSize();
    if (size.width == 0.0f && size.height == 0.0f) {
        face->setAnchorPoint(pe::Vec2(0.0f, 0.0f));
        return;
    }
    face->setAnchorPoint(pe::Vec2(0.5f, 0.5f));
    face->setPosition(size.width * 0.5f, size.height * 0.5f);
}
