/*
 * Turns what the session receives into scene objects, remote calls and callbacks, and turns the
 * components' spawns and calls into session requests. HandOver drives the incoming side: polled
 * events join `backlog`, Dispatch takes them in order, and then remote copies move and own poses
 * go out. `spawned` ties session ids to scene objects through handles, which may have gone empty,
 * so each use checks them. A behaviour type's calls are declared once, through CallsOf, before
 * they are sent or answered.
 */
#include "engine/services/net/NetworkModule.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkBehaviour.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/net/SpawnState.hpp"

namespace facility {
namespace {

NetPose PoseOf(const Transform& transform) { return {transform.position(), transform.rotation()}; }

std::string SenderText(ClientId sender) { return "client " + std::to_string(sender); }

} // namespace

NetworkModule::NetworkModule(SceneManager& sceneManager, std::unique_ptr<NetTransport> transport,
                             NetworkSettings networkSettings)
    : scenes(sceneManager), settings(networkSettings), session(std::move(transport), networkSettings.session),
      lastRealTime(sceneManager.time().realtimeSinceStartup())
{
    // NetworkBehaviour finds the module through this entry; until it is provided, behaviours act
    // as if there were no session.
    scenes.services().Provide<NetworkModule>(*this);
}

NetworkModule::~NetworkModule()
{
    session.Shutdown();
    scenes.services().Withdraw<NetworkModule>(*this);
}

Status NetworkModule::StartHost(std::uint16_t port)
{
    hostFailed.clear();
    // Templates and calls are registered before the session starts, so they are known by the time
    // the first event is polled.
    LearnTemplates();
    return session.StartHost(port);
}

Status NetworkModule::StartClient(const std::string& address, std::uint16_t port)
{
    LearnTemplates();
    return session.StartClient(address, port);
}

void NetworkModule::Shutdown()
{
    // Asked before the session shuts down, so the answer is the role held in the session being
    // left.
    const bool wasHost = session.IsHost();
    session.Shutdown();
    for (auto& [id, entry] : spawned) {
        NetworkObject* object = entry.object.Get();
        if (object == nullptr) {
            continue;
        }
        // Cleared on the host as well: its objects stay in the scene, and Spawn refuses an object
        // whose flag is still set.
        object->spawned = false;
        if (!wasHost) {
            scenes.Destroy(object->gameObject());
        }
    }
    spawned.clear();
    // Events still waiting belong to the session just left; kept, they would be dispatched in a
    // later HandOver.
    backlog.clear();
}

void NetworkModule::AddClientConnectedCallback(Component& owner, ClientCallback callback)
{
    connectedListeners.push_back({owner, std::move(callback)});
}

void NetworkModule::AddClientDisconnectedCallback(Component& owner, ClientCallback callback)
{
    disconnectedListeners.push_back({owner, std::move(callback)});
}

NetworkObject* NetworkModule::FindObject(NetObjectId objectId) const
{
    const auto found = spawned.find(objectId);
    // Null covers two cases: an id without an entry, and an entry whose object was destroyed but
    // not yet forgotten.
    return found == spawned.end() ? nullptr : found->second.object.Get();
}

NetworkObject* NetworkModule::PlayerObjectOf(ClientId clientId) const
{
    const std::optional<NetObjectId> objectId = session.PlayerObjectOf(clientId);
    return objectId ? FindObject(*objectId) : nullptr;
}

// Spawning and calls, asked for by the components

Status NetworkModule::Spawn(NetworkObject& object, std::optional<ClientId> playerOwner)
{
    if (object.spawned) {
        Log::Warning("'" + object.name() + "' is already spawned");
        return Status::Error("already spawned");
    }
    const std::string templateName = object.TemplateName();
    // The same list serves the calls, the spawn state and the notification. Its order matters,
    // since state blocks are matched to behaviours by position.
    const std::vector<NetworkBehaviour*> behaviours = object.Behaviours();
    if (session.IsHost()) {
        // Covers behaviours that were on no template when the session started.
        LearnCalls(behaviours);
        // The template needs a NetworkObject on its root, the same condition OnObjectSpawned puts
        // on the copy it makes.
        if (const GameObject* original = scenes.FindTemplate(templateName);
            original != nullptr && original->GetComponent<NetworkObject>() != nullptr) {
            session.Registry().RegisterTemplate(templateName);
        }
    }
    const NetPose pose = PoseOf(object.transform());
    std::vector<std::uint8_t> state = session.IsHost() ? CollectSpawnState(behaviours) : std::vector<std::uint8_t>{};
    const Result<NetObjectId> objectId =
        playerOwner ? session.SpawnAsPlayerObject(*playerOwner, templateName, pose, std::move(state))
                    : session.Spawn(templateName, pose, std::move(state));
    // A refused spawn leaves the object's network fields and `spawned` untouched; they are written
    // only once an id has been given.
    if (!objectId) {
        return objectId.status();
    }
    object.objectId = *objectId;
    object.ownerClientId = playerOwner.value_or(kHostClientId);
    object.isPlayerObject = playerOwner.has_value();
    // Id, owner and flag are set before NotifySpawned, so OnNetworkSpawn can already ask for them
    // and make remote calls.
    object.spawned = true;
    spawned[*objectId] = SpawnedObject{object, pose, pose, 1.0};
    NotifySpawned(behaviours);
    return Status::Ok();
}

Status NetworkModule::Despawn(NetworkObject& object)
{
    if (!object.spawned) {
        Log::Warning("'" + object.name() + "' is not spawned");
        return Status::Error("not spawned");
    }
    // When the session refuses, the object stays spawned and in the scene.
    if (Status despawned = session.Despawn(object.objectId); !despawned) {
        return despawned;
    }
    // The entry goes before the object is destroyed, so ForgetDestroyedObjects does not meet it
    // later as a lost object.
    spawned.erase(object.objectId);
    object.spawned = false;
    scenes.Destroy(object.gameObject());
    return Status::Ok();
}

Status NetworkModule::SendCall(NetworkBehaviour& sender, NetCallTarget target, ClientId targetClient,
                               std::string_view call, std::vector<NetValue> arguments)
{
    const NetworkObject* object = sender.networkObject();
    if (object == nullptr || !object->spawned) {
        Log::Warning("Call '" + std::string(call) + "' of " + sender.TypeName() + " on '" + sender.name() +
                     "' not sent: the object is not spawned");
        return Status::Error("the object is not spawned");
    }
    // Called for its side effect: it registers the type's calls, which must be known before the
    // session is given the name.
    CallsOf(sender);
    switch (target) {
    case NetCallTarget::Server:
        return session.CallServer(object->objectId, call, std::move(arguments));
    case NetCallTarget::Everyone:
        return session.CallEveryone(object->objectId, call, std::move(arguments));
    // Only this case uses targetClient; for the other two it is ignored.
    case NetCallTarget::OneClient:
        return session.CallClient(targetClient, object->objectId, call, std::move(arguments));
    }
    return Status::Error("unknown call target");
}

// What both peers must agree on: networked templates and the calls of their behaviours

const RemoteCalls& NetworkModule::CallsOf(NetworkBehaviour& behaviour)
{
    // typeid on a reference gives the object's dynamic type, so a derived behaviour has its own
    // entry, apart from its base class.
    const std::type_index type(typeid(behaviour));
    if (const auto known = callsByType.find(type); known != callsByType.end()) {
        return known->second;
    }
    // The entry exists before the declaration runs, so a declaration that fails is not tried
    // again. The returned reference stays valid as more types are added, because an unordered_map
    // does not move its elements.
    RemoteCalls& calls = callsByType[type];
    CallGuarded(behaviour.TypeName(), "DeclareRemoteCalls", [&] { behaviour.DeclareRemoteCalls(calls); });
    NetRegistry& registry = session.Registry();
    for (const auto& [name, call] : calls.calls()) {
        const NetCallSignature* existing = registry.FindCall(name);
        // Several types may share a name if direction and parameters agree. If one declares "Open"
        // with an int and a later one with a float, the first stays in the registry and the second
        // is logged and skipped.
        if (existing != nullptr &&
            (existing->direction != call.signature.direction || existing->parameters != call.signature.parameters)) {
            Log::Error("Remote call '" + name + "' of " + behaviour.TypeName() +
                       " differs from another call of the same name; it is not registered");
            continue;
        }
        registry.RegisterCall(name, call.signature.direction, call.signature.parameters);
    }
    return calls;
}

void NetworkModule::LearnTemplates()
{
    for (const GameObject* root : scenes.templates().GetRootGameObjects()) {
        if (root->GetComponent<NetworkObject>() != nullptr) {
            session.Registry().RegisterTemplate(root->name());
        }
        // Calls are learned from every template root, including those without a NetworkObject of
        // their own.
        for (NetworkBehaviour* behaviour : root->GetComponentsInChildren<NetworkBehaviour>(true)) {
            CallsOf(*behaviour);
        }
    }
}

void NetworkModule::LearnCalls(std::span<NetworkBehaviour* const> behaviours)
{
    for (NetworkBehaviour* behaviour : behaviours) {
        CallsOf(*behaviour);
    }
}

std::vector<std::uint8_t> NetworkModule::CollectSpawnState(std::span<NetworkBehaviour* const> behaviours)
{
    std::vector<std::vector<std::uint8_t>> blocks;
    for (NetworkBehaviour* behaviour : behaviours) {
        BinaryWriter writer;
        // A failed write may have left half a block, so its bytes are thrown away. An empty block
        // is still added to keep the positions: if the second of three behaviours fails, three
        // blocks go out and the second is empty.
        if (!CallGuarded(behaviour->TypeName(), "WriteSpawnState", [&] { behaviour->WriteSpawnState(writer); })) {
            writer = BinaryWriter();
        }
        blocks.push_back(writer.Take());
    }
    return EncodeSpawnState(blocks);
}

void NetworkModule::ApplySpawnState(const NetworkObject& object, std::span<NetworkBehaviour* const> behaviours,
                                    const std::vector<std::uint8_t>& state)
{
    const auto blocks = DecodeSpawnState(state);
    // Blocks are matched by position alone, so with 3 blocks for 2 behaviours there is no telling
    // which belongs where, and none is applied.
    if (!blocks || blocks->size() != behaviours.size()) {
        Log::Warning("The spawn state of '" + object.name() + "' does not fit its behaviours; it was ignored" +
                     (blocks ? "" : ": " + blocks.error()));
        return;
    }
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        NetworkBehaviour& behaviour = *behaviours[i];
        // Each behaviour reads from its own block, so one that reads too much or too little cannot
        // shift what the next one gets.
        BinaryReader reader((*blocks)[i]);
        CallGuarded(behaviour.TypeName(), "ReadSpawnState", [&] { behaviour.ReadSpawnState(reader); });
        if (!reader.ok()) {
            Log::Warning("The spawn state of " + behaviour.TypeName() + " on '" + object.name() +
                         "' is malformed: " + reader.error());
        }
    }
}

