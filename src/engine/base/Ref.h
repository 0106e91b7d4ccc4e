#pragma once

#include <cstdint>
#include <utility>

namespace pe {

// Intrusive reference count. A new object starts with one reference held by
// its creator; factories hand it to the autorelease pool so that it dies at
// the end of the frame unless somebody retained it (a parent, a list, a global).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Queues one release for the end of the current frame; returns this.
    Ref* autorelease();

    std::uint32_t getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    std::uint32_t m_referenceCount = 1;
};

// Owning pointer over Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get())
    {
    }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        RefPtr(object).swap(*this);
        return *this;
    }

    // Takes over a reference the caller already owns (no retain).
    static RefPtr adopt(T* object)
    {
        RefPtr p;
        p.m_object = object;
        return p;
    }

    void reset()
    {
        if (m_object) {
            T* o = m_object;
            m_object = nullptr;
            o->release();
        }
    }
    void swap(RefPtr& other) noexcept
    {
        T* t = m_object;
        m_object = other.m_object;
        other.m_object = t;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr& other) const { return m_object == other.m_object; }
    bool operator==(const T* other) const { return m_object == other; }

private:
    T* m_object = nullptr;
};

} // namespace pe
