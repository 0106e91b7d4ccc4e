#pragma once

#include "engine/scene/NodeTransform.h"

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"

#include <array>
#include <functional>
#include <vector>

namespace pe {

class Scene;

// How the design resolution meets the frame. FixedWidth: the design width
// spans the frame's width and the design height follows the frame's aspect
// ratio (scale = frame width / design width); FixedHeight likewise.
// FitInside: the whole design area fits inside the frame on both axes,
// centred (scale = the smaller of the two ratios); the visible area is the
// whole frame, so on the longer axis it reaches past the design area on both
// sides and its origin is negative there.
enum class ResolutionPolicy {
    FixedWidth,
    FixedHeight,
    FitInside
};

// The scene manager: runs one scene at a time, keeps the stack of pushed
// scenes, owns the frame's scheduler, action manager, event dispatcher and
// draw list, and knows the view's geometry. It never reads the clock: the
// platform loop (or a test) calls mainLoop with the frame's time.
class Director {
public:
    // Receives the finished draw list of each frame.
    using RenderCallback = std::function<void(const DrawList& list)>;

    static Director* getInstance();
    // Installs a director (a subclass, or a fresh one) as the instance and
    // takes ownership. The previous instance first ends its scenes, stops
    // every action and drops every listener and timer, then is deleted:
    // pointers to it must not be kept (install before anything asks).
    static void setInstance(Director* director);

    // ---- scenes ------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Scene changes take effect at the next frame, after the update step.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pops the top scene; with none left the director ends.
    void popScene();
    void popToRootScene();
    // Exits the running scene and empties the stack at the next frame.
    void end();
    bool isEnded() const { return m_ended; }

    Scene* getRunningScene() const { return m_runningScene.get(); }
    Scene* getNextScene() const { return m_nextScene.get(); }
    std::size_t getSceneCount() const { return m_scenesStack.size(); }
    // Told each scene that becomes the running scene on its own: a scene
    // that replaces another without a transition, or the incoming scene once
    // its transition has finished (never the transition itself). Empty for none.
    using SceneShownCallback = std::function<void(Scene* scene)>;
    void setSceneShownCallback(SceneShownCallback callback) { m_sceneShown = std::move(callback); }
    // True when the scene being replaced is to be cleaned up (replace, pop).
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }

    // ---- frame -------------------------------------------------------------
    // One frame: actions and timers advance by dt seconds, a pending scene
    // change happens, the running scene is drawn into the draw list and
    // handed to the render callback, and the autorelease pool is drained.
    // Does nothing while the animation is stopped.
    void mainLoop(float dt);
    void setRenderCallback(RenderCallback callback) { m_renderCallback = std::move(callback); }
    // Called in every drawn frame between the update (actions, timers, a
    // scene change) and the drawing of the running scene, so a frame
    // recorder can tell the two apart.
    void setDrawBeginsCallback(std::function<void()> callback) { m_drawBegins = std::move(callback); }
    const DrawList& getDrawList() const { return m_drawList; }
    std::uint64_t getTotalFrames() const { return m_totalFrames; }

    // The time the platform loop steps per frame, in seconds (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    // The application in the background stops the loop; mainLoop then idles.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Frame statistics drawn over the scene: a bar per recent frame in the
    // lower-left corner, one point of height per millisecond of frame time,
    // green within the frame interval and red beyond it.
    // Reduced motion: turns about the vertical and horizontal axes are drawn
    // as fades (NodeTransform::setTurnsFlattened), and code that moves
    // things asks isReducedMotion to keep its flights short.
    void setReducedMotion(bool reduced) { NodeTransform::setTurnsFlattened(reduced); }
    bool isReducedMotion() const { return NodeTransform::areTurnsFlattened(); }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }

    // ---- view --------------------------------------------------------------
    // The drawable size in pixels (set by the platform layer).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The area the frame shows, in design points; equals the visible size.
    Size getWinSize() const { return m_winSize; }
    // The visible area's bottom-left corner in design points: (0, 0) but
    // under FitInside, where the design area is centred in a larger one.
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    Size getVisibleSize() const { return m_winSize; }
    // The design size asked for (320 x 480 in the game).
    Size getDesignSize() const { return m_designSize; }
    // Pixels per design point.
    float getViewScale() const { return m_viewScale; }
    // The camera every frame is drawn with (over the design area); touches
    // on nodes turned in 3-D are followed back through it.
    const Camera& getCamera() const { return m_camera; }
    // Pixels of art per point (2 for the high-resolution assets).
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    // A frame pixel position (origin top-left, y down) in design points (y up).
    Vec2 convertToDesign(Vec2 framePixel) const;
    // The inverse: a design point (y up) as a frame pixel position (origin top-left, y down).
    Vec2 convertToFrame(Vec2 designPoint) const;

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    EventDispatcher& getEventDispatcher() { return m_eventDispatcher; }

protected:
    Director();
    virtual ~Director();

    // Exits the running scene and enters the next one (transitions excepted).
    void setNextScene();
    // Leaves the running scene and clears the stack.
    void purge();
    // purge, then stops everything else that refers to this director.
    void retire();
    void updateViewGeometry();
    void drawStats();

    // The scenes pushed, bottom first; the top is the running (or next) scene.
    std::vector<RefPtr<Scene>> m_scenesStack;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_sendCleanupToScene = false;

private:
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    EventDispatcher m_eventDispatcher;
    DrawList m_drawList;
    RenderCallback m_renderCallback;
    SceneShownCallback m_sceneShown;
    std::function<void()> m_drawBegins;

    bool m_ended = false;
    bool m_purgeRequested = false;
    bool m_animating = true;
    bool m_displayStats = false;
    double m_animationInterval = 1.0 / 60.0;
    std::uint64_t m_totalFrames = 0;
    static constexpr std::size_t kStatsFrames = 60;
    std::array<float, kStatsFrames> m_recentFrameTimes{}; // seconds, a ring indexed by frame number

    Size m_frameSize{320.0f, 480.0f};
    Size m_designSize{320.0f, 480.0f};
    ResolutionPolicy m_policy = ResolutionPolicy::FixedWidth;
    Size m_winSize{320.0f, 480.0f};
    Vec2 m_visibleOrigin{0.0f, 0.0f};
    Camera m_camera{m_winSize};
    float m_viewScale = 1.0f;
    float m_contentScaleFactor = 1.0f;
};

} // namespace pe