void NetworkModule::NotifySpawned(std::span<NetworkBehaviour* const> behaviours)
{
    for (NetworkBehaviour* behaviour : behaviours) {
        // Guarded one by one, so a failure in one behaviour does not keep the others from hearing
        // of the spawn.
        CallGuarded(behaviour->TypeName(), "OnNetworkSpawn", [behaviour] { behaviour->OnNetworkSpawn(); });
    }
}

// The hand-over phase

void NetworkModule::HandOver()
{
    const double now = scenes.time().realtimeSinceStartup();
    const double deltaSeconds = now - lastRealTime;
    lastRealTime = now;
    // Runs before the poll, so entries of destroyed objects are gone before new events look up
    // their ids.
    ForgetDestroyedObjects();
    for (NetEvent& event : session.Poll(deltaSeconds)) {
        // New events go behind those left from the last hand-over, which keeps the order in which
        // the session reported them.
        backlog.push_back(std::move(event));
    }
    // The destroys that held back a leave were asked for in the previous hand-over and have been
    // carried out since, so that leave may pass now.
    destroyedThisFrame = false;
    // A leave that must wait holds back everything behind it too. With despawn, leave, call in the
    // queue, the despawn is handled now, and the leave and the call in the next hand-over.
    while (!backlog.empty() && !MustWaitForDestroys(backlog.front())) {
        // Moved out before it is dispatched, because a callback may call Shutdown, which clears
        // the queue.
        NetEvent event = std::move(backlog.front());
        backlog.pop_front();
        Dispatch(event);
    }
    // Follows the dispatch, so a pose that arrived in this hand-over already moves its copy in
    // this frame.
    MoveRemoteCopies(deltaSeconds);
    SendOwnPoses(deltaSeconds);
    dropWarnings.Flush(now);
}

