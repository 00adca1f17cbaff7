// Two whole games in one process: the host builds a level from a seed and a client joins it over the in-process
// network, on a perfect link and on a lossy one.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/gameflow/CloneName.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/gameflow/NetworkedRoomObject.hpp"
#include "game/interfaces/LocalPlayer.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/scenario/TwoGames.hpp"

namespace facility {
namespace {

constexpr int kPort = 7777;

// Both maps use the network id as key, so one id finds the same object on either peer. The
// pointers are borrowed from the game's scene, and the maps are a snapshot that does not learn of
// later spawns.
struct Shared {
    std::map<NetObjectId, DoorScript*> doors;
    std::map<NetObjectId, NetworkedRoomObject*> rooms;
};

// The spawned doors (each its own networked object) and room placeholders of one game, by network id.
Shared SharedObjects(const SceneManager& scenes)
{
    Shared found;
    for (NetworkObject* object : scenes.FindObjectsOfType<NetworkObject>(true)) {
        if (!object->IsSpawned()) {
            continue;
        }
        // The room check comes first, so a placeholder with a door somewhere below it is filed as
        // a room and not as a door.
        if (auto* room = object->GetComponent<NetworkedRoomObject>()) {
            found.rooms[object->NetworkObjectId()] = room;
        } else if (auto* door = object->gameObject().GetComponentInChildren<DoorScript>(true)) {
            // The id belongs to the networked object, while the door script may sit on one of its
            // children.
            found.doors[object->NetworkObjectId()] = door;
        }
    }
    return found;
}

// A door the player may use without a card, a code or a scanner, shown on both peers.
bool PlainAndShown(const DoorScript& door)
{
    return door.key == 0 && door.hand.empty() && door.keyCode.empty() && !door.checkpoint && !door.checkpoint2 &&
           !door.elev && !door.fakeElev && !door.vyr860door && door.en;
}

class Scenario_TwoPlayers : public test::TwoGamesFixture, public testing::WithParamInterface<bool> {
protected:
    // A false parameter leaves the network as it is, which is the perfect link. The network has to
    // exist before this runs, since conditions are set on it here.
    void SetUp() override
    {
        if (GetParam()) {
            // The seed is fixed so that a lossy run does not draw its losses from a new seed each
            // time.
            network->SetConditions(LinkConditions{
                .latencySeconds = 0.03, .jitterSeconds = 0.02, .loss = 0.1F, .reordering = 0.1F, .seed = 7});
        }
    }

    // The host starts a new game on seed "abc" and plays; the client joins and waits until its loading screen
    // has closed and every room has arrived.
    void HostAndJoin()
    {
        HostNewGame(kPort);
        // A fatal assertion in a helper leaves only that helper. Without this check the join would
        // go on with a broken host, and each test repeats the check after calling HostAndJoin for
        // the same reason.
        ASSERT_FALSE(HasFatalFailure());
        JoinHost(
            kPort, [&] { return Joined(); }, "the client's loading screen closes with its rooms");
    }

    // The host's list is the measure: each room already built there needs a client placeholder
    // with the same id and a built room of its own. Both lists are gathered anew on each call
    // because objects may still be arriving.
    bool Joined()
    {
        if (!ClientPlays()) {
            return false;
        }
        const Shared hostSide = SharedObjects(host.scenes());
        const Shared clientSide = SharedObjects(client.scenes());
        for (const auto& [id, room] : hostSide.rooms) {
            const auto copy = clientSide.rooms.find(id);
            // A host placeholder without a room is passed over, otherwise the client would wait
            // for something the host does not have either.
            if (room->room && (copy == clientSide.rooms.end() || !copy->second->room)) {
                return false;
            }
        }
        return true;
    }

