/*
 * Runs one peer's side of a host/client session, turning the game's requests into messages and
 * incoming messages into events. Poll is the way in: each transport event goes through
 * HandleTransportEvent, which decodes it, checks its channel and passes it to HandleFromClient or
 * HandleFromHost, whose accepted results update the object table and join the event queue that
 * Poll returns. The way out runs through SendTo, which encodes a message and hands it to the
 * transport. The mode decides what is allowed, and Reset takes it back to Offline when a session
 * ends. Templates and calls are looked up in the registry, so both peers must register them before
 * they are used.
 */
#include "engine/services/net/NetSession.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"

namespace facility {
namespace {

// Used on the receiving side only. Senders name their channel themselves, so a new message type
// must be sent on the channel this returns or the other peer drops it.
NetChannel ChannelOf(const NetMessage& message)
{
    return std::holds_alternative<PoseMessage>(message) ? NetChannel::Unreliable : NetChannel::Reliable;
}

std::string ObjectText(NetObjectId objectId) { return "object " + std::to_string(objectId); }

// A name a peer sent, fit for a log line.
std::string Quoted(std::string_view name) { return "'" + EscapeForLog(name) + "'"; }

// Peers that connected and have not said hello: a real player says it at once, so a silent peer gives up its
// place to a newer one. Kept below what the transport holds, so a newcomer always finds a place.
constexpr std::size_t kMaxGreetingPeers = 2;

// A rotation is sent as a unit quaternion and taken normalised; one far longer is no rotation and would turn
// the interpolation into infinities.
bool IsRotation(const Quaternion& rotation) { return glm::dot(rotation, rotation) <= 2.0F; }

// Unreliable poses may arrive late or twice; only a newer one than the last counts, across wrap-around.
bool IsNewer(std::uint32_t sequence, std::uint32_t last) { return static_cast<std::int32_t>(sequence - last) > 0; }

// Both limits are inclusive: exactly kMaxNetArguments arguments pass, one more fails. Text is
// measured in bytes, so characters that take several bytes reach the limit sooner.
Status CheckArgumentBounds(const std::vector<NetValue>& arguments)
{
    if (arguments.size() > kMaxNetArguments) {
        return Status::Error("more than " + std::to_string(kMaxNetArguments) + " arguments");
    }
    for (const NetValue& argument : arguments) {
        const auto* text = std::get_if<std::string>(&argument);
        if (text != nullptr && text->size() > kMaxNetStringBytes) {
            return Status::Error("an argument is longer than " + std::to_string(kMaxNetStringBytes) + " bytes");
        }
    }
    return Status::Ok();
}

} // namespace

NetSession::NetSession(std::unique_ptr<NetTransport> ownTransport, NetSessionSettings sessionSettings)
    : transport(std::move(ownTransport)), settings(sessionSettings)
{}

NetSession::~NetSession() { Shutdown(); }

Status NetSession::StartHost(std::uint16_t port)
{
    // Connecting counts as running too, so a pending client attempt must fail or be shut down
    // before hosting starts.
    if (mode != Mode::Offline) {
        return Status::Error("The session is already running");
    }
    // The caller reports a failure: whether the game goes on offline or stops is its choice.
    if (Status listening = transport->Listen(port); !listening) {
        return listening;
    }
    // Set only after Listen succeeded: a failed start leaves the session Offline and free to try
    // again.
    mode = Mode::Host;
    localClientId = kHostClientId;
    Log::Info("Hosting on port " + std::to_string(transport->LocalPort()));
    return Status::Ok();
}

// Ok means only that the attempt has begun. The hello goes out when the transport reports the
// connection, and the mode becomes Client when the host's welcome arrives, both during Poll.
Status NetSession::StartClient(const std::string& address, std::uint16_t port)
{
    if (mode != Mode::Offline) {
        return Status::Error("The session is already running");
    }
    // Escaped once here because the text is reused in log lines and in the reason of
    // ConnectFailedEvent; the transport gets the address as typed.
    hostAddress = EscapeForLog(address) + ":" + std::to_string(port);
    if (Status connecting = transport->Connect(address, port); !connecting) {
        Log::Error("Could not connect to " + hostAddress + ": " + connecting.message());
        return connecting;
    }
    mode = Mode::Connecting;
    connectElapsed = 0.0;
    return Status::Ok();
}

// Does nothing when already offline, so the destructor may call it after an explicit shutdown. It
// queues no event of its own; events queued earlier still come out of the next Poll.
void NetSession::Shutdown()
{
    if (mode == Mode::Offline) {
        return;
    }
    transport->Close();
    Reset();
}

// Leaves the event queue alone on purpose: OnHostLost and OnPeerDisconnected queue despawns before
// this runs, and clearing them here would lose them. The registry, the settings and the clock also
// outlive a session.
void NetSession::Reset()
{
    mode = Mode::Offline;
    localClientId = kHostClientId;
    remote.reset();
    greeting.clear();
    refusedPeers.clear();
    objects.clear();
    nextObjectId = 1;
    sentPoseSequence.clear();
    receivedPoseSequence.clear();
}

std::vector<ClientId> NetSession::ConnectedClientIds() const
{
    // A connecting client falls through to the empty list below, since it has no id from the host
    // yet.
    if (mode == Mode::Client) {
        return {localClientId};
    }
    if (mode != Mode::Host) {
        return {};
    }
    std::vector<ClientId> ids{kHostClientId};
    if (remote) {
        ids.push_back(*remote);
    }
    return ids;
}

Result<NetObjectId> NetSession::Spawn(const std::string& templateName, const NetPose& pose,
                                      std::vector<std::uint8_t> spawnState)
{
    return SpawnObject(kHostClientId, false, templateName, pose, std::move(spawnState));
}

Result<NetObjectId> NetSession::SpawnAsPlayerObject(ClientId owner, const std::string& templateName,
                                                    const NetPose& pose, std::vector<std::uint8_t> spawnState)
{
    // A peer that is not the host passes this check, so that SpawnObject can refuse it with the
    // fitting reason if the next check does not stop it first.
    if (IsHost() && owner != kHostClientId && !HasWelcomedClient(owner)) {
        Log::Warning("Player object not spawned: client " + std::to_string(owner) + " is not connected");
        return Result<NetObjectId>::Error("client " + std::to_string(owner) + " is not connected");
    }
    if (PlayerObjectOf(owner)) {
        Log::Warning("Player object not spawned: client " + std::to_string(owner) + " already has one");
        return Result<NetObjectId>::Error("client " + std::to_string(owner) + " already has a player object");
    }
    return SpawnObject(owner, true, templateName, pose, std::move(spawnState));
}

// Shared end of both spawn calls. Every check comes before the id is taken, so a refused spawn
// changes nothing. The host gets the new id as the result and no ObjectSpawnedEvent; only the
// client's HandleSpawn queues one.
Result<NetObjectId> NetSession::SpawnObject(ClientId owner, bool isPlayerObject, const std::string& templateName,
                                            const NetPose& pose, std::vector<std::uint8_t> spawnState)
{
    if (!IsHost()) {
        Log::Warning("Only the host spawns networked objects; '" + templateName + "' was not spawned");
        return Result<NetObjectId>::Error("only the host spawns networked objects");
    }
    if (!registry.IsTemplateKnown(templateName)) {
        Log::Error("'" + templateName + "' is not a networked template; it was not spawned");
        return Result<NetObjectId>::Error("unknown networked template '" + templateName + "'");
    }
    if (spawnState.size() > kMaxNetSpawnStateBytes) {
        Log::Error("The spawn state of '" + templateName + "' is too long; it was not spawned");
        return Result<NetObjectId>::Error("spawn state too long");
    }
    // A client leaves a host that spawns more, so the host spawns no more than a level can hold.
    if (objects.size() >= settings.maxObjects) {
        Log::Error("'" + templateName + "' was not spawned: the session already holds " +
                   std::to_string(settings.maxObjects) + " networked objects");
        return Result<NetObjectId>::Error("too many networked objects");
    }
    // Ids start at 1 and are not handed out again after a despawn, so a late pose for a removed
    // object cannot move a newer one. Id 0 is never given, and HandleSpawn rejects it.
    const NetObjectId objectId = nextObjectId++;
    // The spawn state has been moved into the record, so the message below must be built from the
    // record. The reference holds because map entries stay in place.
    const NetObjectRecord& object =
        objects[objectId] = {objectId, templateName, owner, isPlayerObject, pose, std::move(spawnState)};
    // Without a remote client nothing is sent now; HandleHello sends the whole table to the one
    // that joins later.
    if (remote) {
        SendSpawn(*remote, object);
    }
    return objectId;
}

Status NetSession::Despawn(NetObjectId objectId)
{
    if (!IsHost()) {
        Log::Warning("Only the host despawns networked objects");
        return Status::Error("only the host despawns networked objects");
    }
    // Erasing doubles as the existence check: a count of zero means an unknown id or a second
    // despawn, and then no message goes out.
    if (objects.erase(objectId) == 0) {
        return Status::Error(ObjectText(objectId) + " is not spawned");
    }
    sentPoseSequence.erase(objectId);
    receivedPoseSequence.erase(objectId);
    SendToRemote(NetChannel::Reliable, DespawnMessage{objectId});
    return Status::Ok();
}

// The pointer stays valid while the object is in the table, whatever else is added. Despawn, Poll
// and Shutdown can remove the object, so don't keep it across them.
const NetObjectRecord* NetSession::FindObject(NetObjectId objectId) const
{
    const auto found = objects.find(objectId);
    return found == objects.end() ? nullptr : &found->second;
}

// Scans the whole table. SpawnAsPlayerObject and HandleSpawn both ask here first, which keeps it
// to one player object per client.
std::optional<NetObjectId> NetSession::PlayerObjectOf(ClientId clientId) const
{
    for (const auto& [id, object] : objects) {
        if (object.isPlayerObject && object.ownerClientId == clientId) {
            return id;
        }
    }
    return std::nullopt;
}

Status NetSession::CallServer(NetObjectId objectId, std::string_view callName, std::vector<NetValue> arguments)
{
    if (!IsClient()) {
        Log::Warning("Call '" + std::string(callName) + "' not sent: not in a session");
        return Status::Error("not in a session");
    }
    if (Status valid = CheckOutgoingCall(objectId, callName, NetCallDirection::ToServer, arguments); !valid) {
        return valid;
    }
    // The host's own call skips the network but is still queued rather than run at once, so it
    // comes out of the next Poll in the same form as a client's call.
    if (IsHost()) {
        events.emplace_back(CallReceivedEvent{objectId, std::string(callName), std::move(arguments), kHostClientId});
        return Status::Ok();
    }
    // The 0 is only a filler: HandleCall reads the target client id for OneClient calls alone.
    SendTo(kHostClientId, NetChannel::Reliable,
           CallMessage{objectId, std::string(callName), NetCallTarget::Server, 0, std::move(arguments)});
    return Status::Ok();
}

Status NetSession::CallEveryone(NetObjectId objectId, std::string_view callName, std::vector<NetValue> arguments)
{
    if (!IsHost()) {
        Log::Warning("Call '" + std::string(callName) + "' not sent: only the host calls every client");
        return Status::Error("only the host calls every client");
    }
    if (Status valid = CheckOutgoingCall(objectId, callName, NetCallDirection::ToClients, arguments); !valid) {
        return valid;
    }
    // The message takes a copy of the arguments because the local event below moves them away; in
    // the other order the remote client would get an emptied list.
    SendToRemote(NetChannel::Reliable,
                 CallMessage{objectId, std::string(callName), NetCallTarget::Everyone, 0, arguments});
    events.emplace_back(CallReceivedEvent{objectId, std::string(callName), std::move(arguments), kHostClientId});
    return Status::Ok();
}

Status NetSession::CallClient(ClientId target, NetObjectId objectId, std::string_view callName,
                              std::vector<NetValue> arguments)
{
    if (!IsHost()) {
        Log::Warning("Call '" + std::string(callName) + "' not sent: only the host calls a client");
        return Status::Error("only the host calls a client");
    }
    if (Status valid = CheckOutgoingCall(objectId, callName, NetCallDirection::ToClients, arguments); !valid) {
        return valid;
    }
    // Must come before the connection check, because the host's own id is never the remote client
    // and would be refused there.
    if (target == kHostClientId) {
        events.emplace_back(CallReceivedEvent{objectId, std::string(callName), std::move(arguments), kHostClientId});
        return Status::Ok();
    }
    // A peer that is connected but has not said hello counts as not connected here.
    if (!HasWelcomedClient(target)) {
        Log::Warning("Call '" + std::string(callName) + "' not sent: client " + std::to_string(target) +
                     " is not connected");
        return Status::Error("client " + std::to_string(target) + " is not connected");
    }
    SendTo(target, NetChannel::Reliable,
           CallMessage{objectId, std::string(callName), NetCallTarget::OneClient, target, std::move(arguments)});
    return Status::Ok();
}

Status NetSession::SendPose(NetObjectId objectId, const NetPose& pose)
{
    const NetObjectRecord* object = FindObject(objectId);
    // IsClient is also true for the host, so the same rule serves both sides: each sends poses
    // only for the objects it owns.
    if (!IsClient() || object == nullptr || object->ownerClientId != localClientId) {
        return Status::Error("only the owner of a spawned object sends its pose");
    }
    // A missing counter starts at 0, so the first pose carries 1, the next 2. After 4294967295 it
    // wraps to 0, which IsNewer on the other side still takes as newer.
    const PoseMessage message{objectId, ++sentPoseSequence[objectId], pose};
    if (IsHost()) {
        SendToRemote(NetChannel::Unreliable, message);
    } else {
        SendTo(kHostClientId, NetChannel::Unreliable, message);
    }
    return Status::Ok();
}

// Tests the same things HandleCall tests on arrival, so a mistake comes back to the caller here
// instead of showing up as a dropped message on the other peer. The first failing test gives the
// reason, and the null test must stay ahead of those that read the signature.
Status NetSession::CheckOutgoingCall(NetObjectId objectId, std::string_view callName, NetCallDirection direction,
                                     const std::vector<NetValue>& arguments) const
{
    Status status = Status::Ok();
    const NetCallSignature* call = registry.FindCall(callName);
    if (!objects.contains(objectId)) {
        status = Status::Error(ObjectText(objectId) + " is not spawned");
    } else if (call == nullptr) {
        status = Status::Error("unknown call");
    } else if (call->direction != direction) {
        status = Status::Error(direction == NetCallDirection::ToServer ? "it is a client call" : "it is a server call");
    } else if (Status bounds = CheckArgumentBounds(arguments); !bounds) {
        status = bounds;
    } else {
        status = CheckArguments(*call, arguments);
    }
    if (!status) {
        Log::Warning("Call '" + std::string(callName) + "' not sent: " + status.message());
    }
    return status;
}

// An empty optional equals no id, so this is false whenever there is no remote client, even for id
// 0.
bool NetSession::HasWelcomedClient(ClientId id) const { return remote == id; }

bool NetSession::IsInWorld(const NetPose& pose) const
{
    // The rotation limit is on the squared length: a unit quaternion gives 1, and 2 allows a
    // length of about 1.41. A NaN component fails the comparison and is rejected too.
    return settings.world.Contains(pose.position) && IsRotation(pose.rotation);
}

bool NetSession::IsGreeting(ClientId id) const
{
    return std::any_of(greeting.begin(), greeting.end(), [id](const GreetingPeer& peer) { return peer.id == id; });
}

// Call it offline as well: it hands out what was queued after the last call, such as the events
// left by a session that has ended. Those queued between two calls come before the ones from this
// call's network traffic.
std::vector<NetEvent> NetSession::Poll(double realDeltaSeconds)
{
    if (mode != Mode::Offline) {
        for (TransportEvent& event : transport->TakeEvents()) {
            HandleTransportEvent(event);
            // A handler may have ended the session. The rest of the batch belongs to the closed
            // connection, and a Disconnected event handled while Offline would fall through to
            // OnHostLost and report a second loss.
            if (mode == Mode::Offline) {
                break;
            }
        }
    }
    clock += realDeltaSeconds;
    // The time-outs run after the network events, so a hello or welcome that arrived in this very
    // call still counts as in time.
    if (IsHost()) {
        WaitForGreetings(realDeltaSeconds);
    }
    if (mode == Mode::Connecting) {
        connectElapsed += realDeltaSeconds;
        if (connectElapsed >= settings.connectTimeoutSeconds) {
            FailConnecting("Timed out connecting to " + hostAddress);
        }
    }
    dropWarnings.Flush(clock);
    return std::exchange(events, {});
}

void NetSession::WaitForGreetings(double realDeltaSeconds)
{
    // The ids are collected first because CutSilentPeer erases from the greeting list, which must
    // not happen while the loop above walks it.
    std::vector<ClientId> late;
    for (GreetingPeer& peer : greeting) {
        peer.waitedSeconds += realDeltaSeconds;
        if (peer.waitedSeconds >= settings.connectTimeoutSeconds) {
            late.push_back(peer.id);
        }
    }
    for (const ClientId peer : late) {
        CutSilentPeer(peer, "it did not complete the handshake in time");
    }
}

void NetSession::HandleTransportEvent(TransportEvent& event)
{
    switch (event.kind) {
    case TransportEvent::Kind::Connected:
        if (IsHost()) {
            OnPeerConnected(event.peer);
        } else if (mode == Mode::Connecting) {
            // The hello must be the client's first message: until it arrives, HandleFromClient
            // drops everything else from this peer.
            SendTo(kHostClientId, NetChannel::Reliable, HelloMessage{});
        }
        return;
    case TransportEvent::Kind::Disconnected:
        if (IsHost()) {
            OnPeerDisconnected(event.peer);
        } else if (mode == Mode::Connecting) {
            FailConnecting("Could not connect to " + hostAddress);
        } else {
            OnHostLost(LogLevel::Info, "Disconnected from the host");
        }
        return;
    case TransportEvent::Kind::Failed:
        OnTransportFailed();
        return;
    case TransportEvent::Kind::Received:
        break;
    }
    Result<NetMessage> message = DecodeNetMessage(event.bytes);
    if (!message) {
        Drop(event.peer, "it is malformed", message.error());
        return;
    }
    // Checked once for all types, before any handler: a spawn on the unreliable channel is
    // dropped, and so is a pose on the reliable one.
    if (ChannelOf(*message) != event.channel) {
        Drop(event.peer, "it came on the wrong channel");
        return;
    }
    if (IsHost()) {
        HandleFromClient(event.peer, *message);
    } else {
        HandleFromHost(*message);
    }
}

void NetSession::OnPeerConnected(ClientId peer)
{
    if (remote) {
        Refuse(peer, "the game already has a remote player");
        return;
    }
    // Peers are appended as they connect, so the front one has waited longest. With two places and
    // A and B waiting, a newcomer C cuts A and leaves B and C.
    if (greeting.size() >= kMaxGreetingPeers) {
        CutSilentPeer(greeting.front().id, "a newer peer needs its place before it said hello");
    }
    greeting.push_back({peer, 0.0});
}

// The refusal is sent before the disconnect, or there would be no connection left to carry it.
// Until the transport reports the peer gone, its id stays in refusedPeers so that
// OnPeerDisconnected ignores it, and further messages from it are dropped as not from the
// connected client.
void NetSession::Refuse(ClientId peer, const std::string& reason)
{
    Log::Warning("Refused client " + std::to_string(peer) + ": " + reason);
    SendTo(peer, NetChannel::Reliable, RefusedMessage{});
    transport->Disconnect(peer);
    refusedPeers.insert(peer);
    std::erase_if(greeting, [peer](const GreetingPeer& waiting) { return waiting.id == peer; });
}

// A peer that never said hello gets nothing more: its place is freed at once.
void NetSession::CutSilentPeer(ClientId peer, const std::string& reason)
{
    Log::Warning("Refused client " + std::to_string(peer) + ": " + reason);
    // The peer is not added to refusedPeers. If a disconnect is still reported for it,
    // OnPeerDisconnected finds it in no list and does nothing.
    transport->DisconnectNow(peer);
    std::erase_if(greeting, [peer](const GreetingPeer& waiting) { return waiting.id == peer; });
}

// Only the loss of the welcomed client reaches the game. The peer is taken by value because
// OnTransportFailed passes the content of remote, which is cleared below.
void NetSession::OnPeerDisconnected(ClientId peer)
{
    if (refusedPeers.erase(peer) != 0) {
        return;
    }
    if (IsGreeting(peer)) {
        std::erase_if(greeting, [peer](const GreetingPeer& waiting) { return waiting.id == peer; });
        return;
    }
    if (remote != peer) {
        return;
    }
    remote.reset();
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->second.ownerClientId != peer) {
            ++it;
            continue;
        }
        // The id is read before the erase, which ends the entry's life and returns the next one.
        // No despawn message is needed, since the only client that could receive it is gone.
        events.emplace_back(ObjectDespawnedEvent{it->first});
        receivedPoseSequence.erase(it->first);
        it = objects.erase(it);
    }
    Log::Info("Client " + std::to_string(peer) + " disconnected");
    // Queued after the despawns, so when the game handles this event it has already been told that
    // the client's objects are gone.
    events.emplace_back(ClientDisconnectedEvent{peer});
}

