/*
 * Grows a map of connected cells by a seeded random walk and draws it as instances of one cell
 * template. `Start` seeds the generator, sizes the grid, places the rooms, works out their doors
 * and draws them, in that order, because each step reads what the one before it left. `rooms` and
 * `takenPositions` hold the same cells: the first answers lookups by grid index, the second lets a
 * random number pick a room. A coroutine started during the walk later turns the map, hides the
 * zone's room root and destroys the component.
 */
#include "game/facility/LevelGeneration.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/facility/MapSpriteSelector.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

constexpr std::string_view HubTag = "Rooms";
constexpr std::string_view CrowdedLine = "error: could not create with fewer neighbors than : ";
constexpr std::string_view NoBranchEndLine = "Error: could not find position with only one neighbor";
constexpr int MaxDraws = 100;
// From this many tries on a line is logged, even when the last try did find a good cell.
constexpr int CrowdedLogFrom = 50;
constexpr float FirstBias = 0.2F;
constexpr float BiasFall = 0.19F;
constexpr float TurnToGround = 90.0F;

} // namespace

const ComponentType& LevelGeneration::StaticType()
{
    static const ComponentType type = ComponentType::Define<LevelGeneration>("LevelGeneration");
    return type;
}

void LevelGeneration::VisitFields(FieldVisitor& fields)
{
    fields.Field("worldSize", worldSize);
    fields.Field("gridSizeX", gridSizeX);
    fields.Field("gridSizeY", gridSizeY);
    fields.Field("numberOfRooms", numberOfRooms);
    fields.Field("roomWhiteObj", roomWhiteObj);
    fields.Field("zone", zone);
}

void LevelGeneration::Start()
{
    if (const GameObject* hubObject = scenes().FindWithTag(HubTag)) {
        if (const RoomTemplates* hub = hubObject->GetComponent<RoomTemplates>()) {
            Random::InitState(hub->GeneratorSeed);
        }
    } else {
        Log::Warning("LevelGeneration: no hub tagged \"Rooms\"; the walk keeps the generator as it is");
    }
    // The sizes are half extents: a world size of 4 by 4 gives coordinates -4 to 3 on both axes,
    // which makes 8 by 8, or 64 cells.
    gridSizeX = RoundToInt(worldSize.x);
    gridSizeY = RoundToInt(worldSize.y);
    // Capped by the grid the walk really has, so a fractional size can never ask for more cells than exist.
    const int cells = (2 * std::max(gridSizeX, 0)) * (2 * std::max(gridSizeY, 0));
    if (cells <= numberOfRooms) {
        numberOfRooms = cells;
    }
    CreateRooms();
    SetRoomDoors();
    DrawMap();
}

// Places the start room, the only one of type 1, at the origin and then adds rooms one at a time,
// each beside an existing one.
void LevelGeneration::CreateRooms()
{
    rooms.clear();
    takenPositions.clear();
    rooms.emplace(IndexOf(Vector2(0.0F, 0.0F)), Room(Vector2(0.0F, 0.0F), 1));
    takenPositions.insert(takenPositions.begin(), Vector2(0.0F, 0.0F));
    for (int i = 0; i < numberOfRooms - 1; ++i) {
        if (i == numberOfRooms - 2) {
            // Started on the last pass. The coroutine waits before it touches anything.
            StartCoroutine(Co_WaitForSeconds(FinishingDelay));
        }
        // The bias falls as the map grows, so crowded cells are given up more readily. With 20
        // rooms it goes from 0.2 on the first pass to 0.02 on the last. The divisor cannot be
        // zero, as the loop body needs at least two rooms.
        const float bias = FirstBias - BiasFall * static_cast<float>(i) / static_cast<float>(numberOfRooms - 1);
        Vector2 candidate = NewPosition();
        // The random value is drawn only for a candidate with two or more neighbours. Swapping the
        // two conditions would use up more draws and change the map of a given seed.
        if (NumberOfNeighbors(candidate, takenPositions) >= 2 && Random::value() > bias) {
            int tries = 0;
            do {
                candidate = SelectiveNewPosition();
                // After 100 tries the last candidate is taken even if it is crowded, so the walk
                // always gets its room.
                ++tries;
            } while (NumberOfNeighbors(candidate, takenPositions) > 1 && tries < MaxDraws);
            if (tries >= CrowdedLogFrom) {
                Log::Info(std::string(CrowdedLine) + std::to_string(NumberOfNeighbors(candidate, takenPositions)));
            }
        }
        rooms.emplace(IndexOf(candidate), Room(candidate, 0));
        // New rooms go to the front. The random index picks by place in this list, so the
        // insertion order is part of what a seed produces.
        takenPositions.insert(takenPositions.begin(), candidate);
    }
}

// Redraws until the step lands on a free cell inside the grid. The cap on `numberOfRooms` in
// `Start` makes sure such a cell is left, without which this loop would not end.
Vector2 LevelGeneration::NewPosition() const
{
    int baseDraws = 0;
    Vector2 candidate = StepFromBase(false, baseDraws);
    while (Occupied(candidate) || !InsideGrid(candidate)) {
        candidate = StepFromBase(false, baseDraws);
    }
    return candidate;
}

Vector2 LevelGeneration::SelectiveNewPosition() const
{
    int baseDraws = 0;
    Vector2 candidate = StepFromBase(true, baseDraws);
    while (Occupied(candidate) || !InsideGrid(candidate)) {
        // Starts the count afresh for each step, so the check below concerns only the step that
        // was accepted.
        baseDraws = 0;
        candidate = StepFromBase(true, baseDraws);
    }
    if (baseDraws >= MaxDraws) {
        Log::Info(std::string(NoBranchEndLine));
    }
    return candidate;
}

