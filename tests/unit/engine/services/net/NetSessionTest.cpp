/*
 * Tests NetSession, which turns transport messages into game events for a host and its client.
 * Peers share a LoopbackNetwork and move forward only when polled, so a test decides who acts when
 * and how much time passes. Ordinary tests use real sessions at both ends; the validation tests
 * replace one end with a bare transport that sends hand-made messages. What a session accepts
 * shows up in its events, and what it refuses shows up as a log line.
 */
#include "engine/services/net/NetSession.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/Log.hpp"
#include "engine/services/net/LoopbackTransport.hpp"

namespace facility {
namespace {

constexpr std::uint16_t kPort = 7777;

// Compares only the beginning, so callers can check that a message was dropped, and from whom,
// without spelling out the reason.
bool HasWarningStartingWith(ScopedLogCapture& log, std::string_view prefix)
{
    for (const LogLine& line : log.sink().Lines()) {
        if (line.level == LogLevel::Warning && line.text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// Every Peer registers this same set. The names "Explode", "Bomb" and "Nothing" used further down
// are absent from it, which is what makes them unknown to a session. Each call also has a fixed
// direction and fixed argument kinds, and the refusal tests break these one at a time.
void RegisterGameCalls(NetRegistry& registry)
{
    registry.RegisterTemplate("Player");
    registry.RegisterTemplate("Room");
    registry.RegisterCall("ServerRec", NetCallDirection::ToServer,
                          {NetValueType::Int, NetValueType::Bool, NetValueType::Bool});
    registry.RegisterCall("ClientRec", NetCallDirection::ToClients,
                          {NetValueType::Int, NetValueType::Bool, NetValueType::Bool});
    registry.RegisterCall("SendToClientStartData", NetCallDirection::ToClients,
                          {NetValueType::String, NetValueType::Vector, NetValueType::Vector});
}

struct Peer {
    Peer(const std::shared_ptr<LoopbackNetwork>& network, NetSessionSettings settings = {})
        : session(std::make_unique<LoopbackTransport>(network), settings)
    {
        // Registered in the constructor, before any test can start the session as a host or
        // client.
        RegisterGameCalls(session.Registry());
    }

    void Poll(double seconds = 0.0)
    {
        // Events are added to those of earlier polls, so a test that wants only the new ones
        // clears the list first. The argument is the time that passes for the session; the default
        // of zero handles messages without bringing any time-out nearer.
        for (NetEvent& event : session.Poll(seconds)) {
            events.push_back(std::move(event));
        }
    }

    template <typename T>
    std::vector<T> EventsOf() const
    {
        // Keeps the order of arrival within one type but loses the order between types. Tests that
        // care whether a despawn comes before a disconnect index into events directly.
        std::vector<T> found;
        for (const NetEvent& event : events) {
            if (const auto* typed = std::get_if<T>(&event)) {
                found.push_back(*typed);
            }
        }
        return found;
    }

    NetSession session;
    std::vector<NetEvent> events;
};

class Net_Session : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.session.StartHost(kPort)); }

    void Pump()
    {
        // What one peer sends in its poll is read by the other in a later one, so a handshake
        // needs several turns: hello, welcome, and then the spawns. Four rounds leave room for
        // that. No time passes, so Pump cannot set off a time-out.
        for (int round = 0; round < 4; ++round) {
            host.Poll();
            client.Poll();
        }
    }

    void Join()
    {
        // Success here means only that the attempt has begun. The session becomes a client once
        // the welcome has arrived, which is why Join pumps before it checks.
        ASSERT_TRUE(client.session.StartClient("127.0.0.1", kPort));
        Pump();
        ASSERT_TRUE(client.session.IsClient());
    }

    std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
    Peer host{network};
    Peer client{network};
};

TEST_F(Net_Session, ClientJoinsAndOnlyTheRemoteClientIsReported)
{
    Join();
    // The host is a client of its own game with id 0, but it raises no event for that one; the
    // single event is for the remote client, id 1.
    ASSERT_EQ(host.EventsOf<ClientConnectedEvent>().size(), 1U);
    EXPECT_EQ(host.EventsOf<ClientConnectedEvent>()[0].clientId, 1U);
    ASSERT_EQ(client.EventsOf<ConnectedToHostEvent>().size(), 1U);
    EXPECT_EQ(client.session.LocalClientId(), 1U);
    EXPECT_TRUE(host.session.IsHost());
    EXPECT_TRUE(host.session.IsClient());
    EXPECT_FALSE(client.session.IsServer());
    EXPECT_EQ(host.session.ConnectedClientIds(), (std::vector<ClientId>{0, 1}));
}

TEST_F(Net_Session, SpawnsReachTheClientBeforeAndAfterItJoins)
{
    const NetPose roomPose{{41, 0, 20.5F}, Euler(0, 90, 0)};
    // Spawned while nobody is connected, so the client can learn of it only from what the host
    // sends on joining. The pose and the state bytes must survive that path too.
    Result<NetObjectId> early = host.session.Spawn("Room", roomPose, {1, 0, 1});
    ASSERT_TRUE(early);
    Join();
    Result<NetObjectId> player = host.session.SpawnAsPlayerObject(1, "Player", {});
    ASSERT_TRUE(player);
    Pump();

    const auto spawned = client.EventsOf<ObjectSpawnedEvent>();
    ASSERT_EQ(spawned.size(), 2U);
    EXPECT_EQ(spawned[0].object.objectId, *early);
    EXPECT_EQ(spawned[0].object.templateName, "Room");
    EXPECT_EQ(spawned[0].object.pose.position, roomPose.position);
    EXPECT_EQ(spawned[0].object.spawnState, (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_TRUE(spawned[1].object.isPlayerObject);
    EXPECT_EQ(spawned[1].object.ownerClientId, 1U);
    EXPECT_EQ(client.session.PlayerObjectOf(1), *player);
    EXPECT_FALSE(host.session.SpawnAsPlayerObject(1, "Player", {})) << "one player object per client";

    // Despawning takes the object out of the client's table as well as raising the event, so
    // looking it up afterwards gives null.
    ASSERT_TRUE(host.session.Despawn(*early));
    Pump();
    ASSERT_EQ(client.EventsOf<ObjectDespawnedEvent>().size(), 1U);
    EXPECT_EQ(client.session.FindObject(*early), nullptr);
}

TEST_F(Net_Session, CallsReachTheirTargetsWithTheSenderId)
{
    Join();
    const NetObjectId room = *host.session.Spawn("Room", {});
    Pump();

    ASSERT_TRUE(client.session.CallServer(room, "ServerRec", {std::int32_t{12}, true, false}));
    ASSERT_TRUE(host.session.CallServer(room, "ServerRec", {std::int32_t{13}, false, false}));
    ASSERT_TRUE(host.session.CallEveryone(room, "ClientRec", {std::int32_t{14}, true, true}));
    ASSERT_TRUE(host.session.CallClient(1, room, "SendToClientStartData",
                                        {std::string("Room(Clone)"), Vector3{1, 2, 3}, Vector3{0, 90, 0}}));
    Pump();

    // The client's call was made first but comes last: it waits on the network until the host
    // polls, while the host's two local calls are already in its queue. The call sent to client 1
    // alone is not seen by the host's own client.
    const auto atHost = host.EventsOf<CallReceivedEvent>();
    ASSERT_EQ(atHost.size(), 3U);
    EXPECT_EQ(atHost[0].callName, "ServerRec");
    EXPECT_EQ(atHost[0].senderId, 0U) << "the host's own server call runs locally";
    EXPECT_EQ(atHost[1].callName, "ClientRec") << "a call to every client reaches the host's own client";
    EXPECT_EQ(atHost[2].callName, "ServerRec");
    EXPECT_EQ(atHost[2].senderId, 1U);
    EXPECT_EQ(std::get<std::int32_t>(atHost[2].arguments[0]), 12);

    const auto atClient = client.EventsOf<CallReceivedEvent>();
    ASSERT_EQ(atClient.size(), 2U);
    EXPECT_EQ(atClient[0].callName, "ClientRec");
    EXPECT_EQ(atClient[1].callName, "SendToClientStartData");
    EXPECT_EQ(std::get<std::string>(atClient[1].arguments[0]), "Room(Clone)");
    EXPECT_EQ(atClient[1].senderId, 0U);
}

TEST_F(Net_Session, CallsOnALossySlowLinkArriveOnceEachAndInOrder)
{
    Join();
    const NetObjectId room = *host.session.Spawn("Room", {});
    Pump();
    // Set after joining, so the handshake and the spawn ran on a perfect link and only the calls
    // suffer from loss and delay.
    network->SetConditions({0.06, 0.04, 0.25F, 0.25F, 3});
    constexpr int count = 50;
    // 250 frames of 0.02 s make 5 seconds. The calls go out during the first second, and the
    // remaining four let the lost ones be sent again and arrive.
    for (int frame = 0; frame < count + 200; ++frame) {
        if (frame < count) {
            ASSERT_TRUE(host.session.CallClient(1, room, "ClientRec", {std::int32_t{frame}, true, false}));
        }
        network->Advance(0.02);
        host.Poll();
        client.Poll();
    }

    std::vector<int> received;
    for (const CallReceivedEvent& call : client.EventsOf<CallReceivedEvent>()) {
        received.push_back(std::get<std::int32_t>(call.arguments[0]));
    }
    std::vector<int> sent(count);
    std::iota(sent.begin(), sent.end(), 0);
    EXPECT_EQ(received, sent);
}

TEST_F(Net_Session, CallsThatCannotBeSentAreRefusedWithAReason)
{
    Join();
    const NetObjectId room = *host.session.Spawn("Room", {});
    Pump();
    ScopedLogCapture log;

    struct Case {
        const char* name;
        Status status;
    };
    // The calls run while this array is being filled, so the log capture has to exist already.
    // Each refusal comes back as a status at the sender.
    const Case cases[] = {
        {"client spawns", client.session.Spawn("Room", {}).status()},
        {"client calls every client", client.session.CallEveryone(room, "ClientRec", {0, true, true})},
        {"unknown object", client.session.CallServer(99, "ServerRec", {0, true, true})},
        {"unknown call", client.session.CallServer(room, "Explode", {})},
        {"client call as server call", client.session.CallServer(room, "ClientRec", {0, true, true})},
        {"wrong argument kind", host.session.CallEveryone(room, "ClientRec", {1.0F, true, true})},
        {"missing argument", host.session.CallEveryone(room, "ClientRec", {0, true})},
        {"string over the cap",
         host.session.CallClient(1, room, "SendToClientStartData",
                                 {std::string(kMaxNetStringBytes + 1, 'x'), Vector3{}, Vector3{}})},
        {"client not connected", host.session.CallClient(5, room, "ClientRec", {0, true, true})},
        {"unknown template", host.session.Spawn("Nothing", {}).status()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.status) << c.name;
    }
    EXPECT_TRUE(
        log.sink().Contains(LogLevel::Warning, "Only the host spawns networked objects; 'Room' was not spawned"));
    // A refused call must not have been sent in spite of the error, and pumping would bring any
    // such message to light.
    Pump();
    EXPECT_TRUE(host.EventsOf<CallReceivedEvent>().empty());
    EXPECT_TRUE(client.EventsOf<CallReceivedEvent>().empty());
}

// A hand-driven client: it completes the handshake and then sends whatever bytes a test gives it.
class Net_SessionValidation : public Net_Session {
protected:
    void SetUp() override
    {
        // The base class starts the host. Its own client stays unconnected in these tests, so the
        // hand-driven transport is the first to connect and becomes client 1.
        Net_Session::SetUp();
        room = *host.session.Spawn("Room", {});
        ASSERT_TRUE(rogue.Connect("127.0.0.1", kPort));
        rogue.Send(kHostClientId, NetChannel::Reliable, EncodeNetMessage(HelloMessage{}));
        // This poll accepts the hello. The player object has to wait for it, because it is given
        // to client 1, who must be connected by then.
        host.Poll();
        ASSERT_EQ(host.EventsOf<ClientConnectedEvent>().size(), 1U);
        player = *host.session.SpawnAsPlayerObject(1, "Player", {});
        rogue.TakeEvents();
    }

    LoopbackTransport rogue{network};
    NetObjectId room = 0;
    // Belongs to client 1, so that client may send poses for it. The room belongs to the host, and
    // a pose for it from client 1 is refused.
    NetObjectId player = 0;
};

TEST_F(Net_SessionValidation, HostDropsEveryMalformedOrForbiddenMessage)
{
    std::vector<std::uint8_t> truncated = EncodeNetMessage(CallMessage{room, "ServerRec", {}, 0, {0, true, true}});
    truncated.pop_back();
    struct Case {
        const char* name;
        NetChannel channel;
        std::vector<std::uint8_t> bytes;
    };
    // Apart from the garbage, each message breaks a rule that the name of the case states. In the
    // two cases about channels the content is otherwise acceptable: client 1 owns the player
    // object and may make that server call, so only the channel is wrong.
    const Case cases[] = {
        {"truncated call", NetChannel::Reliable, truncated},
        {"garbage", NetChannel::Reliable, {0xFF, 0x00, 0x13}},
        {"unknown object", NetChannel::Reliable,
         EncodeNetMessage(CallMessage{99, "ServerRec", {}, 0, {0, true, true}})},
        {"unknown call", NetChannel::Reliable, EncodeNetMessage(CallMessage{room, "Explode", {}, 0, {}})},
        {"client call from a client", NetChannel::Reliable,
         EncodeNetMessage(CallMessage{room, "ClientRec", {}, 0, {0, true, true}})},
        {"call aimed at a client", NetChannel::Reliable,
         EncodeNetMessage(CallMessage{room, "ServerRec", NetCallTarget::Everyone, 0, {0, true, true}})},
        {"wrong argument kinds", NetChannel::Reliable,
         EncodeNetMessage(CallMessage{room, "ServerRec", {}, 0, {true, true, true}})},
        {"spawn from a client", NetChannel::Reliable, EncodeNetMessage(SpawnMessage{50, "Room", 1, false, {}, {}})},
        {"despawn from a client", NetChannel::Reliable, EncodeNetMessage(DespawnMessage{room})},
        {"second handshake", NetChannel::Reliable, EncodeNetMessage(HelloMessage{})},
        {"pose of the host's object", NetChannel::Unreliable, EncodeNetMessage(PoseMessage{room, 1, {}})},
        {"pose on the reliable channel", NetChannel::Reliable, EncodeNetMessage(PoseMessage{player, 1, {}})},
        {"call on the unreliable channel", NetChannel::Unreliable,
         EncodeNetMessage(CallMessage{room, "ServerRec", {}, 0, {0, true, true}})},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a warning left over from an earlier one cannot make this
        // one pass.
        ScopedLogCapture log;
        host.events.clear();
        rogue.Send(kHostClientId, c.channel, c.bytes);
        // Each reason is logged whole once a second.
        host.Poll(RateLimitedWarnings::WindowSeconds);
        EXPECT_TRUE(host.events.empty()) << c.name;
        EXPECT_TRUE(HasWarningStartingWith(log, "Dropped a network message from client 1: ")) << c.name;
        // Matters above all for the despawn case: a client must not be able to remove an object of
        // the host.
        EXPECT_NE(host.session.FindObject(room), nullptr) << c.name;
    }
}

TEST_F(Net_SessionValidation, OwnersPosesArriveNewestFirst)
{
    // The sequence numbers arrive as 5, 4, 6. Number 4 is older than the last one accepted and is
    // dropped, so its position of 9 never shows, and the poses that remain have x = 1 and x = 2.
    rogue.Send(kHostClientId, NetChannel::Unreliable, EncodeNetMessage(PoseMessage{player, 5, {{1, 0, 0}, {}}}));
    rogue.Send(kHostClientId, NetChannel::Unreliable, EncodeNetMessage(PoseMessage{player, 4, {{9, 9, 9}, {}}}));
    rogue.Send(kHostClientId, NetChannel::Unreliable, EncodeNetMessage(PoseMessage{player, 6, {{2, 0, 0}, {}}}));
    host.Poll();
    const auto poses = host.EventsOf<PoseReceivedEvent>();
    ASSERT_EQ(poses.size(), 2U);
    EXPECT_EQ(poses[0].pose.position.x, 1.0F);
    EXPECT_EQ(poses[1].pose.position.x, 2.0F);
}

TEST_F(Net_Session, ClientDropsWhatTheHostMayNotSend)
{
    Join();
    host.session.Spawn("Room", {});
    Pump();
    ScopedLogCapture log;
    LoopbackTransport fakeHost{network};
    ASSERT_TRUE(fakeHost.Listen(kPort + 1));
    Peer other{network};
    ASSERT_TRUE(other.session.StartClient("127.0.0.1", kPort + 1));
    other.Poll();
    fakeHost.TakeEvents();
    // Sends to client 1, the id that the first connection to this listener gets.
    const auto send = [&fakeHost](const NetMessage& message) {
        fakeHost.Send(1, NetChannel::Reliable, EncodeNetMessage(message));
    };
    send(SpawnMessage{1, "Room", 0, false, {}, {}});
    other.Poll();
    EXPECT_TRUE(other.events.empty()) << "nothing acts before the handshake";
    // After the welcome, one of the seven messages is accepted: the first spawn of object 2. The
    // others fail for an unknown template, an id already in use, a position out of range, a call
    // meant for the server, a call aimed at client 7 while this client is 1, and the despawn of
    // object 3, whose spawn was refused.
    send(WelcomeMessage{1});
    send(SpawnMessage{1, "Bomb", 0, false, {}, {}});
    send(SpawnMessage{2, "Room", 0, false, {}, {}});
    send(SpawnMessage{2, "Room", 0, false, {}, {}});
    send(SpawnMessage{3, "Room", 0, false, {{0, 3.4e38F, 0}, {}}, {}});
    send(CallMessage{2, "ServerRec", NetCallTarget::Everyone, 0, {0, true, true}});
    send(CallMessage{2, "ClientRec", NetCallTarget::OneClient, 7, {0, true, true}});
    send(DespawnMessage{3});
    other.Poll();
    EXPECT_EQ(other.EventsOf<ConnectedToHostEvent>().size(), 1U);
    EXPECT_EQ(other.EventsOf<ObjectSpawnedEvent>().size(), 1U);
    EXPECT_TRUE(other.EventsOf<CallReceivedEvent>().empty());
    EXPECT_TRUE(other.EventsOf<ObjectDespawnedEvent>().empty());
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning,
                                    "Dropped a network message from the host: spawn of unknown template 'Bomb'"));
}

TEST_F(Net_Session, SecondClientIsRefused)
{
    Join();
    Peer second{network};
    ScopedLogCapture log;
    ASSERT_TRUE(second.session.StartClient("127.0.0.1", kPort));
    // Pump drives only the fixture's own two peers, so the second client needs its own loop.
    for (int round = 0; round < 4; ++round) {
        host.Poll();
        second.Poll();
    }
    ASSERT_EQ(second.EventsOf<ConnectFailedEvent>().size(), 1U);
    EXPECT_EQ(second.EventsOf<ConnectFailedEvent>()[0].reason, "The host at 127.0.0.1:7777 refused the connection");
    EXPECT_FALSE(second.session.IsClient());
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Refused client 2: the game already has a remote player"));
    EXPECT_EQ(host.EventsOf<ClientConnectedEvent>().size(), 1U);
    // The refused client was never announced as connected, so the game must not hear of a
    // disconnect either.
    EXPECT_TRUE(host.EventsOf<ClientDisconnectedEvent>().empty());
    EXPECT_EQ(host.session.ConnectedClientIds(), (std::vector<ClientId>{0, 1}));
}

TEST_F(Net_Session, SilentPeerIsDroppedSoARealClientCanJoin)
{
    LoopbackTransport silent{network};
    ASSERT_TRUE(silent.Connect("127.0.0.1", kPort));
    // Two polls of 6 seconds take the silent peer past the time allowed for the handshake. The
    // capture starts between them, so the refusal has to fall in the second.
    host.Poll(6.0);
    ScopedLogCapture log;
    host.Poll(6.0);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Refused client 1: it did not complete the handshake in time"));
    Join();
    // The silent peer used up id 1 although it never joined; ids are not handed out again.
    EXPECT_EQ(client.session.LocalClientId(), 2U);
    EXPECT_EQ(host.EventsOf<ClientConnectedEvent>().size(), 1U);
}

TEST_F(Net_Session, LeavingClientsPlayerObjectIsDespawnedBeforeTheDisconnect)
{
    Join();
    const NetObjectId player = *host.session.SpawnAsPlayerObject(1, "Player", {});
    const NetObjectId hostPlayer = *host.session.SpawnAsPlayerObject(0, "Player", {});
    Pump();
    host.events.clear();
    client.session.Shutdown();
    Pump();
    // The despawn comes first, so the game handles the loss of the object before it is told that
    // its owner has gone. The host's own player object is not affected.
    ASSERT_EQ(host.events.size(), 2U);
    EXPECT_EQ(std::get<ObjectDespawnedEvent>(host.events[0]).objectId, player);
    EXPECT_EQ(std::get<ClientDisconnectedEvent>(host.events[1]).clientId, 1U);
    EXPECT_NE(host.session.FindObject(hostPlayer), nullptr);

    ASSERT_TRUE(client.session.StartClient("127.0.0.1", kPort));
    Pump();
    EXPECT_EQ(client.session.LocalClientId(), 2U) << "a client that comes back gets a new id";
    client.events.clear();
    host.session.Shutdown();
    Pump();
    // Only the host's player object existed for this client, because nothing was spawned for its
    // new id 2. When the host shuts down, the client takes its copies down before it reports the
    // disconnect.
    ASSERT_EQ(client.events.size(), 2U);
    EXPECT_EQ(std::get<ObjectDespawnedEvent>(client.events[0]).objectId, hostPlayer);
    EXPECT_TRUE(std::holds_alternative<DisconnectedFromHostEvent>(client.events[1]));
    EXPECT_FALSE(client.session.IsClient());
}

TEST_F(Net_Session, ConnectionAttemptsEndInFailure)
{
    Peer nobody{network};
    // Starting succeeds although nobody listens on port 7777 + 5 = 7782. The failure arrives as an
    // event from the next poll, so callers have to watch for it there.
    ASSERT_TRUE(nobody.session.StartClient("127.0.0.1", kPort + 5));
    nobody.Poll();
    ASSERT_EQ(nobody.EventsOf<ConnectFailedEvent>().size(), 1U);
    EXPECT_EQ(nobody.EventsOf<ConnectFailedEvent>()[0].reason, "Could not connect to 127.0.0.1:7782");

    LoopbackTransport silentHost{network};
    // Listens but never answers the hello, so the client's own time-out has to end the attempt.
    ASSERT_TRUE(silentHost.Listen(kPort + 6));
    Peer waiting{network, NetSessionSettings{2.0}};
    ASSERT_TRUE(waiting.session.StartClient("127.0.0.1", kPort + 6));
    // With a limit of 2 seconds, 1.5 is still within it, and the next poll brings the total to
    // 2.5, which is past it.
    waiting.Poll(1.5);
    EXPECT_TRUE(waiting.session.IsConnecting());
    waiting.Poll(1.0);
    ASSERT_EQ(waiting.EventsOf<ConnectFailedEvent>().size(), 1U);
    EXPECT_EQ(waiting.EventsOf<ConnectFailedEvent>()[0].reason, "Timed out connecting to 127.0.0.1:7783");
    EXPECT_FALSE(waiting.session.IsConnecting());
}

TEST_F(Net_SessionValidation, PosesOutsideTheWorldAreDropped)
{
    // A finite number just below the largest float. The decoder's refusal of infinity and
    // not-a-number does not catch it, so the session needs a range check of its own.
    constexpr float huge = 3.4e38F;
    struct Case {
        const char* name;
        NetPose pose;
        bool accepted;
    };
    // The limit on positions lies somewhere between 9999, which must be accepted because objects
    // are parked there, and one million, which must not. A rotation of zero length is not an error
    // but counts as no rotation.
    const Case cases[] = {
        {"in the facility", {{369.0F, -6.0F, 184.5F}, Euler(0, 90, 0)}, true},
        {"beside the grid", {{-250.0F, 0.0F, 0.0F}, {}}, true},
        {"parked out of play", {{-9999.0F, -9999.0F, -9999.0F}, {}}, true},
        {"at the float limit", {{huge, 0.0F, 0.0F}, {}}, false},
        {"at the other float limit", {{-huge, -huge, -huge}, {}}, false},
        {"far outside the level", {{0.0F, 0.0F, 1.0e6F}, {}}, false},
        {"a rotation of enormous length", {{}, {huge, 0.0F, 0.0F, 0.0F}}, false},
        {"a zero rotation, taken as none", {{}, {0.0F, 0.0F, 0.0F, 0.0F}}, true},
    };
    std::uint32_t sequence = 0;
    for (const Case& c : cases) {
        ScopedLogCapture log;
        host.events.clear();
        // The number rises with every case, so no pose can be dropped for being out of date.
        // Polling for a whole warning window lets each case log its reason in full.
        rogue.Send(kHostClientId, NetChannel::Unreliable, EncodeNetMessage(PoseMessage{player, ++sequence, c.pose}));
        host.Poll(RateLimitedWarnings::WindowSeconds);
        EXPECT_EQ(host.EventsOf<PoseReceivedEvent>().size(), c.accepted ? 1U : 0U) << c.name;
        EXPECT_EQ(HasWarningStartingWith(log, "Dropped a network message from client 1: pose of object"), !c.accepted)
            << c.name;
    }
    EXPECT_EQ(host.session.FindObject(player)->pose.position, Vector3(0.0F));
    // The last case sent four zeros as its rotation; the stored value must be the identity, since
    // a zero quaternion describes no rotation at all.
    EXPECT_EQ(host.session.FindObject(player)->pose.rotation, IdentityRotation());
}

TEST_F(Net_SessionValidation, NamesFromAPeerCannotForgeLogLines)
{
    ScopedLogCapture log;
    // The name holds a line break, a carriage return and an escape character. Written to the log
    // as they are, they could start what looks like a separate, genuine line or control the
    // terminal.
    rogue.Send(kHostClientId, NetChannel::Reliable,
               EncodeNetMessage(CallMessage{room, "x\n[info] Client 1 connected\r\x1B[2J", {}, 0, {}}));
    host.Poll();
    EXPECT_TRUE(log.sink().Contains(
        LogLevel::Warning,
        "Dropped a network message from client 1: unknown call 'x\\n[info] Client 1 connected\\r\\x1B[2J'"));
    // Checks every captured line, not just the expected one, for raw control characters.
    for (const LogLine& line : log.sink().Lines()) {
        EXPECT_EQ(line.text.find_first_of("\n\r\x1B"), std::string::npos) << line.text;
    }
}

TEST_F(Net_SessionValidation, AFloodOfBadMessagesIsCountedNotLoggedOneByOne)
{
    constexpr int floodSize = 60000;
    ScopedLogCapture log;
    const std::vector<std::uint8_t> unknownCall = EncodeNetMessage(CallMessage{room, "Explode", {}, 0, {}});
    for (int i = 0; i < floodSize; ++i) {
        rogue.Send(kHostClientId, NetChannel::Reliable, unknownCall);
    }
    // A second kind of fault that comes once. It must get its own full line even though the flood
    // has already used up that of the other reason.
    rogue.Send(kHostClientId, NetChannel::Reliable, {0xFF});
    // The three polls reach 0.1, 0.6 and 1.1 seconds. The first logs one line for each reason, the
    // second is still inside the window, and the third closes it with a summary of the repeats:
    // 60000 - 1 = 59999.
    host.Poll(0.1);
    EXPECT_EQ(log.sink().Lines().size(), 2U) << "the first of each reason, whole";
    host.Poll(0.5);
    EXPECT_EQ(log.sink().Lines().size(), 2U) << "the second is not over";
    host.Poll(0.5);
    EXPECT_TRUE(log.sink().Contains(
        LogLevel::Warning, "Dropped 59999 more network messages from client 1 in the last second: unknown call"));
    EXPECT_EQ(log.sink().Lines().size(), 3U) << "no count for a reason that came once";

    // Cleared so that the line found next can only come from the new window.
    log.sink().Clear();
    rogue.Send(kHostClientId, NetChannel::Reliable, unknownCall);
    host.Poll(0.1);
    EXPECT_TRUE(
        log.sink().Contains(LogLevel::Warning, "Dropped a network message from client 1: unknown call 'Explode'"))
        << "a new second logs the first one whole again";
}

TEST_F(Net_Session, ARealPlayerWhoSaysHelloTakesThePlaceOfSilentPeers)
{
    for (const int silentPeers : {1, 3}) {
        // A new network for each round, so ids start at 1 again and the two rounds cannot
        // influence each other.
        std::shared_ptr<LoopbackNetwork> net = std::make_shared<LoopbackNetwork>();
        Peer game{net};
        ASSERT_TRUE(game.session.StartHost(kPort));
        std::vector<std::unique_ptr<LoopbackTransport>> silent;
        for (int i = 0; i < silentPeers; ++i) {
            silent.push_back(std::make_unique<LoopbackTransport>(net));
            ASSERT_TRUE(silent.back()->Connect("127.0.0.1", kPort));
            game.Poll(1.0);
        }
        Peer player{net};
        ASSERT_TRUE(player.session.StartClient("127.0.0.1", kPort));
        for (int round = 0; round < 4; ++round) {
            game.Poll();
            player.Poll();
        }
        ASSERT_EQ(player.EventsOf<ConnectedToHostEvent>().size(), 1U) << silentPeers << " silent peers";
        const ClientId joined = player.session.LocalClientId();
        // The silent peers took ids 1 up to their number, so the player gets the next one: 2 after
        // one peer, 4 after three.
        EXPECT_EQ(joined, static_cast<ClientId>(silentPeers + 1));
        ASSERT_EQ(game.EventsOf<ClientConnectedEvent>().size(), 1U);
        EXPECT_EQ(game.EventsOf<ClientConnectedEvent>()[0].clientId, joined);
        EXPECT_EQ(game.session.ConnectedClientIds(), (std::vector<ClientId>{0, joined}));

        // A silent peer that says hello now is too late.
        silent.back()->Send(kHostClientId, NetChannel::Reliable, EncodeNetMessage(HelloMessage{}));
        game.Poll();
        // Still the one event for the player. The late hello neither joins the game nor pushes the
        // player out.
        EXPECT_EQ(game.EventsOf<ClientConnectedEvent>().size(), 1U);
        EXPECT_EQ(game.session.ConnectedClientIds(), (std::vector<ClientId>{0, joined}));
    }
}

TEST_F(Net_Session, AClientLeavesAHostThatSpawnsMoreThanALevelHolds)
{
    LoopbackTransport hostile{network};
    ASSERT_TRUE(hostile.Listen(kPort + 1));
    Peer victim{network};
    ASSERT_TRUE(victim.session.StartClient("127.0.0.1", kPort + 1));
    victim.Poll();
    hostile.TakeEvents();
    hostile.Send(1, NetChannel::Reliable, EncodeNetMessage(WelcomeMessage{1}));
    // The number of spawns has to stay above the default maxObjects, or the limit is never
    // reached. They all wait in the queue and are handled by the single poll below.
    for (NetObjectId id = 1; id <= 3000; ++id) {
        hostile.Send(1, NetChannel::Reliable, EncodeNetMessage(SpawnMessage{id, "Room", 0, false, {}, {}}));
    }
    ScopedLogCapture log;
    victim.Poll();
    // Read from the default settings, so the expected counts and the log text follow when the
    // limit changes.
    const std::size_t cap = NetSessionSettings{}.maxObjects;
    EXPECT_EQ(victim.EventsOf<ObjectSpawnedEvent>().size(), cap);
    EXPECT_EQ(victim.EventsOf<ObjectDespawnedEvent>().size(), cap) << "every copy is taken down again";
    EXPECT_EQ(victim.EventsOf<DisconnectedFromHostEvent>().size(), 1U);
    EXPECT_FALSE(victim.session.IsClient());
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "Left the host: it spawned more than the " + std::to_string(cap) +
                                                         " networked objects a level holds"));
}

