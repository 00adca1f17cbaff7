#pragma once

#include <string>

namespace facility {

class Transform;

// The networked identity of a room placeholder (`NetworkedRoomObject`): what a joining client asks the host for to
// build the room behind the placeholder. The level build names the room and then points at it once it stands.
class NetworkedRoomIdentity {
public:
    virtual ~NetworkedRoomIdentity() = default;

    // `roomName`: the room asked for.
    virtual void SetRoomName(const std::string& roomName) = 0;
    // `room`: the room placed below the placeholder.
    virtual void SetRoom(Transform& room) = 0;
};

} // namespace facility
