#pragma once

#include <optional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

// Room culling on a room's entry volume: only the room the player stands in and its four grid neighbours stay
// active. Each volume learns its room and the neighbours once the level stands; while the player is inside it,
// it refreshes the set of active rooms once a second. Anything that moves the player straight into a room
// switches that room on through `originalObject`; the next refresh of its volume brings the neighbours.
class RoomCullingMap;

class RoomSHOpt final : public Behaviour {
    FACILITY_COMPONENT(RoomSHOpt)

    // The rooms one cell toward -x, +x, -z and +z; an entry stays empty at the edge of the grid.
    std::vector<Handle<GameObject>> nearRooms = std::vector<Handle<GameObject>>(4);
    // The room object this volume belongs to.
    Handle<GameObject> originalObject;
    bool isHere = false;
    // The body that last entered as the player.
    Handle<GameObject> player;

    static constexpr float FirstRefreshDelay = 0.25F;
    static constexpr float RefreshPeriod = 1.0F;

    void VisitFields(FieldVisitor& fields) override;

    // Once per level, after the level stands: finds the room and its neighbours, writes every room's culling
    // cell, and keeps the room active only when the player stands in this volume.
    void waitforgeneration();
    // The same for one volume of many set up together: `map` finds the rooms and the player once for all.
    void waitforgeneration(RoomCullingMap& map);
    // Switches off the rooms the last refresh kept that are neither this room nor its neighbours, and switches
    // on the neighbours.
    void updRooms();

    // The culling cell of a world position: x and z over the grid cell size, truncated toward zero.
    static int CullingCell(float coordinate);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void FindRoom();
    void FindNeighbours(RoomCullingMap& map);
    // This volume's box and the body's character controller overlap; nothing when either is missing.
    [[nodiscard]] std::optional<bool> Holds(const GameObject* body) const;
    [[nodiscard]] bool IsNear(const GameObject* room) const;
    void Refresh(std::vector<Handle<GameObject>>& kept);

    bool reportedNoHub = false;
};

} // namespace facility
