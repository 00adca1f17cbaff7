/*
 * Looks after a placed room: it reads the room's turn at the start, scatters floor decals later
 * and repairs overlaps on request. The repair needs the box from UpdateBounds, because Overlapping
 * answers false without one. OverlapCheck tries a half turn in place for straight rooms, then
 * swaps with similar rooms, and Overlapping judges each move by where the room then stands. A
 * failed move is undone before the next is tried, so the room ends either clear of overlaps or
 * back where it was.
 */
#include "game/facility/Rooms.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/physics/Physics.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomDecals.hpp"
#include "game/facility/RoomVolumes.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility {

namespace {

constexpr double DecalDelay = 10.0;
constexpr float DecalHeight = 0.05F;
constexpr float BoundsShrink = 0.9F;
constexpr float OverlapShrink = 0.9F;
// Enough for the walls of the few rooms a room's box can touch, and their boxes.
constexpr std::size_t OverlapCapacity = 512;
// Rooms the own overlap test never reports as in the way.
constexpr std::string_view NeverInTheWay[] = {"room3storage", "room049", "exit1", "gateaentrance", "room2tunnel"};
// Rooms the own repair leaves alone, and those it never swaps with.
constexpr std::string_view NeverRepaired[] = {"start",         "checkpoint1", "checkpoint2", "exit1",
                                              "gateaentrance", "room049",     "room2tunnel", "room3storage"};
constexpr std::string_view NeverSwapped[] = {"start", "checkpoint1", "checkpoint2"};

bool Holds(std::span<const std::string_view> names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A room with an empty zone list counts as zone 0, so the partner test in OverlapCheck can compare
// it without reading past the end.
int FirstZone(const Rooms& room) { return room.zone.empty() ? 0 : room.zone[0]; }

} // namespace

const ComponentType& Rooms::StaticType()
{
    // Start passes the same string to Invoke, so the two have to agree.
    static const ComponentType type = ComponentType::Define<Rooms>("Rooms").Method("spawnSprite", &Rooms::spawnSprite);
    return type;
}

void Rooms::VisitFields(FieldVisitor& fields)
{
    fields.Field("roomName", roomName);
    fields.Field("zone", zone);
    fields.Field("x", x);
    fields.Field("y", y);
    fields.Field("z", z);
    fields.Field("angle", angle);
    fields.Field("Shape", Shape);
    fields.Field("Commonness", Commonness);
    fields.Field("Large", Large);
    fields.Field("spawnOnce", spawnOnce);
    fields.Field("DisableOverlapCheck", DisableOverlapCheck);
    fields.Field("fullDisableOverlapCheck", fullDisableOverlapCheck);
    fields.Field("obj", obj);
    fields.Field("bCollider", bCollider);
    fields.Field("teleportedRooms", teleportedRooms);
    fields.Field("spawnSprites", spawnSprites);
    fields.Field("maxSpawnX", maxSpawnX);
    fields.Field("maxSpawnZ", maxSpawnZ);
}

void Rooms::Start()
{
    angle = NormalisedAngle(transform().localEulerAngles().y);
    // A room without a LevelObject keeps the decal settings it already has.
    if (const auto* level = GetComponent<LevelObject>()) {
        spawnSprites = level->spawnSprites;
        maxSpawnX = level->maxSpawnX;
        maxSpawnZ = level->maxSpawnZ;
    }
    if (spawnSprites) {
        Invoke("spawnSprite", DecalDelay);
    }
}

int Rooms::NormalisedAngle(float yaw)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 by the addition
    // below.
    double degrees = std::fmod(static_cast<double>(yaw), 360.0);
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    // A turn read back as 89.9999 or 359.9996 is a whole turn that lost its last bits in the rotation.
    const double rounded = std::round(degrees * 1000.0) / 1000.0;
    // Rounding can reach 360 itself: 359.9996 becomes 360.0, and the remainder brings it back to
    // 0. Without the rounding, 89.9999 would be floored to 89.
    const int whole = static_cast<int>(std::floor(rounded)) % 360;
    // Whole degrees one off a right angle snap to it, so 91.7 is floored to 91 and gives 90, while
    // 92 stays 92.
    switch (whole) {
    case 1:
    case 359:
        return 0;
    case 89:
    case 91:
        return 90;
    case 179:
    case 181:
        return 180;
    case 269:
    case 271:
        return 270;
    default:
        return whole;
    }
}

void Rooms::spawnSprite()
{
    RoomTemplates* hub = RoomTemplates::instance.Get();
    const GameObject* decal = hub != nullptr ? scenes().FindTemplate(hub->roomSprite.name) : nullptr;
    // A missing hub also leaves decal null, so hub can be used without a further test below.
    if (decal == nullptr) {
        return;
    }
    LayDecals(hub->roomSprites, *decal);
}

void Rooms::LayDecals(std::span<const std::string> spriteNames, const GameObject& decalTemplate)
{
    // The plan depends on the angle read in Start and on the spawn limits, so both have to be set
    // before this runs.
    const DecalArea area{Shape, angle, maxSpawnX, maxSpawnZ};
    const Vector3 centre = transform().position();
    // Decals are cosmetic: they draw from their own stream so the facility of a seed never depends on them.
    const std::vector<RoomDecal> decals = PlanRoomDecals(area, spriteNames, Random::Cosmetic().Source());
    for (const RoomDecal& decal : decals) {
        const Vector3 at = centre + Vector3(static_cast<float>(decal.dx), DecalHeight, static_cast<float>(decal.dz));
        GameObject& copy = scenes().Instantiate(decalTemplate, at, IdentityRotation());
        // A single decal also finds a switched-off renderer; a pair shows on active ones only.
        ShowDecalSprite(copy, spriteNames[decal.sprite], decals.size() == 1);
        copy.SetTag("RoomSprite");
        copy.transform().SetLocalScale(Vector3(decal.scale));
    }
}

