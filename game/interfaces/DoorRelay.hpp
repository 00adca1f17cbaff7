#pragma once

namespace facility {

class DoorScript;

// The relay of the doors inside a room shared with the other player (`NetworkedRoomObject`, on the room's
// placeholder): a door set to it sends its state through the room instead of through its own calls.
class DoorRelay {
public:
    virtual ~DoorRelay() = default;

    // A client's side of a door use: the door and its paired leaf as this device left them, to the host.
    virtual void SendToServer(DoorScript& d) = 0;
    // The host's side: the same state to every peer.
    virtual void SendToClients(DoorScript& d) = 0;
};

} // namespace facility
