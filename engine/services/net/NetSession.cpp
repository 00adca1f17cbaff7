#include "engine/services/net/NetSession.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace facility {
namespace {

NetChannel ChannelOf(const NetMessage& message)
{
    return std::holds_alternative<PoseMessage>(message) ? NetChannel::Unreliable : NetChannel::Reliable;
}

std::string ObjectText(NetObjectId objectId) { return "object " + std::to_string(objectId); }

// Unreliable poses may arrive late or twice; only a newer one than the last counts, across wrap-around.
bool IsNewer(std::uint32_t sequence, std::uint32_t last) { return static_cast<std::int32_t>(sequence - last) > 0; }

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
    if (mode != Mode::Offline) {
        return Status::Error("The session is already running");
    }
    if (Status listening = transport->Listen(port); !listening) {
        Log::Error("Could not host on port " + std::to_string(port) + ": " + listening.message());
        return listening;
    }
    mode = Mode::Host;
    localClientId = kHostClientId;
    Log::Info("Hosting on port " + std::to_string(transport->LocalPort()));
    return Status::Ok();
}

Status NetSession::StartClient(const std::string& address, std::uint16_t port)
{
    if (mode != Mode::Offline) {
        return Status::Error("The session is already running");
    }
    hostAddress = address + ":" + std::to_string(port);
    if (Status connecting = transport->Connect(address, port); !connecting) {
        Log::Error("Could not connect to " + hostAddress + ": " + connecting.message());
        return connecting;
    }
    mode = Mode::Connecting;
    connectElapsed = 0.0;
    return Status::Ok();
}

void NetSession::Shutdown()
{
    if (mode == Mode::Offline) {
        return;
    }
    transport->Close();
    Reset();
}

void NetSession::Reset()
{
    mode = Mode::Offline;
    localClientId = kHostClientId;
    remote.reset();
    refusedPeers.clear();
    objects.clear();
    nextObjectId = 1;
    sentPoseSequence.clear();
    receivedPoseSequence.clear();
}

std::vector<ClientId> NetSession::ConnectedClientIds() const
{
    if (mode == Mode::Client) {
        return {localClientId};
    }
    if (mode != Mode::Host) {
        return {};
    }
    std::vector<ClientId> ids{kHostClientId};
    if (remote && remote->welcomed) {
        ids.push_back(remote->id);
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
    const NetObjectId objectId = nextObjectId++;
    const NetObjectRecord& object =
        objects[objectId] = {objectId, templateName, owner, isPlayerObject, pose, std::move(spawnState)};
    if (remote && remote->welcomed) {
        SendSpawn(remote->id, object);
    }
    return objectId;
}

Status NetSession::Despawn(NetObjectId objectId)
{
    if (!IsHost()) {
        Log::Warning("Only the host despawns networked objects");
        return Status::Error("only the host despawns networked objects");
    }
    if (objects.erase(objectId) == 0) {
        return Status::Error(ObjectText(objectId) + " is not spawned");
    }
    sentPoseSequence.erase(objectId);
    receivedPoseSequence.erase(objectId);
    SendToRemote(NetChannel::Reliable, DespawnMessage{objectId});
    return Status::Ok();
}

const NetObjectRecord* NetSession::FindObject(NetObjectId objectId) const
{
    const auto found = objects.find(objectId);
    return found == objects.end() ? nullptr : &found->second;
}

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
    if (IsHost()) {
        events.emplace_back(CallReceivedEvent{objectId, std::string(callName), std::move(arguments), kHostClientId});
        return Status::Ok();
    }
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
    if (target == kHostClientId) {
        events.emplace_back(CallReceivedEvent{objectId, std::string(callName), std::move(arguments), kHostClientId});
        return Status::Ok();
    }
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
    if (!IsClient() || object == nullptr || object->ownerClientId != localClientId) {
        return Status::Error("only the owner of a spawned object sends its pose");
    }
    const PoseMessage message{objectId, ++sentPoseSequence[objectId], pose};
    if (IsHost()) {
        SendToRemote(NetChannel::Unreliable, message);
    } else {
        SendTo(kHostClientId, NetChannel::Unreliable, message);
    }
    return Status::Ok();
}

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

bool NetSession::HasWelcomedClient(ClientId id) const { return remote && remote->welcomed && remote->id == id; }

