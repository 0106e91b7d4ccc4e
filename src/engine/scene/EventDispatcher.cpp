/*
 * Routes injected touches and keys to registered listeners. A began touch or a key event asks
 * orderedListeners for a fresh list of strong references, so callbacks may add or remove listeners
 * while it is walked; isLive is checked just before each callback and skips those removed or
 * disabled meanwhile. Listeners that accept a began touch become its claimers, and finishTouch
 * sends the later phases to them alone, without ordering again. Nodes are held as raw pointers, so
 * a node has to remove its listeners before it dies.
 */
#include "engine/scene/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace pe {

EventDispatcher::~EventDispatcher()
{
    // Listeners held elsewhere outlive the dispatcher; unregistering clears their node pointer and
    // lets them be added to another one.
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node) {
        log("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->m_registered) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    listener->m_registered = true;
    // Grows with each registration and breaks ties between equal fixed priorities; m_listeners
    // itself stays in this order too.
    listener->m_registrationOrder = m_nextRegistration++;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    if (!listener) {
        return;
    }
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; using 1");
        priority = 1;
    }
    if (listener->m_registered) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_registered = true;
    listener->m_registrationOrder = m_nextRegistration++;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority)
{
    if (!listener || !listener->m_registered) {
        log("EventDispatcher: setPriority on a listener that is not registered");
        return;
    }
    // Such a listener would fall between the bands and go unheard: orderedListeners leaves
    // priority 0 out of the fixed lists and takes only listeners with a node into the scene-graph
    // part.
    if (fixedPriority == 0 && !listener->m_node) {
        log("EventDispatcher: a listener without a node cannot take priority 0");
        return;
    }
    listener->m_fixedPriority = fixedPriority;
}

// Callers take the listener out of m_listeners themselves. Clearing the flag makes a delivery
// already under way skip it, because isLive fails, and lets it be added again later.
void EventDispatcher::unregister(EventListener* listener)
{
    listener->m_registered = false;
    listener->m_node = nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener) {
        return;
    }
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) {
        return;
    }
    RefPtr<EventListener> keep = *it; // callers may hold only the dispatcher's reference
    m_listeners.erase(it);
    unregister(keep.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    if (!node) {
        return;
    }
    std::vector<RefPtr<EventListener>> kept;
    kept.reserve(m_listeners.size());
    for (RefPtr<EventListener>& l : m_listeners) {
        if (l->m_node == node) {
            unregister(l.get());
        } else {
            kept.push_back(std::move(l));
        }
    }
    // After the swap the old vector, removed listeners included, lives in kept until the function
    // returns, so their references are dropped only once m_listeners is complete again.
    m_listeners.swap(kept);
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<RefPtr<EventListener>> all;
    all.swap(m_listeners);
    for (RefPtr<EventListener>& l : all) {
        unregister(l.get());
    }
    m_touches.clear();
}

std::size_t EventDispatcher::getListenerCount() const
{
    return m_listeners.size();
}

bool EventDispatcher::isLive(const EventListener* listener)
{
    if (!listener->m_registered || !listener->m_enabled) {
        return false;
    }
    return !listener->m_node || listener->m_node->isActive();
}

void EventDispatcher::collectSceneGraph(Node* node, const ListenersByNode& byNode,
                                        std::vector<RefPtr<EventListener>>& out) const
{
    // Drawing order: children with z < 0, the node, the rest. Collected back
    // to front and reversed by the caller.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectSceneGraph(children[i], byNode, out);
    }
    if (auto it = byNode.find(node); it != byNode.end()) {
        out.insert(out.end(), it->second.begin(), it->second.end());
    }
    for (; i < children.size(); ++i) {
        collectSceneGraph(children[i], byNode, out);
    }
}

