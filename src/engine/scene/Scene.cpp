/*
 * Creates autoreleased scenes; one whose node set-up fails is never sized by coverWindow.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Factory.h"

namespace pe {

Scene* Scene::create()
{
    return pe::makeAutoreleased(new Scene(), &Scene::init);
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
