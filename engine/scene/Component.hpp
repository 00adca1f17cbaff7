#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/scene/ComponentType.hpp"

namespace facility {

class FieldVisitor;
class GameObject;
class SceneManager;
class Transform;

// The base of every part of an object: engine parts (Transform, colliders, renderers) and the game's
// behaviours. A component belongs to exactly one object for its whole life; the engine creates it through
// GameObject::AddComponent or Instantiate and destroys it at the end of the frame in which Destroy was called.
class Component : public HandleTarget {
public:
    ~Component() override = default;

    [[nodiscard]] virtual const ComponentType& Type() const = 0;
    [[nodiscard]] const std::string& TypeName() const { return Type().name(); }
    // Declares the fields that templates, scenes, saved-game restore and the console read and set by name.
    // Instantiate copies exactly these fields to the clone.
    virtual void VisitFields(FieldVisitor& fields);

    [[nodiscard]] GameObject& gameObject() const { return *owner; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] SceneManager& scenes() const;
    // The object's name and tag.
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;
    // True from Destroy on this component or its object until the end of the frame.
    [[nodiscard]] bool IsPendingDestroy() const;

    template <typename T>
    [[nodiscard]] T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class SceneManager;

    GameObject* owner = nullptr;
    std::uint64_t creationOrder = 0;
    bool markedForDestroy = false;
    bool removing = false; // taken out of the scene by the destroy flush under way
};

} // namespace facility