// Also used when the client itself leaves, from HandleSpawn. The despawn events must be queued
// before Reset, which empties the object table, and the disconnect event comes last.
void NetSession::OnHostLost(LogLevel level, const std::string& reason)
{
    for (const auto& [id, object] : objects) {
        events.emplace_back(ObjectDespawnedEvent{id});
    }
    Log::Write(level, reason);
    transport->Close();
    Reset();
    events.emplace_back(DisconnectedFromHostEvent{});
}

// The transport already said why. A host's remote client is gone with it; a client has lost its host.
void NetSession::OnTransportFailed()
{
    if (mode == Mode::Connecting) {
        FailConnecting("Could not connect to " + hostAddress + ": the network transport failed");
        return;
    }
    if (mode == Mode::Client) {
        OnHostLost(LogLevel::Error, "Disconnected from the host: the network transport failed");
        return;
    }
    // Goes through the ordinary disconnect path, so the game sees the client's despawns and its
    // departure before HostFailedEvent. Peers still greeting vanish in Reset without an event, as
    // the game never heard of them.
    if (remote) {
        OnPeerDisconnected(*remote);
    }
    const std::string reason = "The network transport failed; the game is no longer hosted";
    Log::Error(reason);
    transport->Close();
    Reset();
    events.emplace_back(HostFailedEvent{reason});
}

