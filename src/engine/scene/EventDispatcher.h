#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace pe {

class Node;

// Delivers touches and keys to listeners. Order: fixed priorities below zero
// (lowest first), then scene-graph listeners from the front-most drawn node
// back, then fixed priorities above zero. Listeners whose node is off the
// stage or paused are skipped. The platform layer and tests inject events
// through the dispatch functions; locations are in design points.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher keeps a reference to each registered listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // Moves a registered listener into the fixed band (or, with 0, back to
    // the scene-graph band when it has a node). It keeps its node, so the
    // node's pause and stage state still apply.
    void setPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    // Every listener of the node (and of its descendants when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::size_t getListenerCount() const;

    // The root of the scene graph whose listeners are ordered by drawing
    // order; the scene manager hands it in. May yield null (no scene yet),
    // and then only fixed-priority listeners hear events.
    void setSceneRootProvider(std::function<Node*()> provider) { m_sceneRoot = std::move(provider); }

    // While set, touches reach only the scene-graph listeners inside this
    // node's subtree (a modal layer shown over a screen), in the same order;
    // fixed-priority listeners and keys are unaffected. Null: the whole
    // scene again. Not owned: the node clears it before it leaves the stage.
    void setTouchScope(Node* root) { m_touchScope = root; }
    Node* getTouchScope() const { return m_touchScope; }

    // While disabled (for instance during a scene transition) nothing is delivered.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // ---- injection ---------------------------------------------------------
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id, Vec2 location);
    // `modifiers`: KeyModifier bits, readable by listeners through
    // getKeyModifiers while the key is delivered.
    void dispatchKeyPressed(KeyCode code, std::uint8_t modifiers = kNoModifier);
    void dispatchKeyReleased(KeyCode code, std::uint8_t modifiers = kNoModifier);
    std::uint8_t getKeyModifiers() const { return m_keyModifiers; }

    // Whether the player's last input was a key (or pad button) rather than
    // a touch: screens show where the key focus is only while it is. A
    // touch began, or a key pressed, decides it.
    bool isKeyInputActive() const { return m_keyInputActive; }
    void setKeyInputActive(bool active) { m_keyInputActive = active; }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimers;
    };
    enum class Phase {
        Moved,
        Ended,
        Cancelled
    };

    using ListenersByNode = std::unordered_map<const Node*, std::vector<RefPtr<EventListener>>>;

    std::vector<RefPtr<EventListener>> orderedListeners(int type) const;
    void collectSceneGraph(Node* node, const ListenersByNode& byNode, std::vector<RefPtr<EventListener>>& out) const;
    static bool isLive(const EventListener* listener);
    void finishTouch(int id, Vec2 location, Phase phase);
    ActiveTouch* findTouch(int id);
    void unregister(EventListener* listener);

    std::function<Node*()> m_sceneRoot;
    Node* m_touchScope = nullptr;
    std::vector<RefPtr<EventListener>> m_listeners;
    std::vector<ActiveTouch> m_touches;
    unsigned long m_nextRegistration = 0;
    bool m_enabled = true;
    std::uint8_t m_keyModifiers = kNoModifier;
    bool m_keyInputActive = false;
};

} // namespace pe
