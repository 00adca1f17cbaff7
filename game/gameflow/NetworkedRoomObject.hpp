#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/net/NetworkBehaviour.hpp"
#include "game/interfaces/DoorRelay.hpp"
#include "game/interfaces/NetworkedRoomIdentity.hpp"

namespace facility {

class DoorScript;
class GameObject;

// The networked side of a room placeholder. A joining client's copy asks the host for the room behind it and
// builds that room from its own template registry; afterwards the placeholder relays the state of the doors
// inside the room between the peers, on the host too. A door is known by its index among the doors below the
// room, in hierarchy order with hidden doors included, which is the same on both peers.
class NetworkedRoomObject final : public NetworkBehaviour, public NetworkedRoomIdentity, public DoorRelay {
    FACILITY_COMPONENT(NetworkedRoomObject)

    struct RoomDoorData {
        Handle<DoorScript> door;
        std::int32_t uID = 0;
    };

    std::string roomName;
    Handle<Transform> room;
    std::vector<RoomDoorData> doors;

    // The level build on the host.
    void SetRoomName(const std::string& name) override { roomName = name; }
    void SetRoom(Transform& placed) override;

    void SendToServer(DoorScript& d) override;
    void SendToClients(DoorScript& d) override;
    // Registers the doors below the room and makes this placeholder their relay.
    void Run();

    // The calls; each takes the sender first.
    void GetDataServerRpc(ClientId sender, std::uint64_t claimedId);
    void SendToClientStartDataClientRpc(ClientId sender, std::string nm, Vector3 pos, Vector3 rot);
    void ServerRec(ClientId sender, std::int32_t uId, bool opened, bool secOpened);
    void ClientRec(ClientId sender, std::int32_t uId, bool opened, bool secOpened);

    // The room template a client may build for a received name: every "(Clone)" removed, found in the registry
    // ignoring case, and a room (it carries `Rooms`); none otherwise.
    [[nodiscard]] static GameObject* RoomTemplateFor(const std::string& nm);

protected:
    void Start() override;
    void DeclareRemoteCalls(RemoteCalls& calls) override;

private:
    [[nodiscard]] std::optional<std::int32_t> KeyOf(const DoorScript& d) const;
    [[nodiscard]] bool HasDoor(std::int32_t uId) const;
    [[nodiscard]] ClientId OwnClientId() const;
    [[nodiscard]] bool FromRemoteClient(ClientId sender) const;
    void SendDoorStates(const char* call, DoorScript& d, bool toServer);
    void PutUnderMapRoot();
    // `reason`: the fixed kind of the problem; `line` is logged in its place.
    void Drop(ClientId sender, std::string_view reason, const std::string& line) const;
};

} // namespace facility