TEST_F(Net_Session, TheHostSpawnsNoMoreThanAClientAccepts)
{
    Peer small{network, NetSessionSettings{.maxObjects = 2}};
    ASSERT_TRUE(small.session.StartHost(kPort + 2));
    EXPECT_TRUE(small.session.Spawn("Room", {}));
    // Player objects count towards the same limit: the room and this one fill both places, and the
    // third spawn is refused.
    EXPECT_TRUE(small.session.SpawnAsPlayerObject(0, "Player", {}));
    EXPECT_FALSE(small.session.Spawn("Room", {}));
}

TEST_F(Net_Session, AFailedTransportEndsTheHostingAndTellsTheGame)
{
    Join();
    const NetObjectId player = *host.session.SpawnAsPlayerObject(1, "Player", {});
    const NetObjectId room = *host.session.Spawn("Room", {});
    Pump();
    host.events.clear();
    ScopedLogCapture log;
    // Breaks the listener underneath a running game, which the host notices when it polls next.
    network->FailListener(kPort);
    Pump();
    // The remote player leaves in the usual order, despawn and then disconnect, and the failure
    // itself comes last. The room gets no despawn event on the host; it is simply gone from the
    // table, so the game has to clear such objects when it handles HostFailedEvent.
    ASSERT_EQ(host.events.size(), 3U);
    EXPECT_EQ(std::get<ObjectDespawnedEvent>(host.events[0]).objectId, player);
    EXPECT_EQ(std::get<ClientDisconnectedEvent>(host.events[1]).clientId, 1U);
    EXPECT_EQ(std::get<HostFailedEvent>(host.events[2]).reason,
              "The network transport failed; the game is no longer hosted");
    EXPECT_FALSE(host.session.IsHost());
    EXPECT_EQ(host.session.FindObject(room), nullptr);
    EXPECT_EQ(client.EventsOf<DisconnectedFromHostEvent>().size(), 1U);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "The network transport failed; the game is no longer hosted"));
    // Hosting again on the same port also shows that the failed listener no longer occupies it.
    EXPECT_TRUE(host.session.StartHost(kPort)) << "the game may host again";
}

} // namespace
} // namespace facility
