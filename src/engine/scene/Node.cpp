/*
 * Implements the scene graph's node: each parent holds a counted reference to its children, each
 * child a plain pointer back. Stage changes run down the tree through the enter and exit hooks,
 * opacity and colour are pushed down when they change, and visit walks the tree to fill the draw
 * list. The Director's scheduler, action manager and event dispatcher refer to a node by address,
 * so cleanup, or at the latest the destructor, has to withdraw it. Hooks can alter the tree, so
 * the stage walks work on copied child lists.
 */
#include "engine/scene/Node.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace pe {

namespace {
// Global arrival counter: equal z-orders keep the order children were added.
std::uint64_t s_nextArrival = 1;

// Multiplies two channels as fractions of 255, rounded to nearest: 128 and 127 give (16256 + 127)
// / 255 = 64, where plain division would give 63. A factor of 255 leaves the other value as it is,
// so it stands for no parent influence below.
std::uint8_t multiplyChannel(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}
} // namespace

Node::Node() = default;

// Children may outlive this node when others hold references, so their parent pointer is cleared
// before the release. No exit hooks run here. Timers must go too, because the update callback
// captures this as a raw pointer.
Node::~Node()
{
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    Director* director = Director::getInstance();
    director->getScheduler().unscheduleAllForTarget(this);
    director->getEventDispatcher().removeEventListenersForTarget(this);
    for (RefPtr<Action>& action : m_actions) {
        if (action) {
            action->stop();
        }
    }
    m_actions.clear();
    director->getActionManager().removeTarget(this);
}

Node* Node::create()
{
    return pe::makeAutoreleased(new Node(), &Node::init);
}

bool Node::init()
{
    return true;
}

// ---- hierarchy -------------------------------------------------------------

void Node::addChild(Node* child)
{
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    child->m_name = name;
    addChild(child, localZOrder);
}

