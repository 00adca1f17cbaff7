/*
 * Creates, copies, moves, finds and destroys game objects and delivers the engine calls of their
 * behaviours. NewObject makes an object and Attach files its components in lists by type and
 * phase; Refresh then brings Awake, OnEnable and OnDisable in line with the active flags, and the
 * frame phases call started behaviours from copies of those lists. activationHold puts these calls
 * off while a tree is copied or a scene is built. Destroy only marks and queues; the flush
 * delivers the last callbacks and frees the objects. Searches sort what they find by a cached
 * hierarchy order.
 */
#include "engine/scene/SceneManager.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

namespace {

constexpr std::string_view cloneSuffix = "(Clone)";

// Appends the tree in pre-order. PropagateActive depends on parents coming first, since a child's
// active flag is computed from its parent's.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out)
{
    out.push_back(&root);
    for (Transform* child : root.transform().children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

std::vector<GameObject*> Subtree(GameObject& root)
{
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    return objects;
}

// The component as a behaviour, or null. Its type knows which, so no cast has to search the class hierarchy.
Behaviour* AsBehaviour(Component& component)
{
    return component.Type().isBehaviour() ? static_cast<Behaviour*>(&component) : nullptr;
}

// The list of objects is fixed beforehand, so objects created by a callback are not visited.
// Destroy only marks and queues, so a callback that destroys a listed object leaves its pointer
// valid for the rest of the loop.
template <typename Each>
void ForEachBehaviour(const std::vector<GameObject*>& objects, const Each& each)
{
    for (GameObject* object : objects) {
        // By index: a callback may add components to the object it runs on.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            if (Behaviour* behaviour = AsBehaviour(*object->components()[i])) {
                each(*behaviour);
            }
        }
    }
}

// Used when Reparent keeps the world scale: an axis the new parent scales by 0 gets local scale 0
// instead of infinity or NaN.
float SafeDivide(float value, float by) { return by == 0.0F ? 0.0F : value / by; }

// The first object named `name` in the tree of `root`, depth first; a tree that is not active is not entered, since
// nothing in it is active either.
GameObject* FindActiveNamed(GameObject& root, std::string_view name)
{
    if (!root.activeInHierarchy()) {
        return nullptr;
    }
    if (root.name() == name) {
        return &root;
    }
    for (Transform* child : root.transform().children()) {
        if (GameObject* found = FindActiveNamed(child->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The values of the plain field types, held in place, so recording a number or a vector allocates nothing.
using FieldValue = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4, Quaternion,
                                TemplateRef, std::vector<int>, std::vector<float>, std::vector<std::string>,
                                std::vector<Vector3>, std::vector<TemplateRef>>;

// A record of one component's declared fields, taken from the original of a copy. Values are copied at once: a
// component may declare a field through a local that lives only while it visits its fields (a name it turns into
// an enum), so a pointer kept past the visit would point at nothing.
struct RecordedField {
    std::size_t kind = 0; // the FieldRef alternative
    FieldValue value;
    HandleTarget* target = nullptr;
    std::vector<HandleTarget*> targets;
    std::vector<std::vector<RecordedField>> records; // the fields of each record of a list
};

class FieldRecorder final : public FieldVisitor {
public:
    std::vector<RecordedField> fields;

protected:
    void Visit(std::string_view /*name*/, const FieldRef& field) override
    {
        RecordedField& recorded = fields.emplace_back();
        recorded.kind = field.index();
        // The handle and record kinds pick their own Record overloads, which are preferred to the
        // template; the template copies the plain values.
        std::visit([&recorded](auto* source) { Record(*source, recorded); }, field);
    }

private:
    template <typename T>
    static void Record(const T& source, RecordedField& recorded)
    {
        recorded.value.emplace<T>(source);
    }
    static void Record(const ReferenceField& source, RecordedField& recorded) { recorded.target = source.Get(); }
    static void Record(const ReferenceListField& source, RecordedField& recorded) { recorded.targets = source.Get(); }
    static void Record(RecordListField& source, RecordedField& recorded)
    {
        for (std::size_t i = 0; i < source.Size(); ++i) {
            FieldRecorder recorder;
            source.VisitRecord(i, recorder);
            recorded.records.push_back(std::move(recorder.fields));
        }
    }
};

// Moves recorded fields into the copy; references into the copied tree are pointed at their copies.
class FieldApplier final : public FieldVisitor {
public:
    using Copies = std::vector<std::pair<const HandleTarget*, HandleTarget*>>;

    // `copyOf` is sorted by the originals. The record is used up.
    FieldApplier(std::vector<RecordedField>& recorded, const Copies& copyOf) : fields(recorded), copies(copyOf) {}

protected:
    // Fields are matched by order, not by name: original and copy run the same VisitFields, so the
    // nth field takes the nth record. A field of another kind than the waiting record is left as
    // it is and the record keeps waiting, so std::get in Assign does not meet the wrong
    // alternative.
    void Visit(std::string_view /*name*/, const FieldRef& field) override
    {
        if (next >= fields.size() || fields[next].kind != field.index()) {
            return;
        }
        RecordedField& from = fields[next++];
        std::visit([this, &from](auto* destination) { Assign(destination, from); }, field);
    }

private:
    template <typename T>
    void Assign(T* destination, RecordedField& from)
    {
        *destination = std::move(std::get<T>(from.value));
    }
    void Assign(ReferenceField* destination, RecordedField& from) { destination->Set(CopyOf(from.target)); }
    void Assign(ReferenceListField* destination, RecordedField& from)
    {
        destination->Clear();
        for (HandleTarget* target : from.targets) {
            destination->Append(CopyOf(target));
        }
    }
    void Assign(RecordListField* destination, RecordedField& from)
    {
        destination->Reset(from.records.size());
        for (std::size_t i = 0; i < from.records.size(); ++i) {
            FieldApplier applier(from.records[i], copies);
            destination->VisitRecord(i, applier);
        }
    }
    // Binary search in the sorted copies. A target inside the copied tree gives its copy; one
    // outside it is returned unchanged, so original and copy refer to the same object. Null is no
    // key in the map and comes back as null.
    [[nodiscard]] HandleTarget* CopyOf(HandleTarget* target) const
    {
        const auto found =
            std::lower_bound(copies.begin(), copies.end(), target,
                             [](const auto& entry, const HandleTarget* key) { return entry.first < key; });
        return found != copies.end() && found->first == target ? found->second : target;
    }

    std::vector<RecordedField>& fields;
    const Copies& copies;
    std::size_t next = 0;
};

} // namespace

SceneManager::SceneManager(Time& time)
    : clock(time), loadedScene(std::make_unique<Scene>("", Scene::Kind::Loaded)), timedCallsAndRoutines(time)
{}

// Objects still alive at shutdown go without engine calls.
SceneManager::~SceneManager() = default;

// Objects

GameObject& SceneManager::CreateObject(std::string name, Transform* parent)
{
    // A child belongs to its parent's scene, so an object created under a template is a template
    // too.
    Scene& scene = parent != nullptr ? parent->gameObject().scene() : *loadedScene;
    return NewObject(std::move(name), parent, scene);
}

// The order of steps matters. PlaceInScene sets the template flag that Attach reads through
// IsLive, AppendTo links the transform and so needs it to exist, and the active flag needs the
// parent that AppendTo sets. The Transform is the first component attached, so it sits at index 0,
// which CloneTree skips, and its creationOrder dates the object for KeptTheirPositions.
GameObject& SceneManager::NewObject(std::string name, Transform* parent, Scene& scene)
{
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    object.storeIndex = objects.size();
    objects.push_back(std::move(owned));
    PlaceInScene(object, scene);
    auto transform = std::unique_ptr<Transform>(new Transform());
    object.transformComponent = transform.get();
    Attach(object, std::move(transform));
    AppendTo(object, parent, scene);
    RecomputeActiveFlag(object);
    OrderChanged();
    return object;
}

Component& SceneManager::Attach(GameObject& object, std::unique_ptr<Component> component)
{
    Component& attached = *component;
    attached.owner = &object;
    // A component added to an object that is already doomed takes over the mark, so Refresh gives
    // it no Awake and the phases skip it.
    attached.markedForDestroy = object.markedForDestroy;
    attached.creationOrder = nextCreationOrder++;
    object.componentList.push_back(std::move(component));
    // Components of templates stop here: they enter no type or phase list, so FindComponents has
    // to walk templateStore to reach them.
    if (!IsLive(object)) {
        return attached;
    }
    changedObjects.Note(object);
    ++structureCount;
    // One list per exact class. An entry stays when its list runs empty, because typeLists and the
    // cached queries hold the list's address.
    const auto [entry, newType] = componentsByType.try_emplace(&typeid(attached));
    if (newType) {
        typeLists.push_back(&entry->second);
    }
    entry->second.push_back(&attached);
    if (Behaviour* behaviour = AsBehaviour(attached)) {
        const int order = attached.Type().executionOrder();
        const PhaseCalls& calls = attached.Type().phaseCalls();
        for (auto [defined, list] : {std::pair{calls.fixedUpdate, &fixedUpdates}, std::pair{calls.update, &updates},
                                     std::pair{calls.lateUpdate, &lateUpdates}}) {
            if (defined) {
                (*list)[order].push_back(behaviour);
            }
        }
        // Comes last because Awake and OnEnable may run inside this call and may search for
        // components; this one is registered by then.
        Refresh(*behaviour);
    }
    return attached;
}

bool SceneManager::IsLive(const GameObject& object) const { return !object.IsTemplate(); }

void SceneManager::RecomputeActiveFlag(GameObject& object)
{
    const Transform* parent = object.transform().parent();
    object.activeInHierarchyFlag = object.activeFlag && (parent == nullptr || parent->gameObject().activeInHierarchy());
}

// Brings one behaviour's engine calls in line with its state: Awake at its first activity, then OnEnable or
// OnDisable on every change of "enabled and active".
void SceneManager::Refresh(Behaviour& behaviour)
{
    GameObject& object = behaviour.gameObject();
    // While activationHold is up nothing is called; PropagateActive comes back here once the hold
    // is released. A doomed behaviour stops here too, and gets its OnDisable from DeliverDisable
    // at the flush.
    if (activationHold > 0 || !IsLive(object) || behaviour.IsPendingDestroy()) {
        return;
    }
    if (object.activeInHierarchy() && !behaviour.awoken) {
        behaviour.awoken = true;
        CallGuarded(behaviour.TypeName(), "Awake", [&behaviour] { behaviour.Awake(); });
    }
    // Computed after Awake, which may have changed the state. If Awake calls SetActive(false) on
    // its own object, the nested Refresh finds wanted and enableDelivered both false and returns,
    // and then so does this one: Awake has run, and neither OnEnable nor OnDisable follows.
    const bool wanted = behaviour.enabledFlag && object.activeInHierarchy() && !behaviour.IsPendingDestroy();
    if (wanted == behaviour.enableDelivered) {
        return;
    }
    behaviour.enableDelivered = wanted;
    changedObjects.Note(object);
    if (!wanted) {
        CallGuarded(behaviour.TypeName(), "OnDisable", [&behaviour] { behaviour.OnDisable(); });
        return;
    }
    // startQueued keeps a behaviour that is disabled and enabled again before the start phase from
    // being queued twice.
    if (!behaviour.started && !behaviour.startQueued) {
        behaviour.startQueued = true;
        pendingStarts.push_back(&behaviour);
    }
    CallGuarded(behaviour.TypeName(), "OnEnable", [&behaviour] { behaviour.OnEnable(); });
}

// Works in two passes, first the flags of the whole tree and then the callbacks, so a callback
// does not meet a half-updated tree. Refresh compares with what was already delivered, so a tree
// without changes gets no calls. Routines stop when their object is inactive; disabling just the
// behaviour does not stop them here.
void SceneManager::PropagateActive(GameObject& root)
{
    if (IsLive(root)) {
        changedObjects.Note(root);
    }
    const std::vector<GameObject*> subtree = Subtree(root);
    for (GameObject* object : subtree) {
        RecomputeActiveFlag(*object);
    }
    ForEachBehaviour(subtree, [this](Behaviour& behaviour) {
        Refresh(behaviour);
        if (!behaviour.gameObject().activeInHierarchy()) {
            timedCallsAndRoutines.StopRoutines(behaviour);
        }
    });
}

GameObject& SceneManager::Instantiate(const GameObject& original)
{
    GameObject& copy = InstantiateUnder(original, nullptr);
    // The copy is a root, so its local pose is its world pose and takes the original's world
    // position and rotation. The scale stays the original's local one. The pose is set before
    // FinishCreation, so Awake sees it.
    copy.transform().SetLocalPosition(original.transform().position());
    copy.transform().SetLocalRotation(original.transform().rotation());
    FinishCreation(copy);
    return copy;
}

GameObject& SceneManager::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation)
{
    GameObject& copy = InstantiateUnder(original, nullptr);
    copy.transform().SetLocalPosition(position);
    copy.transform().SetLocalRotation(rotation);
    FinishCreation(copy);
    return copy;
}

GameObject& SceneManager::Instantiate(const GameObject& original, Transform& parent)
{
    GameObject& copy = InstantiateUnder(original, &parent);
    FinishCreation(copy);
    return copy;
}

GameObject& SceneManager::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                      Transform& parent)
{
    GameObject& copy = InstantiateUnder(original, &parent);
    // World values here: under a parent that is moved or turned, the local setters used for a root
    // copy would give another place.
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    FinishCreation(copy);
    return copy;
}

GameObject& SceneManager::InstantiateUnder(const GameObject& original, Transform* parent)
{
    Scene& scene = parent != nullptr ? parent->gameObject().scene() : *loadedScene;
    CopyMap copies;
    CopiedComponents copied;
    // Attach calls Refresh, which would run Awake on components whose fields still hold their
    // defaults. The hold puts that off until FinishCreation. It is a counter because a scene
    // build, which holds it as well, may call Instantiate.
    ++activationHold;
    GameObject& copy = CloneTree(original, parent, scene, copies, copied);
    // Sorted only when the whole tree is cloned: CloneTree reads the root's pair from the front,
    // and CopyOf needs the order for its search.
    std::sort(copies.begin(), copies.end());
    // One record for every component in turn, so its storage is reused.
    FieldRecorder recorder;
    // Fields are copied once all objects and components of the copy exist, so a handle from the
    // first child to the last already finds its copy.
    for (const auto& [from, to] : copied) {
        recorder.fields.clear();
        const_cast<Component*>(from)->VisitFields(recorder);
        FieldApplier applier(recorder.fields, copies);
        to->VisitFields(applier);
    }
    --activationHold;
    // Only the root is renamed: a copy of "Door" is "Door(Clone)", and a copy of that is
    // "Door(Clone)(Clone)".
    copy.SetName(original.name() + std::string(cloneSuffix));
    return copy;
}

// Copies one object, then its children by recursion. `copies` pairs originals with their copies,
// transforms included, for redirecting handles. `copied` holds just the components whose declared
// fields are still to be taken over; the Transform is not among them, as its local values are
// copied here.
GameObject& SceneManager::CloneTree(const GameObject& original, Transform* parent, Scene& scene, CopyMap& copies,
                                    CopiedComponents& copied)
{
    GameObject& copy = NewObject(original.name(), parent, scene);
    copy.objectTag = original.objectTag;
    Tag(copy);
    copy.objectLayer = original.objectLayer;
    copy.activeFlag = original.activeFlag;
    RecomputeActiveFlag(copy);
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    to.localPositionValue = from.localPositionValue;
    to.localRotationValue = from.localRotationValue;
    to.localScaleValue = from.localScaleValue;
    to.childList.reserve(from.childList.size());
    copies.emplace_back(&original, &copy);
    copies.emplace_back(&from, &to);
    copy.componentList.reserve(original.componentList.size());
    for (std::size_t i = 1; i < original.componentList.size(); ++i) {
        const Component& source = *original.componentList[i];
        auto made = source.Type().Create();
        // A subclass that does not declare its own type reports the description of its base, and
        // Create then makes the base. Comparing the dynamic types catches this, and the component
        // is left out of the copy.
        if (made == nullptr || typeid(*made) != typeid(source)) {
            Log::Error("Instantiate: " + source.TypeName() + " on '" + original.name() +
                       "' cannot be copied (does its class declare FACILITY_COMPONENT?)");
            continue;
        }
        if (Behaviour* behaviour = AsBehaviour(*made)) {
            behaviour->enabledFlag = static_cast<const Behaviour&>(source).enabledFlag;
        }
        Component& attached = Attach(copy, std::move(made));
        copies.emplace_back(&source, &attached);
        copied.emplace_back(&source, &attached);
    }
    // The copy may be going under the original or one of its children: the root of the copy is then among the
    // children here and is left out, so the original's tree is copied as it was. Nothing else joins these lists
    // while the copy is made.
    const HandleTarget* rootCopy = copies.front().second;
    for (std::size_t i = 0; i < from.childList.size(); ++i) {
        const GameObject& child = from.childList[i]->gameObject();
        if (&child != rootCopy) {
            CloneTree(child, &to, scene, copies, copied);
        }
    }
    return copy;
}

// With a hold still up, as during a scene build, the calls wait: SwitchScene propagates from the
// scene's roots after the build.
void SceneManager::FinishCreation(GameObject& root)
{
    if (activationHold == 0) {
        PropagateActive(root);
    }
}

// Nothing is freed here. The tree is marked and its timed calls and routines are dropped at once,
// while OnDisable, OnDestroy and the removal wait for FlushDestroyQueue. A second call returns at
// the mark. A child destroyed before its parent has an entry of its own, and the delivered flags
// keep its callbacks from running twice.
void SceneManager::Destroy(GameObject& object)
{
    if (object.markedForDestroy) {
        return;
    }
    const std::vector<GameObject*> subtree = Subtree(object);
    // The components carry the mark too, so the frame phases read it without visiting every object.
    for (GameObject* marked : subtree) {
        marked->markedForDestroy = true;
        for (const auto& component : marked->componentList) {
            component->markedForDestroy = true;
        }
    }
    ForEachBehaviour(subtree, [this](Behaviour& behaviour) { timedCallsAndRoutines.Forget(behaviour); });
    if (IsLive(object)) {
        changedObjects.Note(object);
    }
    // Queued as a handle: a child queued after its parent is freed with the parent, and its own
    // entry then reads as null in RemoveDoomed.
    destroyQueue.push_back(PendingDestroy{object, {}});
}

void SceneManager::Destroy(Component& component)
{
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("Destroy: the Transform of '" + component.name() + "' goes only with its object");
        return;
    }
    if (component.IsPendingDestroy()) {
        return;
    }
    component.markedForDestroy = true;
    if (Behaviour* behaviour = AsBehaviour(component)) {
        timedCallsAndRoutines.Forget(*behaviour);
    }
    if (IsLive(component.gameObject())) {
        changedObjects.Note(component.gameObject());
    }
    destroyQueue.push_back(PendingDestroy{{}, component});
}

void SceneManager::DontDestroyOnLoad(GameObject& object)
{
    if (object.transform().parent() != nullptr || object.IsTemplate()) {
        Log::Error("DontDestroyOnLoad: '" + object.name() + "' is not a root object of a scene");
        return;
    }
    if (&object.scene() == &persistent) {
        return;
    }
    // SwitchScene destroys the roots of loadedScene, so moving this root to the persistent list is
    // what keeps the tree. The ownerScene of its objects has to follow, since CreateObject places
    // new children by it.
    DetachFromParentOrScene(object);
    AppendTo(object, nullptr, persistent);
    MoveSubtreeToScene(object, persistent);
    OrderMoved();
}

void SceneManager::Reparent(Transform& transform, Transform* newParent, bool worldPositionStays)
{
    GameObject& object = transform.gameObject();
    if (newParent == transform.parentTransform) {
        return;
    }
    // Either case would make a cycle, and recursive walks such as CollectSubtree would not end.
    if (newParent != nullptr && (newParent == &transform || newParent->IsChildOf(transform))) {
        Log::Error("Transform.SetParent: '" + object.name() + "' cannot go under itself or its own child");
        return;
    }
    if (newParent != nullptr && newParent->gameObject().IsTemplate() != object.IsTemplate()) {
        Log::Error("Transform.SetParent: '" + object.name() + "' cannot mix a template with a scene object");
        return;
    }
    // Read before the move, because afterwards they would be worked out from the new parent.
    const Vector3 worldPosition = transform.position();
    const Quaternion worldRotation = transform.rotation();
    const Vector3 worldScale = transform.lossyScale();
    Scene& scene = newParent != nullptr ? newParent->gameObject().scene() : object.scene();
    DetachFromParentOrScene(object);
    AppendTo(object, newParent, scene);
    MoveSubtreeToScene(object, scene);
    if (worldPositionStays) {
        const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vec3::one;
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        // Divided axis by axis: a world scale of 6 under a parent scaled by 2 gives a local scale
        // of 3.
        transform.localScaleValue = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                                     SafeDivide(worldScale.z, parentScale.z)};
        transform.ForgetWorldPose();
    }
    OrderMoved();
    // The new ancestors may be active where the old ones were not, or the reverse, so flags and
    // callbacks are brought up to date.
    PropagateActive(object);
}

