// Base of everything the scene owns (nodes and components), and Ref<T>, a handle that knows when
// its object is gone. Code that keeps an object across frames (a routine across an await, a tween,
// a singleton) holds a Ref, never a raw pointer.
#pragma once

#include <memory>

class Object {
public:
    Object() : _life(std::make_shared<Object*>(this)) {}
    virtual ~Object() { *_life = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Destroy has been asked for; the object goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }
    /// This object or what holds it (a component's node, a node's ancestors) is marked for
    /// destruction: as good as gone, though still in memory until the end of the frame.
    virtual bool IsGoingAway() const { return _destroying; }

protected:
    bool _destroying = false;

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<Object*> _life;  // points back at this object until it is deleted
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) { Reset(object); }  // NOLINT: implicit, so a pointer can be stored directly

    void Reset(T* object = nullptr) {
        if (object) _life = static_cast<const Object*>(object)->_life;
        else _life.reset();
    }
    /// The object, or nullptr once it has been deleted.
    T* Get() const {
        auto life = _life.lock();
        return life && *life ? static_cast<T*>(*life) : nullptr;
    }
    /// The object while it is not deleted and neither it nor anything holding it is going away.
    T* Live() const {
        T* object = Get();
        return object && !static_cast<const Object*>(object)->IsGoingAway() ? object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    std::weak_ptr<Object*> _life;
};