// Fixed priorities are split around the scene-graph part: with -5, 3, -1 and 2 registered, the
// result is -5, -1, the graph listeners, 2, 3. Nothing is filtered by isLive here; the dispatch
// loops do that at the moment of delivery.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(int type) const
{
    std::vector<RefPtr<EventListener>> before;
    std::vector<RefPtr<EventListener>> after;
    for (const RefPtr<EventListener>& l : m_listeners) {
        if (static_cast<int>(l->m_type) != type || l->m_fixedPriority == 0) {
            continue;
        }
        (l->m_fixedPriority < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->m_fixedPriority != b->m_fixedPriority) {
            return a->m_fixedPriority < b->m_fixedPriority;
        }
        return a->m_registrationOrder < b->m_registrationOrder;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    std::vector<RefPtr<EventListener>> graph;
    const bool touches = type == static_cast<int>(EventListener::Type::TouchOneByOne);
    Node* scene = touches && m_touchScope ? m_touchScope : (m_sceneRoot ? m_sceneRoot() : nullptr);
    if (scene) {
        ListenersByNode byNode;
        for (const RefPtr<EventListener>& l : m_listeners) {
            if (l->m_fixedPriority == 0 && l->m_node && static_cast<int>(l->m_type) == type) {
                byNode[l->m_node].push_back(l);
            }
        }
        if (!byNode.empty()) {
            collectSceneGraph(scene, byNode, graph);
        }
        // Collected back to front, say A (z -1), its parent P, then B (z 2); reversed, B hears
        // first, then P, then A. Listeners on one node are reversed too, so the one registered
        // last hears first.
        std::reverse(graph.begin(), graph.end());
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id)
{
    for (ActiveTouch& t : m_touches) {
        if (t.touch->getId() == id) {
            return &t;
        }
    }
    return nullptr;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location)
{
    if (!m_enabled) {
        return;
    }
    m_keyInputActive = false;
    // The old claimers get their cancel before the new touch starts, which keeps one entry per id
    // for findTouch to find.
    if (findTouch(id)) {
        log("EventDispatcher: touch %d began twice; the first one is cancelled", id);
        finishTouch(id, location, Phase::Cancelled);
    }
    ActiveTouch active;
    active.touch = Touch::create(id, location);
    // With A declining, B claiming, C claiming and swallowing, and D last, the claimers are B and
    // C, and D is not asked. A swallowing listener that declines does not stop the touch.
    for (const RefPtr<EventListener>& l : orderedListeners(static_cast<int>(EventListener::Type::TouchOneByOne))) {
        if (!isLive(l.get())) {
            continue;
        }
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!touchListener->onTouchBegan || !touchListener->onTouchBegan(active.touch.get())) {
            continue;
        }
        active.claimers.push_back(l);
        if (touchListener->isSwallowTouches()) {
            break;
        }
    }
    // An unclaimed touch is not recorded, so its later moves and its end find no entry and are
    // dropped in finishTouch.
    if (!active.claimers.empty()) {
        m_touches.push_back(std::move(active));
    }
}

void EventDispatcher::finishTouch(int id, Vec2 location, Phase phase)
{
    ActiveTouch* active = findTouch(id);
    if (!active) {
        return;
    }
    // Copies, because the entry may be erased below and callbacks may change m_touches; either
    // would leave active dangling.
    RefPtr<Touch> touch = active->touch;
    std::vector<RefPtr<EventListener>> claimers = active->claimers;
    touch->moveTo(location);
    // An ended or cancelled touch leaves the list before its callbacks run, so a callback that
    // begins the same id again starts a new touch instead of cancelling this one.
    if (phase != Phase::Moved) {
        std::erase_if(m_touches, [&](const ActiveTouch& t) { return t.touch == touch; });
    }
    for (const RefPtr<EventListener>& l : claimers) {
        // A claimer that is paused or disabled misses this phase but stays a claimer, so it hears
        // later moves once it is live again.
        if (!isLive(l.get())) {
            continue;
        }
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        const auto& callback = phase == Phase::Moved   ? touchListener->onTouchMoved
                               : phase == Phase::Ended ? touchListener->onTouchEnded
                                                       : touchListener->onTouchCancelled;
        if (callback) {
            callback(touch.get());
        }
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location)
{
    if (m_enabled) {
        finishTouch(id, location, Phase::Moved);
    }
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location)
{
    if (m_enabled) {
        finishTouch(id, location, Phase::Ended);
    }
}

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location)
{
    if (m_enabled) {
        finishTouch(id, location, Phase::Cancelled);
    }
}

void EventDispatcher::dispatchKeyPressed(KeyCode code, std::uint8_t modifiers)
{
    if (!m_enabled) {
        return;
    }
    m_keyInputActive = true;
    m_keyModifiers = modifiers;
    // Keys have no claiming or swallowing: each live listener with a handler gets the press,
    // whatever the ones before it did with it.
    for (const RefPtr<EventListener>& l : orderedListeners(static_cast<int>(EventListener::Type::Keyboard))) {
        auto* keys = static_cast<EventListenerKeyboard*>(l.get());
        if (isLive(l.get()) && keys->onKeyPressed) {
            keys->onKeyPressed(code);
        }
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode code, std::uint8_t modifiers)
{
    if (!m_enabled) {
        return;
    }
    m_keyModifiers = modifiers;
    for (const RefPtr<EventListener>& l : orderedListeners(static_cast<int>(EventListener::Type::Keyboard))) {
        auto* keys = static_cast<EventListenerKeyboard*>(l.get());
        if (isLive(l.get()) && keys->onKeyReleased) {
            keys->onKeyReleased(code);
        }
    }
}

} // namespace pe
