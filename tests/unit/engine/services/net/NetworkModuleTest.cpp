/*
 * Runs several complete engines in one process, joined by an in-memory network, and checks what a
 * hosted session shows on each side. Each peer pairs a headless engine with its own network
 * module. The fixture starts one peer as host, and most tests then join the other as client 1. A
 * test acts on one side, steps the engines so that messages can cross, and compares the objects,
 * recorded calls and callbacks on both. Nothing is expected to reach the other side until frames
 * have been stepped. Some tests replace the client with a bare transport that sends hand-made
 * messages.
 */
#include "engine/services/net/NetworkModule.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/net/LoopbackTransport.hpp"
#include "engine/services/net/NetworkBehaviour.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/net/RemoteCalls.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

constexpr std::uint16_t kPort = 7777;

// The defaulted comparison covers all three fields, so comparing two vectors of these checks the
// order of the calls as well as their names, senders and arguments.
struct ReceivedCall {
    std::string name;
    ClientId sender = 0;
    bool value = false;

    friend bool operator==(const ReceivedCall&, const ReceivedCall&) = default;
};

// A door's share of the networking: its open flag travels at spawn and in calls each way.
class NetDoor final : public NetworkBehaviour {
    FACILITY_COMPONENT(NetDoor)

    bool opened = false;
    // A count rather than a flag, so a spawn hook that ran twice would show as 2.
    int networkSpawns = 0;
    std::vector<ReceivedCall> calls;

protected:
    void DeclareRemoteCalls(RemoteCalls& remote) override
    {
        // The direction is part of the registration: a call declared with ToClients is unknown
        // when it is sent to the server, even though the name exists.
        remote.ToServer("CmdOpenDoor", &NetDoor::CmdOpenDoor);
        remote.ToClients("TargetSetOpenState", &NetDoor::TargetSetOpenState);
    }
    // One byte that ReadSpawnState must consume in the same form; a field added here has to be
    // read there in the same order.
    void WriteSpawnState(BinaryWriter& state) override { state.WriteByte(opened ? 1 : 0); }
    void ReadSpawnState(BinaryReader& state) override
    {
        std::uint8_t flag = 0;
        state.ReadByte(flag);
        opened = flag != 0;
    }
    void OnNetworkSpawn() override { ++networkSpawns; }

private:
    void CmdOpenDoor(ClientId sender, bool openState) { calls.push_back({"CmdOpenDoor", sender, openState}); }
    void TargetSetOpenState(ClientId sender, bool openState)
    {
        calls.push_back({"TargetSetOpenState", sender, openState});
    }
};

const ComponentType& NetDoor::StaticType()
{
    // Built on the first call and kept for the life of the program, so every caller gets a
    // reference to the same type object.
    static const ComponentType type = ComponentType::Define<NetDoor>("NetDoor");
    return type;
}

// The player body: it answers a call the door does not know.
class NetBody final : public NetworkBehaviour {
    FACILITY_COMPONENT(NetBody)

    std::vector<std::string> heard;

protected:
    // Declaring Wave here makes it a known call that a door still cannot answer, which lets the
    // tests tell that case from an entirely unknown name.
    void DeclareRemoteCalls(RemoteCalls& remote) override { remote.ToServer("Wave", &NetBody::Wave); }

private:
    void Wave(ClientId /*sender*/, std::string text) { heard.push_back(std::move(text)); }
};

const ComponentType& NetBody::StaticType()
{
    static const ComponentType type = ComponentType::Define<NetBody>("NetBody");
    return type;
}

// One side of a session. Every peer creates the same two templates, because host and client each
// hold their own instances of a networked object.
struct Peer {
    explicit Peer(const std::shared_ptr<LoopbackNetwork>& network)
        : module(engine.scenes(), std::make_unique<LoopbackTransport>(network))
    {
        // Stepping the engine is the only thing that drives the module in these tests, and this
        // registration is what connects the two.
        engine.engine().AddHooks(module);
        GameObject& door = engine.scenes().CreateTemplate("Door");
        door.AddComponent<NetworkObject>();
        door.AddComponent<NetDoor>();
        GameObject& body = engine.scenes().CreateTemplate("FPSController");
        body.AddComponent<NetworkObject>();
        body.AddComponent<NetBody>();
        // A NetDoor without a NetworkObject, so it is never spawned. It gives the callbacks an
        // owner, and it also turns up in Found<NetDoor>(), which is why door searches filter on
        // IsSpawned().
        listener = &engine.scenes().CreateObject("Listener").AddComponent<NetDoor>();
        module.AddClientConnectedCallback(*listener, [this](ClientId id) { connected.push_back(id); });
        module.AddClientDisconnectedCallback(*listener, [this](ClientId id) {
            disconnected.push_back(id);
            // Counted inside the callback because the order matters: once the frames have run,
            // nothing would tell whether the player object left before or after the report.
            playerObjectsAtDisconnect = PlayerObjects();
        });
    }