// The common end for a time-out, a lost connection, a refusal and a transport failure. The session
// is Offline again afterwards, so StartClient may be called for another try.
void NetSession::FailConnecting(const std::string& reason)
{
    Log::Warning(reason);
    transport->Close();
    Reset();
    events.emplace_back(ConnectFailedEvent{reason});
}

void NetSession::HandleFromClient(ClientId peer, NetMessage& message)
{
    // A peer is in the greeting list or is the remote client, never both, so this branch decides
    // alone what may come before the handshake.
    if (IsGreeting(peer)) {
        if (const auto* hello = std::get_if<HelloMessage>(&message)) {
            HandleHello(peer, *hello);
        } else {
            Drop(peer, "it came before the handshake");
        }
        return;
    }
    // Reached, for example, by a refused peer whose messages arrive before its connection has
    // closed.
    if (remote != peer) {
        Drop(peer, "it is not the connected client");
        return;
    }
    if (std::holds_alternative<HelloMessage>(message)) {
        Drop(peer, "a second handshake");
        return;
    }
    if (auto* call = std::get_if<CallMessage>(&message)) {
        HandleCall(peer, *call);
    } else if (const auto* pose = std::get_if<PoseMessage>(&message)) {
        HandlePose(peer, *pose);
    } else {
        Drop(peer, "clients may not send it");
    }
}