    // Frames until both peers hold the same state of the door, at most two seconds.
    bool Agree(NetObjectId id)
    {
        return RunUntil(
            [&] {
                // The doors are looked up again for each check, and at() throws on an unknown id,
                // so the id must name a door spawned on both peers.
                const DoorScript* here = SharedObjects(host.scenes()).doors.at(id);
                const DoorScript* there = SharedObjects(client.scenes()).doors.at(id);
                // Equal states do not prove that a use had any effect, since two untouched doors
                // agree as well. Callers therefore also compare the result with the state before
                // the use.
                return here->opened == there->opened;
            },
            100);
    }
};

TEST_P(Scenario_TwoPlayers, TheClientGetsEveryRoomWithTheHostsNameAndPose)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    const Shared hostSide = SharedObjects(host.scenes());
    const Shared clientSide = SharedObjects(client.scenes());
    int rooms = 0;
    for (const auto& [id, placeholder] : hostSide.rooms) {
        // A null here is a placeholder whose room the host has not built; Joined did not wait for
        // it, so it is not counted.
        const Transform* original = placeholder->room.Get();
        if (original == nullptr) {
            continue;
        }
        ++rooms;
        // Joined has already seen a client entry for each built room, so the lookup finds it.
        const NetworkedRoomObject& copy = *clientSide.rooms.at(id);
        ASSERT_TRUE(copy.room) << original->gameObject().name();
        const Transform& built = *copy.room;
        // Both names go through StripClone, so whatever it strips cannot make them differ.
        EXPECT_EQ(StripClone(copy.roomName), StripClone(original->gameObject().name()));
        EXPECT_LT(glm::distance(built.position(), original->position()), 1e-3F) << copy.roomName;
        const Vector3 a = EulerAngles(built.rotation());
        const Vector3 b = EulerAngles(original->rotation());
        // Wraps the yaw difference into -180 to 180, so that angles on both sides of north compare
        // as close. For 359.9 and 0.1 the difference 359.8 becomes 899.8, the remainder 179.8 and
        // the result -0.2, within the 0.5 allowed. Adding 540 keeps the remainder from going
        // negative for yaws between 0 and 360.
        EXPECT_NEAR(std::fmod(a.y - b.y + 540.0F, 360.0F) - 180.0F, 0.0F, 0.5F) << copy.roomName;
        EXPECT_NE(built.gameObject().GetComponentInParent<NetworkedRoomObject>(), nullptr) << "below its placeholder";
    }
    // Without a lower bound the test would pass when the loop had compared no room at all.
    EXPECT_GT(rooms, 20);
}

TEST_P(Scenario_TwoPlayers, TheClientsBodyStandsBesideTheHostsAndEachSeesTheOther)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    const GameObject* hostBody = host.With([&] { return FindLocalPlayer(host.scenes()); });
    const GameObject* clientBody = client.With([&] { return FindLocalPlayer(client.scenes()); });
    ASSERT_NE(hostBody, nullptr);
    ASSERT_NE(clientBody, nullptr);
    // With two players in the session, each peer should hold exactly one copy of the other.
    EXPECT_EQ(host.scenes().FindGameObjectsWithTag("RemotePlayer").size(), 1U);
    EXPECT_EQ(client.scenes().FindGameObjectsWithTag("RemotePlayer").size(), 1U);
    EXPECT_EQ(client.scenes().FindGameObjectsWithTag("Player").size(), 1U) << "the copy is no longer a player";
    // The two positions come from different scenes, which can be compared because both hold the
    // same level at the same coordinates.
    EXPECT_LT(glm::distance(clientBody->transform().position(), hostBody->transform().position()), 4.0F);
}

TEST_P(Scenario_TwoPlayers, TheClientSeesTheHostWalkAndStand)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* hostBody = host.With([&] { return FindLocalPlayer(host.scenes()); });
    ASSERT_NE(hostBody, nullptr);
    const std::vector<GameObject*> copies = client.scenes().FindGameObjectsWithTag("RemotePlayer");
    ASSERT_EQ(copies.size(), 1U);
    const NetworkedPlayer* copy = copies.front()->GetComponent<NetworkedPlayer>();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->classDAnim) << "the copy keeps its figure";
    const Animation& figure = *copy->classDAnim;

    const Vector3 start = hostBody->transform().position();
    const Vector3 ahead = hostBody->transform().forward();
    for (int frame = 1; frame <= 75; ++frame) {
        // The position is computed from the start and not added up, so the host ends exactly 75
        // times 0.03, or 2.25 units, ahead. At 50 frames a second that is a walk of 1.5 units a
        // second.
        hostBody->transform().SetPosition(start + ahead * (0.03F * static_cast<float>(frame)));
        StepBoth();
    }
    // Checked directly after the last moving frame, before the copy has had time to come to rest.
    EXPECT_TRUE(figure.IsPlaying("walk"));
    // The host is no longer moved, so these 1.5 seconds let the last positions arrive and the copy
    // change back to standing.
    RunFrames(75);
    EXPECT_TRUE(figure.IsPlaying("idle"));
    EXPECT_FALSE(figure.IsPlaying("walk"));
}

