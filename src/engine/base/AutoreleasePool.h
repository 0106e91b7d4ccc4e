#pragma once

#include <vector>

namespace pe {

class Ref;

// Objects waiting for their deferred release. The scene manager drains the
// pool at the end of every frame; tests drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every queued object once. Objects autoreleased while draining
    // (from a destructor) are released in the same call.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

} // namespace pe
