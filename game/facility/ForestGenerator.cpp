/*
 * Builds the forest in the scene from a seed. The shared random source is seeded first, then feeds
 * the grid and after it the details of each tile, so the order in which tiles are visited is part
 * of the result. Each tile is copied from a template, dressed while still unturned, then turned,
 * moved to its cell and hung under the pivot. Box colliders are switched on once all tiles stand,
 * and the doors come last. Templates that cannot be found leave gaps instead of stopping the
 * build.
 */
#include "game/facility/ForestGenerator.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "game/facility/ForestDetails.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

namespace {

constexpr int ForestDoorMesh = 4;
// The door of row 0 stands between rows 0 and 1, the door of row 9 between rows 8 and 9.
constexpr float FirstDoorZ = 9.75F;
// Both doors stand on a tile border: 9.75 is 0.5 × 19.5 and 165.75 is 8.5 × 19.5, so a change of
// TileSize must change them too.
constexpr float SecondDoorZ = 165.75F;
// The first tile of rows 2, 5 and 8 carries a marker named "f4", "f5" and "f6".
constexpr std::array<int, 3> MarkerRows = {2, 5, 8};
constexpr std::size_t RayHitCapacity = 16;
// Room around the tile's colliders for what the physics world rounds differently.
constexpr float ReachSlack = 0.05F;

Vector3 Yaw(float degrees) { return Vector3(0.0F, degrees, 0.0F); }

// The ray straight down from the point, RayLength long, passes through the box.
bool Reaches(const Bounds& box, const Vector3& origin)
{
    // The ray covers the heights from origin.y down to origin.y - 2. With a box top at 4.6, a
    // start at 6.35 reaches down to 4.35 and passes, while a start at 6.65 ends at 4.65 and fails.
    return origin.x >= box.min.x && origin.x <= box.max.x && origin.z >= box.min.z && origin.z <= box.max.z &&
           origin.y >= box.min.y && origin.y - ForestDetails::RayLength <= box.max.y;
}

} // namespace

const ComponentType& ForestGenerator::StaticType()
{
    static const ComponentType type = ComponentType::Define<ForestGenerator>("ForestGenerator");
    return type;
}

void ForestGenerator::VisitFields(FieldVisitor& fields)
{
    // The standing forest and the list of reported templates are not visited; Generate sets both
    // anew.
    fields.Field("LastForestID", LastForestID);
    fields.Field("DetailMesh", DetailMesh);
    fields.Field("TileMesh", TileMesh);
    fields.Field("parent", parent);
}

void ForestGenerator::Generate(int seed)
{
    // The handle is empty before the first build, and then there is nothing to remove.
    if (Transform* old = forest.Forest_Pivot.Get()) {
        scenes().Destroy(old->gameObject());
    }
    // Must come before the first draw of the grid; otherwise the forest would depend on what was
    // drawn earlier in the game.
    Random::InitState(seed);
    // Lets a template that is still missing be logged again for the new forest.
    reportedMissing.clear();
    forest.grid = ForestGrid();
    GenForestGrid(forest);
    const Vector3 at = transform().position();
    PlaceForest(forest, at.x, at.y, at.z);
}

void ForestGenerator::GenForestGrid(Forest& fr)
{
    // The counter rises with each build, so a new pivot gets another name than the last: with
    // LastForestID at 0 the first is "Forest_1".
    fr.ID = LastForestID + 1;
    ++LastForestID;
    fr.grid = ForestGrid::Generate(Random::Shared().Source());
}

void ForestGenerator::PlaceForest(Forest& fr, float x, float y, float z)
{
    // Without a parent the forest hangs under the generator's own object.
    Transform& under = parent ? *parent.Get() : transform();
    GameObject& pivot = scenes().CreateObject("Forest_" + std::to_string(fr.ID), &under);
    pivot.transform().SetLocalPosition(Vector3(x, y, z));
    fr.Forest_Pivot = Handle<Transform>(&pivot.transform());
    const Vector3 origin(x, y, z);
    // Shared by all PlaceTile calls of this build, so that a row gets its marker only once.
    std::vector<bool> markedRows(ForestGrid::gridsize, false);
    for (const ForestTile& tile : fr.grid.Tiles()) {
        PlaceTile(tile, origin, pivot.transform(), markedRows);
    }
    // Details come with their colliders off, so the rays of later points find the ground only.
    for (BoxCollider* box : under.gameObject().GetComponentsInChildren<BoxCollider>(true)) {
        // Covers every box collider below the parent object, inactive children included, not just
        // those of the new tiles. The doors are placed afterwards and keep the collider state of
        // their template.
        box->SetEnabled(true);
    }
    PlaceDoors(fr, origin, pivot.transform());
}

