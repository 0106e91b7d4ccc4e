#pragma once

#include <utility>

namespace pe {

// The body every factory of a counted object shares: run the new object's
// initialiser, and hand the object out autoreleased, or release it and hand
// out null when the initialiser fails. A factory passes what it constructed
// and which initialiser to run (a member pointer, so a protected one works):
//   return pe::makeAutoreleased(new Sprite(), &Sprite::initWithFile, name);
template <typename T, typename Class, typename... Params, typename... Args>
T* makeAutoreleased(T* object, bool (Class::*initialise)(Params...), Args&&... args)
{
    if (!(object->*initialise)(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace pe
