/*
 * Draws rooms at random for one spot and tests each against its surroundings by raycasts. Start
 * schedules Spawn, which repeats Attempt until a room stays or the draws run out. An attempt
 * probes the surroundings, then places the room and probes again from the same point: HL to HB
 * hold the surroundings, the fields ending in _R the room. DoorsMatch compares the two sets. A
 * rejected room has to go through Remove before anything is probed again.
 */
#include "game/facility/RoomSpawner2.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

// The digits repeat the values of Empty, Wall and Door in the header, so a change there has to be
// made here too.
constexpr std::string_view ClassesLegend = "1 = Wall, 0 = Empty, 2 = Doors";
constexpr float ProbeHeight = 0.5F;
constexpr float QuarterTurn = 90.0F;

// One side to probe: the direction both rays take, and the sideways shift of 1.1 that puts one of
// them beside the centre line. The probing methods pick entries by index, so the order of the
// table matters.
struct Side {
    Vector3 direction;
    Vector3 offset;
};

// Left, right, forward and back, in the order they are probed.
constexpr Side Sides[] = {
    {{-1.0F, 0.0F, 0.0F}, {0.0F, 0.0F, -1.1F}},
    {{1.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 1.1F}},
    {{0.0F, 0.0F, 1.0F}, {-1.1F, 0.0F, 0.0F}},
    {{0.0F, 0.0F, -1.0F}, {1.1F, 0.0F, 0.0F}},
};

int CountOf(int sideClass, std::initializer_list<int> sides)
{
    int count = 0;
    for (const int side : sides) {
        count += side == sideClass ? 1 : 0;
    }
    return count;
}

std::string SpawnData(std::string_view head, int back, int forward, int left, int right)
{
    return std::string(head) + std::to_string(back) + " Forward = " + std::to_string(forward) +
           " Left = " + std::to_string(left) + " Right = " + std::to_string(right);
}

} // namespace

const ComponentType& RoomSpawner2::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<RoomSpawner2>("RoomSpawner2").Method("Spawn", &RoomSpawner2::Spawn);
    return type;
}

void RoomSpawner2::VisitFields(FieldVisitor& fields)
{
    fields.Field("Rooms", Rooms);
    fields.Field("roomTemplates", roomTemplates);
    fields.Field("rand", rand);
    fields.Field("spawned", spawned);
    fields.Field("containment", containment);
    fields.Field("SpaceAmount", SpaceAmount);
    fields.Field("WallAmount", WallAmount);
    fields.Field("DoorAmount", DoorAmount);
    fields.Field("SpaceAmountR", SpaceAmountR);
    fields.Field("WallAmountR", WallAmountR);
    fields.Field("DoorAmountR", DoorAmountR);
    fields.Field("HL", HL);
    fields.Field("HR", HR);
    fields.Field("HF", HF);
    fields.Field("HB", HB);
    fields.Field("HL_R", HL_R);
    fields.Field("HR_R", HR_R);
    fields.Field("HF_R", HF_R);
    fields.Field("HB_R", HB_R);
}

void RoomSpawner2::Start()
{
    roomTemplates = RoomTemplates::instance;
    Invoke("Spawn", SpawnDelay);
}

void RoomSpawner2::Spawn()
{
    if (Rooms.empty()) {
        Log::Warning("RoomSpawner2: no rooms to draw from at " + gameObject().name());
        return;
    }
    // The same room may come up again, and a draw whose template is missing also uses up one of
    // the 100.
    for (int draw = 0; draw < MaxDraws; ++draw) {
        if (Attempt()) {
            return;
        }
    }
    Log::Warning("RoomSpawner2: no room fits at " + gameObject().name() + " after " + std::to_string(MaxDraws) +
                 " draws");
}

void RoomSpawner2::RESET(GameObject& room)
{
    // The old room's colliders have to be off before Spawn probes, or the rays would take it for
    // part of the surroundings.
    Remove(room);
    Spawn();
}

