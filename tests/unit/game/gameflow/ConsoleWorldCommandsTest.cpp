// The console commands that reach into the level: teleports to rooms, the gate exits, spawning items and the
// VYR-420-J circle, on a small map of rooms and doors with physics and recorded sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/ConsoleController.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/SpawnedItem.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/Health.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

using Words = std::vector<std::string>;

// An item as the console drops it; it writes down that it was put onto the floor.
struct StandInItem final : Behaviour, SpawnedItem {
    FACILITY_STAND_IN(StandInItem)
    bool grounded = false;
    // Only notes the call, so a test can tell that the spawn command asked for the ground check.
    void CheckGround() override { grounded = true; }
    // The command's answer is built from this caption and not from the template's name: 'Level 1
    // key card spawned.'
    [[nodiscard]] std::string itemCaption() const override { return "Level 1 key card"; }
};

// Gives each test a player with health, an item registry and a console on the panel rig's scene.
// The helpers add rooms, gate buttons and item templates as a test needs them, and the run helper
// returns the entries a line added while keeping its result aside.
class Console_Level : public testing::Test {
protected:
    void SetUp() override
    {
        rig.body->AddComponent<Health>();
        registry = &rig.scenes.CreateObject("Registry").AddComponent<ResourcesManager>();
        // The step lets the new components start up, after which the health instance must be set;
        // without it the test stops here.
        rig.engine.Step();
        ASSERT_NE(Health::instance.Get(), nullptr);
    }

    Words Run(const std::string& line)
    {
        const std::size_t before = appended.size();
        lastRan = console.runCommandString(line);
        return {appended.begin() + static_cast<std::ptrdiff_t>(before), appended.end()};
    }

    // A placed room below the map root, switched off by the culling, with its culling volume below it.
    GameObject& Room(const std::string& name, const Vector3& at)
    {
        GameObject& room = rig.scenes.CreateObject(name, &rig.mapRoot->transform());
        room.transform().SetPosition(at);
        room.AddComponent<Rooms>().roomName = name;
        room.AddComponent<LevelObject>();
        GameObject& volume = rig.scenes.CreateObject("Volume", &room.transform());
        // The volume sits below the room and points back to it. Once the room is off, the volume
        // is inactive as well, so a search that skips inactive objects would miss both.
        volume.AddComponent<RoomSHOpt>().originalObject = room;
        room.SetActive(false);
        return room;
    }

    // A gate door below its room, with one door button below the door.
    testhand& GateButton(GameObject& room, const std::string& doorName)
    {
        DoorScript& door = rig.Door(doorName);
        // Room, door and button form one chain, so a test can reach the door a button belongs to
        // through the button's parent.
        door.transform().SetParent(&room.transform());
        return rig.scenes.CreateObject("Button", &door.transform()).AddComponent<testhand>();
    }

    GameObject& Template(const std::string& name)
    {
        GameObject& original = rig.scenes.CreateTemplate(name);
        // An item needs both the template in the scene and its name in the registry, so they are
        // added together. The returned object can still be given components before it is spawned.
        registry->Objects.push_back({name});
        return original;
    }

    test::PanelRig rig;
    ResourcesManager* registry = nullptr;
    // Built from the rig's scenes, so it has to stay below the rig in this class.
    ConsoleController console{rig.scenes};
    // Every entry ever added, the scroll-back's cap aside.
    Words appended;
    int listener = console.AddLogChangedListener([this](const Words& log) { appended.push_back(log.back()); });
    // Result of the latest line, for commands that fail without writing an answer.
    bool lastRan = true;
};