void NetSession::HandleHello(ClientId peer, const HelloMessage& hello)
{
    if (hello.protocolVersion != kNetProtocolVersion) {
        Refuse(peer, "protocol version " + std::to_string(hello.protocolVersion) + ", expected " +
                         std::to_string(kNetProtocolVersion));
        return;
    }
    // Must come before the loop below, which refuses everyone left in the list and would otherwise
    // turn away the peer just accepted.
    std::erase_if(greeting, [peer](const GreetingPeer& waiting) { return waiting.id == peer; });
    remote = peer;
    // The first to say hello is the remote player; the others still waiting are told the game is taken.
    while (!greeting.empty()) {
        // Refuse removes the peer from the list, which is what ends this loop.
        Refuse(greeting.front().id, "the game already has a remote player");
    }
    // The welcome has to go ahead of the spawns: a client that is still connecting drops any
    // message but a welcome or a refusal, and would miss those objects.
    SendTo(peer, NetChannel::Reliable, WelcomeMessage{peer});
    for (const auto& [id, object] : objects) {
        SendSpawn(peer, object);
    }
    Log::Info("Client " + std::to_string(peer) + " connected");
    events.emplace_back(ClientConnectedEvent{peer});
}

void NetSession::HandleFromHost(NetMessage& message)
{
    if (mode == Mode::Connecting) {
        if (const auto* welcome = std::get_if<WelcomeMessage>(&message)) {
            // From here on the client counts as in the session: calls and poses may be sent, and
            // spawns are accepted.
            mode = Mode::Client;
            localClientId = welcome->clientId;
            Log::Info("Connected to " + hostAddress + " as client " + std::to_string(localClientId));
            events.emplace_back(ConnectedToHostEvent{localClientId});
        } else if (std::holds_alternative<RefusedMessage>(message)) {
            FailConnecting("The host at " + hostAddress + " refused the connection");
        } else {
            Drop(kHostClientId, "it came before the handshake");
        }
        return;
    }
    if (auto* spawn = std::get_if<SpawnMessage>(&message)) {
        HandleSpawn(*spawn);
    } else if (const auto* despawn = std::get_if<DespawnMessage>(&message)) {
        if (objects.erase(despawn->objectId) == 0) {
            Drop(kHostClientId, "despawn of an unknown object", "despawn of unknown " + ObjectText(despawn->objectId));
            return;
        }
        receivedPoseSequence.erase(despawn->objectId);
        events.emplace_back(ObjectDespawnedEvent{despawn->objectId});
    } else if (auto* call = std::get_if<CallMessage>(&message)) {
        HandleCall(kHostClientId, *call);
    } else if (const auto* pose = std::get_if<PoseMessage>(&message)) {
        HandlePose(kHostClientId, *pose);
    } else {
        // A refusal is only heeded while connecting; after the welcome it is dropped here like a
        // second welcome.
        Drop(kHostClientId, "a handshake message after the handshake");
    }
}

