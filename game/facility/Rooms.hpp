#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class BoxCollider;

// The component of every room template and every placed room: what the rest of the game knows of a room. It
// holds the room's identity, the zones it belongs to, its grid cell, its turn, its shape and its weight in the
// random pick; it scatters a few floor decals once the room has stood for 10 s, and wraps the room's visible
// geometry in a box on the generator's request.
class Rooms final : public Behaviour {
    FACILITY_COMPONENT(Rooms)

    // The room's identity; level builders find templates by it, spaces removed and case ignored.
    std::string roomName;
    // On a template the zone numbers (1 to 3) it may be picked for, the rest 0; a placed room keeps it, and a
    // placeholder carries its row's zone in entry 0.
    std::vector<int> zone = std::vector<int>(4, 0);
    // Grid column, height level (always 0) and row.
    int x = 0;
    int y = 0;
    int z = 0;
    // Turn about the vertical axis in degrees.
    int angle = 0;
    int Shape = 0;
    int Commonness = 0;
    bool Large = false;
    // Never picked at random; placed only where its name is asked for.
    bool spawnOnce = false;
    // Counts when both rooms of a pair have it.
    bool DisableOverlapCheck = false;
    // Counts when either room of a pair has it.
    bool fullDisableOverlapCheck = false;
    Handle<GameObject> obj;
    // The box UpdateBounds built around the room's geometry, until the generator removes it. It is a trigger,
    // so it never pushes what lies in the room.
    Handle<BoxCollider> bCollider;
    std::vector<Handle<Rooms>> teleportedRooms;
    // Copied from the room's LevelObject at start: lay floor decals within ±maxSpawnX by ±maxSpawnZ.
    bool spawnSprites = false;
    int maxSpawnX = 0;
    int maxSpawnZ = 0;

    void VisitFields(FieldVisitor& fields) override;

    void Start() override;

    // Lays one or two floor decals around the room; called by name 10 s after the start.
    void spawnSprite();
    // Lays one or two copies of the decal template at the top of the scene, tagged "RoomSprite", each showing
    // one of the sprites.
    void LayDecals(std::span<const std::string> spriteNames, const GameObject& decalTemplate);
    // Wraps the renderers of the room's "Mesh" object in one box, 0.9 of their size; once only.
    void UpdateBounds();
    // Destroys the box UpdateBounds built, if it stands.
    void RemoveBounds();
    // The room's own overlap test: a box of 0.9 times the room's box, turned with the room, meets the box of
    // another room that may be moved. False without a box.
    [[nodiscard]] bool Overlapping() const;
    // The room's own repair of an overlap: a straight room first tries the opposite turn, then the room tries
    // the places of the other rooms of its shape and zone, a straight one in both turns. A room that nothing
    // helps stays where it stood.
    void OverlapCheck();

    // The turn the start reads from a yaw in degrees: floored after rounding to a thousandth of a degree,
    // with near-right angles snapped.
    static int NormalisedAngle(float yaw);
    // A room placed below its placeholder: the room takes the placeholder's grid cell, the placeholder the room's
    // name (its tag) and shape fields, so searches over placeholders see the room they hold.
    static void LinkPlaceholder(Rooms& held, Rooms& placed, const std::string& roomName);

private:
    void TurnAround();
    // Exchanges this room's position and rotation with the other room's.
    void SwapPlaces(Rooms& other);
    [[nodiscard]] bool TriesTurnAround();
    [[nodiscard]] bool TriesPlaceOf(Rooms& other);
};

} // namespace facility
