#include "game/machinery/AmbienceRoom.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/interfaces/SquadArrival.hpp"
#include "game/machinery/Ambience.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"

namespace facility {
namespace {

// Only the allowed flag carries state, written through SetCanSave and read by the tests; the other
// members return fixed answers or do nothing.
struct Saves final : Behaviour, SavedGames {
    FACILITY_STAND_IN(Saves)
    bool allowed = true;
    [[nodiscard]] bool IsSaveAllowed() const override { return allowed; }
    [[nodiscard]] bool HeldCanMove173() const override { return true; }
    void SetCanSave(bool value) override { allowed = value; }
    [[nodiscard]] std::string CurrentSaveName() const override { return {}; }
    bool Save() override { return true; }
    void SetSaveName(const std::string& /*name*/) override {}
    bool LoadGame(const std::string& /*name*/) override { return false; }
    bool SaveGame(const std::string& /*name*/) override { return true; }
};

// Counts arrivals and reads the hub's flag during the call itself, because a check made afterwards
// could not tell whether the flag was set before or after SquadArrives.
struct Squad final : Behaviour, SquadArrival {
    FACILITY_STAND_IN(Squad)
    int arrivals = 0;
    bool arrivedAfterTheFlag = false;
    void SquadArrives() override
    {
        ++arrivals;
        arrivedAfterTheFlag = RoomTemplates::instance->ntf_spawned;
    }
};

// A room with its marker and its entry volume at the origin, the hub, the music, the saved-game service, the
// squad and a body that starts outside the volume.
struct Room {
    test::HeadlessEngine headless;
    // Declared after headless because it is built from that engine's scenes; members are destroyed
    // in reverse order, so physics also goes first.
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    test::SceneBuilder build{headless.scenes()};
    RoomTemplates* hub = nullptr;
    Ambience* music = nullptr;
    Saves* saves = nullptr;
    Squad* squad = nullptr;
    LevelObject* marker = nullptr;
    AmbienceRoom* volume = nullptr;
    GameObject* body = nullptr;