// Every check runs before anything is stored. A bad spawn costs only that object, except for one
// beyond the object limit, which ends the session.
void NetSession::HandleSpawn(SpawnMessage& spawn)
{
    if (spawn.objectId == 0 || objects.contains(spawn.objectId)) {
        Drop(kHostClientId, "spawn of a taken object id", "spawn of " + ObjectText(spawn.objectId) + " which is taken");
        return;
    }
    if (!registry.IsTemplateKnown(spawn.templateName)) {
        Drop(kHostClientId, "spawn of an unknown template", "spawn of unknown template " + Quoted(spawn.templateName));
        return;
    }
    if (!IsInWorld(spawn.pose)) {
        Drop(kHostClientId, "a spawn outside the world",
             "spawn of " + ObjectText(spawn.objectId) + " is outside the world or has no rotation");
        return;
    }
    if (spawn.isPlayerObject && PlayerObjectOf(spawn.ownerClientId)) {
        Drop(kHostClientId, "a second player object",
             "a second player object for client " + std::to_string(spawn.ownerClientId));
        return;
    }
    // The same comparison as in SpawnObject, so both peers need the same maxObjects. With 2048,
    // the 2048th object is taken and the 2049th makes the client leave.
    if (objects.size() >= settings.maxObjects) {
        OnHostLost(LogLevel::Error, "Left the host: it spawned more than the " + std::to_string(settings.maxObjects) +
                                        " networked objects a level holds");
        return;
    }
    // IsRotation lets slightly long quaternions through, so the stored one is normalised: (0, 0,
    // 0, 1.2) has a squared length of 1.44, passes, and is kept with length 1.
    const NetPose pose{spawn.pose.position, Normalized(spawn.pose.rotation)};
    NetObjectRecord object{spawn.objectId, std::move(spawn.templateName), spawn.ownerClientId, spawn.isPlayerObject,
                           pose,           std::move(spawn.spawnState)};
    // The table gets a copy and the event takes the original, so the order matters: after the move
    // the record's strings and bytes may be empty.
    objects[object.objectId] = object;
    events.emplace_back(ObjectSpawnedEvent{std::move(object)});
}