// Objects destroyed since the last hand-over leave the session: the host despawns them everywhere.
void NetworkModule::ForgetDestroyedObjects()
{
    // An object goes only in a destroy flush: until the scene has removed something, every entry is alive.
    const std::uint64_t removals = scenes.removals();
    if (removals == removalsSeen) {
        return;
    }
    removalsSeen = removals;
    for (auto it = spawned.begin(); it != spawned.end();) {
        if (it->second.object) {
            ++it;
            continue;
        }
        // A client only drops its entry. The host also despawns the object for its peers, provided
        // the session still has it.
        if (session.IsHost() && session.FindObject(it->first) != nullptr) {
            (void)session.Despawn(it->first);
        }
        it = spawned.erase(it);
    }
}

// A leaving peer is reported only once the objects despawned with it are really gone, at the end of the frame.
bool NetworkModule::MustWaitForDestroys(const NetEvent& event) const
{
    const bool leaving = std::holds_alternative<ClientDisconnectedEvent>(event) ||
                         std::holds_alternative<DisconnectedFromHostEvent>(event);
    return leaving && destroyedThisFrame;
}

void NetworkModule::Dispatch(NetEvent& event)
{
    if (const auto* connected = std::get_if<ClientConnectedEvent>(&event)) {
        Notify(connectedListeners, "OnClientConnected", connected->clientId);
    } else if (const auto* disconnected = std::get_if<ClientDisconnectedEvent>(&event)) {
        Notify(disconnectedListeners, "OnClientDisconnected", disconnected->clientId);
    } else if (const auto* failure = std::get_if<HostFailedEvent>(&event)) {
        OnHostFailed(*failure);
    } else if (const auto* accepted = std::get_if<ConnectedToHostEvent>(&event)) {
        joinedAs = accepted->localClientId;
        Notify(connectedListeners, "OnClientConnected", joinedAs);
    } else if (std::holds_alternative<ConnectFailedEvent>(event) ||
               std::holds_alternative<DisconnectedFromHostEvent>(event)) {
        // Hands out the stored id and resets it in one step: a client accepted as 3 reports 3 when
        // it loses the host, and a connection attempt that fails after that reports kHostClientId.
        Notify(disconnectedListeners, "OnClientDisconnected", std::exchange(joinedAs, kHostClientId));
    } else if (const auto* spawn = std::get_if<ObjectSpawnedEvent>(&event)) {
        OnObjectSpawned(spawn->object);
    } else if (const auto* despawn = std::get_if<ObjectDespawnedEvent>(&event)) {
        OnObjectDespawned(despawn->objectId);
    } else if (auto* call = std::get_if<CallReceivedEvent>(&event)) {
        OnCall(*call);
    } else if (const auto* pose = std::get_if<PoseReceivedEvent>(&event)) {
        OnPose(*pose);
    }
}