    // Creates a local instance only; the network learns of it when the caller spawns it. The name
    // must be one of the templates made in the constructor, since the lookup result is
    // dereferenced directly.
    GameObject& Make(std::string_view templateName, const Vector3& position = Vec3::zero)
    {
        return engine.scenes().Instantiate(*engine.scenes().FindTemplate(templateName), position, IdentityRotation());
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> Found() const
    {
        return engine.scenes().FindObjectsOfType<T>(true);
    }
    // Returns the first spawned door, or null if there is none, so tests use it when they expect a
    // single one.
    [[nodiscard]] NetDoor* DoorCopy() const
    {
        for (NetDoor* door : Found<NetDoor>()) {
            if (door->IsSpawned()) {
                return door;
            }
        }
        return nullptr;
    }
    [[nodiscard]] int PlayerObjects() const
    {
        int count = 0;
        for (const NetworkObject* object : Found<NetworkObject>()) {
            count += object->IsPlayerObject() ? 1 : 0;
        }
        return count;
    }

    // Declared before module, whose construction needs engine.scenes(); members are built in this
    // order and destroyed in reverse. It is mutable so that the const search helpers can reach the
    // scenes.
    mutable test::HeadlessEngine engine;
    NetworkModule module;
    NetDoor* listener = nullptr;
    std::vector<ClientId> connected;
    std::vector<ClientId> disconnected;
    // Stays at -1 until a disconnect is reported, so 0 means that the callback ran and found no
    // player objects.
    int playerObjectsAtDisconnect = -1;
};

class Net_Module : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.module.StartHost(kPort)); }

    // Both engines one frame at a time, side by side.
    void Frames(int count, std::initializer_list<Peer*> peers = {})
    {
        for (int frame = 0; frame < count; ++frame) {
            // The host steps first in every frame, then the client, then the extra peers. A peer
            // that is not passed in does not advance at all.
            host.engine.Step();
            client.engine.Step();
            for (Peer* peer : peers) {
                peer->engine.Step();
            }
        }
    }

    // StartClient only begins the connection; IsClient() turns true once the exchange with the
    // host has completed over the following frames. The host has id 0 and the first client gets id
    // 1.
    void Join()
    {
        ASSERT_TRUE(client.module.StartClient("127.0.0.1", kPort));
        Frames(4);
        ASSERT_TRUE(client.module.IsClient());
    }

    NetDoor& SpawnDoor(bool opened)
    {
        auto& door = *host.Make("Door", {20.5F, 0, 41}).GetComponent<NetDoor>();
        // Set before Spawn() so that the spawn state already carries the flag.
        door.opened = opened;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(door.networkObject()->Spawn());
        return door;
    }

    // Declared ahead of the peers, which take it in their constructors; sharing this one instance
    // is what lets their transports find each other.
    std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
    Peer host{network};
    Peer client{network};
};

TEST_F(Net_Module, TheHostsSpawnsReachTheClientWithTheirState)
{
    // One door is spawned before the client joins and one after, covering both the objects a
    // newcomer must be told about and those spawned while it is connected.
    NetDoor& early = SpawnDoor(true);
    Join();
    NetDoor& late = SpawnDoor(false);
    Frames(2);

    EXPECT_EQ(early.networkSpawns, 1);
    EXPECT_TRUE(early.IsServer());
    EXPECT_TRUE(early.IsOwner());
    std::vector<NetDoor*> copies;
    for (NetDoor* door : client.Found<NetDoor>()) {
        if (door->IsSpawned()) {
            copies.push_back(door);
        }
    }
    // Fatal, since the checks below index into the vector. They also expect the copies in the
    // order in which the host spawned the doors.
    ASSERT_EQ(copies.size(), 2U);
    EXPECT_EQ(copies[0]->NetworkObjectId(), early.NetworkObjectId());
    EXPECT_EQ(copies[0]->name(), "Door(Clone)");
    EXPECT_EQ(copies[0]->transform().position(), (Vector3{20.5F, 0, 41}));
    EXPECT_TRUE(copies[0]->opened);
    EXPECT_EQ(copies[1]->NetworkObjectId(), late.NetworkObjectId());
    EXPECT_FALSE(copies[1]->opened);
    EXPECT_EQ(copies[1]->networkSpawns, 1);
    EXPECT_FALSE(copies[1]->IsServer());
    EXPECT_FALSE(copies[1]->IsOwner());

    // Taken while the door is still spawned, so that the lookup below uses the id the client knew
    // it by.
    const NetObjectId lateId = late.NetworkObjectId();
    ASSERT_TRUE(late.networkObject()->Despawn());
    Frames(2);
    EXPECT_EQ(client.module.FindObject(lateId), nullptr);
    EXPECT_EQ(client.Found<NetDoor>().size(), 2U) << "the listener and the early door's copy";

    host.engine.scenes().Destroy(early.gameObject());
    Frames(3);
    EXPECT_EQ(client.DoorCopy(), nullptr) << "what the host destroys is despawned everywhere";
}

