/*
 * Runs the game's frame: it steps actions and timers, changes scenes, draws the running scene into
 * a draw list and hands that to the render callback. Scene requests alter the stack at once but
 * only note the next scene; mainLoop() makes the change between the updates and the drawing, so
 * call-backs never lose their scene in mid-step. end() likewise only leaves a request, which the
 * next frame carries out. The view half derives scale, visible area and camera from the frame
 * size, design size and policy, and converts points between the two spaces.
 */
#include "engine/scene/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
// Reachable for the whole process (a global, not a leak); see setInstance.
Director* s_instance = nullptr;
} // namespace

Director* Director::getInstance()
{
    if (!s_instance) {
        s_instance = new Director();
    }
    return s_instance;
}

// Takes ownership of the new director and deletes the old one; null leaves the present one in
// place.
void Director::setInstance(Director* director)
{
    if (!director || director == s_instance) {
        return;
    }
    Director* old = s_instance;
    if (old) {
        // While it is still the instance (nodes talk to getInstance() as
        // they stop), the old director lets go of everything it drives.
        old->retire();
    }
    // Switched before the delete, so that whatever calls getInstance() during the old director's
    // destruction reaches the new one.
    s_instance = director;
    delete old;
}

// Scenes go first, then the actions and listeners still left; the pool is drained last, to free
// what those steps autoreleased while this director is still the instance.
void Director::retire()
{
    purge();
    m_actionManager.stopAll();
    m_eventDispatcher.removeAllEventListeners();
    AutoreleasePool::instance().drain();
}

Director::Director()
{
    // Asks for the running scene at each call, so the dispatcher follows scene changes; null while
    // no scene runs.
    m_eventDispatcher.setSceneRootProvider([this]() -> Node* { return m_runningScene.get(); });
    updateViewGeometry();
}

Director::~Director() = default;

// ---- scenes ----------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (m_runningScene || !m_scenesStack.empty()) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    m_ended = false;
    m_purgeRequested = false;
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    if (m_scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    // The outgoing scene will not come back, so it is to be cleaned up. m_runningScene keeps it
    // alive until the change; of two replacements in one frame only the last is entered.
    m_sendCleanupToScene = true;
    m_scenesStack.back() = scene;
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("Director::pushScene: null scene");
        return;
    }
    // The covered scene stays on the stack to be returned to, so it leaves the stage without
    // cleanup.
    m_sendCleanupToScene = false;
    m_scenesStack.emplace_back(scene);
    m_nextScene = scene;
}

void Director::popScene()
{
    if (m_scenesStack.empty()) {
        log("Director::popScene: no scene to pop");
        return;
    }
    m_scenesStack.pop_back();
    if (m_scenesStack.empty()) {
        end();
        return;
    }
    m_sendCleanupToScene = true;
    m_nextScene = m_scenesStack.back();
}

void Director::popToRootScene()
{
    if (m_scenesStack.size() <= 1) {
        return;
    }
    // Scenes between the root and the top are off the stage already.
    while (m_scenesStack.size() > 2) {
        // Holds the scene past its removal from the stack, so that cleanup() runs on a live
        // object. With root, A, B, top on the stack, B goes first, then A, and popScene() removes
        // top.
        RefPtr<Scene> dropped = m_scenesStack[m_scenesStack.size() - 2];
        m_scenesStack.erase(m_scenesStack.end() - 2);
        dropped->cleanup();
    }
    popScene();
}

void Director::end()
{
    m_purgeRequested = true;
}