void ForestGenerator::PlaceTile(const ForestTile& tile, const Vector3& origin, Transform& pivot,
                                std::vector<bool>& markedRows)
{
    GameObject* original = Template(TileMesh, tile.kind);
    if (original == nullptr) {
        // The tile's draws are spent all the same, so the rest of the forest keeps its place.
        ForestDetails::Plan(Random::Shared().Source(), [](const Vector3&) { return std::optional<Vector3>(); });
        return;
    }
    GameObject& copy = scenes().Instantiate(*original);
    const auto row = static_cast<std::size_t>(tile.row);
    for (std::size_t marker = 0; marker < MarkerRows.size(); ++marker) {
        // Tiles arrive column by column, so the marker goes to the row's tile with the lowest
        // column that has a template.
        if (MarkerRows.at(marker) == tile.row && !markedRows.at(row)) {
            markedRows.at(row) = true;
            scenes().CreateObject("f" + std::to_string(marker + 4), &copy.transform());
        }
    }
    // Has to run before the turn: the ground probe works with offsets along the world axes, while
    // the details are placed in the tile's local space. Dressed first, the details simply turn and
    // move along with the tile.
    Decorate(copy);
    copy.transform().Rotate(Yaw(static_cast<float>(tile.turn)), Space::World);
    copy.transform().SetPosition(
        origin + Vector3(static_cast<float>(tile.column) * TileSize, 0.0F, static_cast<float>(tile.row) * TileSize));
    copy.transform().SetParent(&pivot);
}

void ForestGenerator::Decorate(GameObject& tile)
{
    const Vector3 at = tile.transform().position();
    const std::optional<Bounds> reach = GroundReach(tile);
    // The plan speaks in offsets from the tile, physics in world positions, so the point is
    // shifted out and the hit shifted back.
    const auto ground = [this, &tile, &reach, at](const Vector3& point) {
        const std::optional<Vector3> hit = GroundBelow(tile, reach, at + point);
        return hit ? std::optional<Vector3>(*hit - at) : std::nullopt;
    };
    // A tile has hundreds of details of a few kinds: each kind is looked up once.
    std::vector<std::optional<GameObject*>> originals(DetailMesh.size());
    const auto detailTemplate = [this, &originals](int mesh) {
        const auto slot = static_cast<std::size_t>(mesh);
        if (slot >= originals.size()) {
            return static_cast<GameObject*>(nullptr);
        }
        if (!originals[slot]) {
            // An empty optional means not looked up yet, a null pointer inside it means looked up
            // and missing, so a missing kind is not searched again for this tile.
            originals[slot] = Template(DetailMesh, mesh);
        }
        return *originals[slot];
    };
    // The plan is complete before the loop starts, so all rays of the tile are cast before its
    // first detail exists.
    for (const ForestDetail& detail : ForestDetails::Plan(Random::Shared().Source(), ground)) {
        GameObject* original = detailTemplate(detail.mesh);
        if (original == nullptr) {
            continue;
        }
        GameObject& copy = scenes().Instantiate(*original, tile.transform());
        if (detail.mesh == ForestDetails::LargeDetail) {
            // The small ones are children of the large copy, so the scale, pitch and yaw set below
            // carry them along.
            for (const int turn : detail.smallTurns) {
                if (GameObject* small = detailTemplate(ForestDetails::SmallDetail)) {
                    scenes()
                        .Instantiate(*small, copy.transform())
                        .transform()
                        .SetLocalEulerAngles(Yaw(static_cast<float>(turn)));
                }
            }
        }
        copy.transform().SetLocalScale(detail.scale);
        copy.transform().SetLocalPosition(detail.position);
        // A loose small detail keeps the rotation it was created with.
        if (detail.mesh != ForestDetails::SmallDetail) {
            copy.transform().SetLocalEulerAngles(
                Vector3(static_cast<float>(detail.pitch), static_cast<float>(detail.yaw), 0.0F));
        }
    }
}