void Rooms::UpdateBounds()
{
    if (bCollider) {
        return;
    }
    Transform& own = transform();
    const Quaternion turned = own.rotation();
    // World bounds are aligned to the world axes, so a room standing at 45 degrees would measure
    // too wide. It is measured unturned, which also makes the centre minus the position a local
    // offset, and the box then turns with the room once the rotation is put back.
    own.SetRotation(IdentityRotation());
    const Bounds meshes = MeshRendererBounds(gameObject()).value_or(Bounds());
    auto& box = gameObject().AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter(meshes.Center() - own.position());
    box.SetSize(meshes.Size() * BoundsShrink);
    bCollider = box;
    own.SetRotation(turned);
}

void Rooms::RemoveBounds()
{
    if (BoxCollider* box = bCollider.Get()) {
        scenes().Destroy(*box);
    }
}

bool Rooms::Overlapping() const
{
    const BoxCollider* box = bCollider.Get();
    const Physics* physics = scenes().services().Find<Physics>();
    if (box == nullptr || physics == nullptr) {
        return false;
    }
    const Transform& own = transform();
    std::vector<Handle<Collider>> found(OverlapCapacity);
    // The size is halved because the query takes half extents. Both shrink factors apply: meshes
    // 20 wide give a box of 18 and a tested width of 16.2, so a half extent of 8.1. Neighbours
    // that merely touch therefore do not count. The boxes are triggers, so the query has to
    // include triggers to find them.
    const std::size_t count =
        physics->OverlapBox(own.TransformPoint(box->center()), box->size() * 0.5F * OverlapShrink, own.rotation(),
                            found, DefaultRaycastLayers, TriggerInteraction::Collide);
    for (std::size_t i = 0; i < count; ++i) {
        const Collider* collider = found[i].Get();
        // Rooms is looked for on the collider's own object, so a wall collider on a child object
        // does not count as a room. The query can also return this room's own box, hence the test
        // against this.
        const Rooms* other = collider != nullptr ? collider->GetComponent<Rooms>() : nullptr;
        if (other != nullptr && other != this && !Holds(NeverInTheWay, other->roomName)) {
            return true;
        }
    }
    return false;
}

void Rooms::OverlapCheck()
{
    if (Holds(NeverRepaired, roomName) || !Overlapping()) {
        return;
    }
    Log::Info("DETECTED OVERLAP: " + roomName);
    if (Shape == ROOM2) {
        Log::Info("TRYING TO ROTATE ROOM!");
        if (TriesTurnAround()) {
            Log::Info("ROTATION SUCCESSFULL");
            return;
        }
        Log::Info("ROTATION FAILED, RETURN!");
    }
    Log::Info("TRYING TO TELEPORT ROOM!");
    for (Rooms* other : scenes().FindObjectsOfType<Rooms>()) {
        // Partners share the shape and the first zone entry, so a swap leaves each place with a
        // room of the same kind. The names in NeverSwapped keep their places.
        const bool partner = other != this && !Holds(NeverSwapped, other->roomName) && other->Shape == Shape &&
                             FirstZone(*other) == FirstZone(*this);
        if (partner && TriesPlaceOf(*other)) {
            return;
        }
    }
}

void Rooms::TurnAround() { transform().Rotate({0.0F, 180.0F, 0.0F}); }

void Rooms::SwapPlaces(Rooms& other)
{
    Transform& own = transform();
    Transform& theirs = other.transform();
    // The pose is saved first because the next lines overwrite it. A second call with the same
    // room undoes the first.
    const Vector3 position = own.position();
    const Quaternion rotation = own.rotation();
    own.SetPosition(theirs.position());
    own.SetRotation(theirs.rotation());
    theirs.SetPosition(position);
    theirs.SetRotation(rotation);
}

// Kept when it helps, turned back when it does not.
bool Rooms::TriesTurnAround()
{
    TurnAround();
    if (!Overlapping()) {
        return true;
    }
    // Two half turns make a full one, so this brings back the earlier stance.
    TurnAround();
    return false;
}

// Kept when the place helps, in either turn for a straight room; otherwise both rooms go back exactly.
bool Rooms::TriesPlaceOf(Rooms& other)
{
    SwapPlaces(other);
    if (!Overlapping()) {
        return true;
    }
    Log::Info("TELEPORT FAILED");
    if (Shape == ROOM2) {
        if (TriesTurnAround()) {
            Log::Info("TELEPORT,ROTATION SUCCESSFULL!");
            return true;
        }
        Log::Info("TELEPORT,ROTATION FAILED, RETURN!");
    }
    // A failed TriesTurnAround has already undone its half turn, so each room gets its own
    // rotation back here.
    SwapPlaces(other);
    return false;
}

void Rooms::LinkPlaceholder(Rooms& held, Rooms& placed, const std::string& roomName)
{
    // Data flows both ways: with held at x = 3 and z = 5, placed takes that cell, while held takes
    // the shape fields from placed. The zone of held is not touched, so it still carries its row's
    // zone.
    held.roomName = roomName;
    placed.x = held.x;
    placed.y = held.y;
    placed.z = held.z;
    held.Shape = placed.Shape;
    held.Commonness = placed.Commonness;
    held.Large = placed.Large;
    held.DisableOverlapCheck = placed.DisableOverlapCheck;
}

} // namespace facility
