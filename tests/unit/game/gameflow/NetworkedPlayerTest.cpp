/*
 * Checks three parts of the networked player: the walk speed derived from two positions, the gamma
 * for worn goggles, and the choice of the room to switch on. The first two are static functions
 * tested with tables of values. The third needs a small scene with a map root, rooms with entry
 * volumes and a body, and calls the room update directly instead of waiting for frames.
 */
#include "game/gameflow/NetworkedPlayer.hpp"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Player_RemoteCopy, TheWalkFollowsTheMotionBetweenTwoSamples)
{
    struct Case {
        const char* name;
        Vector3 move;
        std::optional<float> speed;
    };
    // Forward motion counts with a factor of 1.75 and motion to the right with -1.75, and the two
    // are added: (-0.1, 0, 0.2) gives 0.175 + 0.35 = 0.525. Height is left out, so a pure fall has
    // no walk speed at all, which differs from a speed of 0.
    const Case cases[] = {
        {"0.2 forward walks at 0.35", {0.0F, 0.0F, 0.2F}, 0.35F},
        {"0.2 back walks backwards", {0.0F, 0.0F, -0.2F}, -0.35F},
        {"0.2 to the side plays the walk backwards", {0.2F, 0.0F, 0.0F}, -0.35F},
        {"forward and to the side add up", {-0.1F, 0.0F, 0.2F}, 0.35F + 0.175F},
        {"slowly forward and to the side", {0.1F, 0.0F, 0.02F}, 0.035F - 0.175F},
        {"a fall alone is standing", {0.0F, -1.0F, 0.0F}, std::nullopt},
        {"standing still idles", {0.0F, 0.0F, 0.0F}, std::nullopt},
    };
    // A start away from the origin shows that only the difference of the two samples counts.
    const Vector3 from(10.0F, 1.0F, -4.0F);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> speed = NetworkedPlayer::WalkSpeed(from, from + c.move, Vec3::right, Vec3::forward);
        ASSERT_EQ(speed.has_value(), c.speed.has_value());
        if (speed) {
            // Adding the move to 10 and subtracting it again loses a few float digits, hence the
            // tolerance.
            EXPECT_NEAR(*speed, *c.speed, 1e-5F);
        }
    }
}

TEST(Player_View, GogglesBrightenTheGamma)
{
    struct Case {
        int worn;
        float brightness;
    };
    // Values 4 to 6 add 2.0 to the base brightness, 0.8 becoming 2.8; the neighbours 3 and 7 mark
    // both ends of that range.
    const Case cases[] = {{0, 0.8F}, {3, 0.8F}, {4, 2.8F}, {5, 2.8F}, {6, 2.8F}, {7, 0.8F}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(NetworkedPlayer::Brightness(0.8F, c.worn), c.brightness) << "worn " << c.worn;
    }
}

TEST(Player_RoomData, TheRoomWhoseVolumeHoldsTheBodyIsSwitchedOn)
{
    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    GameObject& mapRoot = scenes.CreateObject("MapRoot");
    scenes.CreateObject("MapGenerator", &mapRoot.transform()).AddComponent<MapGenerator>();
    // Four volumes that all hold the body: the first is no saved room, the third lies outside the map root.
    struct Room {
        const char* name;
        float x;
        bool saved;
        bool underMap;
    };
    const Room rooms[] = {{"unsaved", 0.0F, false, true},
                          {"here", 0.0F, true, true},
                          {"outside", 0.0F, true, false},
                          {"next", 5.0F, true, true}};
    std::vector<GameObject*> made;
    for (const Room& room : rooms) {
        GameObject& placed = scenes.CreateObject(room.name, room.underMap ? &mapRoot.transform() : nullptr);
        // Even the room at x = 5 reaches the body at x = 1, as its volume is 20 units wide.
        // Position alone therefore never rules a room out here.
        placed.transform().SetPosition(Vector3(room.x, 0.0F, 0.0F));
        placed.AddComponent<Rooms>();
        if (room.saved) {
            placed.AddComponent<LevelObject>();
        }
        GameObject& volume = scenes.CreateObject("Entry", &placed.transform());
        volume.transform().SetLocalPosition(Vec3::zero);
        volume.AddComponent<BoxCollider>().SetSize(Vector3(20.0F, 6.0F, 20.0F));
        // Links the volume back to the room it stands for, which is the object that gets switched
        // on.
        volume.AddComponent<RoomSHOpt>().originalObject = placed;
        // The volume is a child of the room and goes inactive with it, so the search has to find
        // volumes in inactive objects as well.
        placed.SetActive(false);
        made.push_back(&placed);
    }
    GameObject& body = scenes.CreateObject("FPSController");
    body.AddComponent<CharacterController>();
    auto& player = body.AddComponent<NetworkedPlayer>();
    body.transform().SetPosition(Vector3(1.0F, 1.0F, 1.0F));
    player.UpdatePlayerRoomData();
    EXPECT_FALSE(made[0]->activeSelf()) << "a room that is not saved is passed over";
    EXPECT_TRUE(made[1]->activeSelf());
    EXPECT_FALSE(made[2]->activeSelf());
    EXPECT_FALSE(made[3]->activeSelf()) << "the search stops at the first room";
}

} // namespace
} // namespace facility