TEST_F(Console_Level, TeleportLandsInTheNamedRoomThroughTheAliasesAndShowsItAlthoughCulled)
{
    // 'lockroom' is listed but not placed in the level, which separates the two ways a room can be
    // missing.
    rig.hub->rooms_spawned = {"room2", "coffin", "914", "room2offices", "lockroom"};
    struct Case {
        const char* line;
        const char* room;
    };
    const Case cases[] = {
        {"teleport room2", "room2"},          {"teleport \"ROOM 2 offices\"", "room2offices"},
        {"teleport 895", "coffin"},           {"teleport VYR-895", "coffin"},
        {"teleport vyr-914", "914"},          {"teleport office", "room2offices"},
        {"teleport offices", "room2offices"},
    };
    const Vector3 offset(0.0F, 1.5F, 0.0F);
    // Each newly placed room gets its own x, 20.5 for the first and 41 for the second, so the
    // player's position tells which room was reached.
    int column = 0;
    for (const Case& c : cases) {
        GameObject* room = nullptr;
        // Inactive rooms are included, as the rooms are created switched off. Several rows lead to
        // the same room, and finding it again avoids placing a second one under that name.
        for (Rooms* placed : rig.mapRoot->GetComponentsInChildren<Rooms>(true)) {
            room = placed->roomName == c.room ? &placed->gameObject() : room;
        }
        if (room == nullptr) {
            room = &Room(c.room, Vector3(20.5F * static_cast<float>(++column), 0.0F, 41.0F));
        }
        // An earlier row may have shown this room, so it is hidden again to make the check below
        // count.
        room->SetActive(false);
        EXPECT_EQ(Run(c.line), Words{std::string("$ ") + c.line}) << c.line;
        // The player lands 1.5 above the room's origin: for 'room2' at (20.5, 0, 41) that is
        // (20.5, 1.5, 41).
        EXPECT_EQ(rig.body->transform().position(), room->transform().position() + offset) << c.line;
        EXPECT_TRUE(room->activeSelf()) << c.line << ": the culled room is shown";
    }

    EXPECT_EQ(Run("teleport lockroom").back(), "Room not found.") << "listed, but the level has none";
    EXPECT_EQ(Run("teleport room3").back(), "Room not found.") << "not listed";
    // The line has no room name, yet the answer is about the dimension: that refusal comes ahead
    // of any look at the argument.
    rig.hub->roomName = "vyr1499dimension";
    EXPECT_EQ(Run("teleport"), (Words{"$ teleport", "You cant teleport in VYR-1499 Dimension."}));
}

TEST_F(Console_Level, UnlockExitsPowersBothGatesAndWithoutGateAStopsBeforeGateB)
{
    GameObject& exit = Room("exit1", {0.0F, 0.0F, 100.0F});
    testhand& gateB = GateButton(exit, "GateBContDoor");
    exit.SetActive(true);
    rig.engine.Step();

    ScopedLogCapture log;
    EXPECT_EQ(Run("unlockexits a"), Words{"$ unlockexits a"});
    EXPECT_FALSE(lastRan);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "ConsoleController.unlockexits: the scene has no Gate A door"));
    // A button's door reference is empty until the command powers it, so null shows that this gate
    // was not reached.
    EXPECT_EQ(gateB.door.Get(), nullptr) << "Gate B stays unpowered";

    GameObject& entrance = Room("gateaentrance", {0.0F, 0.0F, -100.0F});
    testhand& gateA = GateButton(entrance, "GateAContDoor");
    entrance.SetActive(true);
    rig.engine.Step();
    Run("unlockexits");
    EXPECT_TRUE(lastRan);
    // Each button must get the door it hangs below, not the other gate's.
    EXPECT_EQ(gateA.door.Get(), gateA.transform().parent()->gameObject().GetComponent<DoorScript>());
    EXPECT_EQ(gateB.door.Get(), gateB.transform().parent()->gameObject().GetComponent<DoorScript>());
    // The comparisons above would also hold if both sides were null; these two rule that out.
    EXPECT_NE(gateA.door.Get(), nullptr);
    EXPECT_NE(gateB.door.Get(), nullptr);
}

TEST_F(Console_Level, SpawnItemDropsAListedItemAtThePlayerAndRefusesOthers)
{
    rig.hub->items_list = {"key1", "420"};
    GameObject& card = Template("key1");
    card.AddComponent<StandInItem>();
    // Starts out kinematic so that the check further down proves the drop turned physics on.
    card.AddComponent<Rigidbody>().SetIsKinematic(true);
    card.AddComponent<BoxCollider>();
    rig.body->transform().SetPosition({3.0F, 1.0F, 4.0F});

    EXPECT_EQ(Run("spawnitem gasmask").back(), "Item not found. Use command 'itemlist'.");
    // The typed name is matched without regard to case: 'KEY1' finds the listed 'key1'.
    EXPECT_EQ(Run("spawnitem KEY1"), (Words{"$ spawnitem KEY1", "Level 1 key card spawned."}));
    const auto* item = rig.scenes.FindObjectOfType<StandInItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->grounded);
    EXPECT_EQ(item->transform().position(), Vector3(3.0F, 1.0F, 4.0F));
    EXPECT_FALSE(item->GetComponent<Rigidbody>()->isKinematic());

    ScopedLogCapture log;
    // Being listed gets the name past the first refusal; the missing template then shows up in the
    // engine log, and the console gets nothing beyond the echo.
    EXPECT_EQ(Run("spawnitem 420"), Words{"$ spawnitem 420"}) << "listed, but no such template";
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "ConsoleController.spawnitem: the scene has no template 420"));
    // The heading and each item are entries of their own, in the order of the hub's list.
    EXPECT_EQ(Run("itemlist"), (Words{"$ itemlist", "Available items:", "key1", "420"}));
}

