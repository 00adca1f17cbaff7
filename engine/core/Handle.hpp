#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace facility {

// Thrown when code dereferences a handle whose target is gone. The engine's callback guard catches it, so a
// stale reference ends the current step with a logged error instead of undefined behaviour.
class MissingObjectError : public std::runtime_error {
public:
    MissingObjectError() : std::runtime_error("the referenced object no longer exists") {}
};

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live target

    friend bool operator==(const HandleId&, const HandleId&) = default;
};

// Anything a Handle can point at. Each target takes a slot in one table when it is built; destroying the
// target bumps the slot's generation, so every handle to it reads as empty from then on, even after the slot
// is reused. The table belongs to the main thread, like every object the game can reach.
class HandleTarget {
public:
    HandleTarget();
    virtual ~HandleTarget();
    HandleTarget(const HandleTarget&) = delete;
    HandleTarget& operator=(const HandleTarget&) = delete;

    [[nodiscard]] HandleId handleId() const { return id; }

    // The live target a handle id names, or null.
    static HandleTarget* Resolve(HandleId id);

private:
    HandleId id;
};

// A generational weak reference: the one way an object or component keeps a reference to another. It reads as
// empty once its target is destroyed; `->` and `*` on an empty handle throw MissingObjectError.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}                                               // NOLINT(google-explicit-constructor)
    Handle(T* target) : id(target != nullptr ? Id(*target) : HandleId{}) {} // NOLINT(google-explicit-constructor)
    Handle(T& target) : id(Id(target)) {}                                   // NOLINT(google-explicit-constructor)
    template <typename U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(other.Get()) // NOLINT(google-explicit-constructor)
    {}

    // The target, or null once it is gone.
    [[nodiscard]] T* Get() const
    {
        HandleTarget* target = HandleTarget::Resolve(id);
        return target != nullptr ? static_cast<T*>(target) : nullptr;
    }
    [[nodiscard]] T& operator*() const { return Checked(); }
    [[nodiscard]] T* operator->() const { return &Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The same target seen as another type, empty when it is not one.
    template <typename U>
    [[nodiscard]] Handle<U> As() const
    {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    [[nodiscard]] HandleId handleId() const { return id; }
    // Handles made from the same target are equal, whether or not it still exists.
    friend bool operator==(const Handle& a, const Handle& b) { return a.id == b.id; }

private:
    static HandleId Id(const T& target) { return static_cast<const HandleTarget&>(target).handleId(); }
    T& Checked() const
    {
        T* target = Get();
        if (target == nullptr) {
            throw MissingObjectError();
        }
        return *target;
    }

    HandleId id;
};

} // namespace facility