TEST_F(Net_Module, CallsReachTheirTargetsWithTheRealSender)
{
    Join();
    NetDoor& door = SpawnDoor(false);
    Frames(2);
    NetDoor& copy = *client.DoorCopy();

    ASSERT_TRUE(copy.CallServer("CmdOpenDoor", true));
    // Sent second but expected first in door.calls: the host's call to itself has no network to
    // cross, while the client's arrives with a later frame. The senders 0 and 1 tell the two
    // apart.
    ASSERT_TRUE(door.CallServer("CmdOpenDoor", false));
    Frames(2);
    EXPECT_EQ(door.calls, (std::vector<ReceivedCall>{{"CmdOpenDoor", 0, false}, {"CmdOpenDoor", 1, true}}));
    EXPECT_TRUE(copy.calls.empty());

    door.calls.clear();
    ASSERT_TRUE(door.CallEveryone("TargetSetOpenState", true));
    // CallEveryone also runs on the host, CallClient only on the named client. The door therefore
    // records one call and the copy two, in the order they were sent.
    ASSERT_TRUE(door.CallClient(1, "TargetSetOpenState", false));
    Frames(2);
    EXPECT_EQ(door.calls, (std::vector<ReceivedCall>{{"TargetSetOpenState", 0, true}}));
    EXPECT_EQ(copy.calls,
              (std::vector<ReceivedCall>{{"TargetSetOpenState", 0, true}, {"TargetSetOpenState", 0, false}}));
    EXPECT_FALSE(copy.CallEveryone("TargetSetOpenState", true)) << "only the host calls every client";
}

TEST_F(Net_Module, ACallReachesAnObjectInactiveOnTheReceiver)
{
    Join();
    NetDoor& door = SpawnDoor(false);
    Frames(2);
    NetDoor& copy = *client.DoorCopy();
    // Deactivated on the client alone; the host's door stays active and sends as usual.
    copy.gameObject().SetActive(false);

    ASSERT_TRUE(door.CallEveryone("TargetSetOpenState", true));
    Frames(2);
    EXPECT_EQ(copy.calls, (std::vector<ReceivedCall>{{"TargetSetOpenState", 0, true}}));
}

TEST_F(Net_Module, AnUnspawnedBehaviourWorksLocallyAndSendsNothing)
{
    Join();
    auto& door = *host.Make("Door").GetComponent<NetDoor>();
    ScopedLogCapture log;
    // An unspawned object on the host still counts as owned, so its local logic can run. The same
    // object on a client does not, as the last check shows.
    EXPECT_TRUE(door.IsHost());
    EXPECT_TRUE(door.IsOwner());
    EXPECT_FALSE(door.CallEveryone("TargetSetOpenState", true));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Call 'TargetSetOpenState' of NetDoor on 'Door(Clone)' not "
                                                       "sent: the object is not spawned"));
    auto& clientDoor = *client.Make("Door").GetComponent<NetDoor>();
    EXPECT_FALSE(clientDoor.networkObject()->Spawn()) << "a client does not spawn";
    EXPECT_FALSE(clientDoor.IsOwner());
}

// A peer that speaks the wire format by hand, to send what a well-behaved session never would.
class Net_ModuleRogue : public Net_Module {
protected:
    // Goes straight through the transport, with no NetworkModule on this end. The host accepts it
    // as client 1, so these tests must not call Join() too: the host takes only one remote client.
    void JoinByHand()
    {
        ASSERT_TRUE(rogue.Connect("127.0.0.1", kPort));
        Send(HelloMessage{});
        Frames(2);
    }
    // Uses the real encoder, so these messages are well formed and only their content is wrong.
    // Undecodable bytes have to go through rogue.Send directly.
    void Send(const NetMessage& message) { rogue.Send(kHostClientId, NetChannel::Reliable, EncodeNetMessage(message)); }