// The base index is a random value scaled to the list and rounded, so the first and the last entries come up
// half as often as the others; a value of exactly 1 still lands on the last entry.
Vector2 LevelGeneration::StepFromBase(bool branchEnds, int& baseDraws) const
{
    const auto last = static_cast<float>(takenPositions.size() - 1);
    Vector2 base;
    // With `branchEnds` set, a base with more than one neighbour is drawn again, up to 100 draws
    // in all; the last one is then used as it is. Without it the first draw stands.
    do {
        base = takenPositions[static_cast<std::size_t>(RoundToInt(Random::value() * last))];
        ++baseDraws;
    } while (branchEnds && NumberOfNeighbors(base, takenPositions) > 1 && baseDraws < MaxDraws);
    // One value picks the axis and the other the direction; both are drawn for every step.
    const float a = Random::value();
    const float b = Random::value();
    if (a < 0.5F) {
        base.y += b < 0.5F ? 1.0F : -1.0F;
    } else {
        base.x += b < 0.5F ? 1.0F : -1.0F;
    }
    return base;
}

// Diagonal cells do not count. Positions are whole steps from the origin, so comparing floats
// finds the exact cell.
int LevelGeneration::NumberOfNeighbors(const Vector2& position, const std::vector<Vector2>& usedPositions)
{
    const Vector2 sides[] = {{1.0F, 0.0F}, {-1.0F, 0.0F}, {0.0F, 1.0F}, {0.0F, -1.0F}};
    int count = 0;
    for (const Vector2& side : sides) {
        if (std::find(usedPositions.begin(), usedPositions.end(), position + side) != usedPositions.end()) {
            ++count;
        }
    }
    return count;
}

// Runs after the last room is placed, so doors agree on both sides: a room with a top door has a
// room above it with a bottom door.
void LevelGeneration::SetRoomDoors()
{
    const auto occupied = [this](int x, int y) { return rooms.contains({x, y}); };
    for (auto& [index, room] : rooms) {
        const auto [x, y] = index;
        room.doorBot = y - 1 >= 0 && occupied(x, y - 1);
        room.doorTop = y + 1 < 2 * gridSizeY && occupied(x, y + 1);
        room.doorLeft = x - 1 >= 0 && occupied(x - 1, y);
        room.doorRight = x + 1 < 2 * gridSizeX && occupied(x + 1, y);
    }
}

void LevelGeneration::DrawMap()
{
    const GameObject* cellTemplate = scenes().FindTemplate(roomWhiteObj.name);
    if (cellTemplate == nullptr) {
        Log::Error("LevelGeneration: no cell template \"" + roomWhiteObj.name + "\"");
        return;
    }
    for (const auto& [index, room] : rooms) {
        const Vector3 position{room.gridPos.x * CellPitch, room.gridPos.y * CellPitch, 0.0F};
        GameObject& cell = scenes().Instantiate(*cellTemplate, position, IdentityRotation(), transform());
        auto* selector = cell.GetComponent<MapSpriteSelector>();
        if (selector == nullptr) {
            Log::Error("LevelGeneration: the cell template \"" + roomWhiteObj.name + "\" has no MapSpriteSelector");
            // Only the setup of this cell is skipped; the instance stays in the scene.
            continue;
        }
        selector->SetEnabled(true);
        selector->zone = zone;
        selector->type = room.type;
        selector->up = room.doorTop;
        selector->down = room.doorBot;
        selector->right = room.doorRight;
        selector->left = room.doorLeft;
    }
}

Routine LevelGeneration::Co_WaitForSeconds(double seconds)
{
    co_await WaitSeconds(seconds);
    // The cells are drawn in the x-y plane as children of this object, so turning the parent by 90
    // degrees about x lays the whole map flat.
    transform().SetRotation(Euler(TurnToGround, 0.0F, 0.0F));
    if (const std::string_view tag = ZoneRootTag(); !tag.empty()) {
        if (GameObject* root = scenes().FindWithTag(tag)) {
            root->SetActive(false);
        } else {
            Log::Warning("LevelGeneration: no room root tagged \"" + std::string(tag) + "\" to hide");
        }
    }
    // Stays the last step, since the coroutine belongs to the component being destroyed.
    scenes().Destroy(*this);
}

// Shifts coordinates so that indices start at 0: with a half extent of 4, -4 becomes 0 and 3
// becomes 7. A position beyond the edge still gets an index, which is why candidates also have to
// pass `InsideGrid`.
LevelGeneration::GridIndex LevelGeneration::IndexOf(const Vector2& position) const
{
    return {gridSizeX + static_cast<int>(position.x), gridSizeY + static_cast<int>(position.y)};
}

bool LevelGeneration::Occupied(const Vector2& position) const { return rooms.contains(IndexOf(position)); }

bool LevelGeneration::InsideGrid(const Vector2& position) const
{
    return position.x >= static_cast<float>(-gridSizeX) && position.x < static_cast<float>(gridSizeX) &&
           position.y >= static_cast<float>(-gridSizeY) && position.y < static_cast<float>(gridSizeY);
}

std::string_view LevelGeneration::ZoneRootTag() const
{
    switch (zone) {
    case 1:
        return "RoomsLCZ";
    case 2:
        return "RoomsHCZ";
    case 3:
        return "RoomsEZ";
    default:
        // An empty tag tells the coroutine that there is no root to hide, and it then logs no
        // warning.
        return {};
    }
}

} // namespace facility