void Director::setNextScene()
{
    // Emptied before any call-back runs, so a scene requested from onEnter() or onExit() waits for
    // the next frame instead of being overwritten.
    RefPtr<Scene> next = std::move(m_nextScene);
    RefPtr<Scene> running = m_runningScene;
    // Going from A to B through a transition T takes two changes. At the first, A is not exited
    // here and T enters; at the second, T exits and B is not entered again here. m_sceneShown is
    // told of B only.
    const bool finishingTransition = running && next && running->handsOverTo() == next.get();
    const bool nextIsTransition = next && next->handsOverTo() != nullptr;

    if (running && !nextIsTransition) {
        running->onExitTransitionDidStart();
        running->onExit();
        if (m_sendCleanupToScene) {
            running->cleanup();
        }
    }
    m_runningScene = next;
    if (next && !finishingTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (next && !nextIsTransition && m_sceneShown)
        m_sceneShown(next.get());
}

void Director::purge()
{
    if (m_runningScene) {
        RefPtr<Scene> running = m_runningScene;
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    for (RefPtr<Scene>& scene : m_scenesStack) {
        // The running scene was cleaned up above, which also covers one already popped from the
        // stack.
        if (scene != m_runningScene) {
            scene->cleanup();
        }
    }
    m_scenesStack.clear();
    m_runningScene.reset();
    m_nextScene.reset();
}

// ---- frame -----------------------------------------------------------------

void Director::mainLoop(float dt)
{
    if (!m_animating) {
        return;
    }
    // Written as a negation so that NaN, which fails every comparison, is caught along with
    // negative times.
    if (!(dt >= 0.0f) || std::isinf(dt)) {
        log("Director::mainLoop: frame time %g s is not a duration; the frame stands still", dt);
        dt = 0.0f;
    }
    if (m_purgeRequested) {
        m_purgeRequested = false;
        purge();
        m_ended = true;
        AutoreleasePool::instance().drain();
        return;
    }
    // Updates come before the scene change and the drawing, so a scene requested by an action or
    // timer is already drawn in this frame.
    m_actionManager.update(dt);
    m_scheduler.update(dt);
    if (m_nextScene) {
        setNextScene();
    }
    // A ring of the last kStatsFrames times; drawStats() counts on this slot being filled and
    // m_totalFrames not yet raised.
    m_recentFrameTimes[m_totalFrames % kStatsFrames] = dt;
    if (m_drawBegins) {
        m_drawBegins();
    }
    m_drawList.clear();
    m_drawList.setCamera(m_camera);
    if (m_runningScene) {
        m_runningScene->visit(m_drawList, Mat4::identity(), false);
    }
    if (m_displayStats) {
        drawStats();
    }
    if (m_renderCallback) {
        m_renderCallback(m_drawList);
    }
    ++m_totalFrames;
    // Drained last, so autoreleased objects made during the frame outlive its drawing.
    AutoreleasePool::instance().drain();
}

void Director::drawStats()
{
    constexpr float kBarWidth = 2.0f;
    constexpr float kPointsPerMillisecond = 1.0f;
    constexpr float kMaxHeight = 100.0f;
    constexpr float kMargin = 2.0f;
    // A frame up to 5 % over the interval still counts as on time.
    const float budget = static_cast<float>(m_animationInterval) * 1.05f;
    for (std::size_t i = 0; i < kStatsFrames; ++i) {
        // Oldest on the left: slot of frame (total - kStatsFrames + 1 + i).
        const float dt = m_recentFrameTimes[(m_totalFrames + 1 + i) % kStatsFrames];
        const float height = std::min(kMaxHeight, dt * 1000.0f * kPointsPerMillisecond);
        if (height <= 0.0f) {
            continue;
        }
        // At an interval of 1/60 s the budget is 17.5 ms: a 17 ms frame is green, an 18 ms one
        // red.
        const Color4B colour = dt <= budget ? Color4B{0, 200, 0, 200} : Color4B{220, 0, 0, 200};
        m_drawList.addQuad(nullptr, Mat4(),
                           Rect{kMargin + static_cast<float>(i) * kBarWidth, kMargin, kBarWidth, height}, UvRect{},
                           colour);
    }
}

void Director::setAnimationInterval(double seconds)
{
    if (seconds <= 0.0) {
        log("Director::setAnimationInterval: %g s is not a frame interval; kept %g s", seconds, m_animationInterval);
        return;
    }
    m_animationInterval = seconds;
}

// ---- view ------------------------------------------------------------------

void Director::setFrameSize(Size pixels)
{
    // A zero side would give a zero view scale, which updateViewGeometry() divides by; the last
    // good size stays.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        log("Director::setFrameSize: %gx%g is not a frame size; ignored", pixels.width, pixels.height);
        return;
    }
    m_frameSize = pixels;
    updateViewGeometry();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0.0f || height <= 0.0f) {
        log("Director::setDesignResolutionSize: %gx%g is not a design size; ignored", width, height);
        return;
    }
    m_designSize = {width, height};
    m_policy = policy;
    updateViewGeometry();
}

// m_viewScale is frame pixels per design point. For a 960 x 640 design in a 1920 x 1080 frame,
// FixedWidth gives 2 and a 960 x 540 view; FitInside takes the smaller ratio, 1.6875, for a view
// about 1137.8 x 640 whose origin is at x = -88.9.
void Director::updateViewGeometry()
{
    switch (m_policy) {
    case ResolutionPolicy::FixedWidth:
        m_viewScale = m_frameSize.width / m_designSize.width;
        break;
    case ResolutionPolicy::FixedHeight:
        m_viewScale = m_frameSize.height / m_designSize.height;
        break;
    case ResolutionPolicy::FitInside:
        m_viewScale = std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
        break;
    }
    m_winSize = {m_frameSize.width / m_viewScale, m_frameSize.height / m_viewScale};
    // Centred: the design area's own origin stays at (0, 0).
    m_visibleOrigin = m_policy == ResolutionPolicy::FitInside ? Vec2{(m_designSize.width - m_winSize.width) * 0.5f,
                                                                     (m_designSize.height - m_winSize.height) * 0.5f}
                                                              : Vec2{0.0f, 0.0f};
    m_camera.setViewport(Rect(m_visibleOrigin, m_winSize));
}

void Director::setContentScaleFactor(float factor)
{
    if (factor <= 0.0f) {
        log("Director::setContentScaleFactor: %g is not a scale; ignored", factor);
        return;
    }
    m_contentScaleFactor = factor;
}

// Frame pixels count down from the top and design points up from the bottom, hence the flip: in
// the FitInside example, pixel (960, 540) becomes (480, 320).
Vec2 Director::convertToDesign(Vec2 framePixel) const
{
    return {m_visibleOrigin.x + framePixel.x / m_viewScale,
            m_visibleOrigin.y + m_winSize.height - framePixel.y / m_viewScale};
}

// The exact inverse of convertToDesign(); the two must change together.
Vec2 Director::convertToFrame(Vec2 designPoint) const
{
    return {(designPoint.x - m_visibleOrigin.x) * m_viewScale,
            (m_winSize.height - (designPoint.y - m_visibleOrigin.y)) * m_viewScale};
}

} // namespace pe
