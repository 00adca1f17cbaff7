/*
 * Builds the host's rooms again on a joined client and then keeps the doors inside them in step. A
 * client's placeholder asks in Start; the host answers with the room's name, position and angles,
 * then with one state for each door. The client instantiates its own template under that name and
 * numbers the doors in Run, which has to happen before a door state can find its door. On the
 * host, SetRoom leads to the same numbering. A client's door change goes through ServerRec to the
 * host and on through ClientRec, while a change on the host goes straight to ClientRec.
 */
#include "game/gameflow/NetworkedRoomObject.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Text.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/RateLimitedWarnings.hpp"
#include "engine/services/net/RemoteCalls.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/CloneName.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

namespace {

constexpr std::string_view SendLine = "send request from: ";
constexpr std::string_view GotLine = "got request from: ";
// Where a received room may stand: the level's grid and well beyond it, as the session's poses.
constexpr float WorldExtent = 10240.0F;

// The other peer can make these at will: each reason is logged whole once a second, the rest counted.
RateLimitedWarnings& Drops()
{
    // One limiter serves all the placeholders, so bad calls spread over many rooms are still held
    // back together.
    static RateLimitedWarnings drops;
    return drops;
}

// Infinity and NaN are refused, and the limit itself is still inside: 10240 passes on an axis,
// 10241 does not. The same test is used for received angles.
bool InWorld(const Vector3& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
           std::abs(value.x) <= WorldExtent && std::abs(value.y) <= WorldExtent && std::abs(value.z) <= WorldExtent;
}

// Angles go over the wire in whole degrees. A turn that comes back from the quaternion as 89.99 is
// sent as 90, so cutting it to an integer on the client gives 90 and not 89.
Vector3 RoundedEuler(const Quaternion& rotation)
{
    const Vector3 angles = EulerAngles(rotation);
    return {RoundHalfEven(angles.x), RoundHalfEven(angles.y), RoundHalfEven(angles.z)};
}

} // namespace

const ComponentType& NetworkedRoomObject::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<NetworkedRoomObject>("NetworkedRoomObject").Method("Run", &NetworkedRoomObject::Run);
    return type;
}

void NetworkedRoomObject::DeclareRemoteCalls(RemoteCalls& calls)
{
    // These names are the link between the peers: the strings passed to CallServer, CallClient and
    // CallEveryone below must match them, and the arguments passed there must fit the parameters
    // after the sender.
    calls.ToServer("GetDataServerRpc", &NetworkedRoomObject::GetDataServerRpc);
    calls.ToClients("SendToClientStartDataClientRpc", &NetworkedRoomObject::SendToClientStartDataClientRpc);
    calls.ToServer("ServerRec", &NetworkedRoomObject::ServerRec);
    calls.ToClients("ClientRec", &NetworkedRoomObject::ClientRec);
}

ClientId NetworkedRoomObject::OwnClientId() const
{
    const NetworkModule* network = scenes().services().Find<NetworkModule>();
    // Without a network module this peer counts as the host.
    return network != nullptr ? network->LocalClientId() : kHostClientId;
}

// The host takes a client's calls only from the one client it let in; its own calls it never makes to itself.
bool NetworkedRoomObject::FromRemoteClient(ClientId sender) const
{
    const NetworkModule* network = scenes().services().Find<NetworkModule>();
    // The host's id is refused before the list is read, so it does not matter whether the list
    // contains it.
    if (network == nullptr || !network->IsServer() || sender == kHostClientId) {
        return false;
    }
    const std::vector<ClientId> clients = network->ConnectedClientIds();
    return std::find(clients.begin(), clients.end(), sender) != clients.end();
}

void NetworkedRoomObject::Drop(ClientId sender, std::string_view reason, const std::string& line) const
{
    const std::string from = sender == kHostClientId ? "the host" : "client " + std::to_string(sender);
    // The sender and the fixed reason stay the same from call to call; the object's name and the
    // ids vary and so belong in the last text. Real time is used because game time may stand still
    // in a pause.
    Drops().Warn("room calls from " + from, reason, "NetworkedRoomObject '" + name() + "': " + line,
                 scenes().time().realtimeSinceStartup());
}

// A client's copy