TEST_P(Scenario_TwoPlayers, EveryDoorShowsOnTheClientAsTheHostHasIt)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    const Shared hostSide = SharedObjects(host.scenes());
    const Shared clientSide = SharedObjects(client.scenes());
    int open = 0;
    for (const auto& [id, door] : hostSide.doors) {
        open += door->opened ? 1 : 0;
        // Stops the test with a clear failure before at() would throw on a missing door.
        ASSERT_TRUE(clientSide.doors.contains(id));
        EXPECT_EQ(clientSide.doors.at(id)->opened, door->opened) << door->gameObject().name() << " " << id;
    }
    // If all doors were closed, the comparison above would hold even for a client that never
    // received a door state.
    EXPECT_GT(open, 0) << "the spawner opens one door in ten";
}

TEST_P(Scenario_TwoPlayers, ADoorUsedOnEitherPeerEndsTheSameOnBoth)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    const Shared hostSide = SharedObjects(host.scenes());
    const Shared clientSide = SharedObjects(client.scenes());
    std::vector<NetObjectId> usable;
    for (const auto& [id, door] : hostSide.doors) {
        // Both copies are checked, so that a door which differs on the client does not refuse the
        // use there.
        if (PlainAndShown(*door) && PlainAndShown(*clientSide.doors.at(id))) {
            usable.push_back(id);
        }
    }
    ASSERT_GE(usable.size(), 2U);
    // Two different doors are used, so the client's use does not start from a state the host's use
    // has just changed. The map is ordered by id, so these are the two lowest usable ids.
    const NetObjectId byHost = usable[0];
    const NetObjectId byClient = usable[1];

    const bool hostWas = hostSide.doors.at(byHost)->opened;
    host.With([&] { hostSide.doors.at(byHost)->UseDoor(true, false); });
    EXPECT_TRUE(Agree(byHost));
    // Agree compares the peers only with each other; this line shows that the door really changed
    // from its earlier state.
    EXPECT_NE(clientSide.doors.at(byHost)->opened, hostWas) << "a scripted use on the host";

    const bool clientWas = clientSide.doors.at(byClient)->opened;
    client.With([&] { clientSide.doors.at(byClient)->UseDoor(false, false); });
    // No frame has run since the use, so the change cannot be an answer from the host.
    EXPECT_NE(clientSide.doors.at(byClient)->opened, clientWas) << "the client's player applies the use at once";
    EXPECT_TRUE(Agree(byClient));
    EXPECT_NE(hostSide.doors.at(byClient)->opened, clientWas) << "the player's use on the client";
}

TEST_P(Scenario_TwoPlayers, AClientsScriptedUseSendsTheStateItHas)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    const Shared hostSide = SharedObjects(host.scenes());
    const Shared clientSide = SharedObjects(client.scenes());
    // Takes the door with the lowest id; the level must have at least one, because begin() of an
    // empty map may not be dereferenced.
    const auto& [id, door] = *hostSide.doors.begin();
    DoorScript& copy = *clientSide.doors.at(id);
    const bool held = copy.opened;
    // The host's door drifts without a broadcast; the client's scripted use changes nothing there and heals it.
    door->opened = !held;
    client.With([&] { copy.UseDoor(true, false); });
    // Checked before the next frame, so it shows what the use itself did to the client's door.
    EXPECT_EQ(copy.opened, held);
    EXPECT_TRUE(RunUntil([&] { return door->opened == held; }, 100));
}

TEST_P(Scenario_TwoPlayers, ASquadOpeningOnTheHostReachesTheClientAsAPlainOpen)
{
    HostAndJoin();
    ASSERT_FALSE(HasFatalFailure());
    const Shared hostSide = SharedObjects(host.scenes());
    const Shared clientSide = SharedObjects(client.scenes());
    // Zero stands for no door found, and the assertion after the loop relies on that.
    NetObjectId chosen = 0;
    for (const auto& [id, door] : hostSide.doors) {
        // The door must start closed, or the wait for an open copy would succeed without any
        // message from the host.
        if (!door->opened && PlainAndShown(*door) && PlainAndShown(*clientSide.doors.at(id))) {
            chosen = id;
            break;
        }
    }
    ASSERT_NE(chosen, 0U);
    host.With([&] { hostSide.doors.at(chosen)->OpenNTF(); });
    const DoorScript& copy = *clientSide.doors.at(chosen);
    EXPECT_TRUE(RunUntil([&] { return copy.opened; }, 100));
    EXPECT_FALSE(copy.ntf) << "the client does not run the squad's closing";
}

// Bool() yields false and true, so each test runs once per link, with the name returned here as
// its suffix. Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Links, Scenario_TwoPlayers, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& link) { return link.param ? "Lossy" : "Perfect"; });

} // namespace
} // namespace facility
