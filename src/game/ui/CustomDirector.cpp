/*
 * Extends the engine's director with a way to leave the top scene through a sliding transition,
 * installing itself as the shared director on first use.
 */
#include "game/ui/CustomDirector.h"

#include "engine/base/Log.h"
#include "engine/nodes/TransitionSlideInR.h"
#include "engine/scene/Scene.h"

CustomDirector* CustomDirector::getInstance()
{
    if (auto* director = dynamic_cast<CustomDirector*>(pe::Director::getInstance()))
        return director;
    if (pe::Director::getInstance()->getRunningScene())
        pe::log("CustomDirector: installed while a scene runs; that scene is ended");
    auto* director = new CustomDirector();
    pe::Director::setInstance(director);
    return director;
}

void CustomDirector::popSceneWithTransition(float duration)
{
    if (m_scenesStack.empty())
        return;
    m_scenesStack.pop_back();
    if (m_scenesStack.empty()) {
        end();
        return;
    }
    pe::TransitionScene* transition = pe::TransitionSlideInR::create(duration, m_scenesStack.back().get());
    if (!transition) {
        // Without a transition the scene below simply comes back.
        m_sendCleanupToScene = true;
        m_nextScene = m_scenesStack.back();
        return;
    }
    // The transition takes the place of the scene it leads to: popping B from [A, B] leaves [A],
    // which becomes [transition to A], so the stack's top and the next scene agree.
    m_scenesStack.back() = transition;
    m_sendCleanupToScene = true;
    m_nextScene = transition;
}
