#pragma once

namespace facility {

class VYRLoading;

// The door spawner on the loading screen's object (`DoorSpawner`).
class DoorPlacement {
public:
    virtual ~DoorPlacement() = default;

    // New game: places the doors step by step, adds 10 per step, then sets DoorsSpawned and calls next.
    virtual void SpawnDoors(VYRLoading& loading) = 0;
    // Restored game: places the doors and closes the loading screen.
    virtual void SpawnDoorsLoad(VYRLoading& loading) = 0;
};

} // namespace facility