std::optional<Bounds> ForestGenerator::GroundReach(const GameObject& tile)
{
    std::optional<Bounds> reach;
    for (const Collider* collider : tile.GetComponentsInChildren<Collider>(true)) {
        const Bounds box = collider->bounds();
        if (!reach) {
            reach = box;
        } else {
            reach->Encapsulate(box);
        }
    }
    if (reach) {
        // Widened on every side, so a ray at the very edge is left to physics to decide instead of
        // being dropped by the box test.
        reach->SetMinMax(reach->min - Vector3(ReachSlack), reach->max + Vector3(ReachSlack));
    }
    return reach;
}

// Only the tile being dressed counts as ground: whatever else stands near the origin (a custom or a restored
// room) must not catch the rays. Most sample points lie beside the tile; their rays are not cast, since they
// could only find what is not ground.
std::optional<Vector3> ForestGenerator::GroundBelow(const GameObject& tile, const std::optional<Bounds>& reach,
                                                    const Vector3& origin) const
{
    const Physics* physics = scenes().services().Find<Physics>();
    if (physics == nullptr || !reach || !Reaches(*reach, origin)) {
        return std::nullopt;
    }
    std::array<Physics::RaycastHit, RayHitCapacity> hits;
    // Collects several hits instead of the nearest one, so a foreign object above the tile cannot
    // hide the ground beneath it.
    const std::size_t count = physics->RaycastAll(origin, -Vec3::up, hits, ForestDetails::RayLength);
    for (std::size_t index = 0; index < count; ++index) {
        const Collider* collider = hits.at(index).collider.Get();
        // A collider counts when it sits on the tile itself or on an object below it.
        if (collider != nullptr &&
            (&collider->gameObject() == &tile || collider->transform().IsChildOf(tile.transform()))) {
            return hits.at(index).point;
        }
    }
    return std::nullopt;
}

void ForestGenerator::PlaceDoors(const Forest& fr, const Vector3& origin, Transform& pivot)
{
    for (const bool firstRow : {true, false}) {
        const int row = firstRow ? 0 : ForestGrid::gridsize - 1;
        for (int column = 1; column < ForestGrid::gridsize; ++column) {
            // LayPath draws the door columns from 3 upward, so starting at column 1 misses none.
            if (fr.grid.At(column, row) == ForestGrid::DoorCell) {
                PlaceDoor(column, firstRow, origin, pivot);
            }
        }
    }
}

void ForestGenerator::PlaceDoor(int column, bool firstRow, const Vector3& origin, Transform& pivot)
{
    GameObject* original = Template(DetailMesh, ForestDoorMesh);
    if (original == nullptr) {
        return;
    }
    const Vector3 at =
        origin + Vector3(static_cast<float>(column) * TileSize, 0.0F, firstRow ? FirstDoorZ : SecondDoorZ);
    // The two doors face opposite ways; in column 5 both stand 97.5 along x from the origin.
    GameObject& door = scenes().Instantiate(*original, at, Euler(Yaw(firstRow ? 0.0F : 180.0F)), pivot);
    if (DoorScript* script = door.GetComponentInChildren<DoorScript>(true)) {
        script->key = firstRow ? FirstDoorKey : SecondDoorKey;
    }
    if (Transform* spawn = door.transform().Find(SpawnPointName)) {
        // The suffix tells the two spawn points apart by name: the row-0 door's ends in "2", the
        // row-9 door's in "1".
        spawn->gameObject().SetName(std::string(SpawnPointName) + (firstRow ? "2" : "1"));
    }
}

// A missing template is reported once per forest; what it would have placed is left out.
GameObject* ForestGenerator::Template(const std::vector<TemplateRef>& list, int index)
{
    // A negative index turns into a huge unsigned value and fails the range test. A slot with an
    // empty name returns null without a log entry, since it counts as unused rather than missing.
    const auto at = static_cast<std::size_t>(index);
    if (at >= list.size() || list[at].name.empty()) {
        return nullptr;
    }
    GameObject* found = scenes().FindTemplate(list[at].name);
    if (found == nullptr &&
        std::find(reportedMissing.begin(), reportedMissing.end(), list[at].name) == reportedMissing.end()) {
        reportedMissing.push_back(list[at].name);
        Log::Error("Cant Find: " + list[at].name);
    }
    return found;
}

} // namespace facility