void NetworkModule::OnHostFailed(const HostFailedEvent& failure)
{
    for (auto& [id, entry] : spawned) {
        if (NetworkObject* object = entry.object.Get()) {
            // Lets the object be spawned again in a later session; unlike a client's Shutdown,
            // nothing is destroyed here.
            object->spawned = false;
        }
    }
    spawned.clear();
    hostFailed = failure.reason;
}

void NetworkModule::OnObjectSpawned(const NetObjectRecord& record)
{
    const GameObject* original = scenes.FindTemplate(record.templateName);
    // No entry is made for a dropped spawn, so later poses and the despawn for this id are
    // ignored, and its calls are dropped as for an object that is gone.
    if (original == nullptr) {
        Log::Error("Spawn of object " + std::to_string(record.objectId) + " dropped: there is no template '" +
                   record.templateName + "'");
        return;
    }
    GameObject& copy = scenes.Instantiate(*original, record.pose.position, record.pose.rotation);
    auto* object = copy.GetComponent<NetworkObject>();
    if (object == nullptr) {
        Log::Error("Spawn of object " + std::to_string(record.objectId) + " dropped: the template '" +
                   record.templateName + "' is not networked");
        // The copy is already in the scene by the time the check fails, so it has to be removed
        // again.
        scenes.Destroy(copy);
        return;
    }
    object->objectId = record.objectId;
    object->ownerClientId = record.ownerClientId;
    object->isPlayerObject = record.isPlayerObject;
    object->spawned = true;
    // Entered before any behaviour code runs, so FindObject works inside ReadSpawnState and
    // OnNetworkSpawn. Progress 1.0 means at rest: the copy does not move until a pose arrives.
    spawned[record.objectId] = SpawnedObject{*object, record.pose, record.pose, 1.0};
    const std::vector<NetworkBehaviour*> behaviours = object->Behaviours();
    ApplySpawnState(*object, behaviours, record.spawnState);
    NotifySpawned(behaviours);
}

void NetworkModule::OnObjectDespawned(NetObjectId objectId)
{
    const auto found = spawned.find(objectId);
    if (found == spawned.end()) {
        return;
    }
    if (NetworkObject* object = found->second.object.Get()) {
        object->spawned = false;
        scenes.Destroy(object->gameObject());
        // Set only when a destroy was really asked for, so a leave is not delayed without need.
        destroyedThisFrame = true;
    }
    spawned.erase(found);
}

