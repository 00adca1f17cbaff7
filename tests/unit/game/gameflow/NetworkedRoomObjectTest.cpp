/*
 * Runs a host and a client over a loopback link and checks that a room placed by the host is
 * rebuilt on the client with doors that work alike on both. The host spawns a named placeholder
 * and hangs the room below it; the client receives a copy of the placeholder and builds the room
 * from its own templates, looked up through its registry. From then on, using a door on one peer
 * must change the matching door on the other. A last test calls the lookup and the receiving
 * function directly, without a network, to see which names and positions are accepted.
 */
#include "game/gameflow/NetworkedRoomObject.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/services/net/LoopbackTransport.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/Rooms.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

constexpr std::uint16_t kPort = 7777;
constexpr const char* kRoom = "room2test";

// One peer: the door rig's scene with a network, the placeholder template and a room of three doors, two of
// them the leaves of a double door. The two plain doors' truncated coordinates sum alike (1 + 0 + 2, 2 + 0 + 1).
struct RoomPeer {
    explicit RoomPeer(const std::shared_ptr<LoopbackNetwork>& link)
        : network(rig.scenes, std::make_unique<LoopbackTransport>(link))
    {
        rig.engine.engine().AddHooks(network);
        GameObject& placeholder = rig.scenes.CreateTemplate("RoomPlaceholder");
        placeholder.AddComponent<Rooms>();
        placeholder.AddComponent<NetworkObject>();
        placeholder.AddComponent<NetworkedRoomObject>();
        // Both peers build this template from the same code, so the doors come in the same order
        // on each side, which the door tests rely on when they use an index.
        GameObject& room = rig.scenes.CreateTemplate(kRoom);
        room.AddComponent<Rooms>();
        const struct {
            const char* name;
            Vector3 at;
        } doors[] = {{"DoorA", {1.2F, 0.0F, 2.9F}}, {"DoorB", {2.7F, 0.4F, 1.1F}}, {"DoorC", {-4.0F, 0.0F, 0.0F}}};
        for (const auto& door : doors) {
            GameObject& leaf = rig.scenes.CreateObject(door.name, &room.transform());
            leaf.transform().SetLocalPosition(door.at);
            leaf.AddComponent<AudioSource>();
            leaf.AddComponent<Animator>().SetRuntimeAnimatorController(
                Handle<AnimatorController>(rig.animation.library().FindController("door1")));
            leaf.AddComponent<DoorScript>();
        }
        // A template without a Rooms component, to show that being a template is not enough for
        // being built as a room.
        rig.scenes.CreateTemplate("notaroom");
    }
    // The network is destroyed before the rig, so its hooks have to leave the engine first.
    ~RoomPeer() { rig.engine.engine().RemoveHooks(network); }
    RoomPeer(const RoomPeer&) = delete;
    RoomPeer& operator=(const RoomPeer&) = delete;

    // Null until a placeholder exists, which on the client is the case until the host's copy has
    // arrived.
    [[nodiscard]] NetworkedRoomObject* Placeholder() const
    {
        const auto found = rig.scenes.FindObjectsOfType<NetworkedRoomObject>(true);
        return found.empty() ? nullptr : found.front();
    }
    // Takes the index in the placeholder's door list: 0 is DoorA, 1 is DoorB, 2 is DoorC. The
    // placeholder is not checked, so call this only once SetUp has seen the room.
    [[nodiscard]] DoorScript& Door(int index) const { return *Placeholder()->doors.at(index).door; }

    test::DoorRig rig;
    NetworkModule network;
};

