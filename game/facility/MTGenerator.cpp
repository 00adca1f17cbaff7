/*
 * Builds a tunnel maze as children of this object. CreateMT draws the plan from the shared random
 * source, PlaceTiles copies one template per planned tile, and PlaceElevators then searches the
 * placed tiles by name, so it has to run last. Missing templates leave gaps and a log entry but do
 * not stop the build.
 */
#include "game/facility/MTGenerator.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/facility/TunnelMaze.hpp"
#include "game/gameflow/LevelObject.hpp"

namespace facility {

namespace {

// Measured in the elevator tile's own frame, so the machinery turns with its tile.
const Vector3 ElevatorOffset{5.9F, -2.0F, 0.0F};

} // namespace

const ComponentType& MTGenerator::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<MTGenerator>("MTGenerator").Method("CreateMT", &MTGenerator::CreateMT);
    return type;
}

void MTGenerator::VisitFields(FieldVisitor& fields)
{
    fields.Field("OBJTunnel", OBJTunnel);
    fields.Field("elevators", elevators);
}

void MTGenerator::CreateMT()
{
    const TunnelMaze maze = TunnelMaze::Generate(Random::Shared().Source());
    // The failure is only logged; the tiles that were planned are still placed.
    if (!maze.elevatorsFound()) {
        Log::Error(FailedMessage);
    }
    PlaceTiles(maze);
    PlaceElevators();
}

void MTGenerator::PlaceTiles(const TunnelMaze& maze)
{
    // Each kind is looked up once, and a missing one stays in the list as null so that the
    // position still equals the kind.
    std::vector<GameObject*> originals;
    for (int kind = 0; kind < static_cast<int>(OBJTunnel.size()); ++kind) {
        originals.push_back(FindTemplate(OBJTunnel, kind));
    }
    std::vector<bool> reported(TunnelEntrance + 1, false);
    for (const TunnelTile& tile : maze.tiles()) {
        // A negative kind becomes a huge unsigned number here and so fails the range test below.
        const auto kind = static_cast<std::size_t>(tile.kind);
        GameObject* original = kind < originals.size() ? originals[kind] : nullptr;
        if (original == nullptr) {
            ReportMissing(OBJTunnel, tile.kind, reported);
            continue;
        }
        // The turn is a world turn given before the tile joins the room, which stands unturned now.
        GameObject& copy = scenes().Instantiate(*original, transform().position(),
                                                Euler(Vector3(0.0F, static_cast<float>(tile.turn), 0.0F)), transform());
        // Replaces the position given at creation. The maze's y runs along z: tile (3, 2) lands at
        // (15.3, 0, 10.2).
        copy.transform().SetLocalPosition(
            Vector3(static_cast<float>(tile.x) * TileSpacing, 0.0F, static_cast<float>(tile.y) * TileSpacing));
    }
}

// Elevators go into the first two elevator tiles; a third starts the count again without one.
void MTGenerator::PlaceElevators()
{
    std::vector<bool> reportedElevators(2, false);
    int q = 0;
    for (LevelObject* level : gameObject().GetComponentsInChildren<LevelObject>()) {
        if (!level->name().starts_with(ElevatorTilePrefix)) {
            continue;
        }
        // With four matching tiles, the first gets elevator 0, the second elevator 1, the third
        // none, and the fourth elevator 0 again.
        if (q >= 2) {
            q = 0;
            continue;
        }
        if (GameObject* original = FindTemplate(elevators, q)) {
            GameObject& elevator = scenes().Instantiate(*original, level->transform());
            elevator.transform().SetLocalPosition(ElevatorOffset);
            elevator.transform().SetLocalRotation(IdentityRotation());
        } else {
            ReportMissing(elevators, q, reportedElevators);
        }
        // Counts the tile even when its template is missing, so the second tile still gets the
        // second elevator.
        ++q;
    }
}

// Gives null for an index outside the list, an entry without a name or a name with no template.
// Callers treat these alike.
GameObject* MTGenerator::FindTemplate(const std::vector<TemplateRef>& list, int index) const
{
    const auto at = static_cast<std::size_t>(index);
    return at < list.size() && !list[at].name.empty() ? scenes().FindTemplate(list[at].name) : nullptr;
}

// A missing template leaves its tiles out; it is logged once per maze, and the draws go on as planned.
void MTGenerator::ReportMissing(const std::vector<TemplateRef>& list, int index, std::vector<bool>& reported)
{
    const auto at = static_cast<std::size_t>(index);
    // An index beyond the reported list has no flag to set, so it is logged each time.
    if (at < reported.size() && reported[at]) {
        return;
    }
    if (at < reported.size()) {
        reported[at] = true;
    }
    // An entry that is absent or has no name is logged by its number, such as "tunnel template 3".
    const std::string name = at < list.size() ? list[at].name : std::string();
    Log::Error("Cant Find: " + (name.empty() ? "tunnel template " + std::to_string(index) : name));
}

} // namespace facility
