/*
 * Builds a scene in two steps, releasing it if init fails and returning it autoreleased otherwise.
 */
#include "engine/scene/Scene.h"

namespace pe {

Scene* Scene::create()
{
    auto* scene = new Scene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init()
{
    if (!Node::init()) {
        return false;
    }
    coverWindow();
    return true;
}

} // namespace pe