    LoopbackTransport rogue{network};
};

TEST_F(Net_ModuleRogue, MalformedAndUnknownCallsAreDroppedWithALogLine)
{
    JoinByHand();
    NetDoor& door = SpawnDoor(false);
    const NetObjectId id = door.NetworkObjectId();
    struct Case {
        const char* name;
        CallMessage call;
        std::string logLine;
    };
    // Each case fails for a different reason. Only one door is spawned, so id + 50 belongs to
    // nothing; the integer 1 is not converted to a bool; Wave is a known call, but only NetBody
    // answers it, so its log line differs from that of an unknown name.
    const Case cases[] = {
        {"unknown object",
         {id + 50, "CmdOpenDoor", NetCallTarget::Server, 0, {true}},
         "Dropped a network message from client 1: call 'CmdOpenDoor' on unknown object " + std::to_string(id + 50)},
        {"unknown call",
         {id, "OpenEverything", NetCallTarget::Server, 0, {}},
         "Dropped a network message from client 1: unknown call 'OpenEverything'"},
        {"a client call sent to the host",
         {id, "TargetSetOpenState", NetCallTarget::Server, 0, {true}},
         "Dropped a network message from client 1: unknown call 'TargetSetOpenState'"},
        {"wrong argument kind",
         {id, "CmdOpenDoor", NetCallTarget::Server, 0, {std::int32_t{1}}},
         "Dropped a network message from client 1: call 'CmdOpenDoor' argument 0 is int, expected bool"},
        {"a call the object does not answer",
         {id, "Wave", NetCallTarget::Server, 0, {std::string("hi")}},
         "Dropped call 'Wave' from client 1: nothing on 'Door(Clone)' answers it"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a line logged for an earlier one cannot satisfy this
        // check.
        ScopedLogCapture log;
        Send(c.call);
        Frames(2);
        EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, c.logLine)) << c.name;
        // Each reason is logged whole once a second.
        host.engine.RunFor(RateLimitedWarnings::WindowSeconds);
        EXPECT_TRUE(door.calls.empty()) << c.name;
    }
    ScopedLogCapture log;
    // Raw bytes followed by a valid call before any frame runs: the bad message must cost neither
    // the connection nor the message behind it.
    rogue.Send(kHostClientId, NetChannel::Reliable, {0xFF, 0x00, 0x13});
    Send(CallMessage{id, "CmdOpenDoor", NetCallTarget::Server, 0, {true}});
    Frames(2);
    EXPECT_EQ(door.calls, (std::vector<ReceivedCall>{{"CmdOpenDoor", 1, true}})) << "garbage is dropped, the next "
                                                                                    "call still arrives";
}

TEST_F(Net_Module, ASecondClientIsRefused)
{
    Join();
    Peer second{network};
    // Succeeds even though the host will refuse: the refusal arrives later, as a disconnect
    // callback without a connect before it.
    ASSERT_TRUE(second.module.StartClient("127.0.0.1", kPort));
    Frames(4, {&second});

    EXPECT_EQ(host.connected, (std::vector<ClientId>{1})) << "the host's own client is never reported";
    EXPECT_EQ(host.module.ConnectedClientIds(), (std::vector<ClientId>{0, 1}));
    EXPECT_EQ(client.connected, (std::vector<ClientId>{1}));
    EXPECT_FALSE(second.module.IsClient());
    EXPECT_TRUE(second.connected.empty());
    EXPECT_EQ(second.disconnected.size(), 1U);
}

