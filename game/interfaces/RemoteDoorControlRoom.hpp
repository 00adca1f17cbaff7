#pragma once

namespace facility {

// The room of the remote door control (`room079`), found by type with inactive objects included. While a level
// holds one, its lever, not the gate buttons, decides whether the gate containment doors are powered.
class RemoteDoorControlRoom {
public:
    virtual ~RemoteDoorControlRoom() = default;

    // The remote-door-control lever was pulled; `enable` is the new `RoomTemplates.RDCEnabled`.
    virtual void ChangeRDState(bool enable) = 0;
};

} // namespace facility
