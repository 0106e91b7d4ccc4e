#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Action.h"
#include "engine/scene/NodeTransform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pe {

class DrawList;
class Touch;

// A scene-graph node: a transform (a NodeTransform, which says how position,
// anchor, scale and rotations combine), a colour and opacity, a list of
// children it owns (one reference each), and the node's actions, timers and
// listeners, which run only while the node is on the stage and not paused.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    // Initialisation hook run by every factory; false makes the factory fail.
    virtual bool init();

    // ---- hierarchy ---------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Runs the child's exit hooks when on stage; cleanup also stops its (and
    // its descendants') actions, timers and listeners. Unknown child: no-op.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return m_parent; }
    // In drawing order once the node has been visited or sorted.
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    // First child with that tag / name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    // Sorts children by z; equal z keep their order of arrival.
    void sortAllChildren();

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // ---- geometry ----------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return m_transform.getPosition(); }
    void setPositionX(float x) { setPosition(Vec2{x, getPosition().y}); }
    void setPositionY(float y) { setPosition(Vec2{getPosition().x, y}); }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    // Depth in points (towards the viewer); moves the node under perspective.
    void setPositionZ(float z);
    float getPositionZ() const { return m_transform.getPositionZ(); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_transform.getAnchorPoint(); }
    const Vec2& getAnchorPointInPoints() const { return m_transform.getAnchorPointInPoints(); }
    // When true the position places the node's lower-left corner (layers and
    // scenes); rotation and scale still pivot about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_transform.isIgnoreAnchorPointForPosition(); }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_transform.getContentSize(); }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return m_transform.getScaleX(); }
    float getScaleY() const { return m_transform.getScaleY(); }
    // The x scale; meaningful when both are equal.
    float getScale() const { return m_transform.getScaleX(); }

    virtual void setRotation(float degrees);
    float getRotation() const { return m_transform.getRotation3D().z; }
    virtual void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return m_transform.getRotation3D(); }
    // False: turns about the vertical or horizontal axis never show the back
    // (NodeTransform::setShowsBackFace).
    void setShowsBackFace(bool shows) { m_transform.setShowsBackFace(shows); }
    // What a turn drawn flat (reduced motion) leaves of the node's opacity.
    float getTurnFade() const { return m_transform.turnFade(); }
    bool showsBackFace() const { return m_transform.showsBackFace(); }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // ---- colour ------------------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return m_realOpacity; }
    // Own opacity times the cascaded opacity of the parent (when it cascades).
    std::uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    // With cascading on, children show their own value times this node's
    // displayed value; off, children show their own.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Recomputes the displayed values from the parent's.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- stage -------------------------------------------------------------
    // Enter: children enter first, then the node's actions, timers and
    // listeners start. Exit: the node stops first, then its children exit.
    // Overrides call the base (add work after it on enter, before it on exit).
    virtual void onEnter();
    // Once a transition bringing the node's scene in has finished.
    virtual void onEnterTransitionDidFinish();
    // When a transition taking the node's scene out starts.
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its descendants' actions, timers and listeners.
    virtual void cleanup();
    // On the stage: inside the running scene (or a scene in transition).
    bool isRunning() const { return m_running; }

    // Stops (resumes) this node's own actions, timers and input listeners;
    // children are not affected.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_paused; }
    // Running and not paused: its actions, timers and listeners are live.
    bool isActive() const { return m_running && !m_paused; }

    // ---- actions -----------------------------------------------------------
    // Starts the action on this node (off stage it waits until the node
    // enters). The node keeps a reference until the action ends or stops.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    // A running action with that tag, or null.
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- scheduling --------------------------------------------------------
    // Calls update(dt) every frame while active.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Keyed timer on this node; a key already scheduled only gets the new interval.
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // ---- transforms --------------------------------------------------------
    const Mat4& getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    // A point on the screen (design points) to the node's plane. For nodes
    // turned in 3-D this follows the line of sight of the camera the frame
    // is drawn with (the scene manager's), so a touch lands where the node
    // is seen.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // A local point in world space, before perspective.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle through the node-to-parent transform, as an
    // axis-aligned rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- drawing -----------------------------------------------------------
    // Draws this node alone; `world` maps its local space to world space.
    virtual void draw(DrawList& list, const Mat4& world);
    // Draws the subtree: children with z < 0, the node, then the others.
    // `parentChanged`: the parent's world transform differs from last frame.
    virtual void visit(DrawList& list, const Mat4& parentWorld, bool parentChanged);
    // The world transform of the last visit.
    const Mat4& getWorldTransform() const { return m_transform.getWorld(); }
    const NodeTransform& getTransform() const { return m_transform; }

protected:
    Node();
    ~Node() override;

    // Every transform-affecting setter calls this.
    void markTransformDirty() { m_transform.markDirty(); }
    // Scenes and layers: placed by their lower-left corner, as large as the
    // design area.
    void coverWindow();

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void syncActiveState();
    std::size_t firstNonNegativeChild() const;

    friend class ActionManager;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    bool m_childrenOrderDirty = false;
    int m_localZOrder = 0;
    std::uint64_t m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    std::string m_name;

    NodeTransform m_transform;
    bool m_visible = true;

    std::uint8_t m_realOpacity = 255;
    std::uint8_t m_displayedOpacity = 255;
    Color3B m_realColor;
    Color3B m_displayedColor;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    bool m_running = false;
    bool m_paused = false;
    bool m_transitionFinished = false;

    // Owned by the action manager's bookkeeping: this node's actions (null
    // entries are stopped ones awaiting removal) and its slot in the manager.
    std::vector<RefPtr<Action>> m_actions;
    int m_actionSlot = -1;
};

} // namespace pe
