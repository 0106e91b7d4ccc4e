/*
 * Queues raw Ref pointers in one process-wide list and gives each entry one release when drained,
 * so an object added twice is released twice.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace pe {

AutoreleasePool& AutoreleasePool::instance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object)
{
    m_objects.push_back(object);
}

void AutoreleasePool::drain()
{
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        // Emptying the queue first lets a release add new objects without disturbing the loop over
        // this batch.
        batch.swap(m_objects);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace pe