TEST_F(Net_Module, PlayerObjectsFollowTheirOwnerAndLeaveBeforeTheDisconnectIsReported)
{
    Join();
    ASSERT_TRUE(host.Make("FPSController").GetComponent<NetworkObject>()->SpawnAsPlayerObject(0));
    NetworkObject& guest = *host.Make("FPSController").GetComponent<NetworkObject>();
    ASSERT_TRUE(guest.SpawnAsPlayerObject(1));
    // Client 1 already has a player object, so the second is refused. That body stays on the host
    // unspawned and is not counted by PlayerObjects().
    EXPECT_FALSE(host.Make("FPSController").GetComponent<NetworkObject>()->SpawnAsPlayerObject(1));
    Frames(2);

    NetworkObject& own = *client.module.PlayerObjectOf(1);
    EXPECT_TRUE(own.IsLocalPlayer());
    EXPECT_FALSE(client.module.PlayerObjectOf(0)->IsLocalPlayer());
    EXPECT_FALSE(guest.IsLocalPlayer());
    // The owner moves its own copy and the host follows. The guest starts at x = 0, so after three
    // frames it must lie strictly between 0 and 6, and after ten more exactly at 6.
    own.transform().SetPosition({6, 0, 3});
    Frames(3);
    const Vector3 halfway = guest.transform().position();
    EXPECT_GT(halfway.x, 0.0F) << "the host's copy walks toward the owner's pose";
    EXPECT_LT(halfway.x, 6.0F) << "rather than jumping to it";
    Frames(10);
    EXPECT_EQ(guest.transform().position(), (Vector3{6, 0, 3}));

    client.module.Shutdown();
    Frames(3);
    EXPECT_EQ(host.disconnected, (std::vector<ClientId>{1}));
    // Two player objects were spawned, for ids 0 and 1; with the guest's gone, only the host's own
    // is left to count.
    EXPECT_EQ(host.playerObjectsAtDisconnect, 1) << "the guest's body is gone before the host hears of it";
    EXPECT_TRUE(client.Found<NetworkObject>().empty()) << "a client that leaves keeps no copies";
}

TEST_F(Net_Module, AClientThatLosesTheHostHearsOfItAfterItsCopiesAreGone)
{
    Join();
    SpawnDoor(false);
    ASSERT_TRUE(host.Make("FPSController").GetComponent<NetworkObject>()->SpawnAsPlayerObject(1));
    Frames(2);
    // Shows that the body did arrive, which gives the count of 0 at the disconnect its meaning.
    ASSERT_EQ(client.PlayerObjects(), 1);

    host.module.Shutdown();
    Frames(3);
    // The client is told its own id, 1, rather than the host's id 0.
    EXPECT_EQ(client.disconnected, (std::vector<ClientId>{1}));
    EXPECT_EQ(client.playerObjectsAtDisconnect, 0);
    EXPECT_EQ(client.DoorCopy(), nullptr);
    // The listener was created before the door, so back() is meant to pick the door that had been
    // spawned.
    EXPECT_FALSE(host.Found<NetDoor>().back()->IsSpawned()) << "the host's own objects stay, unspawned";
}

TEST_F(Net_Module, AFailedTransportEndsTheHostingAfterTheRemotePlayerLeft)
{
    Join();
    NetDoor& door = SpawnDoor(true);
    GameObject& body = host.Make("FPSController");
    ASSERT_TRUE(body.GetComponent<NetworkObject>()->SpawnAsPlayerObject(1));
    Frames(2);
    // Breaks the listener from the network side, so the host finds out while stepping rather than
    // through a call to Shutdown().
    network->FailListener(kPort);
    Frames(3);
    EXPECT_EQ(host.disconnected, (std::vector<ClientId>{1}));
    EXPECT_EQ(host.playerObjectsAtDisconnect, 0) << "the remote body went first";
    EXPECT_EQ(host.module.hostFailure(), "The network transport failed; the game is no longer hosted");
    EXPECT_FALSE(host.module.IsHost());
    EXPECT_FALSE(door.IsSpawned()) << "the host's objects stay, unspawned";
    // Ending the session unspawns the door but leaves its component state as it was.
    EXPECT_TRUE(door.opened);
    EXPECT_EQ(client.DoorCopy(), nullptr);
    // The same port can be hosted again, and a successful start clears the stored failure text.
    ASSERT_TRUE(host.module.StartHost(kPort));
    EXPECT_TRUE(host.module.hostFailure().empty());
}

TEST_F(Net_ModuleRogue, AFloodOfCallsNothingAnswersIsCountedNotLoggedOneByOne)
{
    JoinByHand();
    NetDoor& door = SpawnDoor(false);
    ScopedLogCapture log;
    // All 100 calls are queued before a frame runs, so they fall into one warning window: the
    // first is logged whole and the other 99 are only counted.
    for (int i = 0; i < 100; ++i) {
        Send(CallMessage{door.NetworkObjectId(), "Wave", NetCallTarget::Server, 0, {std::string("hi")}});
    }
    Frames(2);
    const auto lines = log.sink().Lines();
    // The prefix leaves out the summary line, which begins with "Dropped 99 more".
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& line) { return line.text.starts_with("Dropped call 'Wave'"); }),
              1);
    // The summary is written only once the window has passed, so the host has to run that long
    // before it can be checked.
    host.engine.RunFor(RateLimitedWarnings::WindowSeconds);
    EXPECT_TRUE(log.sink().Contains(
        LogLevel::Warning, "Dropped 99 more network calls from client 1 in the last second: nothing answers it"));
}

} // namespace
} // namespace facility