// Takes the item out and puts it back, so `index` counts places in the list without it. Moving A
// to 2 in A, B, C, D leaves B, C, D and gives B, C, A, D. A negative index means the front and one
// too large the end. Only the places from the lower of the old and new index on have shifted, so
// renumbering starts there.
void SceneManager::MoveSibling(Transform& transform, int index)
{
    GameObject& object = transform.gameObject();
    const auto move = [index, &object](auto& list, auto* item) {
        const std::size_t at = PlaceIn(list, item, object.siblingPosition);
        if (at == list.size()) {
            return;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(list.size()));
        list.insert(list.begin() + clamped, item);
        Renumber(list, std::min(at, static_cast<std::size_t>(clamped)));
    };
    if (transform.parentTransform != nullptr) {
        move(transform.parentTransform->childList, &transform);
    } else {
        move(object.ownerScene->roots, &object);
    }
    OrderMoved();
}

void SceneManager::MoveSubtreeToScene(GameObject& root, Scene& scene)
{
    for (GameObject* object : Subtree(root)) {
        PlaceInScene(*object, scene);
    }
}

// Frees the object and its components with pop_back, so the component lists and the parent's or
// scene's list must have dropped them before.
void SceneManager::Release(GameObject& object)
{
    // The last object takes the freed place, so removal costs the same however many objects there are.
    Untag(object);
    const std::size_t at = object.storeIndex;
    std::swap(objects[at], objects.back());
    objects[at]->storeIndex = at;
    objects.pop_back();
}

