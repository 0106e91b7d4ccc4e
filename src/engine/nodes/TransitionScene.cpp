#include "engine/nodes/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace pe {

TransitionScene* TransitionScene::create(float duration, Scene* scene)
{
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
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
    m_cleanupOutScene = director->isSendCleanupToScene();
    m_elapsed = 0.0f;
    if (m_outScene) {
        m_outScene->onExitTransitionDidStart();
    }
    if (!m_inScene->isRunning()) {
        m_inScene->onEnter();
    }
    applyProgress(0.0f);
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    const float t = m_duration > 0.0f ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    applyProgress(t);
    if (t >= 1.0f) {
        finish();
    }
}

void TransitionScene::applyProgress(float)
{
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
    m_finished = true;
    unscheduleUpdate();
    resetScenes();
    if (m_outScene) {
        m_outScene->setVisible(false);
    }
    Director::getInstance()->replaceScene(m_inScene.get());
}

void TransitionScene::onExit()
{
    Scene::onExit();
    Director::getInstance()->getEventDispatcher().setEnabled(true);
    if (m_outScene && m_outScene->isRunning()) {
        m_outScene->onExit();
    }
    if (m_outScene) {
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
    auto drawScene = [&](Scene* scene, float opacity) {
        if (!scene) {
            return;
        }
        list.pushOpacity(opacity);
        scene->visit(list, parentWorld, parentChanged);
        list.popOpacity();
    };
    if (m_inSceneOnTop) {
        drawScene(m_outScene.get(), m_outOpacity);
        drawScene(m_inScene.get(), m_inOpacity);
    } else {
        drawScene(m_inScene.get(), m_inOpacity);
        drawScene(m_outScene.get(), m_outOpacity);
    }
}

} // namespace pe
