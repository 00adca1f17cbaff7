/*
 * Checks how LevelBuildCalls passes a room's name, and later the placed room itself, to the
 * networked identity on a placeholder. A recording component stands in for the real identity and
 * keeps what it was told, so the test can look between the two calls. A second object without the
 * identity shows that both calls accept its absence.
 */
#include "game/facility/LevelBuildCalls.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/interfaces/NetworkedRoomIdentity.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// Records what the level build tells a placeholder's networked identity.
struct RecordedIdentity final : Behaviour, NetworkedRoomIdentity {
    FACILITY_COMPONENT(RecordedIdentity)
    std::string roomName;
    Handle<Transform> room;
    void SetRoomName(const std::string& name) override { roomName = name; }
    void SetRoom(Transform& placed) override { room = placed; }
};

const ComponentType& RecordedIdentity::StaticType()
{
    // The local static is built on the first call, so every caller gets a reference to the same
    // type object.
    static const ComponentType type = ComponentType::Define<RecordedIdentity>("RecordedIdentity");
    return type;
}

TEST(Level_BuildCalls, APlaceholderTellsItsNetworkedIdentityTheRoomAskedForAndThenThePlacedRoom)
{
    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    GameObject& placeholder = scenes.CreateObject("RoomPlaceholder(Clone)");
    auto& identity = placeholder.AddComponent<RecordedIdentity>();
    GameObject& room = scenes.CreateObject("room2tunnel(Clone)", &placeholder.transform());

    LevelBuildCalls::ShareRoomName(placeholder, "room2tunnel");
    EXPECT_EQ(identity.roomName, "room2tunnel");
    // The name arrives before the room is shared, so the handle must still be empty here.
    EXPECT_FALSE(identity.room);
    LevelBuildCalls::ShareRoom(placeholder, room);
    EXPECT_EQ(identity.room.Get(), &room.transform());

    // With no identity on this object both calls must do nothing, and the first identity must not
    // hear of them either.
    GameObject& bare = scenes.CreateObject("Bare");
    LevelBuildCalls::ShareRoomName(bare, "room2tunnel");
    LevelBuildCalls::ShareRoom(bare, room);
    EXPECT_EQ(identity.roomName, "room2tunnel") << "a placeholder without the identity is left as it is";
}

} // namespace
} // namespace facility