// The host places its room as the generator does: placeholder first, spawned, then the room below it.
class Net_SharedRoom : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to exist before the client joins, since the client finds the template for the
        // received name here.
        ResourcesManager& registry = client.rig.scenes.CreateObject("Registry").AddComponent<ResourcesManager>();
        registry.Objects = {{"notaroom"}, {kRoom}};
        ASSERT_TRUE(host.network.StartHost(kPort));
        SceneManager& scenes = host.rig.scenes;
        GameObject& placeholder = scenes.Instantiate(*scenes.FindTemplate("RoomPlaceholder"),
                                                     Vector3(41.0F, 0.0F, 20.5F), IdentityRotation());
        auto& shared = *placeholder.GetComponent<NetworkedRoomObject>();
        // The name is given before the spawn and the room itself only after it, because the room
        // is created as a child of the placeholder.
        shared.SetRoomName(kRoom);
        ASSERT_TRUE(placeholder.GetComponent<NetworkObject>()->Spawn());
        GameObject& room = scenes.Instantiate(*scenes.FindTemplate(kRoom), Vector3(41.0F, 0.0F, 20.5F),
                                              Euler(0.0F, 270.0F, 0.0F), placeholder.transform());
        shared.SetRoom(room.transform());
        Frames(3);
        // The client joins after the room stands, so it has to receive the room as part of joining
        // and cannot rely on having seen it placed.
        ASSERT_TRUE(client.network.StartClient("127.0.0.1", kPort));
        ASSERT_TRUE(RunUntil([&] {
            const NetworkedRoomObject* copy = client.Placeholder();
            return copy != nullptr && copy->room;
        }));
        Frames(80); // both peers' doors past their first lock
    }

    void Frames(int count)
    {
        // Both peers advance together, the host first, so neither runs ahead of the messages of
        // the other.
        for (int i = 0; i < count; ++i) {
            host.rig.engine.Step();
            client.rig.engine.Step();
        }
    }
    // Tests the condition before each frame and once more after the last, for 200 frames at most.
    // A condition that already holds costs no frame.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200 && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    // Links the double door on both peers, as a room template's reference would.
    void PairDoorB()
    {
        // Only DoorB refers to DoorC. The link is made on each peer by itself, as it points to an
        // object of that peer's own scene.
        for (RoomPeer* peer : {&host, &client}) {
            peer->Door(1).SecondDoor = peer->Door(2);
        }
    }

    std::shared_ptr<LoopbackNetwork> link = std::make_shared<LoopbackNetwork>();
    RoomPeer host{link};
    RoomPeer client{link};
};

TEST_F(Net_SharedRoom, TheClientBuildsTheHostsRoomBelowItsPlaceholder)
{
    const NetworkedRoomObject& copy = *client.Placeholder();
    const Transform& built = *copy.room;
    EXPECT_EQ(built.gameObject().name(), std::string(kRoom) + "(Clone)") << "a copy of the registry's template";
    // The copy carries the name of the built object, "room2test(Clone)", and not the bare name the
    // host passed to SetRoomName.
    EXPECT_EQ(copy.roomName, built.gameObject().name());
    EXPECT_EQ(built.parent(), &copy.transform());
    EXPECT_LT(glm::distance(built.position(), Vector3(41.0F, 0.0F, 20.5F)), 1e-4F);
    // The y angle of the host's rotation, 270 degrees, arrives as a whole number in the room's own
    // component.
    EXPECT_EQ(built.GetComponent<Rooms>()->angle, 270);
    EXPECT_EQ(copy.GetComponent<Rooms>(), nullptr) << "the placeholder keeps no Rooms of its own";
}

TEST_F(Net_SharedRoom, DoorsAreKeyedByTheirPlaceInTheRoomAlikeOnBothPeers)
{
    for (const RoomPeer* peer : {&host, &client}) {
        const std::vector<NetworkedRoomObject::RoomDoorData>& doors = peer->Placeholder()->doors;
        ASSERT_EQ(doors.size(), 3U);
        for (std::int32_t i = 0; i < 3; ++i) {
            // The id equals the index in the list. A key made from the coordinate sum would give
            // DoorA and DoorB the same value, 3.
            EXPECT_EQ(doors[static_cast<std::size_t>(i)].uID, i);
            EXPECT_TRUE(doors[static_cast<std::size_t>(i)].door->HasRelay());
        }
    }
    EXPECT_EQ(client.Door(0).name(), "DoorA");
    EXPECT_EQ(client.Door(1).name(), "DoorB");
}

