#pragma once

namespace facility {

// A door as the game start shares it with a joining player (`DoorScript`), found by type.
class SharedDoor {
public:
    virtual ~SharedDoor() = default;

    // The door sends its state through a room's relay; the room sends it when its client asks for the room.
    [[nodiscard]] virtual bool HasRelay() const = 0;
    // Host: the door's state and its paired leaf's to every peer (`SendToAll`).
    virtual void SendToAll() = 0;
};

} // namespace facility
