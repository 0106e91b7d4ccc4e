#pragma once

#include <type_traits>
#include <utility>

namespace pe {

// The body every factory of a counted object shares: run the new object's
// initialiser, and hand the object out autoreleased, or release it and hand
// out null when the initialiser fails. A factory passes what it constructed
// and its initialiser, written as a callable on the new object: the steps
// that must succeed (init, then a setup) and what is set on the object
// before anyone else sees it. A lambda written inside a member function
// reaches the class's private members:
//   return pe::makeAutoreleased(new Gallery(), [page](Gallery& gallery) {
//       return gallery.init() && gallery.setup(page);
//   });
// The initialiser may answer bool or a pointer; false or null is a failure.
template <typename T, typename Initialise,
          typename = std::enable_if_t<!std::is_member_function_pointer_v<std::decay_t<Initialise>>>>
T* makeAutoreleased(T* object, Initialise&& initialise)
{
    if (!std::forward<Initialise>(initialise)(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The common case, one initialiser and its arguments, named by a member
// pointer (so a protected one works):
//   return pe::makeAutoreleased(new Sprite(), &Sprite::initWithFile, name);
template <typename T, typename Class, typename Result, typename... Params, typename... Args>
T* makeAutoreleased(T* object, Result (Class::*initialise)(Params...), Args&&... args)
{
    return makeAutoreleased(object, [&](T& made) { return (made.*initialise)(std::forward<Args>(args)...); });
}

} // namespace pe
