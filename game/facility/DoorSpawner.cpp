/*
 * Fills the level with doors in a coroutine that spreads its phases over several frames. Collect
 * gathers the tagged points, Place turns each into a door and appends it to doors, and the later
 * phases work through that list: the duplicate check first, then the network spawn. runActive bars
 * a second start until the list is finished with. A normal run ends by calling the loading
 * component on the same object, a load run by FinishRestoredGame, which switches that object off.
 */
#include "game/facility/DoorSpawner.hpp"

#include <exception>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/DoorActivation.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/GeneratedDoors.hpp"

namespace facility {

namespace {

constexpr float StepProgress = 10.0F;
constexpr float LoadProgress = 50.0F;
// The bounds 80 and 89 are both included in the test, which gives ten opening values among the
// draws from 0 up to 100, about one door in ten.
constexpr int OpenDrawEnd = 100;
constexpr int OpenFrom = 80;
constexpr int OpenTo = 89;

// Goes depth first, a parent before its children. The order of the points follows from this, and
// with it which point gets which random draw.
void Visit(GameObject& object, const std::function<void(GameObject&)>& visit)
{
    visit(object);
    for (const Transform* child : object.transform().children()) {
        Visit(child->gameObject(), visit);
    }
}

} // namespace

const ComponentType& DoorSpawner::StaticType()
{
    static const ComponentType type = ComponentType::Define<DoorSpawner>("DoorSpawner")
                                          .Method("SpawnDoors", &DoorSpawner::SpawnDoors)
                                          .Method("SpawnDoorsLoad", &DoorSpawner::SpawnDoorsLoad);
    return type;
}

void DoorSpawner::VisitFields(FieldVisitor& fields)
{
    fields.Field("Door1", Door1);
    fields.Field("Door2", Door2);
    fields.Field("doors", doors);
    fields.Field("needSpawn", needSpawn);
    fields.Field("vyrloading", vyrloading);
}

void DoorSpawner::SpawnDoors()
{
    // A second run would place every door twice.
    if (runActive) {
        Log::Warning("DoorSpawner: the doors are being placed already");
        return;
    }
    StartCoroutine(Run(false));
}

void DoorSpawner::SpawnDoorsLoad()
{
    if (runActive) {
        Log::Warning("DoorSpawner: the doors are being placed already");
        return;
    }
    // Reported ahead of the coroutine and after the guard, so a refused call leaves the progress
    // alone. The run itself reports 10 five times, which brings the reported values to 100 in load
    // mode and 50 otherwise.
    Report(LoadProgress);
    StartCoroutine(Run(true));
}

void DoorSpawner::SpawnDoors(VYRLoading& loading)
{
    // A loading screen that is already set is kept; the argument only fills an empty handle.
    if (!vyrloading) {
        vyrloading = loading;
    }
    SpawnDoors();
}

void DoorSpawner::SpawnDoorsLoad(VYRLoading& loading)
{
    if (!vyrloading) {
        vyrloading = loading;
    }
    SpawnDoorsLoad();
}

void DoorSpawner::Report(float progress)
{
    if (VYRLoading* loading = vyrloading.Get()) {
        loading->UpdateProgress(progress);
    }
}

Routine DoorSpawner::Run(bool load)
{
    runActive = true;
    // The list has to hold this run's doors alone, since the check and the network spawn go
    // through all of it.
    doors.clear();
    // The points are gathered before the first wait and used some frames later, hence the test of
    // each handle in the loops below.
    const DoorPoints points = Collect();
    co_await EndOfFrame();

    Report(StepProgress);
    for (const Handle<GameObject>& point : points.first) {
        if (!point) {
            continue;
        }
        DoorScript* door = Place(Door1, *point);
        // One draw per point whether or not its door could be made, so the draws follow the points.
        const int draw = Random::Shared().Range(0, OpenDrawEnd);
        if (door != nullptr && draw >= OpenFrom && draw <= OpenTo) {
            // Doors are opened for the first kind only; those placed on the second kind of point
            // stay as their template has them.
            door->UseDoor(true, false);
        }
    }
    co_await EndOfFrame();

    Report(StepProgress);
    for (const Handle<GameObject>& point : points.second) {
        if (point) {
            Place(Door2, *point);
        }
    }
    co_await EndOfFrame();

    Report(StepProgress);
    RemoveWalkableSurfaces();
    co_await EndOfFrame();

    Report(StepProgress);
    // Found once with their places: the checks remove doors only at the end of the frame and switch off or move
    // none, so every check would find the same doors where they were.
    const GeneratedDoors generated(scenes());
    for (const Handle<DoorScript>& door : doors) {
        // The check of an earlier door in this loop may have marked this one for removal. Such a
        // door is skipped, so it does not take part in a check of its own.
        if (DoorScript* placed = door.Get(); placed != nullptr && !placed->IsPendingDestroy()) {
            placed->CheckDoorGeneration(generated);
        }
    }
    // This wait lets the removals requested by the checks take effect before the doors go out on
    // the network, where a door that is gone is skipped.
    co_await EndOfFrame();

    SpawnOnNetwork();
    Report(StepProgress);
    // Cleared before the hand-over, so that code called from there no longer finds a run in
    // progress.
    runActive = false;
    if (load) {
        FinishRestoredGame();
        co_return;
    }
    // The hand-over looks for the loading component on this very object and does not use
    // vyrloading, which serves the progress reports. Without that component the run simply ends.
    // The flag is set before next is called, so next can already rely on it.
    if (VYRLoading* loading = GetComponent<VYRLoading>()) {
        loading->DoorsSpawned = true;
        loading->next();
    }
}

DoorSpawner::DoorPoints DoorSpawner::Collect() const
{
    DoorPoints points;
    GameObject* root = DoorNeighbours::MapRoot(scenes());
    if (root == nullptr) {
        Log::Warning("DoorSpawner: the level has no map root; no door points are seen");
        return points;
    }
    Visit(*root, [&points](GameObject& object) {
        if (object.CompareTag("Door1Spawn")) {
            points.first.emplace_back(object);
        } else if (object.CompareTag("Door2Spawn")) {
            points.second.emplace_back(object);
        }
    });
    return points;
}

// Returns null when the template is missing or holds no DoorScript. The run goes on in both cases,
// and such a point adds nothing to doors.
DoorScript* DoorSpawner::Place(const TemplateRef& door, const GameObject& point)
{
    const GameObject* original = scenes().FindTemplate(door.name);
    if (original == nullptr) {
        Log::Error("DoorSpawner: no door template '" + door.name + "'");
        return nullptr;
    }
    GameObject& copy = scenes().Instantiate(*original, point.transform().position(), point.transform().rotation());
    // The script may sit below the root of the copy, so the children are searched too.
    DoorScript* placed = copy.GetComponentInChildren<DoorScript>(true);
    if (placed == nullptr) {
        Log::Error("DoorSpawner: the door template '" + door.name + "' has no DoorScript");
        return nullptr;
    }
    placed->DoorGeneration = true;
    placed->HoldCarvingForDuplicateCheck();
    doors.emplace_back(placed);
    return placed;
}

void DoorSpawner::RemoveWalkableSurfaces()
{
    for (NavMeshSurface* surface : scenes().FindObjectsOfType<NavMeshSurface>()) {
        // Both tests must hold: a disabled surface is left alone, and so is one whose object has
        // another name, such as the surface on NavMeshParent that a restored game uses.
        if (surface->enabled() && surface->gameObject().name().starts_with("NMSurface")) {
            scenes().Destroy(surface->gameObject());
        }
    }
}

void DoorSpawner::SpawnOnNetwork()
{
    const NetworkModule* network = scenes().services().Find<NetworkModule>();
    // Spawning is left to the server; elsewhere, or with no network module, the doors stay as
    // placed.
    if (network == nullptr || !network->IsServer()) {
        return;
    }
    for (const Handle<DoorScript>& door : doors) {
        const DoorScript* placed = door.Get();
        if (placed == nullptr) {
            continue;
        }
        // The network object may sit above the door script, so the search goes upwards. A failure
        // is logged and the remaining doors are still spawned.
        NetworkObject* object = placed->gameObject().GetComponentInParent<NetworkObject>();
        if (object == nullptr || !object->Spawn()) {
            Log::Error("Failed to spawn or register object: " + placed->transform().root().gameObject().name());
        }
    }
}

void DoorSpawner::FinishRestoredGame()
{
    SceneManager& world = scenes();
    if (GameObject* parent = world.Find("NavMeshParent")) {
        NavMeshSurface* surface = parent->GetComponent<NavMeshSurface>();
        // A surface that already has data is kept. A failed build is logged, and the restored game
        // is still handed over.
        if (surface != nullptr && !surface->hasData()) {
            if (const Status built = surface->BuildNavMesh(); !built) {
                Log::Error("DoorSpawner: the navigation mesh was not built: " + built.message());
            }
        }
    }
    if (DoorActivation* activation = world.FindObjectOfType<DoorActivation>(true)) {
        activation->updateObjects();
    }
    if (GameSettings* settings = world.FindObjectOfType<GameSettings>(true)) {
        settings->AfterLoadUpdate();
    }
    RoomTemplates* hub = RoomTemplates::instance.Get();
    GameObject* input = hub != nullptr ? hub->input.Get() : nullptr;
    if (input != nullptr) {
        input->SetActive(true);
    }
    for (PlayerBody* body : world.FindObjectsOfType<PlayerBody>(true)) {
        // Control is given back to the local player's body alone; the bodies of other players are
        // not touched.
        if (body->isLocalPlayer()) {
            body->SetCharacterControllerEnabled(true);
            body->SetMovementEnabled(true);
        }
    }
    VYR173AI* vyr173 = world.FindObjectOfType<VYR173AI>(true);
    const SavedGames* saves = world.FindObjectOfType<SavedGames>(true);
    // The saved value is applied only when both objects exist; otherwise canMove keeps what it
    // has.
    if (vyr173 != nullptr && saves != nullptr) {
        vyr173->canMove = saves->HeldCanMove173();
    }
    try {
        for (GameObject* walkable : world.FindGameObjectsWithTag("NAVWalkableTag")) {
            world.Destroy(*walkable);
        }
    } catch (const std::exception&) {
        // Nothing of the hand-over depends on the walkable aids being gone.
    }
    if (input != nullptr && input->transform().parent() != nullptr) {
        input->transform().parent()->gameObject().SetActive(true);
    }
    // This comes last because the spawner shares its object with the loading screen, so switching
    // it off closes that screen.
    gameObject().SetActive(false);
}

} // namespace facility
