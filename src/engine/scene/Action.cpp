/*
 * Keeps the target pointer between start and stop, without retaining it.
 */
#include "engine/scene/Action.h"

namespace pe {

void Action::startWithTarget(Node* target)
{
    m_target = target;
}

void Action::stop()
{
    m_target = nullptr;
}

} // namespace pe
