/*
 * Runs two scenes inside a third. Each update turns elapsed time into a progress value for
 * applyProgress, and visit draws from the transforms, visibility and opacities that it leaves on
 * the scenes and in the members. At full progress finish asks the director to put the in scene in
 * place; the closing hooks are sent from onExit, which also handles a transition replaced early.
 * Pictures are made during visit and dropped in finish and onExit.
 */
#include "engine/nodes/TransitionScene.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace pe {

TransitionScene* TransitionScene::create(float duration, Scene* scene)
{
    return pe::makeAutoreleased(new TransitionScene(), &TransitionScene::initWithDuration, duration, scene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    if (!scene) {
        log("TransitionScene: no scene to bring in");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    // A negative duration counts as zero, which update completes in its first call.
    m_duration = std::max(0.0f, duration);
    m_inScene = scene;
    Scene* running = Director::getInstance()->getRunningScene();
    if (running == scene) {
        log("TransitionScene: the scene to bring in is already running");
        return false;
    }
    // A transition replacing an unfinished one leaves from what that one shows.
    if (auto* previous = dynamic_cast<TransitionScene*>(running)) {
        running = previous->getInScene();
    }
    m_outScene = running;
    return true;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    Director* director = Director::getInstance();
    director->getEventDispatcher().setEnabled(false);
    // Read once here and used in cleanup, so a later change in the director does not alter what
    // happens to the out scene.
    m_cleanupOutScene = director->isSendCleanupToScene();
    m_elapsed = 0.0f;
    if (m_outScene) {
        m_outScene->onExitTransitionDidStart();
    }
    if (!m_inScene->isRunning()) {
        m_inScene->onEnter();
    }
    // Sets the starting state at once, so a frame drawn before the first update does not show the
    // in scene already in place.
    applyProgress(0.0f);
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    // With a duration of 0.5 and 0.6 elapsed, 1.2 is capped to 1. Zero duration skips the division
    // and goes straight to 1.
    const float t = m_duration > 0.0f ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    applyProgress(t);
    if (t >= 1.0f) {
        finish();
    }
}

void TransitionScene::applyProgress(float)
{
    // Already hidden by the call from onEnter, so the plain transition shows the in scene for its
    // whole duration.
    if (m_outScene) {
        m_outScene->setVisible(false);
    }
}

void TransitionScene::resetScenes()
{
    for (Scene* scene : {m_inScene.get(), m_outScene.get()}) {
        if (scene) {
            scene->setVisible(true);
            scene->setPosition(0.0f, 0.0f);
            scene->setScale(1.0f);
            scene->setRotation3D({});
        }
    }
    m_inOpacity = 1.0f;
    m_outOpacity = 1.0f;
}

void TransitionScene::finish()
{
    if (m_finished) {
        return;
    }
    // Set before replaceScene because onExit reads it to tell a completed transition from one that
    // was cut short. It also makes a second call do nothing.
    m_finished = true;
    unscheduleUpdate();
    resetScenes();
    m_inPicture.reset();
    m_outPicture.reset();
    if (m_outScene) {
        // resetScenes has just made the out scene visible at full opacity; without this, another
        // visit before the swap would take and draw its picture again.
        m_outScene->setVisible(false);
    }
    Director::getInstance()->replaceScene(m_inScene.get());
}

void TransitionScene::onExit()
{
    Scene::onExit();
    m_inPicture.reset();
    m_outPicture.reset();
    Director::getInstance()->getEventDispatcher().setEnabled(true);
    // The out scene may have left already, and is not sent onExit twice.
    if (m_outScene && m_outScene->isRunning()) {
        m_outScene->onExit();
    }
    if (m_outScene) {
        // finish or a subclass may have hidden it; it must be visible if it is shown again later.
        m_outScene->setVisible(true);
    }
    if (m_finished) {
        m_inScene->onEnterTransitionDidFinish();
    } else if (m_inScene->isRunning()) {
        // Replaced before it finished: the in scene leaves with it.
        resetScenes();
        m_inScene->onExitTransitionDidStart();
        m_inScene->onExit();
    }
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (m_cleanupOutScene && m_outScene) {
        m_outScene->cleanup();
    }
}

void TransitionScene::visit(DrawList& list, const Mat4& parentWorld, bool parentChanged)
{
    if (!isVisible()) {
        return;
    }
    Scene::visit(list, parentWorld, parentChanged);
    if (m_inSceneOnTop) {
        drawOutScene(list, parentWorld);
        drawInScene(list, parentWorld, parentChanged);
    } else {
        drawInScene(list, parentWorld, parentChanged);
        drawOutScene(list, parentWorld);
    }
}

void TransitionScene::drawOutScene(DrawList& list, const Mat4& parentWorld)
{
    drawPicture(list, m_outScene.get(), m_outPicture, m_outOpacity, parentWorld);
}

void TransitionScene::drawInScene(DrawList& list, const Mat4& parentWorld, bool parentChanged)
{
    Scene* in = m_inScene.get();
    if (!in->isVisible()) {
        return;
    }
    const Vec3& turn = in->getRotation3D();
    // Only a turn about x or y, or an opacity below 1, needs the picture. In a flip at t = 0.75
    // the turn is -45 about y, so the picture is used; a slide changes only the position and stays
    // live.
    if (m_inOpacity < 1.0f || turn.x != 0.0f || turn.y != 0.0f) {
        drawPicture(list, in, m_inPicture, m_inOpacity, parentWorld);
        return;
    }
    // Flat and opaque (under a cross-fade, sliding in): drawn as it is, so
    // its own animations show while the transition runs.
    in->visit(list, parentWorld, parentChanged);
}

void TransitionScene::drawPicture(DrawList& list, Scene* scene, RefPtr<Texture>& picture, float opacity,
                                  const Mat4& parentWorld)
{
    if (!scene || !scene->isVisible()) {
        return;
    }
    const Director* director = Director::getInstance();
    const int width = static_cast<int>(director->getFrameSize().width);
    const int height = static_cast<int>(director->getFrameSize().height);
    // A changed frame size replaces the picture, and the new one is then filled below.
    if (!picture || picture->getPixelsWide() != width || picture->getPixelsHigh() != height) {
        picture = Texture::createRenderTarget(width, height, m_fadesPictures);
        if (!picture) {
            return; // logged by the texture
        }
    }
    // Once filled, the picture is reused, so the scene is not visited again and its later changes
    // do not show.
    if (!picture->hasDrawnContent()) {
        takePicture(list, scene, picture.get());
    }
    // The picture covers the visible area, which the scene's own
    // coordinates share with the frame; its rows run top to bottom.
    const Rect area(director->getVisibleOrigin(), director->getVisibleSize());
    // A turn drawn flat (reduced motion) becomes a fade of the picture.
    list.pushOpacity(opacity * scene->getTurnFade());
    // takePicture left the scene's transform out, so it is applied here, exactly once.
    list.addQuad(picture.get(), parentWorld * scene->getNodeToParentTransform(), area, UvRect{0.0f, 0.0f, 1.0f, 1.0f},
                 Color4B(255, 255, 255, 255));
    list.popOpacity();
}

void TransitionScene::takePicture(DrawList& list, Scene* scene, Texture* picture)
{
    // Without the transform the transition gives the scene just now: the
    // picture is turned, moved and faded as a whole instead.
    const Vec2 position = scene->getPosition();
    // The two scales are kept apart because setScale overwrites both, and a scene may have
    // different ones.
    const float scaleX = scene->getScaleX();
    const float scaleY = scene->getScaleY();
    const Vec3 rotation = scene->getRotation3D();
    scene->setPosition(0.0f, 0.0f);
    scene->setScale(1.0f);
    scene->setRotation3D({});
    list.beginTarget(picture, kPictureBackground);
    scene->visit(list, Mat4::identity(), true);
    list.endTarget();
    // The transform must be back before returning, since drawPicture places the quad with it next.
    scene->setPosition(position);
    scene->setScaleX(scaleX);
    scene->setScaleY(scaleY);
    scene->setRotation3D(rotation);
}

} // namespace pe