// Templates and untagged objects stay out of the index; for UntaggedTag, FindGameObjectsWithTag
// walks the hierarchy instead.
void SceneManager::Tag(GameObject& object)
{
    if (IsLive(object) && !object.CompareTag(UntaggedTag)) {
        objectsByTag[object.tag()].push_back(&object);
    }
}

void SceneManager::Untag(const GameObject& object)
{
    const auto found = objectsByTag.find(object.tag());
    if (found != objectsByTag.end()) {
        std::erase(found->second, &object);
    }
}

void SceneManager::PlaceInScene(GameObject& object, Scene& scene)
{
    object.ownerScene = &scene;
    object.templateFlag = scene.kind() == Scene::Kind::Templates;
}

// Leaves ownerScene as it was, so a caller that keeps the object has to append it somewhere and
// set its scene. The siblings behind the gap are renumbered because PathRanks reads
// siblingPosition.
void SceneManager::DetachFromParentOrScene(GameObject& object)
{
    Transform& transform = object.transform();
    const auto remove = [&object](auto& list, auto* item) {
        const std::size_t at = PlaceIn(list, item, object.siblingPosition);
        if (at == list.size()) {
            return;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        Renumber(list, at);
    };
    if (transform.parentTransform != nullptr) {
        remove(transform.parentTransform->childList, &transform);
        transform.parentTransform = nullptr;
    } else {
        remove(object.ownerScene->roots, &object);
    }
}

void SceneManager::AppendTo(GameObject& object, Transform* parent, Scene& scene)
{
    if (parent != nullptr) {
        object.transformComponent->parentTransform = parent;
        object.siblingPosition = parent->childList.size();
        parent->childList.push_back(object.transformComponent);
    } else {
        object.siblingPosition = scene.roots.size();
        scene.roots.push_back(&object);
    }
}

// Tries the remembered index first, which saves searching a long list. A wrong hint leads to a
// linear search, and an item that is not there gives list.size(), which the callers take as
// nothing to do.
template <typename Item>
std::size_t SceneManager::PlaceIn(const std::vector<Item*>& list, const Item* item, std::size_t known)
{
    if (known < list.size() && list[known] == item) {
        return known;
    }
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

void SceneManager::Renumber(const std::vector<Transform*>& children, std::size_t from)
{
    for (std::size_t i = from; i < children.size(); ++i) {
        children[i]->gameObject().siblingPosition = i;
    }
}

void SceneManager::Renumber(const std::vector<GameObject*>& roots, std::size_t from)
{
    for (std::size_t i = from; i < roots.size(); ++i) {
        roots[i]->siblingPosition = i;
    }
}

// Templates

GameObject& SceneManager::CreateTemplate(std::string name)
{
    // An earlier template of the same name stays alive in templateStore; the name just stops
    // leading to it.
    GameObject& root = NewObject(std::move(name), nullptr, templateStore);
    if (FindTemplate(root.name()) != nullptr) {
        Log::Warning("Template '" + root.name() + "' replaces an earlier one of the same name");
    }
    templatesByName.insert_or_assign(root.name(), Handle<GameObject>(root));
    return root;
}

GameObject* SceneManager::FindTemplate(std::string_view name) const
{
    const auto found = templatesByName.find(name);
    return found != templatesByName.end() ? found->second.Get() : nullptr;
}

// Scenes

void SceneManager::RegisterScene(std::string name, SceneBuilder build)
{
    sceneBuilders.insert_or_assign(std::move(name), std::move(build));
}

bool SceneManager::HasScene(std::string_view name) const { return sceneBuilders.find(name) != sceneBuilders.end(); }

// Only records the request; RunDestroyFlush makes the switch. Of several calls before that the
// last registered name wins, and an unknown name leaves an earlier request in place.
void SceneManager::LoadScene(std::string_view name)
{
    if (!HasScene(name)) {
        Log::Error("LoadScene: there is no scene named '" + std::string(name) + "'");
        return;
    }
    requestedScene = std::string(name);
}

void SceneManager::SwitchScene(const std::string& name)
{
    // Unload callbacks may create objects in the old scene; they are unloaded in turn.
    while (!loadedScene->roots.empty()) {
        const std::vector<GameObject*> roots = loadedScene->roots;
        for (GameObject* root : roots) {
            Destroy(*root);
        }
        FlushDestroyQueue();
    }
    loadedScene = std::make_unique<Scene>(name, Scene::Kind::Loaded);
    clock.SetTimeScale(1.0F);
    OrderMoved();
    // Nothing awakes while the builder runs, so an Awake can find the objects of the scene
    // whatever order they were built in.
    ++activationHold;
    const SceneBuilder& build = sceneBuilders.find(name)->second;
    CallGuarded("SceneManager", "LoadScene", [&] { build(*this); });
    --activationHold;
    // A copy, because Awake and OnEnable may add roots to the list being walked.
    const std::vector<GameObject*> roots = loadedScene->roots;
    for (GameObject* root : roots) {
        PropagateActive(*root);
    }
}

// Searches

const std::vector<GameObject*>& SceneManager::ObjectsInHierarchyOrder() const
{
    if (!orderDirty) {
        return hierarchyOrder;
    }
    // The list and the hierarchyPosition of its objects are rebuilt together, the loaded scene
    // before the persistent one. orderBuiltBefore records which objects existed at that moment,
    // for KeptTheirPositions.
    hierarchyOrder.clear();
    for (const Scene* scene : {static_cast<const Scene*>(loadedScene.get()), &persistent}) {
        for (GameObject* root : scene->roots) {
            CollectSubtree(*root, hierarchyOrder);
        }
    }
    for (std::size_t i = 0; i < hierarchyOrder.size(); ++i) {
        hierarchyOrder[i]->hierarchyPosition = i;
    }
    orderDirty = false;
    orderMoved = false;
    orderBuiltBefore = nextCreationOrder;
    pathSortedSinceRebuild = 0;
    return hierarchyOrder;
}

Component* SceneManager::FindComponentByTypeName(std::string_view typeName, bool includeInactive) const
{
    std::vector<const ComponentList*> named;
    for (const ComponentList* list : typeLists) {
        if (!list->empty() && list->front()->TypeName() == typeName) {
            named.push_back(list);
        }
    }
    std::vector<Component*> found = Gather(named, includeInactive);
    SortInHierarchyOrder(found);
    return found.empty() ? nullptr : found.front();
}

// Finds the type lists whose components are of the asked type, testing a list once through its
// first component and remembering the answer per query. Types added since the last call join the
// undecided ones: with 5 seen and 7 known, those at 5 and 6 are new. An empty list has no
// component to test, so it stays undecided until it has one.
const std::vector<const SceneManager::ComponentList*>&
SceneManager::ListsOfType(std::type_index asked, const std::function<bool(const Component&)>& isType) const
{
    TypeQuery& query = typeQueries[asked];
    query.undecided.insert(query.undecided.end(), typeLists.begin() + static_cast<std::ptrdiff_t>(query.typesSeen),
                           typeLists.end());
    query.typesSeen = typeLists.size();
    std::erase_if(query.undecided, [&query, &isType](const ComponentList* list) {
        if (list->empty()) {
            return false;
        }
        if (isType(*list->front())) {
            query.matching.push_back(list);
        }
        return true;
    });
    return query.matching;
}

std::vector<Component*> SceneManager::Gather(const std::vector<const ComponentList*>& lists, bool includeInactive) const
{
    std::size_t count = 0;
    for (const ComponentList* list : lists) {
        count += list->size();
    }
    std::vector<Component*> found;
    found.reserve(count);
    for (const ComponentList* list : lists) {
        for (Component* component : *list) {
            if (includeInactive || component->gameObject().activeInHierarchy()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

std::vector<Component*> SceneManager::FindComponents(std::type_index asked,
                                                     const std::function<bool(const Component&)>& isType,
                                                     bool includeInactive, bool includeTemplates) const
{
    std::vector<Component*> found = Gather(ListsOfType(asked, isType), includeInactive);
    SortInHierarchyOrder(found);
    if (!includeTemplates) {
        return found;
    }
    // Templates follow the scene objects, root by root. Subtree is already depth first, so they
    // need no sorting.
    for (GameObject* root : templateStore.roots) {
        for (GameObject* object : Subtree(*root)) {
            if (!includeInactive && !object->activeInHierarchy()) {
                continue;
            }
            for (const auto& component : object->components()) {
                if (isType(*component)) {
                    found.push_back(component.get());
                }
            }
        }
    }
    return found;
}

void SceneManager::SortInHierarchyOrder(std::vector<Component*>& components) const
{
    std::vector<const GameObject*> owners;
    owners.reserve(components.size());
    for (const Component* component : components) {
        owners.push_back(&component->gameObject());
    }
    const std::vector<std::size_t> ranks = HierarchyRanks(owners);
    struct Keyed {
        std::size_t object;
        std::uint64_t made;
        Component* component;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(components.size());
    for (std::size_t i = 0; i < components.size(); ++i) {
        // An object's components are in the order they were made, so that order places them on it.
        keyed.push_back({ranks[i], components[i]->creationOrder, components[i]});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.object != b.object ? a.object < b.object : a.made < b.made;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        components[i] = keyed[i].component;
    }
}

std::vector<std::size_t> SceneManager::HierarchyRanks(const std::vector<const GameObject*>& list) const
{
    // Right after the scene changed, a few objects are ordered by their paths from the roots instead of a walk
    // of the whole scene. A path costs some visits of the walk, so once such orderings add up to about as much
    // as one walk, the order is rebuilt instead.
    constexpr std::size_t pathCost = 8;
    if (list.size() < 2) {
        return std::vector<std::size_t>(list.size(), 0);
    }
    if (orderDirty && !KeptTheirPositions(list)) {
        // With 1000 objects stored and 100 already sorted by path, 24 more give 124 * 8 = 992 and
        // still use paths; 25 more give 1000, which is not below 1000, so the order is rebuilt.
        if ((pathSortedSinceRebuild + list.size()) * pathCost < objects.size()) {
            pathSortedSinceRebuild += list.size();
            return PathRanks(list);
        }
        (void)ObjectsInHierarchyOrder(); // refreshes every object's position
    }
    std::vector<std::size_t> ranks;
    ranks.reserve(list.size());
    for (const GameObject* object : list) {
        ranks.push_back(object->hierarchyPosition);
    }
    return ranks;
}

// Objects made or removed leave the order of the others as it was, so until something moves, objects that were in
// the scene when the order was built still compare by the positions they had then.
bool SceneManager::KeptTheirPositions(const std::vector<const GameObject*>& list) const
{
    return !orderMoved && std::all_of(list.begin(), list.end(), [this](const GameObject* object) {
        // The Transform is made with its object, so its number dates the object. If the next
        // number was 50 at the rebuild, an object whose Transform has 49 was there and one with 50
        // was not, so the position of the latter cannot be used.
        return object->transform().creationOrder < orderBuiltBefore;
    });
}

// Depth-first order is the order of the paths (scene, root, child, child ...) with an ancestor before its
// descendants, which is how vectors compare.
std::vector<std::size_t> SceneManager::PathRanks(const std::vector<const GameObject*>& list) const
{
    // Collects positions from the object up to its root, adds the scene and reverses the result.
    // The second child of the fourth root in the loaded scene becomes 0, 3, 1; its root is 0, 3, a
    // prefix, and so sorts before it.
    const auto pathOf = [this](const GameObject& object) {
        std::vector<std::size_t> path;
        const GameObject* at = &object;
        for (; at->transform().parent() != nullptr; at = &at->transform().parent()->gameObject()) {
            path.push_back(at->siblingPosition);
        }
        path.push_back(at->siblingPosition);
        path.push_back(&at->scene() == loadedScene.get() ? 0 : 1);
        std::reverse(path.begin(), path.end());
        return path;
    };
    std::vector<std::pair<std::vector<std::size_t>, std::size_t>> paths; // with the index in `list`
    paths.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        paths.emplace_back(pathOf(*list[i]), i);
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::size_t> ranks(list.size());
    std::size_t rank = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // An object listed once for each of several components gets the same rank each time, and
        // SortInHierarchyOrder then decides by creationOrder. Paths P, P, Q get the ranks 0, 0, 2.
        if (i > 0 && paths[i].first != paths[i - 1].first) {
            rank = i;
        }
        ranks[paths[i].second] = rank;
    }
    return ranks;
}

std::vector<GameObject*> SceneManager::ActiveTagged(std::string_view tag) const
{
    std::vector<GameObject*> found;
    const auto tagged = objectsByTag.find(tag);
    if (tagged == objectsByTag.end()) {
        return found;
    }
    // The index holds objects in the order they were tagged, so the active ones are ranked and
    // sorted to come out in hierarchy order.
    std::vector<const GameObject*> active;
    for (const GameObject* object : tagged->second) {
        if (object->activeInHierarchy()) {
            active.push_back(object);
        }
    }
    const std::vector<std::size_t> ranks = HierarchyRanks(active);
    std::vector<std::pair<std::size_t, const GameObject*>> keyed;
    keyed.reserve(active.size());
    for (std::size_t i = 0; i < active.size(); ++i) {
        keyed.emplace_back(ranks[i], active[i]);
    }
    std::sort(keyed.begin(), keyed.end());
    for (const auto& [rank, object] : keyed) {
        found.push_back(const_cast<GameObject*>(object));
    }
    return found;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const
{
    const std::vector<GameObject*> found = FindGameObjectsWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const
{
    if (tag != UntaggedTag) {
        return ActiveTagged(tag);
    }
    std::vector<GameObject*> found;
    for (GameObject* object : ObjectsInHierarchyOrder()) {
        if (object->activeInHierarchy() && object->CompareTag(tag)) {
            found.push_back(object);
        }
    }
    return found;
}

// Leading slashes are dropped, so "/Hub/Door" equals "Hub/Door". A name without a slash is
// searched at every depth. With one, the first part must name an active root and that root's
// Transform resolves the rest; if this finds nothing active, later roots of the same name are
// still tried. The loaded scene comes before the persistent one.
GameObject* SceneManager::Find(std::string_view nameOrPath) const
{
    while (!nameOrPath.empty() && nameOrPath.front() == '/') {
        nameOrPath.remove_prefix(1);
    }
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const Scene* scene : {static_cast<const Scene*>(loadedScene.get()), &persistent}) {
            for (GameObject* root : scene->roots) {
                if (GameObject* found = FindActiveNamed(*root, nameOrPath)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    for (const Scene* scene : {static_cast<const Scene*>(loadedScene.get()), &persistent}) {
        for (GameObject* root : scene->roots) {
            if (!root->activeInHierarchy() || root->name() != rootName) {
                continue;
            }
            const Transform* found = root->transform().Find(rest);
            if (found != nullptr && found->gameObject().activeInHierarchy()) {
                return &found->gameObject();
            }
        }
    }
    return nullptr;
}

// Frame phases

void SceneManager::RunStartPhase()
{
    // Components that become ready during this phase start in it too, after the ones already waiting.
    while (!pendingStarts.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingStarts);
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Behaviour* a, const Behaviour* b) { return a->creationOrder < b->creationOrder; });
        for (Behaviour* behaviour : batch) {
            behaviour->startQueued = false;
            // A behaviour may have been disabled or destroyed since it was queued, even by an
            // earlier Start of this batch. startQueued is already cleared, so its next enable can
            // queue it again.
            if (behaviour->started || !behaviour->enableDelivered || behaviour->IsPendingDestroy()) {
                continue;
            }
            behaviour->started = true;
            CallGuarded(behaviour->TypeName(), "Start", [behaviour] { behaviour->Start(); });
        }
    }
}

// Calls one phase on the behaviours present when it began. One added by a callback waits for the
// next run; one disabled or destroyed by an earlier callback is still in the copy but fails the
// flag test at its turn. An exception is logged and ends just that one call.
template <typename Phase>
void SceneManager::RunBehaviours(const PhaseList& phaseList, std::string_view method, const Phase& phase)
{
    // A copy: callbacks may add and remove behaviours.
    std::vector<Behaviour*> due;
    std::size_t count = 0;
    for (const auto& [order, list] : phaseList) {
        count += list.size();
    }
    due.reserve(count);
    for (const auto& [order, list] : phaseList) {
        due.insert(due.end(), list.begin(), list.end());
    }
    for (Behaviour* behaviour : due) {
        // The flags read directly: this test runs for every behaviour in every phase. Destroying an object marks
        // its components as well.
        if (!behaviour->started || !behaviour->enableDelivered || behaviour->markedForDestroy) {
            continue;
        }
        // The guard of Guard.hpp, with the type's name looked up only when a call throws.
        try {
            phase(*behaviour);
        } catch (const std::exception& error) {
            LogContainedError(behaviour->TypeName(), method, error.what());
        } catch (...) {
            LogContainedError(behaviour->TypeName(), method, "unknown exception");
        }
    }
}

void SceneManager::RunFixedUpdate()
{
    RunBehaviours(fixedUpdates, "FixedUpdate", [](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}

void SceneManager::RunUpdate()
{
    RunBehaviours(updates, "Update", [](Behaviour& behaviour) { behaviour.Update(); });
}

void SceneManager::RunLateUpdate()
{
    RunBehaviours(lateUpdates, "LateUpdate", [](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void SceneManager::RunDestroyFlush()
{
    FlushDestroyQueue();
    if (requestedScene) {
        // Taken out before the switch, so a LoadScene called by the builder or an Awake stays as a
        // new request for the next flush.
        const std::string name = *requestedScene;
        requestedScene.reset();
        SwitchScene(name);
    }
}

void SceneManager::DestroyAllObjects()
{
    // A waiting scene switch is dropped, so the next flush does not fill the emptied scenes again.
    // Templates are not touched.
    requestedScene.reset();
    for (Scene* scene : {loadedScene.get(), &persistent}) {
        const std::vector<GameObject*> roots = scene->GetRootGameObjects();
        for (GameObject* root : roots) {
            Destroy(*root);
        }
    }
    FlushDestroyQueue();
}

void SceneManager::FlushDestroyQueue()
{
    // Every callback first (they may destroy more), then the removal in one pass.
    std::vector<PendingDestroy> doomed;
    while (!destroyQueue.empty()) {
        std::vector<PendingDestroy> batch;
        // An OnDestroy may call Destroy, which fills destroyQueue during the loop. The swap keeps
        // the batch being walked unchanged, and the outer loop goes on until nothing more comes
        // in.
        batch.swap(destroyQueue);
        for (const PendingDestroy& entry : batch) {
            if (GameObject* object = entry.object.Get()) {
                RunDestroyCallbacks(*object);
            } else if (Component* component = entry.component.Get()) {
                RunDestroyCallbacks(*component);
            }
            doomed.push_back(entry);
        }
    }
    RemoveDoomed(doomed);
}

void SceneManager::RunDestroyCallbacks(GameObject& root)
{
    // The whole tree is disabled before any of it is destroyed.
    const std::vector<GameObject*> subtree = Subtree(root);
    ForEachBehaviour(subtree, [](Behaviour& behaviour) { DeliverDisable(behaviour); });
    ForEachBehaviour(subtree, [](Behaviour& behaviour) { DeliverDestroy(behaviour); });
}

void SceneManager::RunDestroyCallbacks(Component& component)
{
    if (Behaviour* behaviour = AsBehaviour(component)) {
        DeliverDisable(*behaviour);
        DeliverDestroy(*behaviour);
    }
}

// The flag is cleared before the call, so a behaviour reached both through its own entry and
// through an ancestor's gets one OnDisable.
void SceneManager::DeliverDisable(Behaviour& behaviour)
{
    if (behaviour.enableDelivered) {
        behaviour.enableDelivered = false;
        CallGuarded(behaviour.TypeName(), "OnDisable", [&behaviour] { behaviour.OnDisable(); });
    }
}

// A behaviour that never awoke gets no OnDestroy, so templates and objects that were never active
// go without calls.
void SceneManager::DeliverDestroy(Behaviour& behaviour)
{
    if (behaviour.awoken && !behaviour.destroyDelivered) {
        behaviour.destroyDelivered = true;
        CallGuarded(behaviour.TypeName(), "OnDestroy", [&behaviour] { behaviour.OnDestroy(); });
    }
}

// Keeps a fixed order: mark the components, purge the lists that point at them, free the single
// components, then free the objects. The purge reads the removing mark through the pointers, so it
// must be done before anything is freed.
void SceneManager::RemoveDoomed(const std::vector<PendingDestroy>& doomed)
{
    if (doomed.empty()) {
        return;
    }
    std::unordered_set<const std::type_info*> removedTypes; // only their lists of components are searched
    const auto remove = [&removedTypes](Component& component) {
        component.removing = true;
        removedTypes.insert(&typeid(component));
    };
    for (const PendingDestroy& entry : doomed) {
        if (GameObject* object = entry.object.Get()) {
            for (GameObject* member : Subtree(*object)) {
                for (const auto& component : member->components()) {
                    remove(*component);
                }
            }
        } else if (Component* component = entry.component.Get()) {
            remove(*component);
        }
    }
    const auto isRemoved = [](const Component* component) { return component->removing; };
    for (PhaseList* phaseList : {&fixedUpdates, &updates, &lateUpdates}) {
        for (auto& [order, list] : *phaseList) {
            std::erase_if(list, isRemoved);
        }
    }
    std::erase_if(pendingStarts, isRemoved);
    for (const std::type_info* type : removedTypes) {
        if (const auto found = componentsByType.find(type); found != componentsByType.end()) {
            std::erase_if(found->second, isRemoved);
        }
    }
    for (const PendingDestroy& entry : doomed) {
        if (Component* component = entry.component.Get()) {
            std::erase_if(component->owner->componentList, [component](const auto& c) { return c.get() == component; });
        }
    }
    for (const PendingDestroy& entry : doomed) {
        GameObject* object = entry.object.Get();
        if (object == nullptr) {
            continue; // went with an ancestor
        }
        // The root leaves its parent's list first, so nothing there points at freed memory.
        // Subtree gathers the members before the first Release, which frees the transforms the
        // walk needs.
        DetachFromParentOrScene(*object);
        for (GameObject* member : Subtree(*object)) {
            Release(*member);
        }
    }
    ++removalCount;
    OrderChanged();
}

} // namespace facility