bool RoomSpawner2::Attempt()
{
    const int index = Random::Range(0, static_cast<int>(Rooms.size()));
    // This has to come before Instantiate: both probings start at the same point, so these rays
    // would otherwise meet the new room's walls.
    ProbeSurroundings();
    Log::Info("STARTING SPAWN TEST.Spawning ROOM ARRAY: " + std::to_string(index));
    const GameObject* original = scenes().FindTemplate(Rooms[static_cast<std::size_t>(index)].name);
    if (original == nullptr) {
        Log::Error("RoomSpawner2: no room template \"" + Rooms[static_cast<std::size_t>(index)].name + "\"");
        return false;
    }
    GameObject& room = scenes().Instantiate(*original, transform().position(), transform().rotation());
    Log::Info("Spawning:" + room.name());
    Log::Info(ClassesLegend);
    Log::Info(SpawnData("SPAWN DATA:  Back = ", HB, HF, HL, HR));
    ProbeRoom();
    Log::Info(ClassesLegend);
    Log::Info(SpawnData("SPAWN DATA FOR NEW ROOM:  Back = ", HB_R, HF_R, HL_R, HR_R));
    Log::Info("DoorAmount: " + std::to_string(DoorAmount) + std::to_string(DoorAmountR));
    // A turn moves doors but adds none, so a room with too few can go at once. With doors around
    // the spot on the left and in front, DoorAmount is 2, and a room with one door is removed
    // without being turned.
    if (DoorAmountR < DoorAmount) {
        Remove(room);
        return false;
    }
    if (DoorsMatch()) {
        Log::Info("Pass for: " + room.name());
        return true;
    }
    Log::Info("Rotate for: " + room.name());
    if (TurnUntilDoorsMatch(room)) {
        Log::Info("Pass for: " + room.name());
        return true;
    }
    Remove(room);
    return false;
}

void RoomSpawner2::ProbeSurroundings()
{
    HL = Probe(Sides[0].direction, Sides[0].offset, SurroundingsRange);
    HR = Probe(Sides[1].direction, Sides[1].offset, SurroundingsRange);
    HF = Probe(Sides[2].direction, Sides[2].offset, SurroundingsRange);
    HB = Probe(Sides[3].direction, Sides[3].offset, SurroundingsRange);
    Log::Info("STARTING CONFIG CALCULATION ONE.");
    DoorAmount = CountOf(Door, {HL, HR, HF, HB});
    SpaceAmount += CountOf(Empty, {HL, HR, HF, HB});
    WallAmount += CountOf(Wall, {HL, HR, HF, HB});
}

void RoomSpawner2::ProbeRoom()
{
    HL_R = Probe(Sides[0].direction, Sides[0].offset, RoomRange);
    HR_R = Probe(Sides[1].direction, Sides[1].offset, RoomRange);
    HF_R = Probe(Sides[2].direction, Sides[2].offset, RoomRange);
    HB_R = Probe(Sides[3].direction, Sides[3].offset, RoomRange);
    DoorAmountR = CountOf(Door, {HL_R, HR_R, HF_R, HB_R});
    SpaceAmountR += CountOf(Empty, {HL_R, HR_R, HF_R, HB_R});
    WallAmountR += CountOf(Wall, {HL_R, HR_R, HF_R, HB_R});
}

// The line beside the centre meeting nothing means open space; when it meets something, the centre line tells
// a wall (it meets something too) from a door (it passes through an opening).
int RoomSpawner2::Probe(const Vector3& direction, const Vector3& offset, float range) const
{
    const Physics* physics = scenes().services().Find<Physics>();
    // Without physics all four sides read as empty: DoorAmount is 0, no side asks for a door, and
    // the first room whose template is found stays.
    if (physics == nullptr) {
        return Empty;
    }
    const Vector3 origin = transform().position() + Vector3(0.0F, ProbeHeight, 0.0F);
    if (!physics->Raycast(origin + offset, direction, range)) {
        return Empty;
    }
    const auto centre = physics->Raycast(origin, direction, range);
    if (!centre) {
        return Door;
    }
    if (const Collider* hit = centre->collider.Get()) {
        Log::Info(hit->gameObject().name());
    }
    return Wall;
}

bool RoomSpawner2::DoorsMatch() const
{
    // The test runs one way: HL = 2 needs HL_R = 2, while a room door that faces a wall or open
    // space does not count against the room.
    return (HL != Door || HL_R == Door) && (HR != Door || HR_R == Door) && (HF != Door || HF_R == Door) &&
           (HB != Door || HB_R == Door);
}

bool RoomSpawner2::TurnUntilDoorsMatch(GameObject& room)
{
    // Attempt has already tested the room as placed, so three quarter turns cover the other
    // stances. The probed sides are fixed world directions, so the _R fields are stale after a
    // turn until ProbeRoom runs again. After a failure the room is left turned for the caller to
    // remove.
    for (int turn = 0; turn < MaxTurns; ++turn) {
        room.transform().Rotate({0.0F, QuarterTurn, 0.0F});
        ProbeRoom();
        if (DoorsMatch()) {
            return true;
        }
    }
    return false;
}

void RoomSpawner2::Remove(GameObject& room) const
{
    // Spawn may draw again within the same frame, while this room still exists, so its colliders
    // must not stop the next rays.
    for (Collider* collider : room.GetComponentsInChildren<Collider>(true)) {
        collider->SetEnabled(false);
    }
    scenes().Destroy(room);
}

} // namespace facility