    // The tag is a parameter so that a test can send in a body that is not the player.
    explicit Room(const char* bodyTag = "Player")
    {
        headless.engine().AddHooks(physics);
        hub = &build.Object("Hub").Add<RoomTemplates>();
        music = &build.Object("Music").Add<Ambience>();
        saves = &build.Object("SaveLoad").Add<Saves>();
        squad = &build.Object("Squad").Add<Squad>();
        build.Object("room2");
        marker = &build.Add<LevelObject>();
        marker->room = true;
        build.Child("RoomVolume");
        volume = &build.Add<AmbienceRoom>();
        volume->roomName = "room2";
        volume->sound = "zone1";
        auto& box = build.Add<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({4.0F, 4.0F, 4.0F});
        body = &build.Object("Body").Tag(bodyTag).At({20.0F, 0.0F, 0.0F}).current();
        build.Add<CharacterController>();
        // One frame with the body at x = 20, well outside the box of side 4, so the later move
        // counts as an entry.
        headless.Step();
    }
    // The engine outlives physics during destruction, so the hooks must be taken out here or it
    // would keep a reference to a destroyed object.
    ~Room() { headless.engine().RemoveHooks(physics); }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // Setting the position alone triggers nothing; the 0.1 s lets physics step and report the
    // overlap. Leave works the same way in reverse.
    void Enter()
    {
        body->transform().SetPosition({0.0F, 0.0F, 0.0F});
        headless.RunFor(0.1);
    }
    void Leave()
    {
        body->transform().SetPosition({20.0F, 0.0F, 0.0F});
        headless.RunFor(0.1);
    }
};

TEST(Room_Entry, EnteringTellsTheHubTheRoomAndZoneMarksItFoundCountsItAndAsksForItsMusic)
{
    Room room;
    // Starts in a zone other than the volume's, so the change from 3 to 1 is visible.
    room.hub->PlayerZone = 3;
    room.volume->zone = 1;
    room.Enter();
    EXPECT_EQ(room.hub->roomName, "room2");
    EXPECT_EQ(room.hub->PlayerZone, 1);
    EXPECT_EQ(room.hub->roomsFounded, 1);
    EXPECT_TRUE(room.volume->entered);
    EXPECT_TRUE(room.marker->found);
    EXPECT_FALSE(room.volume->lo) << "the marker is released";
    EXPECT_EQ(room.music->play, "zone1");
    EXPECT_TRUE(room.saves->allowed);

    // Name and track are overwritten here, so the checks after the second entry cannot pass on
    // values left from the first. The room count is left alone and must stay at 1.
    room.hub->roomName = "room049";
    room.music->play.clear();
    room.Leave();
    room.Enter();
    EXPECT_EQ(room.hub->roomName, "room2") << "every entry tells the hub";
    EXPECT_EQ(room.music->play, "zone1");
    EXPECT_EQ(room.hub->roomsFounded, 1) << "a room is counted once";
}

TEST(Room_Entry, SettingsOfTheVolumeDecideWhatEntryChanges)
{
    struct Case {
        const char* name;
        int zone;
        bool notCountAsRoom;
        bool entered;
        std::string sound;
        int zoneAfter;
        int founded;
        std::string track;
    };
    // The hub starts in zone 3 with "before" as its track. Zone -1 keeps the 3, while 0 is a real
    // zone and replaces it. The count stays at 0 both for a volume that never counts and for one
    // already marked as entered, and an empty sound leaves "before" in place. The marker is found
    // in all four cases, so discovery does not depend on counting.
    const Case cases[] = {
        {"a special area leaves the zone", -1, false, false, "zone1", 3, 1, "zone1"},
        {"a room that never counts", 0, true, false, "zone1", 0, 0, "zone1"},
        {"a room counted before the save", 0, false, true, "zone1", 0, 0, "zone1"},
        {"a room without music", 0, false, false, "", 0, 1, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        room.hub->PlayerZone = 3;
        room.music->play = "before";
        room.volume->zone = c.zone;
        room.volume->notCountAsRoom = c.notCountAsRoom;
        room.volume->entered = c.entered;
        room.volume->sound = c.sound;
        room.Enter();
        EXPECT_EQ(room.hub->PlayerZone, c.zoneAfter);
        EXPECT_EQ(room.hub->roomsFounded, c.founded);
        EXPECT_EQ(room.music->play, c.track);
        EXPECT_TRUE(room.marker->found);
    }
}

TEST(Room_Entry, OnlyThePlayerEntersARoom)
{
    // The same body with another tag, so only the tag can account for the missing effects.
    Room room("vyr173");
    room.Enter();
    EXPECT_EQ(room.hub->roomName, "");
    EXPECT_EQ(room.hub->roomsFounded, 0);
    EXPECT_FALSE(room.marker->found);
}

// Saving is blocked in the gate areas; leaving their entrance volumes allows it again.
TEST(Room_Entry, TheGateAreasBlockSavingUntilThePlayerLeavesTheirEntrances)
{
    struct Case {
        const char* roomName;
        bool inside;
        bool afterLeaving;
    };
    // Saving starts out allowed. gateA blocks it and leaving does not lift the block, whereas
    // gateAentrance and exit1 block it only while the player is inside. "gatea" has no effect,
    // which shows that names are compared with case.
    const Case cases[] = {
        {"gateA", false, false}, {"gateAentrance", false, true}, {"exit1", false, true},
        {"gatea", true, true},   {"room2", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomName);
        Room room;
        room.volume->roomName = c.roomName;
        room.Enter();
        EXPECT_EQ(room.saves->allowed, c.inside);
        room.Leave();
        EXPECT_EQ(room.saves->allowed, c.afterLeaving);
    }
}

TEST(Room_Entry, TheFirstEntryIntoARoomOfZoneTwoBringsInTheSquadOnce)
{
    Room room;
    room.volume->zone = 2;
    room.Enter();
    EXPECT_EQ(room.squad->arrivals, 1);
    EXPECT_TRUE(room.hub->ntf_spawned);
    EXPECT_TRUE(room.squad->arrivedAfterTheFlag) << "the announcements it starts must see the squad arrived";
    // Entering again must not call the squad a second time, so the count stays at 1.
    room.Leave();
    room.Enter();
    EXPECT_EQ(room.squad->arrivals, 1);

    // A fresh level with the same steps in zone 1, to show that the zone, and not just a first
    // entry, brings the squad.
    Room light;
    light.volume->zone = 1;
    light.Enter();
    EXPECT_EQ(light.squad->arrivals, 0);
    EXPECT_FALSE(light.hub->ntf_spawned);
}

TEST(Room_Entry, WithoutASquadInTheSceneTheSquadIsStillToCome)
{
    Room room;
    // The squad pointer must not be used after this. A frame runs before the entry so that the
    // scene has settled without the squad.
    room.headless.scenes().Destroy(*room.squad);
    room.headless.Step();
    room.volume->zone = 2;
    room.Enter();
    // The flag stays clear when nobody could arrive, so the hub does not claim a squad that never
    // came.
    EXPECT_FALSE(room.hub->ntf_spawned);
}

} // namespace
} // namespace facility