void NetSession::HandleCall(ClientId sender, CallMessage& call)
{
    const bool fromClient = IsHost();
    // A client may only address the server. The host may address everyone or this one client, and
    // a OneClient call that carries another client's id is dropped.
    const bool targetAllowed =
        fromClient ? call.target == NetCallTarget::Server
                   : call.target == NetCallTarget::Everyone ||
                         (call.target == NetCallTarget::OneClient && call.targetClientId == localClientId);
    const NetCallSignature* signature = registry.FindCall(call.callName);
    const NetCallDirection expected = fromClient ? NetCallDirection::ToServer : NetCallDirection::ToClients;
    if (!targetAllowed) {
        Drop(sender, "a call with a forbidden target",
             "call " + Quoted(call.callName) + " has a target this peer may not be sent");
        return;
    }
    if (!objects.contains(call.objectId)) {
        Drop(sender, "a call on an unknown object",
             "call " + Quoted(call.callName) + " on unknown " + ObjectText(call.objectId));
        return;
    }
    if (signature == nullptr || signature->direction != expected) {
        Drop(sender, "unknown call", "unknown call " + Quoted(call.callName));
        return;
    }
    if (Status valid = CheckArguments(*signature, call.arguments); !valid) {
        Drop(sender, "a call with wrong arguments", valid.message());
        return;
    }
    // The sender is the peer the transport named, not something read from the message. The name is
    // moved only here because the drop texts above still need it.
    events.emplace_back(CallReceivedEvent{call.objectId, std::move(call.callName), std::move(call.arguments), sender});
}