void NetworkedRoomObject::Start()
{
    // Both tests are needed because a host can be client and server at once; its room comes
    // through SetRoom instead of a request.
    if (!IsClient() || IsServer()) {
        return;
    }
    // The move comes before the request, since the answer builds the room as a child of this
    // object.
    PutUnderMapRoot();
    const ClientId self = OwnClientId();
    Log::Info(std::string(SendLine) + std::to_string(self));
    (void)CallServer("GetDataServerRpc", static_cast<std::uint64_t>(self));
}

// Culling and the room searches look below the map root only. The host's placeholders gave up their own Rooms
// once the level stood; the copy does so at once, so that searches find the placed room alone.
void NetworkedRoomObject::PutUnderMapRoot()
{
    if (Rooms* own = GetComponent<Rooms>()) {
        scenes().Destroy(*own);
    }
    const MapGenerator* generator = scenes().FindObjectOfType<MapGenerator>(true);
    // The map root is whatever the generator hangs under. Without a generator or a parent for it,
    // the placeholder stays where it is.
    Transform* mapRoot = generator != nullptr ? generator->transform().parent() : nullptr;
    if (mapRoot != nullptr) {
        transform().SetParent(mapRoot, true);
    }
}

// Sends the room first and the door states after it, because the client has no doors to match
// until its room is built. The claimed id is used for the log line alone.
void NetworkedRoomObject::GetDataServerRpc(ClientId sender, std::uint64_t claimedId)
{
    Log::Info(std::string(GotLine) + std::to_string(claimedId));
    // The answer goes to the real sender; the id the caller named is not trusted.
    if (!FromRemoteClient(sender)) {
        Drop(sender, "a room asked for by another than the joined client",
             "GetDataServerRpc from client " + std::to_string(sender) + " dropped: not the joined client");
        return;
    }
    // With no room set, or one destroyed since, the request is logged and the client gets no
    // answer.
    const Transform* placed = room.Get();
    if (placed == nullptr) {
        Drop(sender, "a room asked for that is not placed", "no room to send to client " + std::to_string(sender));
        return;
    }
    (void)CallClient(sender, "SendToClientStartDataClientRpc", placed->gameObject().name(), placed->position(),
                     RoundedEuler(placed->rotation()));
    // The doors of the room as the host has them now, which may differ from the template's.
    for (const RoomDoorData& entry : doors) {
        // A door destroyed since the numbering is skipped but keeps its entry, so the numbers of
        // the doors after it do not shift.
        if (const DoorScript* d = entry.door.Get()) {
            const DoorScript* leaf = d->SecondDoor.Get();
            (void)CallClient(sender, "ClientRec", entry.uID, d->opened, leaf != nullptr && leaf->opened);
        }
    }
}

GameObject* NetworkedRoomObject::RoomTemplateFor(const std::string& nm)
{
    // A received name can thus build nothing but a room, whatever else the registry holds. With no
    // registry the result is none.
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    GameObject* found = registry != nullptr ? registry->GetObject(StripClone(nm)) : nullptr;
    return found != nullptr && found->GetComponent<Rooms>() != nullptr ? found : nullptr;
}

// Each refusal returns before a member is changed, so a later valid answer can still build the
// room.
void NetworkedRoomObject::SendToClientStartDataClientRpc(ClientId /*sender*/, std::string nm, Vector3 pos, Vector3 rot)
{
    Log::Info(std::string(GotLine) + std::to_string(OwnClientId()));
    // A second answer would put another room on top of the first.
    if (room) {
        Drop(kHostClientId, "start data for a built room", "the room was built already; the start data is ignored");
        return;
    }
    if (!InWorld(pos) || !InWorld(rot)) {
        Drop(kHostClientId, "start data outside the world",
             "start data for \"" + EscapeForLog(nm) + "\" dropped: its pose is outside the world");
        return;
    }
    GameObject* original = RoomTemplateFor(nm);
    if (original == nullptr) {
        Drop(kHostClientId, "start data for no room template",
             "start data dropped: \"" + EscapeForLog(nm) + "\" is no room template");
        return;
    }
    roomName = StripClone(nm);
    GameObject& placed = scenes().Instantiate(*original, pos, Euler(rot), transform());
    // The pose is set once more after the parenting, so that the room ends at the host's pose and
    // not at one shifted by the placeholder's own transform.
    placed.transform().SetPosition(pos);
    placed.transform().SetRotation(Euler(rot));
    room = placed.transform();
    if (Rooms* rooms = placed.GetComponent<Rooms>()) {
        // The host has already rounded the angle, so the cut to an integer loses nothing: 270
        // stays 270.
        rooms->angle = static_cast<int>(std::trunc(rot.y));
    }
    // Run reads `room`, so it can only follow the assignment above.
    Run();
}

