#include "engine/scene/ActionManager.h"

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace pe {

void ActionManager::addTarget(Node* node)
{
    if (node->m_actionSlot >= 0) {
        return;
    }
    node->m_actionSlot = static_cast<int>(m_targets.size());
    m_targets.push_back(node);
}

void ActionManager::removeTarget(Node* node)
{
    if (node->m_actionSlot < 0) {
        return;
    }
    m_targets[static_cast<std::size_t>(node->m_actionSlot)] = nullptr;
    node->m_actionSlot = -1;
    m_hasHoles = true;
    if (!m_updating) {
        compact();
    }
}

std::size_t ActionManager::getTargetCount() const
{
    return static_cast<std::size_t>(std::count_if(m_targets.begin(), m_targets.end(), [](Node* n) { return n; }));
}

void ActionManager::stopAll()
{
    // One node at a time from the live list: releasing an action may free
    // other nodes, which then leave the list themselves.
    for (std::size_t rounds = m_targets.size(); rounds > 0 && !m_targets.empty(); --rounds) {
        Node* node = m_targets.back();
        if (!node) {
            m_targets.pop_back();
            continue;
        }
        node->stopAllActions();
        if (!m_targets.empty() && m_targets.back() == node) {
            removeTarget(node); // stopped while updating: its slot would linger
        }
    }
}

void ActionManager::compact()
{
    if (!m_hasHoles) {
        return;
    }
    std::size_t out = 0;
    for (Node* node : m_targets) {
        if (node) {
            node->m_actionSlot = static_cast<int>(out);
            m_targets[out++] = node;
        }
    }
    m_targets.resize(out);
    m_hasHoles = false;
}

void ActionManager::update(float dt)
{
    m_updating = true;
    const std::size_t count = m_targets.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = m_targets[i];
        if (!node || !node->isActive()) {
            continue;
        }
        // A call-back may remove the node from its parent or stop its
        // actions; the node and the action stepped stay alive until here.
        node->retain();
        const std::size_t actionCount = node->m_actions.size();
        for (std::size_t j = 0; j < actionCount && j < node->m_actions.size(); ++j) {
            RefPtr<Action> action = node->m_actions[j];
            if (!action) {
                continue;
            }
            action->step(dt);
            if (action->isDone() && j < node->m_actions.size() && node->m_actions[j] == action) {
                action->stop();
                node->m_actions[j].reset();
            }
            if (!node->isActive()) {
                break; // paused or taken off the stage by a call-back
            }
        }
        std::erase_if(node->m_actions, [](const RefPtr<Action>& a) { return !a; });
        if (node->m_actions.empty()) {
            removeTarget(node);
        }
        node->release();
    }
    m_updating = false;
    compact();
}

} // namespace pe
