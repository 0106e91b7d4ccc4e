#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "game/ui/KeyboardLayer.h"

#include <vector>

class ModalLayerDelegate;

// A layer shown over another with doModal. While it is up, the controls
// inside it receive their touches and every other touch is swallowed, the
// back key of the layer below is off and reaches only the topmost modal
// layer, and a delegate hears entering, closing and closed.
class ModalLayer : public KeyboardLayer {
public:
    // The local z-order a modal layer is added with.
    static constexpr int kModalZOrder = 20;
    // The dim layer's z-order inside the modal layer.
    static constexpr int kDimZOrder = -1;

    static ModalLayer* create();

    // The keyboard layer's initialisation, then initDefault.
    bool init() override;
    // Modal: the layer becomes the dispatcher's touch scope (only what lies
    // inside it hears touches), its shield claims every touch its own
    // controls leave, and the modal parent's back key is turned off; then the
    // engine's entry and beginning.
    void onEnter() override;
    // The shield removed, the touch scope handed to the modal layer below (or
    // the whole scene) and the parent's back key restored; endding and the
    // engine's exit; then, when modal, the delegate hears onModalDidClosed.
    void onExit() override;
    // Only the topmost modal layer on the stage hears the back key, and one
    // key closes one layer.
    void onKeyReleased(pe::KeyCode code) override;
    // Only the topmost modal layer's focus hears the keys.
    bool takesKeyFocus() const override { return !m_isModal || isTopmost(); }
    // A plain modal layer closes.
    void onKeyBackClicked() override;

    // Places the layer over `node` (z-order 20): nothing for a null node, or
    // when the node already holds a child with this layer's tag (the same
    // dialog is up). The delegate hears onModalEntering.
    void doModal(pe::Node* node);

    virtual bool getIsModel() const { return m_isModal; }
    virtual bool isReady() const { return m_ready; }
    virtual void setReady(bool ready) { m_ready = ready; }
    virtual bool toggleReady() { return m_ready = !m_ready; }
    // The keyboard layer whose back key is off while this one is up; not owned.
    virtual void setParent(KeyboardLayer* parent) { m_modalParent = parent; }
    KeyboardLayer* getModalParent() const { return m_modalParent; }
    // Not owned; may be null.
    virtual ModalLayerDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(ModalLayerDelegate* delegate) { m_delegate = delegate; }
    // The colour of the dim layer below the layer's content.
    virtual pe::Color4B getDimOpacity() const { return m_dimColor; }
    virtual void setDimOpacity(const pe::Color4B& color) { m_dimColor = color; }
    // Adds a full-screen layer of the dim colour behind the layer's content;
    // run by doModal.
    virtual void initLayout();
    virtual void initDefault();
    // Closes: the delegate hears onModalClosing, then the layer is removed.
    virtual void menuCloseCallback(pe::Node* sender);
    // Every touch that begins while the layer is modal; nothing by default.
    virtual void onTab() {}

    // For a layer that is not modal: true hears every touch (onTab) without
    // claiming it; false removes that listener.
    void setEnableTouch(bool enable);

    // The modal layers on the stage, in the order they entered (the last is
    // the topmost).
    static const std::vector<ModalLayer*>& getModalStack();

    // Hears every modal layer joining the stack on the stage (open true) and
    // leaving it (false), before anything else reacts; the session trace
    // reports dialogs through it. Empty for none.
    using StackObserver = std::function<void(const ModalLayer& layer, bool open)>;
    static void setStackObserver(StackObserver observer);

protected:
    // The body of a dialog's create(tag, delegate): the layer its create()
    // made, given the tag (the invalid tag leaves it as it is) and the
    // delegate; a layer that could not be made stays null.
    template <class Layer>
    static Layer* withTagAndDelegate(Layer* layer, int tag, ModalLayerDelegate* delegate)
    {
        if (!layer)
            return nullptr;
        if (tag != pe::Node::kInvalidTag)
            layer->setTag(tag);
        layer->setDelegate(delegate);
        return layer;
    }

    ModalLayer() = default;
    ~ModalLayer() override;

private:
    void registerShield();
    void removeTouchListener();
    bool isTopmost() const;

    bool m_isModal = false;
    bool m_ready = false;
    KeyboardLayer* m_modalParent = nullptr;
    ModalLayerDelegate* m_delegate = nullptr;
    pe::Color4B m_dimColor{0, 0, 0, 120};
    pe::RefPtr<pe::EventListenerTouchOneByOne> m_touchListener;
};