void NetworkModule::OnCall(CallReceivedEvent& call)
{
    NetworkObject* object = FindObject(call.objectId);
    // An object waiting to be destroyed can still be found through its handle, so it is ruled out
    // explicitly.
    if (object == nullptr || object->IsPendingDestroy()) {
        DropCall(call, "the object is gone", "object " + std::to_string(call.objectId) + " is gone");
        return;
    }
    for (NetworkBehaviour* behaviour : object->Behaviours()) {
        // The first behaviour that declares the name takes the call, and the search ends there
        // even if its arguments turn out wrong.
        const RemoteCalls::Call* handler = CallsOf(*behaviour).Find(call.callName);
        if (handler == nullptr) {
            continue;
        }
        // The arguments come from another peer, so they are compared with the declared signature
        // before the handler sees them.
        if (Status valid = CheckArguments(handler->signature, call.arguments); !valid) {
            DropCall(call, "wrong arguments", valid.message());
            return;
        }
        CallGuarded(behaviour->TypeName(), call.callName,
                    [&] { handler->handler(*behaviour, call.senderId, call.arguments); });
        return;
    }
    DropCall(call, "nothing answers it", "nothing on '" + object->name() + "' answers it");
}

// A peer can send such calls at will: each reason is logged whole once a second, the rest counted.
void NetworkModule::DropCall(const CallReceivedEvent& call, std::string_view reason, const std::string& detail)
{
    const std::string from = SenderText(call.senderId);
    // `reason` is a fixed text, so repeats can be counted together; ids and other changing parts
    // belong in `detail`. The call name was chosen by the sender and is escaped before it reaches
    // the log.
    dropWarnings.Warn("network calls from " + from, reason,
                      "Dropped call '" + EscapeForLog(call.callName) + "' from " + from + ": " + detail,
                      scenes.time().realtimeSinceStartup());
}

void NetworkModule::OnPose(const PoseReceivedEvent& pose)
{
    const auto found = spawned.find(pose.objectId);
    if (found == spawned.end() || !found->second.object) {
        return;
    }
    SpawnedObject& entry = found->second;
    // Starts from where the copy stands now, not from the previous target, so a pose that arrives
    // halfway through a move causes no jump.
    entry.from = PoseOf(entry.object->transform());
    entry.to = pose.pose;
    entry.progress = 0.0;
}

void NetworkModule::Notify(std::vector<Listener>& listeners, std::string_view method, ClientId clientId)
{
    std::erase_if(listeners, [](const Listener& listener) { return !listener.owner; });
    // Works on a copy because a callback may add listeners, which could reallocate the vector
    // being walked. Those added now hear only later events.
    const std::vector<Listener> current = listeners;
    for (const Listener& listener : current) {
        // Checked again after the clean-up above, since an earlier callback in this loop may have
        // ended this owner.
        if (const Component* owner = listener.owner.Get()) {
            CallGuarded(owner->TypeName(), method, [&] { listener.callback(clientId); });
        }
    }
}

// Player objects' poses

void NetworkModule::MoveRemoteCopies(double deltaSeconds)
{
    // With an interval of 1/15 s and a frame of 1/60 s the step is 0.25, so a move takes four
    // frames. An interval of 0 gives a step of 1, which reaches the target at once and avoids
    // dividing by zero.
    const double step = settings.poseSendInterval > 0.0 ? deltaSeconds / settings.poseSendInterval : 1.0;
    for (auto& [id, entry] : spawned) {
        // Entries at rest are left alone; writing their pose each frame would undo movement made
        // locally.
        if (entry.progress >= 1.0) {
            continue;
        }
        NetworkObject* object = entry.object.Get();
        if (object == nullptr) {
            continue;
        }
        // The cap makes the last step land exactly on `to`, even after a long frame.
        entry.progress = std::min(1.0, entry.progress + step);
        const auto t = static_cast<float>(entry.progress);
        object->transform().SetPosition(Lerp(entry.from.position, entry.to.position, t));
        object->transform().SetRotation(Slerp(entry.from.rotation, entry.to.rotation, t));
    }
}

void NetworkModule::SendOwnPoses(double deltaSeconds)
{
    poseClock += deltaSeconds;
    if (poseClock < settings.poseSendInterval || !session.IsClient()) {
        return;
    }
    // Reset to zero, not reduced by the interval, so a long frame leads to one send and no burst.
    // The excess is lost: with frames of 0.025 s and an interval of 1/15 s, poses go out every
    // third frame, 0.075 s apart.
    poseClock = 0.0;
    for (const auto& [id, entry] : spawned) {
        const NetworkObject* object = entry.object.Get();
        // Only this peer's own player object is sent; poses of other spawned objects do not travel
        // after the spawn.
        if (object != nullptr && object->isPlayerObject && object->ownerClientId == session.LocalClientId()) {
            (void)session.SendPose(id, PoseOf(object->transform()));
        }
    }
}

} // namespace facility