TEST_F(Console_Level, WeedLaysUpToTwentyItemsAroundThePlayerAndAlwaysPlaysItsSound)
{
    Template("420").transform().SetRotation(Euler(0.0F, 30.0F, 0.0F));
    // Two clips, so that playing the wrong one would be noticed.
    rig.sounds().Music = rig.Clips({"Intro", "Music420J"});
    const Vector3 at(2.0F, 0.0F, -3.0F);
    rig.body->transform().SetPosition(at);

    for (const int seed : {1, 2, 3, 4}) {
        Random::InitState(seed);
        int expected = 0;
        // Replays the command's random draws to predict its count. Each of the 20 rounds draws
        // once, and a 1 lays an item and draws two more numbers. Those must be drawn here too, or
        // later rounds would read the wrong place in the sequence: a 1 followed by a 0 uses four
        // draws and lays one item.
        for (int k = 0; k < 20; ++k) {
            if (Random::Range(0, 2) == 1) {
                ++expected;
                (void)Random::Range(0.3F, 0.5F);
                (void)Random::Range(0.3F, 0.5F);
            }
        }
        const std::size_t played = rig.OneShots().size();
        // Seeding again puts the command at the start of the sequence just replayed.
        Random::InitState(seed);
        EXPECT_EQ(Run("weed"), Words{"$ weed"});

        int laid = 0;
        for (GameObject* object : rig.scenes.ObjectsInHierarchyOrder()) {
            // Copies from earlier seeds are still in the scene but were switched off after
            // counting, so only this seed's items are counted.
            if (object->name() != "420(Clone)" || object->activeSelf() == false) {
                continue;
            }
            ++laid;
            const Vector3 offset = object->transform().position() - at;
            EXPECT_EQ(offset.y, 0.0F);
            // Items lie in a ring 0.3 to 0.5 from the player at the player's own height; one at
            // (2.4, 0, -3) would be 0.4 away. The small margin absorbs float rounding.
            EXPECT_GE(glm::length(offset), 0.3F - 1e-5F);
            EXPECT_LE(glm::length(offset), 0.5F + 1e-5F);
            EXPECT_NEAR(object->transform().eulerAngles().y, 30.0F, 1e-3F) << "the template's own rotation";
            object->SetActive(false);
        }
        EXPECT_EQ(laid, expected) << "seed " << seed;
        // One sound per command, whatever number of items was laid. The size is asserted first
        // because the next line reads the last element.
        ASSERT_EQ(rig.OneShots().size(), played + 1) << "seed " << seed;
        EXPECT_EQ(rig.OneShots().back(), "Music420J");
    }
}

TEST_F(Console_Level, Reset096SitsTheEntityDownAgainAndStopsoundSilencesEverySource)
{
    GameObject& entity = rig.scenes.CreateObject("096");
    auto& vyr096 = entity.AddComponent<VYR096AI>();
    vyr096.main = entity.AddComponent<AudioSource>();
    GameObject& chase = rig.scenes.CreateObject("Chase", &entity.transform());
    vyr096.chaseSource = chase.AddComponent<AudioSource>();
    vyr096.music = rig.Clip("096");
    vyr096.chaseSource->clip = rig.Clip("096Chase");
    vyr096.chaseSource->loop = true;
    vyr096.agent = entity.AddComponent<NavMeshAgent>();
    vyr096.animation = entity.AddComponent<Animation>();
    vyr096.idle = "idle";
    // The first step lets the components start before the angry state is set, so that start-up
    // cannot overwrite it.
    rig.engine.Step();
    vyr096.angeredBool = true;
    vyr096.runBool = true;
    vyr096.chaseSource->Play();
    rig.engine.Step();

    // The status is a single entry with line breaks inside, not three entries.
    EXPECT_EQ(Run("096state"), (Words{"$ 096state", "VYR-096 Status:\nCoordinates: 0, 0, 0\nAngry: True"}));
    EXPECT_EQ(Run("reset096"), Words{"$ reset096"});
    EXPECT_TRUE(lastRan);
    EXPECT_FALSE(vyr096.angeredBool);
    EXPECT_FALSE(vyr096.runBool);
    EXPECT_FALSE(vyr096.chaseSource->isPlaying());
    // Besides clearing the flags and stopping the chase sound, the reset gives the main source its
    // own music back, looping and playing.
    EXPECT_EQ(vyr096.main->clip.Get(), vyr096.music.Get());
    EXPECT_TRUE(vyr096.main->loop);
    EXPECT_TRUE(vyr096.main->isPlaying());
    EXPECT_EQ(vyr096.agent->speed(), 0.5F);

    // The reset left the main source playing, so the silence checked next comes from this command.
    Run("stopsound");
    EXPECT_FALSE(vyr096.main->isPlaying());
}

} // namespace
} // namespace facility
