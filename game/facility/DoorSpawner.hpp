#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "game/interfaces/DoorPlacement.hpp"

namespace facility {

class DoorScript;
class VYRLoading;

// Puts a networked door on every door point of the level once the rooms, the player and the first entities
// stand: the first kind on the points tagged "Door1Spawn" (one in ten of them opened), the second on those
// tagged "Door2Spawn"; then it removes the temporary walkable surfaces, lets every door resolve a twin at the
// same spot, spawns the doors on the network and hands back to the loading screen. Each step runs one frame
// after the one before. In its load mode it finishes a restored game and closes the loading screen itself.
// It lives on the loading screen's object.
class DoorSpawner final : public Behaviour, public DoorPlacement {
    FACILITY_COMPONENT(DoorSpawner)

    TemplateRef Door1;
    TemplateRef Door2;
    std::vector<Handle<DoorScript>> doors;
    bool needSpawn = false;
    Handle<VYRLoading> vyrloading;

    void VisitFields(FieldVisitor& fields) override;

    void SpawnDoors();
    void SpawnDoorsLoad();
    // The loading screen's calls.
    void SpawnDoors(VYRLoading& loading) override;
    void SpawnDoorsLoad(VYRLoading& loading) override;

    [[nodiscard]] bool running() const { return runActive; }

private:
    struct DoorPoints {
        std::vector<Handle<GameObject>> first;
        std::vector<Handle<GameObject>> second;
    };

    Routine Run(bool load);
    [[nodiscard]] DoorPoints Collect() const;
    DoorScript* Place(const TemplateRef& door, const GameObject& point);
    void RemoveWalkableSurfaces();
    void SpawnOnNetwork();
    void FinishRestoredGame();
    void Report(float progress);

    bool runActive = false;
};

} // namespace facility