TEST_F(Net_SharedRoom, ADoorUsedOnEitherPeerEndsTheSameOnBoth)
{
    PairDoorB();
    struct Case {
        const char* name;
        bool onClient;
        int door;
    };
    const Case cases[] = {
        {"the host's scripted use of a plain door", false, 0},
        {"the client player's use of a plain door", true, 0},
        {"the client player's use of a double door", true, 1},
        {"the host's scripted use of a double door", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomPeer& user = c.onClient ? client : host;
        DoorScript& used = user.Door(c.door);
        // The doors keep their state from case to case, so each case compares with the state it
        // found: the second case turns back the plain door that the first one used, and the fourth
        // does so with the double door.
        const bool was = used.opened;
        // The first argument is true for a scripted use and false for a player's.
        used.UseDoor(!c.onClient, false);
        // The peer that uses the door changes it at once, before any frame has carried the news to
        // the other.
        ASSERT_NE(used.opened, was);
        Frames(5);
        for (const RoomPeer* peer : {&host, &client}) {
            EXPECT_EQ(peer->Door(c.door).opened, !was);
            // DoorC follows DoorB when the double door is used and stays closed while the plain
            // door is.
            EXPECT_EQ(peer->Door(2).opened, c.door == 1 ? peer->Door(1).opened : false);
        }
        // 1 - door swaps 0 and 1, so this looks at the door that was not used. It has to agree on
        // both peers, which it would not if a message reached the wrong door.
        EXPECT_EQ(host.Door(1 - c.door).opened, client.Door(1 - c.door).opened) << "the door of the same sum";
        // Lets the lock that follows a use run out, or the next case could not move the door.
        Frames(80);
    }
}

TEST(Net_RoomStartData, AClientBuildsOnlyRoomTemplatesOfItsRegistry)
{
    test::DoorRig rig;
    rig.scenes.CreateTemplate(kRoom).AddComponent<Rooms>();
    rig.scenes.CreateTemplate("notaroom");
    ResourcesManager& registry = rig.scenes.CreateObject("Registry").AddComponent<ResourcesManager>();
    registry.Objects = {{"notaroom"}, {kRoom}};
    rig.engine.Step();
    struct Case {
        const char* nm;
        bool builds;
    };
    // The clone suffix is ignored with or without a space before it, and so is the case of
    // letters. What remains has to be a registry entry whose template has Rooms: "notaroom" is
    // listed but lacks it, and the path-like and empty names match no entry.
    const Case cases[] = {
        {"room2test(Clone)", true}, {"room2test (Clone)", true},   {"ROOM2TEST", true},
        {"notaroom(Clone)", false}, {"room2test/../start", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nm);
        EXPECT_EQ(NetworkedRoomObject::RoomTemplateFor(c.nm) != nullptr, c.builds);
    }

    // The same object takes all the calls below, so a refused one must leave it able to accept a
    // later one.
    auto& refused = rig.scenes.CreateObject("Placeholder").AddComponent<NetworkedRoomObject>();
    refused.SendToClientStartDataClientRpc(kHostClientId, "notaroom(Clone)", Vec3::zero, Vec3::zero);
    EXPECT_FALSE(refused.room);
    // The name is valid here, so only the position can be the reason for the refusal.
    refused.SendToClientStartDataClientRpc(kHostClientId, "room2test(Clone)", Vector3(1e9F, 0.0F, 0.0F), Vec3::zero);
    EXPECT_FALSE(refused.room) << "outside the world";
    refused.SendToClientStartDataClientRpc(kHostClientId, "room2test(Clone)", Vec3::zero, Vector3(0.0F, 270.0F, 0.0F));
    ASSERT_TRUE(refused.room);
    EXPECT_EQ(refused.room->GetComponent<Rooms>()->angle, 270);
    const Transform* first = refused.room.Get();
    // Sent with another rotation than the accepted call; the room pointer staying the same shows
    // that the first answer stands.
    refused.SendToClientStartDataClientRpc(kHostClientId, "room2test(Clone)", Vec3::zero, Vec3::zero);
    EXPECT_EQ(refused.room.Get(), first) << "a second answer builds no second room";
}

} // namespace
} // namespace facility
