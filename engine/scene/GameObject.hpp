#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Layer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

class Scene;

inline constexpr std::string_view UntaggedTag = "Untagged";

// A final component class that declares its own type (FACILITY_COMPONENT): its type description alone names it.
template <typename T>
concept NamedByItsType = std::is_final_v<T> && std::is_same_v<typename T::DeclaredComponent, T>;

// A thing in the game: a name, a tag, a layer, an active flag, one Transform and an ordered list of
// components. Objects are made by the SceneManager (CreateObject, Instantiate, scene loads, templates) and
// destroyed by it at the end of the frame in which Destroy was called.
class GameObject final : public HandleTarget {
public:
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return objectName; }
    void SetName(std::string name) { objectName = std::move(name); }
    // A free string; tags have no registry, and comparisons are exact.
    [[nodiscard]] const std::string& tag() const { return objectTag; }
    void SetTag(std::string tag);
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return objectTag == tag; }
    [[nodiscard]] int layer() const { return objectLayer; }
    // 0 to 31; other values are refused with an error line.
    void SetLayer(int layer);

    [[nodiscard]] bool activeSelf() const { return activeFlag; }
    // This object and every ancestor are active. Templates can be active in the hierarchy too, but they never
    // get engine calls.
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchyFlag; }
    // Runs Awake, OnEnable or OnDisable of the affected components inside the call, parents before children.
    void SetActive(bool value);

    [[nodiscard]] Transform& transform() const { return *transformComponent; }
    [[nodiscard]] SceneManager& scenes() const { return *manager; }
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] bool IsTemplate() const { return templateFlag; }
    // True from Destroy on this object or an ancestor until the end of the frame.
    [[nodiscard]] bool IsPendingDestroy() const { return markedForDestroy; }

    // Awake and OnEnable of the new component run inside the call when the object is active in a scene; its
    // Start waits for the next start phase, so fields set right after the call are seen by Start.
    template <typename T>
    T& AddComponent()
    {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
        return static_cast<T&>(Attach(std::make_unique<T>()));
    }
    // By type description, as data files do; null (and an error line) when the type cannot be created.
    Component* AddComponent(const ComponentType& type);

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    template <typename T>
    [[nodiscard]] T* GetComponent() const
    {
        for (const auto& component : componentList) {
            if (T* match = Match<T>(*component)) {
                return match;
            }
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }
    // This object first, then its descendants depth first. Without `includeInactive`, objects not active in
    // the hierarchy are skipped.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&found](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Depth-first pre-order, components in object order.
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        VisitDepthFirst(includeInactive, [&found](const GameObject& object) {
            object.CollectOwn(found);
            return true;
        });
        return found;
    }
    // This object first, then each ancestor in turn.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const
    {
        for (const Transform* at = transformComponent; at != nullptr; at = at->parent()) {
            if (T* found = at->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class SceneManager;
    friend class ChangeFeed;

    GameObject(SceneManager& manager, std::string name);
    Component& Attach(std::unique_ptr<Component> component);

    // The component as a T, or null. A final class that declares its own type is told by comparing type
    // descriptions, which costs far less than a cast that fails; any other class is cast.
    template <typename T>
    static T* Match(Component& component)
    {
        if constexpr (NamedByItsType<T>) {
            return &component.Type() == &T::StaticType() ? static_cast<T*>(&component) : nullptr;
        } else {
            return dynamic_cast<T*>(&component);
        }
    }
    template <typename T>
    void CollectOwn(std::vector<T*>& found) const
    {
        for (const auto& component : componentList) {
            if (T* match = Match<T>(*component)) {
                found.push_back(match);
            }
        }
    }
    // Calls `visit` on this object and its descendants in pre-order until it returns false.
    template <typename Visit>
    bool VisitDepthFirst(bool includeInactive, const Visit& visit) const
    {
        if (!includeInactive && !activeInHierarchy()) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (const Transform* child : transformComponent->children()) {
            if (!child->gameObject().VisitDepthFirst(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

    SceneManager* manager;
    Scene* ownerScene = nullptr; // the scene of the root; kept on every object of the tree
    std::string objectName;
    std::string objectTag{UntaggedTag};
    int objectLayer = 0;
    bool activeFlag = true;
    bool activeInHierarchyFlag = false;
    bool markedForDestroy = false;
    bool templateFlag = false;         // the object belongs to the templates, kept with ownerScene
    std::uint64_t changeSequence = 0;  // the latest entry of this object in the scene's ChangeFeed, 0 for none
    std::size_t hierarchyPosition = 0; // index in SceneManager's hierarchy order, valid while it is fresh
    std::size_t siblingPosition = 0;   // index among the parent's children, or among the scene's roots
    std::size_t storeIndex = 0;        // index in SceneManager's store of objects
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
};

template <typename T>
T* Component::GetComponent() const
{
    return owner->GetComponent<T>();
}

} // namespace facility
