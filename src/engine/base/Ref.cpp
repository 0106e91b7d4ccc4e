/*
 * Counts references with a plain, non-atomic integer, so an object must stay on one thread;
 * autorelease() leaves the count untouched and only queues the object.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace pe {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(m_referenceCount > 0 && "retain of a released object");
    ++m_referenceCount;
}

void Ref::release()
{
    assert(m_referenceCount > 0 && "release of a released object");
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::instance().add(this);
    return this;
}

} // namespace pe