void NetSession::HandlePose(ClientId sender, const PoseMessage& pose)
{
    const auto object = objects.find(pose.objectId);
    if (object == objects.end()) {
        Drop(sender, "a pose of an unknown object", "pose of unknown " + ObjectText(pose.objectId));
        return;
    }
    const bool senderOwns = object->second.ownerClientId == sender;
    // The host takes a pose only from the object's owner. A client takes poses from the host for
    // every object but its own, whose pose it decides itself: client 1 accepts one for an object
    // of client 0 and drops one for an object of client 1.
    if (IsHost() ? !senderOwns : object->second.ownerClientId == localClientId) {
        Drop(sender, "a pose from a peer that does not own the object",
             "pose of " + ObjectText(pose.objectId) + " from a peer that does not own it");
        return;
    }
    if (!IsInWorld(pose.pose)) {
        Drop(sender, "a pose outside the world",
             "pose of " + ObjectText(pose.objectId) + " is outside the world or no rotation");
        return;
    }
    const auto last = receivedPoseSequence.find(pose.objectId);
    // With 7 as the last number, 8 is taken while 7 and 6 are ignored; after 4294967295, 0 is
    // taken. There is no warning, because late and repeated packets are normal on the unreliable
    // channel. The first pose of an object is accepted with any number.
    if (last != receivedPoseSequence.end() && !IsNewer(pose.sequence, last->second)) {
        return;
    }
    // Recorded only after all the checks, so a dropped pose cannot push the number ahead and block
    // the good ones that follow.
    receivedPoseSequence[pose.objectId] = pose.sequence;
    const NetPose taken{pose.pose.position, Normalized(pose.pose.rotation)};
    object->second.pose = taken;
    events.emplace_back(PoseReceivedEvent{pose.objectId, taken});
}

