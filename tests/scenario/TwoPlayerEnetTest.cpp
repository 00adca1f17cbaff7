// Two players over ENet on 127.0.0.1: a whole game hosts on a port of its own choosing, a second game joins it,
// and a client written here on the raw transport tries what a hostile device could.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/enet/EnetTransport.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/net/NetMessage.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/gameflow/NetworkedRoomObject.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/scenario/TwoGames.hpp"

namespace facility {
namespace {

// Every loop below stops by itself: at most this many frames, and at most this long.
constexpr int kMaxFrames = 3000;
constexpr auto kPatience = std::chrono::seconds(60);

// The host's spawned doors (each its own networked object) and placeholders, by network id.
struct HostObjects {
    // Ordered by id, so begin() yields the lowest one. The pointers are not owned and hold only
    // while the scene's objects live.
    std::map<NetObjectId, DoorScript*> doors;
    std::map<NetObjectId, NetworkedRoomObject*> rooms;
    int bodies = 0;
};

// Works on either game's scenes, in spite of the result's name. Objects that are not spawned are
// left out. The order of the tests matters: a player's object counts as a body whatever else it
// carries, and a placeholder is recognised before the search for a door among the children, so a
// door below a placeholder is not listed under the placeholder's id.
HostObjects Collect(const SceneManager& scenes)
{
    HostObjects found;
    for (NetworkObject* object : scenes.FindObjectsOfType<NetworkObject>(true)) {
        if (!object->IsSpawned()) {
            continue;
        }
        if (object->IsPlayerObject()) {
            ++found.bodies;
        } else if (auto* room = object->GetComponent<NetworkedRoomObject>()) {
            found.rooms[object->NetworkObjectId()] = room;
        } else if (auto* door = object->gameObject().GetComponentInChildren<DoorScript>(true)) {
            found.doors[object->NetworkObjectId()] = door;
        }
    }
    return found;
}

// Copies the opened flags, so a result stays as a snapshot while the doors move on. Two results
// are equal only when both hold the same ids with the same states; a door missing on one side
// makes them differ.
std::map<NetObjectId, bool> DoorStates(const SceneManager& scenes)
{
    std::map<NetObjectId, bool> states;
    for (const auto& [id, door] : Collect(scenes).doors) {
        states[id] = door->opened;
    }
    return states;
}

// Counts matching lines, not occurrences: a line that holds the text twice adds one.
int Count(const CaptureLogSink& log, std::string_view part)
{
    int count = 0;
    for (const LogLine& line : log.Lines()) {
        count += line.text.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

// A peer on the raw transport that speaks the wire format by hand.
struct RawClient {
    // Success here does not mean connected; that flag is set when Pump meets the event. A failed
    // assertion leaves only this function, so callers check HasFatalFailure afterwards.
    void Connect(std::uint16_t port) { ASSERT_TRUE(transport.Connect("127.0.0.1", port)); }
    void Send(const NetMessage& message) { SendBytes(EncodeNetMessage(message)); }
    // Takes the bytes as they are, without encoding them, which lets a test send truncated or
    // oversized messages.
    void SendBytes(std::vector<std::uint8_t> bytes)
    {
        transport.Send(kHostClientId, NetChannel::Reliable, std::move(bytes));
    }
    void Pump()
    {
        // Bytes that do not decode are dropped silently. The flags are never reset and messages
        // pile up in order of arrival, so a condition may look at the whole history of the
        // connection.
        for (TransportEvent& event : transport.TakeEvents()) {
            if (event.kind == TransportEvent::Kind::Connected) {
                connected = true;
            } else if (event.kind == TransportEvent::Kind::Disconnected) {
                disconnected = true;
            } else if (event.kind == TransportEvent::Kind::Received) {
                if (auto message = DecodeNetMessage(event.bytes)) {
                    received.push_back(std::move(*message));
                }
            }
        }
    }
    template <typename T>
    [[nodiscard]] std::vector<T> Of() const
    {
        std::vector<T> found;
        for (const NetMessage& message : received) {
            if (const auto* typed = std::get_if<T>(&message)) {
                found.push_back(*typed);
            }
        }
        return found;
    }

    EnetTransport transport{EnetTransportSettings{"127.0.0.1"}};
    std::vector<NetMessage> received;
    bool connected = false;
    bool disconnected = false;
};

// A null network makes both games start on the real transport, and StepBoth then has no in-process
// network to advance.
class Scenario_TwoPlayersEnet : public test::TwoGamesFixture {
protected:
    // The real transport.
    void SetUp() override { network = nullptr; }

    // Real packets need real time: each frame waits a little for the transport threads.
    bool Pump(const std::function<bool()>& done, std::vector<RawClient*> raws = {})
    {
        // Two limits apply because the pause alone takes at least 6 s for 3000 frames, while slow
        // frames could stretch that far beyond a minute.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (int frame = 0; frame < kMaxFrames && std::chrono::steady_clock::now() < deadline; ++frame) {
            // The raw clients are emptied before the condition is asked, so it sees their newest
            // messages. A raw client that is not passed in receives nothing during the wait.
            for (RawClient* raw : raws) {
                raw->Pump();
            }
            if (done()) {
                return true;
            }
            StepBoth();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, because the last frame may have brought what was waited for.
        return done();
    }

    // A new game on seed "abc" hosted on a free port, played.
    void HostGame()
    {
        HostNewGame(0);
        ASSERT_FALSE(HasFatalFailure());
        // Port 0 left the choice to the transport, so the real number has to be read back before
        // anyone can join.
        port = host.scenes().services().Get<NetworkModule>().LocalPort();
        ASSERT_NE(port, 0);
    }

    std::uint16_t port = 0;
};

TEST_F(Scenario_TwoPlayersEnet, AGameJoinedOverEnetSharesItsRoomsAndDoorsAndTakesNoThirdPlayer)
{
    HostGame();
    ASSERT_FALSE(HasFatalFailure());
    GameApp::Settings joining = client.HeadlessSettings();
    joining.options.joinAddress = "127.0.0.1";
    joining.options.joinPort = port;
    client.Start(joining, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    // Joins through Pump instead of JoinHost, whose frame loop never pauses for real packets. The
    // client's objects are collected anew each time because they appear while it loads; it is
    // ready once the loading screen is inactive and more than 20 placeholders have their room.
    ASSERT_TRUE(Pump([&] {
        const VYRLoading* loading = client.scenes().FindObjectOfType<VYRLoading>(true);
        const HostObjects theirs = Collect(client.scenes());
        int built = 0;
        for (const auto& [id, room] : theirs.rooms) {
            built += room->room ? 1 : 0;
        }
        return loading != nullptr && !loading->gameObject().activeSelf() && built > 20;
    })) << "the client plays with the host's rooms";
    // Equal maps also mean equal ids, which the lookups of the host's door id among the client's
    // doors below rely on.
    ASSERT_TRUE(Pump([&] { return DoorStates(client.scenes()) == DoorStates(host.scenes()); }));

    HostObjects mine = Collect(host.scenes());
    HostObjects theirs = Collect(client.scenes());
    auto& [id, door] = *mine.doors.begin();
    const bool was = door->opened;
    // The call happens outside Step, so With has to swap in the host's process-wide state first;
    // the client's use below needs the same.
    host.With([&] { door->UseDoor(true, false); });
    EXPECT_TRUE(Pump([&] { return theirs.doors.at(id)->opened != was; })) << "the host's use reaches the client";
    EXPECT_TRUE(Pump([&] { return theirs.doors.at(id)->en; }));
    client.With([&] { theirs.doors.at(id)->UseDoor(true, false); });
    ASSERT_TRUE(Pump([&] { return door->en; }));

    // A third device is refused before anything is spawned for it.
    RawClient third;
    third.Connect(port);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return third.connected; }, {&third}));
    third.Send(HelloMessage{});
    // A refusal may show as a message or as a closed connection, and either is accepted.
    EXPECT_TRUE(Pump([&] { return !third.Of<RefusedMessage>().empty() || third.disconnected; }, {&third}));
    EXPECT_TRUE(third.Of<SpawnMessage>().empty());
    // The two bodies are those of the host and the joined client.
    EXPECT_EQ(Collect(host.scenes()).bodies, 2);
}

TEST_F(Scenario_TwoPlayersEnet, AHostileClientChangesNoDoorButByWellFormedCalls)
{
    HostGame();
    ASSERT_FALSE(HasFatalFailure());
    RawClient hostile;
    hostile.Connect(port);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return hostile.connected; }, {&hostile}));
    hostile.Send(HelloMessage{});
    // No second game runs here, so the second body can only belong to this raw client. Both
    // conditions are needed: the welcome carries the client id used below, and the body shows that
    // the host has spawned it.
    ASSERT_TRUE(
        Pump([&] { return !hostile.Of<WelcomeMessage>().empty() && Collect(host.scenes()).bodies == 2; }, {&hostile}))
        << "welcomed, with a body of its own";
    const ClientId self = hostile.Of<WelcomeMessage>().front().clientId;

    const HostObjects objects = Collect(host.scenes());
    ASSERT_FALSE(objects.rooms.empty());
    std::vector<NetObjectId> plainDoors;
    for (const auto& [id, door] : objects.doors) {
        // Doors that start closed and have no special role, so that a change of the opened flag
        // can be put down to the calls sent below.
        if (door->keyCode.empty() && !door->opened && !door->checkpoint && !door->elev && !door->fakeElev) {
            plainDoors.push_back(id);
        }
    }
    ASSERT_GE(plainDoors.size(), 2U);
    const NetObjectId plain = plainDoors[0];
    // Sealed as the duplicate check seals a door that leads nowhere.
    const NetObjectId sealed = plainDoors[1];
    // Set directly on the host's door, after the selection above, which takes only doors with an
    // empty key code.
    objects.doors.at(sealed)->keyCode = "0";
    const NetObjectId room = objects.rooms.begin()->first;
    const NetObjectId aDoor = objects.doors.begin()->first;
    const std::map<NetObjectId, bool> before = DoorStates(host.scenes());

    // Capturing starts after the join, so the counts at the end cover only what the calls below
    // cause.
    ScopedLogCapture log;
    const auto call = [](NetObjectId objectId, std::string name, std::vector<NetValue> arguments) {
        return CallMessage{objectId, std::move(name), NetCallTarget::Server, 0, std::move(arguments)};
    };
    // Asks for a room in another client's name: the answer comes to the sender all the same.
    hostile.Send(call(room, "GetDataServerRpc", {std::uint64_t{self + 41}}));
    EXPECT_TRUE(Pump(
        [&] {
            // Other calls may arrive as well, so the whole history is searched for one that is
            // addressed to the sender's own id, not to the id given as argument; with id 1 the
            // request names 42 and the answer must still go to 1.
            for (const CallMessage& answer : hostile.Of<CallMessage>()) {
                if (answer.callName == "SendToClientStartDataClientRpc" && answer.target == NetCallTarget::OneClient &&
                    answer.targetClientId == self) {
                    return true;
                }
            }
            return false;
        },
        {&hostile}));
    // A room's call with a door id that does not exist, followed by the same call sent to a door
    // object instead of a room.
    hostile.Send(call(room, "ServerRec", {std::int32_t{123456}, true, true}));
    hostile.Send(call(aDoor, "ServerRec", {std::int32_t{0}, true, true}));
    for (int i = 0; i < 100; ++i) {
        hostile.Send(call(sealed, "CmdOpenDoor", {true, true}));
    }
    // A known call name with an integer and a string where the well-formed calls carry two
    // booleans.
    hostile.Send(call(aDoor, "CmdOpenDoor", {std::int32_t{1}, std::string("open")}));
    std::vector<std::uint8_t> truncated = EncodeNetMessage(call(aDoor, "CmdOpenDoor", {true, false}));
    // Cuts two bytes off an otherwise valid message, so the decoder runs out of data.
    truncated.resize(truncated.size() - 2);
    hostile.SendBytes(truncated);
    hostile.SendBytes(std::vector<std::uint8_t>(kMaxNetMessageBytes + 100, 0x06));
    constexpr int kBurst = 200;
    // The first argument alternates, starting with true at 0 and ending with false at 199, so the
    // burst's last request is not to open; the single call after it asks for open again.
    for (int i = 0; i < kBurst; ++i) {
        hostile.Send(call(plain, "CmdOpenDoor", {i % 2 == 0, false}));
    }
    hostile.Send(call(plain, "CmdOpenDoor", {true, false}));
    EXPECT_TRUE(Pump([&] { return objects.doors.at(plain)->opened; }, {&hostile}));
    // Time for anything still under way to land.
    int settle = 50;
    // The countdown reaches zero on the 50th check, so 49 frames are stepped unless the time limit
    // ends the wait first.
    Pump([&] { return --settle <= 0; }, {&hostile});

    std::map<NetObjectId, bool> expected = before;
    // The one difference allowed. Comparing whole maps also catches a change to the sealed door,
    // to any other door, or a door gained or lost.
    expected[plain] = true;
    EXPECT_EQ(DoorStates(host.scenes()), expected) << "only the well-formed calls on the plain door changed it";
    EXPECT_GT(Count(log.sink(), "no door 123456"), 0);
    EXPECT_GT(Count(log.sink(), "the door is sealed"), 0);
    // The 100 calls on the sealed door may leave at most two lines.
    EXPECT_LE(Count(log.sink(), "the door is sealed"), 2) << "a flood of drops is counted, not logged line by line";
    EXPECT_GT(Count(log.sink(), "Dropped call 'ServerRec'"), 0) << "a door answers no room's call";
    EXPECT_GT(Count(log.sink(), "Dropped a network message from client"), 0) << "malformed, oversized, mistyped";
    // The sender's body is still there, so its bad messages did not cost it its place.
    EXPECT_EQ(Collect(host.scenes()).bodies, 2);
}

} // namespace
} // namespace facility