// The other overloads end up here. The child is attached first, then takes on the parent's opacity
// and colour, and only then enters the stage, so its hooks see a finished state. If this node is
// off stage, the child enters later together with it.
void Node::addChild(Node* child, int localZOrder)
{
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    // The child has no parent at this point, so a loop could arise only if it is this node or the
    // root of the tree above it.
    for (const Node* p = this; p; p = p->m_parent) {
        if (p == child) {
            log("Node::addChild: a node cannot be added below itself; ignored");
            return;
        }
    }
    insertChild(child, localZOrder);
    if (m_cascadeOpacity) {
        child->updateDisplayedOpacity(m_displayedOpacity);
    }
    if (m_cascadeColor) {
        child->updateDisplayedColor(m_displayedColor);
    }
    if (m_running) {
        child->onEnter();
        // Past its own enter transition, a node gives a late child both hooks at once; before
        // that, the child gets the second one along with its siblings.
        if (m_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// The reference taken here is given back in detachChild or the destructor. Sorting is put off
// until the order is needed, and the transform is marked because the child's world placement now
// depends on a new parent.
void Node::insertChild(Node* child, int localZOrder)
{
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = s_nextArrival++;
    child->markTransformDirty();
    m_children.push_back(child);
    m_childrenOrderDirty = true;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) {
        return;
    }
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return; // not ours (already removed): nothing to do
    }
    detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup)
{
    Node* child = m_children[index];
    // Exit hooks run while the child is still attached (they may look up).
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The hooks may have changed the child list; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // If a hook removed the child itself, that inner call already cleared the parent and gave the
    // reference back; going on would release it twice.
    if (it == m_children.end()) {
        return;
    }
    m_children.erase(it);
    child->m_parent = nullptr;
    // Takes the parent's share out again: a child of opacity 200 under a displayed 128 shows 100,
    // and 200 once detached.
    if (m_cascadeOpacity) {
        child->updateDisplayedOpacity(255);
    }
    if (m_cascadeColor) {
        child->updateDisplayedColor(Color3B::white());
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (tag == kInvalidTag) {
        log("Node::removeChildByTag: invalid tag");
        return;
    }
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Hooks may add or remove children, so the size is read anew each round, and children added
    // meanwhile are removed as well.
    while (!m_children.empty()) {
        detachChild(m_children.size() - 1, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent) {
        // May delete this node if the parent held the last reference, so nothing here touches a
        // member afterwards.
        m_parent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const
{
    if (tag == kInvalidTag) {
        return nullptr;
    }
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    if (name.empty()) {
        return nullptr;
    }
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->m_parent != this) {
        return;
    }
    child->m_localZOrder = localZOrder;
    // A new arrival number moves the child after its equals even when z is unchanged: if A and B
    // were added in that order at z 0, reordering A to 0 draws it after B.
    child->m_orderOfArrival = s_nextArrival++;
    m_childrenOrderDirty = true;
}

void Node::setLocalZOrder(int z)
{
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

void Node::sortAllChildren()
{
    if (!m_childrenOrderDirty) {
        return;
    }
    // Keys are unique (z, arrival), so an unstable sort gives a stable order
    // without the temporary buffer a stable sort allocates.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenOrderDirty = false;
}

// Needs sorted children. For z values -2, -1, 0 and 3 it returns 2; with only negative ones it
// returns the child count.
std::size_t Node::firstNonNegativeChild() const
{
    std::size_t i = 0;
    while (i < m_children.size() && m_children[i]->m_localZOrder < 0) {
        ++i;
    }
    return i;
}

// ---- geometry --------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    m_transform.setPosition(position);
}

void Node::setPositionZ(float z)
{
    m_transform.setPositionZ(z);
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    m_transform.setAnchorPoint(anchor);
}

void Node::coverWindow()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // Read once: the node does not follow later changes of the window size.
    setContentSize(Director::getInstance()->getWinSize());
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    m_transform.setIgnoreAnchorPointForPosition(ignore);
}

void Node::setContentSize(const Size& size)
{
    m_transform.setContentSize(size);
}

void Node::setScale(float scale)
{
    m_transform.setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    m_transform.setScale(scaleX, scaleY);
}

void Node::setScaleX(float scaleX)
{
    m_transform.setScale(scaleX, m_transform.getScaleY());
}

void Node::setScaleY(float scaleY)
{
    m_transform.setScale(m_transform.getScaleX(), scaleY);
}

void Node::setRotation(float degrees)
{
    Vec3 rotation = m_transform.getRotation3D();
    rotation.z = degrees;
    m_transform.setRotation3D(rotation);
}

void Node::setRotation3D(const Vec3& degrees)
{
    m_transform.setRotation3D(degrees);
}

void Node::setVisible(bool visible)
{
    m_visible = visible;
}

// ---- colour ----------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity)
{
    m_realOpacity = opacity;
    // The parent counts only if it cascades. The requested value is kept apart in m_realOpacity,
    // so repeated parent fades do not wear it down.
    const std::uint8_t parent = (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
    updateDisplayedOpacity(parent);
}

// Recomputes from the real opacity, then passes the result down as long as nodes cascade. With 128
// displayed by the parent and 128 set here, 64 is displayed, and under cascading a child of 255
// shows 64 too.
void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    m_displayedOpacity = multiplyChannel(m_realOpacity, parentOpacity);
    if (m_cascadeOpacity) {
        for (Node* child : m_children) {
            child->updateDisplayedOpacity(m_displayedOpacity);
        }
    }
}

void Node::setColor(const Color3B& color)
{
    m_realColor = color;
    const Color3B parent = (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::white();
    updateDisplayedColor(parent);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    m_displayedColor = {multiplyChannel(m_realColor.r, parentColor.r), multiplyChannel(m_realColor.g, parentColor.g),
                        multiplyChannel(m_realColor.b, parentColor.b)};
    if (m_cascadeColor) {
        for (Node* child : m_children) {
            child->updateDisplayedColor(m_displayedColor);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (m_cascadeOpacity == enabled) {
        return;
    }
    m_cascadeOpacity = enabled;
    // Turning the cascade off sends 255 down, which undoes the factor the children got before;
    // without it they would stay dimmed. This node's own displayed value does not change.
    const std::uint8_t mine = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children) {
        child->updateDisplayedOpacity(mine);
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (m_cascadeColor == enabled) {
        return;
    }
    m_cascadeColor = enabled;
    const Color3B mine = enabled ? m_displayedColor : Color3B::white();
    for (Node* child : m_children) {
        child->updateDisplayedColor(mine);
    }
}

// ---- stage -----------------------------------------------------------------

void Node::onEnter()
{
    // The flag may still be set from an earlier stay, as onExit does not clear it; left set, it
    // would give children added during the new transition their finish hook early.
    m_transitionFinished = false;
    // An enter hook may add or remove siblings; children added meanwhile are
    // not entered by addChild (this node is not running yet), so repeat until
    // every current child is on stage.
    for (bool entered = true; entered;) {
        entered = false;
        // The copy holds references, so a hook that removes a sibling cannot free it under the
        // loop; the test below then skips it.
        std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
        for (const RefPtr<Node>& child : children) {
            if (child->m_parent == this && !child->m_running) {
                child->onEnter();
                entered = true;
            }
        }
    }
    m_running = true;
    syncActiveState();
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the loop: a child added by one of these hooks is not in the copy and gets its
    // finish hook from addChild instead.
    m_transitionFinished = true;
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const RefPtr<Node>& child : children) {
        if (child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart()
{
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const RefPtr<Node>& child : children) {
        if (child->m_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit()
{
    // The node's own timers are paused before its children leave. They are not removed: a node
    // that comes back resumes them unless cleanup ran in between.
    m_running = false;
    syncActiveState();
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const RefPtr<Node>& child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (const RefPtr<Node>& child : children) {
        child->cleanup();
    }
}

void Node::pause()
{
    m_paused = true;
    syncActiveState();
}

void Node::resume()
{
    m_paused = false;
    syncActiveState();
}

// The scheduler keeps its own paused state per target, so this has to follow each change of
// m_running or m_paused. Timers added while the node is inactive start paused and are woken here.
void Node::syncActiveState()
{
    Scheduler& scheduler = Director::getInstance()->getScheduler();
    if (isActive()) {
        scheduler.resumeTarget(this);
    } else {
        scheduler.pauseTarget(this);
    }
}

// ---- actions ---------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("Node::runAction: null action");
        return nullptr;
    }
    if (Node* previous = action->getTarget()) {
        // One action object drives one node at a time: take it over.
        previous->stopAction(action);
    }
    m_actions.emplace_back(action);
    action->startWithTarget(this);
    Director::getInstance()->getActionManager().addTarget(this);
    return action;
}

// Empties the slot first and then stops the action, with keep holding it alive. During the
// manager's update the empty slot stays, since erasing would shift the actions being iterated;
// lookups and counts skip empty slots.
void Node::stopAction(Action* action)
{
    if (!action) {
        return;
    }
    for (RefPtr<Action>& a : m_actions) {
        if (a.get() == action) {
            RefPtr<Action> keep = a;
            a.reset();
            keep->stop();
            break;
        }
    }
    ActionManager& manager = Director::getInstance()->getActionManager();
    if (!manager.isUpdating()) {
        std::erase_if(m_actions, [](const RefPtr<Action>& a) { return !a; });
        if (m_actions.empty()) {
            manager.removeTarget(this);
        }
    }
}

void Node::stopAllActions()
{
    std::vector<RefPtr<Action>> stopped;
    stopped.swap(m_actions);
    if (Director::getInstance()->getActionManager().isUpdating()) {
        // Keep the slots the manager may be iterating; they are now empty.
        m_actions.resize(stopped.size());
    } else {
        // Comes before the stop calls, so an action started from one of them registers the node
        // anew and keeps that registration.
        Director::getInstance()->getActionManager().removeTarget(this);
    }
    for (RefPtr<Action>& a : stopped) {
        if (a) {
            a->stop();
        }
    }
}

void Node::stopActionByTag(int tag)
{
    if (tag == Action::kInvalidTag) {
        log("Node::stopActionByTag: invalid tag");
        return;
    }
    if (Action* action = getActionByTag(tag)) {
        stopAction(action);
    }
}

void Node::stopAllActionsByTag(int tag)
{
    // Ends because each stopAction empties the slot just found; an invalid tag finds nothing.
    while (Action* action = getActionByTag(tag)) {
        stopAction(action);
    }
}

Action* Node::getActionByTag(int tag) const
{
    if (tag == Action::kInvalidTag) {
        return nullptr;
    }
    for (const RefPtr<Action>& a : m_actions) {
        if (a && a->getTag() == tag && !a->isDone()) {
            return a.get();
        }
    }
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const
{
    return static_cast<std::size_t>(
        std::count_if(m_actions.begin(), m_actions.end(), [](const RefPtr<Action>& a) { return a && !a->isDone(); }));
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const
{
    return static_cast<std::size_t>(std::count_if(m_actions.begin(), m_actions.end(), [tag](const RefPtr<Action>& a) {
        return a && a->getTag() == tag && !a->isDone();
    }));
}

// ---- scheduling ------------------------------------------------------------

void Node::scheduleUpdate(int priority)
{
    Director::getInstance()->getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority,
                                                           !isActive());
}

void Node::unscheduleUpdate()
{
    Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void Node::update(float)
{
}

void Node::schedule(SchedulerCallback callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay, const std::string& key)
{
    Director::getInstance()->getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !isActive(),
                                                     key);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key)
{
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    Director::getInstance()->getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::getInstance()->getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
}

// ---- transforms ------------------------------------------------------------

const Mat4& Node::getNodeToParentTransform() const
{
    return m_transform.getMatrix();
}

Mat4 Node::getNodeToWorldTransform() const
{
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // Ancestors multiply from the left: for a node N in P in R the result is R * P * N. It is
        // built afresh at each call, so it does not depend on visit having updated the stored
        // world matrix.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

Mat4 Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    const Mat4 world = getNodeToWorldTransform();
    const Mat4 inverse = world.inverse();
    // A flat node on the screen plane needs no perspective; the inverse alone gives the point.
    if (!world.hasDepth() && world.m[14] == 0.0f) {
        return inverse.transformPoint(worldPoint);
    }
    // Intersect the line of sight through the point with the node's z = 0
    // plane, both taken into the node's space.
    const Camera& camera = Director::getInstance()->getCamera();
    const Size view = camera.getViewport();
    const Vec3 eye = inverse.transformPoint(Vec3{view.width * 0.5f, view.height * 0.5f, camera.getEyeDistance()});
    const Vec3 onScreen = inverse.transformPoint(Vec3{worldPoint.x, worldPoint.y, 0.0f});
    const float dz = eye.z - onScreen.z;
    if (dz == 0.0f) {
        return {onScreen.x, onScreen.y}; // seen edge-on: no single point
    }
    // Solves for z = 0 on the line from the eye to the screen point. With eye.z 400 and onScreen.z
    // -100, dz is 500 and t is 0.8; eye.x 0 and onScreen.x 50 then give x = 40.
    const float t = eye.z / dz;
    return {eye.x + (onScreen.x - eye.x) * t, eye.y + (onScreen.y - eye.y) * t};
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Counts from the anchor: with the anchor at (50, 25) in points, node point (60, 30) becomes
    // (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    if (!touch) {
        return {};
    }
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const
{
    const Mat4& t = getNodeToParentTransform();
    const Size& size = getContentSize();
    // Four corners are mapped because a turn changes which ones lie outermost: a 100 x 50 node
    // turned by 90 degrees gives a box 50 wide and 100 high. The box is in the parent's space and
    // leaves children out.
    const Vec2 corners[4] = {t.transformPoint(Vec2{0.0f, 0.0f}), t.transformPoint(Vec2{size.width, 0.0f}),
                             t.transformPoint(Vec2{0.0f, size.height}),
                             t.transformPoint(Vec2{size.width, size.height})};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- drawing ---------------------------------------------------------------

void Node::draw(DrawList&, const Mat4&)
{
}

void Node::visit(DrawList& list, const Mat4& parentWorld, bool parentChanged)
{
    // Hiding skips the whole subtree. The parent's change is still passed on to the transform,
    // since updateWorld does not run here and would otherwise miss it.
    if (!m_visible) {
        m_transform.missParentChange(parentChanged);
        return;
    }
    const bool changed = m_transform.updateWorld(parentWorld, parentChanged);
    const Mat4& world = m_transform.getWorld();
    // A turn drawn flat (reduced motion) fades the node and all it holds.
    const float turnFade = m_transform.turnFade();
    if (turnFade < 1.0f) {
        list.pushOpacity(turnFade);
    }
    sortAllChildren();
    // Counted after the sort. Children below zero are drawn behind this node, the rest, z 0
    // included, over it. The loops check the size again because a visit or draw may shorten the
    // list.
    const std::size_t split = firstNonNegativeChild();
    for (std::size_t i = 0; i < split && i < m_children.size(); ++i) {
        m_children[i]->visit(list, world, changed);
    }
    draw(list, world);
    for (std::size_t i = split; i < m_children.size(); ++i) {
        m_children[i]->visit(list, world, changed);
    }
    // The condition matches the push above and turnFade is const, so pushes and pops stay paired
    // for the siblings drawn next.
    if (turnFade < 1.0f) {
        list.popOpacity();
    }
}

} // namespace pe
