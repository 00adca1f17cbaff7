#pragma once

#include <string>

namespace facility {

// A door as the hub's tap sees it (`DoorScript`, with its `Elevator` when it has one).
class TapDoor {
public:
    virtual ~TapDoor() = default;

    // `keyCode`: "" for none, "AccessCode", "MTCode" or the code itself.
    [[nodiscard]] virtual std::string DoorCode() const = 0;
    // `key`: the keycard level it needs, 0 for none.
    [[nodiscard]] virtual int KeyLevel() const = 0;
    [[nodiscard]] virtual bool IsOpened() const = 0;
    [[nodiscard]] virtual bool hasElevator() const = 0;
    // Above 0 while the elevator's cabin travels.
    [[nodiscard]] virtual float elevatorTimer() const = 0;
    // The floor the elevator's cabin stands at.
    [[nodiscard]] virtual int elevatorFloor() const = 0;
    // `vyr` on: an entity's or the system's use, without checks; off: the player's use with every check.
    virtual void UseDoor(bool vyr, bool vyr173opens) = 0;
};

} // namespace facility
