/*
 * Names the top dialog of the modal stack if it is running, and otherwise the running scene.
 */
#include "game/drive/ScreenName.h"

#include "engine/nodes/TransitionScene.h"
#include "engine/scene/Director.h"
#include "game/drive/SessionTrace.h"
#include "game/ui/ModalLayer.h"

std::string ScreenName::ofScene(const pe::Scene* scene)
{
    // The incoming scene replaces the transition before the null test, so one check covers both.
    if (const auto* transition = dynamic_cast<const pe::TransitionScene*>(scene))
        scene = transition->getInScene();
    return scene ? SessionTrace::screenName(*scene) : "none";
}

std::string ScreenName::current()
{
    const std::vector<ModalLayer*>& modals = ModalLayer::getModalStack();
    if (!modals.empty() && modals.back()->isRunning())
        return SessionTrace::dialogName(*modals.back());
    return ofScene(pe::Director::getInstance()->getRunningScene());
}