std::vector<NetEvent> NetSession::Poll(double realDeltaSeconds)
{
    if (mode != Mode::Offline) {
        for (TransportEvent& event : transport->TakeEvents()) {
            HandleTransportEvent(event);
            if (mode == Mode::Offline) {
                break;
            }
        }
    }
    if (IsHost() && remote && !remote->welcomed) {
        remote->waitedSeconds += realDeltaSeconds;
        if (remote->waitedSeconds >= settings.connectTimeoutSeconds) {
            Refuse(remote->id, "it did not complete the handshake in time");
        }
    }
    if (mode == Mode::Connecting) {
        connectElapsed += realDeltaSeconds;
        if (connectElapsed >= settings.connectTimeoutSeconds) {
            FailConnecting("Timed out connecting to " + hostAddress);
        }
    }
    return std::exchange(events, {});
}

void NetSession::HandleTransportEvent(TransportEvent& event)
{
    switch (event.kind) {
    case TransportEvent::Kind::Connected:
        if (IsHost()) {
            OnPeerConnected(event.peer);
        } else if (mode == Mode::Connecting) {
            SendTo(kHostClientId, NetChannel::Reliable, HelloMessage{});
        }
        return;
    case TransportEvent::Kind::Disconnected:
        if (IsHost()) {
            OnPeerDisconnected(event.peer);
        } else if (mode == Mode::Connecting) {
            FailConnecting("Could not connect to " + hostAddress);
        } else {
            OnHostLost();
        }
        return;
    case TransportEvent::Kind::Received:
        break;
    }
    Result<NetMessage> message = DecodeNetMessage(event.bytes);
    if (!message) {
        Drop(event.peer, message.error());
        return;
    }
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
    remote = RemoteClient{peer, false, 0.0};
}

void NetSession::Refuse(ClientId peer, const std::string& reason)
{
    Log::Warning("Refused client " + std::to_string(peer) + ": " + reason);
    SendTo(peer, NetChannel::Reliable, RefusedMessage{});
    transport->Disconnect(peer);
    refusedPeers.insert(peer);
    if (remote && remote->id == peer) {
        remote.reset();
    }
}

void NetSession::OnPeerDisconnected(ClientId peer)
{
    if (refusedPeers.erase(peer) != 0 || !remote || remote->id != peer) {
        return;
    }
    const bool welcomed = remote->welcomed;
    remote.reset();
    if (!welcomed) {
        return;
    }
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->second.ownerClientId != peer) {
            ++it;
            continue;
        }
        events.emplace_back(ObjectDespawnedEvent{it->first});
        receivedPoseSequence.erase(it->first);
        it = objects.erase(it);
    }
    Log::Info("Client " + std::to_string(peer) + " disconnected");
    events.emplace_back(ClientDisconnectedEvent{peer});
}

void NetSession::OnHostLost()
{
    for (const auto& [id, object] : objects) {
        events.emplace_back(ObjectDespawnedEvent{id});
    }
    Log::Info("Disconnected from the host");
    transport->Close();
    Reset();
    events.emplace_back(DisconnectedFromHostEvent{});
}

void NetSession::FailConnecting(const std::string& reason)
{
    Log::Warning(reason);
    transport->Close();
    Reset();
    events.emplace_back(ConnectFailedEvent{reason});
}

void NetSession::HandleFromClient(ClientId peer, NetMessage& message)
{
    if (refusedPeers.contains(peer) || !remote || remote->id != peer) {
        Drop(peer, "it is not the connected client");
        return;
    }
    if (const auto* hello = std::get_if<HelloMessage>(&message)) {
        HandleHello(peer, *hello);
        return;
    }
    if (!remote->welcomed) {
        Drop(peer, "it came before the handshake");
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
    if (remote->welcomed) {
        Drop(peer, "a second handshake");
        return;
    }
    if (hello.protocolVersion != kNetProtocolVersion) {
        Refuse(peer, "protocol version " + std::to_string(hello.protocolVersion) + ", expected " +
                         std::to_string(kNetProtocolVersion));
        return;
    }
    remote->welcomed = true;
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
            Drop(kHostClientId, "despawn of unknown " + ObjectText(despawn->objectId));
            return;
        }
        receivedPoseSequence.erase(despawn->objectId);
        events.emplace_back(ObjectDespawnedEvent{despawn->objectId});
    } else if (auto* call = std::get_if<CallMessage>(&message)) {
        HandleCall(kHostClientId, *call);
    } else if (const auto* pose = std::get_if<PoseMessage>(&message)) {
        HandlePose(kHostClientId, *pose);
    } else {
        Drop(kHostClientId, "a handshake message after the handshake");
    }
}

