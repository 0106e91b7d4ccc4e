/*
 * Wraps a new Splash_impl layer in a named scene; the layer's onEnter then drives the start-up.
 */
#include "game/app/Splash.h"

#include "engine/scene/Scene.h"
#include "game/app/Splash_impl.h"

pe::Scene* Splash::createScene()
{
    pe::Scene* scene = pe::Scene::create();
    Splash_impl* layer = Splash_impl::create();
    if (!scene || !layer)
        return nullptr;
    scene->setName("Splash");
    scene->addChild(layer);
    return scene;
}