void NetworkedRoomObject::SetRoom(Transform& placed)
{
    room = placed;
    Run();
}

// Numbers the doors 0, 1, 2 and so on in the order the search returns them. Clearing the list
// first makes the method repeatable: a second run numbers from 0 again instead of appending. With
// no room it leaves the earlier list alone.
void NetworkedRoomObject::Run()
{
    Transform* placed = room.Get();
    if (placed == nullptr) {
        return;
    }
    roomName = placed->gameObject().name();
    doors.clear();
    std::int32_t index = 0;
    for (DoorScript* d : placed->gameObject().GetComponentsInChildren<DoorScript>(true)) {
        // Each door gets a way back to its relay. The class has several bases, so the cast names
        // the Component part, which the handle holds.
        d->roomObject = Handle<Component>(static_cast<Component*>(this));
        doors.push_back({*d, index++});
    }
}

// The relay

std::optional<std::int32_t> NetworkedRoomObject::KeyOf(const DoorScript& d) const
{
    // Doors are compared by identity. One that is not below this room has no number, and
    // SendDoorStates then sends nothing.
    for (const RoomDoorData& entry : doors) {
        if (entry.door.Get() == &d) {
            return entry.uID;
        }
    }
    return std::nullopt;
}

// Asks for the number alone, so a door destroyed since still counts.
bool NetworkedRoomObject::HasDoor(std::int32_t uId) const
{
    return std::any_of(doors.begin(), doors.end(), [uId](const RoomDoorData& entry) { return entry.uID == uId; });
}

void NetworkedRoomObject::SendToServer(DoorScript& d) { SendDoorStates("ServerRec", d, true); }

void NetworkedRoomObject::SendToClients(DoorScript& d) { SendDoorStates("ClientRec", d, false); }

void NetworkedRoomObject::SendDoorStates(const char* call, DoorScript& d, bool toServer)
{
    const std::optional<std::int32_t> key = KeyOf(d);
    // Three cases end here without a log line: a door that is not registered, a placeholder that
    // is not spawned, and a peer other than the server trying to address the clients.
    if (!key || !IsSpawned() || (!toServer && !IsServer())) {
        return;
    }
    Log::Info(std::string(SendLine) + std::to_string(OwnClientId()));
    const DoorScript* leaf = d.SecondDoor.Get();
    // A door without a second leaf sends false for it; the receiver ignores that value if it finds
    // no leaf either.
    const bool secOpened = leaf != nullptr && leaf->opened;
    if (toServer) {
        (void)CallServer(call, *key, d.opened, secOpened);
    } else {
        (void)CallEveryone(call, *key, d.opened, secOpened);
    }
}

// Sets no door itself: after the checks it only passes the state on, and doors take it in
// ClientRec.
void NetworkedRoomObject::ServerRec(ClientId sender, std::int32_t uId, bool opened, bool secOpened)
{
    Log::Info(std::string(GotLine) + std::to_string(OwnClientId()));
    if (!FromRemoteClient(sender)) {
        Drop(sender, "a door state from another than the joined client",
             "ServerRec from client " + std::to_string(sender) + " dropped: not the joined client");
        return;
    }
    // In a room with three doors the numbers 0 to 2 pass, while 3 or -1 is dropped here and not
    // spread to the other peers.
    if (!HasDoor(uId)) {
        Drop(sender, "a door state for no door of the room",
             "ServerRec from client " + std::to_string(sender) + " dropped: no door " + std::to_string(uId) +
                 " in the room");
        return;
    }
    (void)CallEveryone("ClientRec", uId, opened, secOpened);
}

// The call carries the state itself and not a toggle. A number with no door here, or whose door is
// gone, changes nothing and gives no warning.
void NetworkedRoomObject::ClientRec(ClientId /*sender*/, std::int32_t uId, bool opened, bool secOpened)
{
    Log::Info(std::string(GotLine) + std::to_string(OwnClientId()));
    for (const RoomDoorData& entry : doors) {
        DoorScript* d = entry.door.Get();
        if (entry.uID != uId || d == nullptr) {
            continue;
        }
        d->ReceiveRelayed(opened);
        if (DoorScript* leaf = d->SecondDoor.Get()) {
            leaf->ReceiveRelayed(secOpened);
        }
    }
}

} // namespace facility