void NetSession::HandleSpawn(SpawnMessage& spawn)
{
    if (spawn.objectId == 0 || objects.contains(spawn.objectId)) {
        Drop(kHostClientId, "spawn of " + ObjectText(spawn.objectId) + " which is taken");
        return;
    }
    if (!registry.IsTemplateKnown(spawn.templateName)) {
        Drop(kHostClientId, "spawn of unknown template '" + spawn.templateName + "'");
        return;
    }
    if (spawn.isPlayerObject && PlayerObjectOf(spawn.ownerClientId)) {
        Drop(kHostClientId, "a second player object for client " + std::to_string(spawn.ownerClientId));
        return;
    }
    NetObjectRecord object{spawn.objectId, std::move(spawn.templateName), spawn.ownerClientId, spawn.isPlayerObject,
                           spawn.pose,     std::move(spawn.spawnState)};
    objects[object.objectId] = object;
    events.emplace_back(ObjectSpawnedEvent{std::move(object)});
}

void NetSession::HandleCall(ClientId sender, CallMessage& call)
{
    const bool fromClient = IsHost();
    const bool targetAllowed =
        fromClient ? call.target == NetCallTarget::Server
                   : call.target == NetCallTarget::Everyone ||
                         (call.target == NetCallTarget::OneClient && call.targetClientId == localClientId);
    const NetCallSignature* signature = registry.FindCall(call.callName);
    const NetCallDirection expected = fromClient ? NetCallDirection::ToServer : NetCallDirection::ToClients;
    if (!targetAllowed) {
        Drop(sender, "call '" + call.callName + "' has a target this peer may not be sent");
        return;
    }
    if (!objects.contains(call.objectId)) {
        Drop(sender, "call '" + call.callName + "' on unknown " + ObjectText(call.objectId));
        return;
    }
    if (signature == nullptr || signature->direction != expected) {
        Drop(sender, "unknown call '" + call.callName + "'");
        return;
    }
    if (Status valid = CheckArguments(*signature, call.arguments); !valid) {
        Drop(sender, valid.message());
        return;
    }
    events.emplace_back(CallReceivedEvent{call.objectId, std::move(call.callName), std::move(call.arguments), sender});
}

void NetSession::HandlePose(ClientId sender, const PoseMessage& pose)
{
    const auto object = objects.find(pose.objectId);
    if (object == objects.end()) {
        Drop(sender, "pose of unknown " + ObjectText(pose.objectId));
        return;
    }
    const bool senderOwns = object->second.ownerClientId == sender;
    if (IsHost() ? !senderOwns : object->second.ownerClientId == localClientId) {
        Drop(sender, "pose of " + ObjectText(pose.objectId) + " from a peer that does not own it");
        return;
    }
    const auto last = receivedPoseSequence.find(pose.objectId);
    if (last != receivedPoseSequence.end() && !IsNewer(pose.sequence, last->second)) {
        return;
    }
    receivedPoseSequence[pose.objectId] = pose.sequence;
    object->second.pose = pose.pose;
    events.emplace_back(PoseReceivedEvent{pose.objectId, pose.pose});
}

void NetSession::Drop(ClientId sender, const std::string& reason) const
{
    const std::string from = sender == kHostClientId && !IsHost() ? "the host" : "client " + std::to_string(sender);
    Log::Warning("Dropped a network message from " + from + ": " + reason);
}

void NetSession::SendToRemote(NetChannel channel, const NetMessage& message)
{
    if (remote && remote->welcomed) {
        SendTo(remote->id, channel, message);
    }
}

void NetSession::SendTo(ClientId peer, NetChannel channel, const NetMessage& message)
{
    std::vector<std::uint8_t> bytes = EncodeNetMessage(message);
    if (bytes.size() > kMaxNetMessageBytes) {
        Log::Error("A network message of " + std::to_string(bytes.size()) + " bytes is too long to send");
        return;
    }
    transport->Send(peer, channel, std::move(bytes));
}

void NetSession::SendSpawn(ClientId peer, const NetObjectRecord& object)
{
    SendTo(peer, NetChannel::Reliable,
           SpawnMessage{object.objectId, object.templateName, object.ownerClientId, object.isPlayerObject, object.pose,
                        object.spawnState});
}

} // namespace facility