void NetSession::Drop(ClientId sender, std::string_view reason, const std::string& detail)
{
    const std::string from = sender == kHostClientId && !IsHost() ? "the host" : "client " + std::to_string(sender);
    // The fixed reason is passed apart from the full text because warnings are limited per reason.
    // Ids and names belong in the detail; in the reason, each new one would count as a new kind of
    // warning.
    dropWarnings.Warn("network messages from " + from, reason,
                      "Dropped a network message from " + from + ": " + (detail.empty() ? std::string(reason) : detail),
                      clock);
}

void NetSession::SendToRemote(NetChannel channel, const NetMessage& message)
{
    if (remote) {
        SendTo(*remote, channel, message);
    }
}

// An oversized message is logged and not sent, and the caller is not told. An Ok from the call and
// pose methods therefore means the request was accepted, not that it was delivered.
void NetSession::SendTo(ClientId peer, NetChannel channel, const NetMessage& message)
{
    std::vector<std::uint8_t> bytes = EncodeNetMessage(message);
    if (bytes.size() > kMaxNetMessageBytes) {
        Log::Error("A network message of " + std::to_string(bytes.size()) + " bytes is too long to send");
        return;
    }
    transport->Send(peer, channel, std::move(bytes));
}

// The record is copied into the message rather than moved, because the table must keep it for the
// next client that joins.
void NetSession::SendSpawn(ClientId peer, const NetObjectRecord& object)
{
    SendTo(peer, NetChannel::Reliable,
           SpawnMessage{object.objectId, object.templateName, object.ownerClientId, object.isPlayerObject, object.pose,
                        object.spawnState});
}

} // namespace facility
