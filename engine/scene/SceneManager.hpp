#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/ChangeFeed.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/scene/Services.hpp"

namespace facility {

class Behaviour;
class Time;

// Owns every object: the loaded scene, the persistent scene and the templates. It creates, instantiates and
// destroys objects, answers searches, loads scenes by name, and runs the object phases of each frame when the
// Engine tells it to.
class SceneManager {
public:
    // Builds the root objects of a scene into the scene being loaded.
    using SceneBuilder = std::function<void(SceneManager&)>;

    explicit SceneManager(Time& time);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    [[nodiscard]] Time& time() const { return clock; }
    [[nodiscard]] Scheduler& scheduler() { return timedCallsAndRoutines; }
    // The platform services of the running engine.
    [[nodiscard]] Services& services() { return serviceDirectory; }

    // Objects
    // A new empty object at the top of the loaded scene, or under `parent` (in the parent's scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies an object or template with its children, components and their declared fields; references inside
    // the copied tree are remapped to the copy. The copy is a root of the loaded scene named "<name>(Clone)".
    // Awake and OnEnable run inside the call when the copy is active; Start runs in the next start phase.
    GameObject& Instantiate(const GameObject& original);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation);
    // Under `parent`, keeping the original's local pose relative to the parent.
    GameObject& Instantiate(const GameObject& original, Transform& parent);
    // Under `parent`, at a world position and rotation.
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform& parent);
    // Takes effect at the end of the frame. Until then the object and its children get no engine calls but are
    // still found by searches; afterwards every handle to them reads as empty. Repeated calls do nothing.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves a root object into the persistent scene, which survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Templates: object trees outside every scene. They get no engine calls and searches skip them unless asked.
    GameObject& CreateTemplate(std::string name);
    [[nodiscard]] GameObject* FindTemplate(std::string_view name) const;
    [[nodiscard]] const Scene& templates() const { return templateStore; }

    // Scenes
    void RegisterScene(std::string name, SceneBuilder build);
    [[nodiscard]] bool HasScene(std::string_view name) const;
    // Replaces the loaded scene at the end of this frame: every object outside the persistent scene gets
    // OnDisable and OnDestroy, the new scene is built, its objects get Awake and OnEnable root by root, and their
    // Start runs in the next frame. The time scale goes back to 1. An unknown name logs an error.
    void LoadScene(std::string_view name);
    void ReloadScene() { LoadScene(loadedScene->name()); }
    [[nodiscard]] Scene& activeScene() const { return *loadedScene; }
    [[nodiscard]] Scene& persistentScene() { return persistent; }

    // Searches run in hierarchy order: the loaded scene's roots, then the persistent ones, each in creation
    // order, depth first, components in object order. Objects pending destruction are still found.
    // Components whose object is active in the hierarchy (the component's own `enabled` is no filter).
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const
    {
        const auto found = FindObjectsOfType<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }
    // Templates follow the scene objects, only when asked for.
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false, bool includeTemplates = false) const
    {
        const auto isT = [](const Component& component) {
            return GameObject::Match<T>(const_cast<Component&>(component)) != nullptr;
        };
        const std::vector<Component*> components =
            FindComponents(std::type_index(typeid(T)), isT, includeInactive, includeTemplates);
        std::vector<T*> found;
        found.reserve(components.size());
        for (Component* component : components) {
            if constexpr (NamedByItsType<T>) {
                found.push_back(static_cast<T*>(component));
            } else {
                found.push_back(dynamic_cast<T*>(component));
            }
        }
        return found;
    }
    // The first scene component whose registered type name is `typeName`, in the same order; null when none.
    // Only for the names that data files and scripts give: game code asks by its C++ type.
    [[nodiscard]] Component* FindComponentByTypeName(std::string_view typeName, bool includeInactive) const;
    // Active objects only; an unknown tag gives none.
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first active object with that exact name; "a/b" starts at an active root named "a".
    [[nodiscard]] GameObject* Find(std::string_view nameOrPath) const;
    // Every scene object (not templates) in hierarchy order.
    [[nodiscard]] const std::vector<GameObject*>& ObjectsInHierarchyOrder() const;
    // The objects whose pose or drawn state changed, for the services that mirror them.
    [[nodiscard]] ChangeFeed& changes() { return changedObjects; }
    // Counts the destroy flushes that removed something, so a service that keeps entries for components can look
    // for the ones whose owner is gone only when some may be.
    [[nodiscard]] std::uint64_t removals() const { return removalCount; }
    // Moves whenever the shape of the hierarchy or the components of an object may have changed (objects made or
    // removed, moved to another parent or among their siblings, components added), so a service that keeps a
    // picture of part of the scene (the interface) looks at the scene again only then.
    [[nodiscard]] std::uint64_t structureChanges() const { return structureCount; }

    // Frame phases, in the order the Engine calls them.
    void RunStartPhase();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what was marked this frame, then performs a requested scene switch.
    void RunDestroyFlush();
    // At shutdown, while the services still run: every object of the loaded and the persistent scene gets
    // OnDisable and OnDestroy and is removed, so what they own (clips, colliders) goes back to its service.
    void DestroyAllObjects();

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
    };

    GameObject& NewObject(std::string name, Transform* parent, Scene& scene);
    Component& Attach(GameObject& object, std::unique_ptr<Component> component);
    void Refresh(Behaviour& behaviour);
    void PropagateActive(GameObject& root);
    void Reparent(Transform& transform, Transform* newParent, bool worldPositionStays);
    void MoveSibling(Transform& transform, int index);
    static void MoveSubtreeToScene(GameObject& root, Scene& scene);
    // Frees the object itself; its place in the hierarchy is already gone.
    void Release(GameObject& object);
    // Keep the index of scene objects by tag in step with the object's tag.
    void Tag(GameObject& object);
    void Untag(const GameObject& object);
    static void PlaceInScene(GameObject& object, Scene& scene);
    static void RecomputeActiveFlag(GameObject& object);
    void DetachFromParentOrScene(GameObject& object);
    // Makes the object the last child of `parent`, or the last root of `scene` when there is none.
    static void AppendTo(GameObject& object, Transform* parent, Scene& scene);
    // Where `item` is in the list: `known` when that is right, else found by a search; the size when absent.
    template <typename Item>
    static std::size_t PlaceIn(const std::vector<Item*>& list, const Item* item, std::size_t known);
    // Brings the sibling positions of the list's objects from `from` on in line with their places.
    static void Renumber(const std::vector<Transform*>& children, std::size_t from);
    static void Renumber(const std::vector<GameObject*>& roots, std::size_t from);
    void OrderChanged()
    {
        orderDirty = true;
        ++structureCount;
    }
    // Objects already in a scene changed places: another parent, another place among their siblings, another scene.
    void OrderMoved()
    {
        orderMoved = true;
        OrderChanged();
    }
    [[nodiscard]] bool IsLive(const GameObject& object) const;

    // Each original of the copied tree with its copy; sorted by the original before anything is looked up in it.
    using CopyMap = std::vector<std::pair<const HandleTarget*, HandleTarget*>>;
    using CopiedComponents = std::vector<std::pair<const Component*, Component*>>;
    GameObject& CloneTree(const GameObject& original, Transform* parent, Scene& scene, CopyMap& copies,
                          CopiedComponents& copied);
    GameObject& InstantiateUnder(const GameObject& original, Transform* parent);
    void FinishCreation(GameObject& root);

    void FlushDestroyQueue();
    void RunDestroyCallbacks(GameObject& root);
    void RunDestroyCallbacks(Component& component);
    static void DeliverDisable(Behaviour& behaviour);
    static void DeliverDestroy(Behaviour& behaviour);
    void RemoveDoomed(const std::vector<PendingDestroy>& doomed);
    void SwitchScene(const std::string& name);

    // Behaviours of the types that define one per-frame call, by update order, each list in creation order.
    using PhaseList = std::map<int, std::vector<Behaviour*>>;
    template <typename Phase>
    void RunBehaviours(const PhaseList& list, std::string_view method, const Phase& phase);

    using ComponentList = std::vector<Component*>;
    // The scene components `isType` accepts, in hierarchy order; `asked` names what `isType` tests for.
    std::vector<Component*> FindComponents(std::type_index asked, const std::function<bool(const Component&)>& isType,
                                           bool includeInactive, bool includeTemplates) const;
    // The lists of componentsByType whose type `isType` accepts. One list holds one dynamic type, so its first
    // entry answers for all of them, once per asked type: the answers are kept, the lists of types that appear later
    // are asked when they appear, and a list that was empty when asked is asked again once it has an entry.
    const std::vector<const ComponentList*>& ListsOfType(std::type_index asked,
                                                         const std::function<bool(const Component&)>& isType) const;
    [[nodiscard]] std::vector<Component*> Gather(const std::vector<const ComponentList*>& lists,
                                                 bool includeInactive) const;
    void SortInHierarchyOrder(std::vector<Component*>& components) const;
    // For each object, a number that orders it among the others as the hierarchy does; equal for the same object.
    [[nodiscard]] std::vector<std::size_t> HierarchyRanks(const std::vector<const GameObject*>& list) const;
    [[nodiscard]] std::vector<std::size_t> PathRanks(const std::vector<const GameObject*>& list) const;
    // Every object of the list has a position from the last time the order was built, and none has moved since.
    [[nodiscard]] bool KeptTheirPositions(const std::vector<const GameObject*>& list) const;
    [[nodiscard]] std::vector<GameObject*> ActiveTagged(std::string_view tag) const;

    Time& clock;
    ChangeFeed changedObjects; // before the objects, whose handles it holds
    std::unique_ptr<Scene> loadedScene;
    Scene persistent{"DontDestroyOnLoad", Scene::Kind::Persistent};
    Scene templateStore{"Templates", Scene::Kind::Templates};
    std::vector<std::unique_ptr<GameObject>> objects;                          // each at its storeIndex
    std::map<std::string, std::vector<GameObject*>, std::less<>> objectsByTag; // scene objects, not "Untagged"
    std::map<std::string, Handle<GameObject>, std::less<>> templatesByName;
    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders;
    std::optional<std::string> requestedScene;

    std::uint64_t nextCreationOrder = 1;
    std::uint64_t removalCount = 0;
    std::uint64_t structureCount = 0;
    int activationHold = 0; // while above 0 (a copy or scene being built), new components wait to wake
    PhaseList fixedUpdates;
    PhaseList updates;
    PhaseList lateUpdates;
    std::vector<Behaviour*> pendingStarts;
    std::vector<PendingDestroy> destroyQueue;
    // By dynamic type, told by its type_info, which hashes far faster than its name.
    std::unordered_map<const std::type_info*, ComponentList> componentsByType;
    std::vector<const ComponentList*> typeLists; // the lists of componentsByType in the order their types appeared
    struct TypeQuery {
        std::size_t typesSeen = 0; // the lists of typeLists sorted out so far
        std::vector<const ComponentList*> matching;
        std::vector<const ComponentList*> undecided; // empty when they were looked at
    };
    mutable std::unordered_map<std::type_index, TypeQuery> typeQueries;

    mutable std::vector<GameObject*> hierarchyOrder;
    mutable bool orderDirty = true;
    mutable bool orderMoved = false;                // since the order was built
    mutable std::uint64_t orderBuiltBefore = 0;     // the creation order that objects with a position come before
    mutable std::size_t pathSortedSinceRebuild = 0; // components sorted by path while the order was stale
    // Last, so that routines end before the behaviours they run on.
    Scheduler timedCallsAndRoutines;
    Services serviceDirectory;
};

} // namespace facility
