#include "game/ui/ModalLayer.h"

#include "engine/base/Factory.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"
#include "game/ui/ModalLayerDelegate.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The modal layers on the stage, bottom first. Layers leave it when they
// leave the stage (or die), so it never holds a dangling pointer.
std::vector<ModalLayer*>& modalStack()
{
    static std::vector<ModalLayer*> stack;
    return stack;
}

ModalLayer::StackObserver& stackObserver()
{
    static ModalLayer::StackObserver observer;
    return observer;
}

pe::EventDispatcher& dispatcher()
{
    return pe::Director::getInstance()->getEventDispatcher();
}

} // namespace

ModalLayer* ModalLayer::create()
{
    return pe::makeAutoreleased(new ModalLayer(), &ModalLayer::init);
}

ModalLayer::~ModalLayer()
{
    std::erase(modalStack(), this);
}

const std::vector<ModalLayer*>& ModalLayer::getModalStack()
{
    return modalStack();
}

void ModalLayer::setStackObserver(StackObserver observer)
{
    stackObserver() = std::move(observer);
}

bool ModalLayer::init()
{
    if (!KeyboardLayer::init())
        return false;
    initDefault();
    return true;
}

void ModalLayer::initDefault()
{
    m_isModal = false;
    m_ready = false;
    m_dimColor = pe::Color4B(0, 0, 0, 120);
}

void ModalLayer::initLayout()
{
    // Behind everything else of the layer: it darkens what lies below, not
    // the layer's own content (which may have been added before doModal).
    if (pe::LayerColor* dim = pe::LayerColor::create(m_dimColor))
        addChild(dim, kDimZOrder);
}

void ModalLayer::doModal(pe::Node* node)
{
    if (!node)
        return;
    if (getTag() != pe::Node::kInvalidTag && node->getChildByTag(getTag()))
        return;
    m_isModal = true;
    if (auto* keyboardLayer = dynamic_cast<KeyboardLayer*>(node))
        m_modalParent = keyboardLayer;
    initLayout();
    if (m_delegate)
        m_delegate->onModalEntering(this);
    node->addChild(this, kModalZOrder);
}

void ModalLayer::registerShield()
{
    // Scene-graph order inside the layer's touch scope, not a fixed priority:
    // the layer's own controls are drawn in front of it and hear their
    // touches first; whatever reaches the layer itself is claimed and
    // swallowed here. Nothing outside the layer hears touches meanwhile.
    m_touchListener = pe::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](pe::Touch*) {
        onTab();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

void ModalLayer::removeTouchListener()
{
    if (m_touchListener)
        dispatcher().removeEventListener(m_touchListener.get());
    m_touchListener.reset();
}

void ModalLayer::onEnter()
{
    if (m_isModal) {
        if (stackObserver())
            stackObserver()(*this, true);
        registerShield();
        modalStack().push_back(this);
        dispatcher().setTouchScope(this);
    }
    if (m_modalParent)
        m_modalParent->setKeyboardEnabled(false);
    KeyboardLayer::onEnter();
}

void ModalLayer::onExit()
{
    removeTouchListener();
    if (std::erase(modalStack(), this) > 0 && stackObserver())
        stackObserver()(*this, false);
    if (m_isModal)
        dispatcher().setTouchScope(modalStack().empty() ? nullptr : modalStack().back());
    // Another modal layer over the same parent keeps its back key off.
    const bool parentStillCovered = std::any_of(modalStack().begin(), modalStack().end(), [this](ModalLayer* other) {
        return other->m_modalParent == m_modalParent;
    });
    if (m_modalParent && !parentStillCovered)
        m_modalParent->setKeyboardEnabled(true);
    pe::RefPtr<ModalLayer> keepAlive(this);
    KeyboardLayer::onExit();
    if (m_isModal && m_delegate)
        m_delegate->onModalDidClosed(this);
}

bool ModalLayer::isTopmost() const
{
    return !modalStack().empty() && modalStack().back() == this;
}

void ModalLayer::onKeyReleased(pe::KeyCode code)
{
    if (pe::navigationOf(code) == pe::KeyNavigation::Back && m_isModal) {
        // One back key closes one layer: once the topmost layer has taken it,
        // the layer that becomes topmost by that does not take it again in
        // the same frame.
        static std::int64_t s_backKeyFrame = -1;
        const auto frame = static_cast<std::int64_t>(pe::Director::getInstance()->getTotalFrames());
        if (!isTopmost() || s_backKeyFrame == frame)
            return;
        s_backKeyFrame = frame;
    }
    KeyboardLayer::onKeyReleased(code);
}

void ModalLayer::onKeyBackClicked()
{
    menuCloseCallback(this);
}

void ModalLayer::menuCloseCallback(pe::Node*)
{
    pe::RefPtr<ModalLayer> keepAlive(this);
    if (m_isModal && m_delegate)
        m_delegate->onModalClosing(this);
    removeFromParent();
}

void ModalLayer::setEnableTouch(bool enable)
{
    if (m_isModal)
        return;
    removeTouchListener();
    if (!enable)
        return;
    m_touchListener = pe::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](pe::Touch*) {
        onTab();
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}
