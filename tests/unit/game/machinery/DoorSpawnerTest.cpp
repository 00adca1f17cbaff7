/*
 * Drives the door spawner through a whole run, frame by frame, on a small hand-made level. The
 * spawner collects tagged points under the map root, places a door at each, drops the temporary
 * walkable surface, has the doors settle shared and dead doorways and then hands back to the
 * loading screen, raising its progress by ten at each step. Scripted random draws fix which doors
 * open and which twin survives. The load mode runs the same placement but ends by closing the
 * screen, after restoring the entity's freedom and applying the settings.
 */
#include "game/facility/DoorSpawner.hpp"

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/GameSettings.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

// Two rooms sharing a doorway (their two points 0.5 apart), a dead doorway of each kind, a door point outside
// the map root, a temporary walkable surface and the loading screen with its spawner.
struct SpawnerRig : test::DoorRig {
    VYRLoading* loading = nullptr;
    DoorSpawner* spawner = nullptr;

    SpawnerRig()
    {
        // One template for each kind of door point; the spawner's Door1 and Door2 below refer to
        // them by these names.
        for (const char* kind : {"Door1", "Door2"}) {
            GameObject& door = scenes.CreateTemplate(kind);
            door.AddComponent<AudioSource>();
            door.AddComponent<DoorScript>();
        }
        // The first two points share a doorway, so one of their doors must go. The third and the
        // Door2 point stand alone and end up sealed. The tagged object "Outside" is not under the
        // map root and gets no door.
        Point("RoomA", "Door1Spawn", {10.25F, 0.0F, 0.0F});
        Point("RoomB", "Door1Spawn", {10.25F, 0.0F, 0.5F});
        Point("RoomB", "Door1Spawn", {30.0F, 0.0F, 0.0F});
        Point("RoomC", "Door2Spawn", {50.0F, 0.0F, 0.0F});
        scenes.CreateObject("Outside").SetTag("Door1Spawn");
        scenes.CreateObject("NMSurfaceDoorways").AddComponent<NavMeshSurface>();

        GameObject& screen = scenes.CreateObject("LoadingScreen");
        loading = &screen.AddComponent<VYRLoading>();
        spawner = &screen.AddComponent<DoorSpawner>();
        spawner->Door1 = {"Door1"};
        spawner->Door2 = {"Door2"};
        spawner->vyrloading = loading;
        // Lets the screen's components start before a test calls them.
        engine.Step();
    }

    // Adds a tagged point to the named room and creates the room on first use, so the two points
    // of RoomB end up under one parent.
    void Point(const std::string& room, const std::string& tag, const Vector3& at)
    {
        Transform* parent = mapRoot->transform().Find(room);
        if (parent == nullptr) {
            parent = &scenes.CreateObject(room, &mapRoot->transform()).transform();
        }
        GameObject& point = scenes.CreateObject("DoorPoint", parent);
        point.SetTag(tag);
        point.transform().SetPosition(at);
        point.SetActive(tag == "Door1Spawn"); // points are found inactive too
    }

    [[nodiscard]] std::vector<DoorScript*> Doors() const { return scenes.FindObjectsOfType<DoorScript>(); }
};

TEST(Door_Spawner, FiveStepsOneFrameApartPlaceOpenResolveAndHandBack)
{
    SpawnerRig rig;
    // One open draw per point of the first kind, then each new door's tie-break number as it starts.
    ScriptedDrawSource draws{85, 10, 3, 100, 200, 300, 400};
    // The draws 85, 10 and 3 decide on opening, and only 85 lies within 80 to 89. The numbers 100,
    // 200, 300 and 400 then go to doors 0 to 3; doors 0 and 1 share the doorway, so door 0 with
    // 100 loses to door 1 with 200.
    ScopedDrawSource scripted(Random::Shared(), draws);

    rig.spawner->SpawnDoors(*rig.loading);
    rig.spawner->SpawnDoors(*rig.loading);
    EXPECT_TRUE(rig.Doors().empty()) << "the points are collected first";

    rig.engine.Step();
    // Three is also the count of Door1 points under the map root, so the tagged object outside it
    // was passed over.
    ASSERT_EQ(rig.spawner->doors.size(), 3U) << "a second run while one runs is ignored";
    EXPECT_FLOAT_EQ(rig.loading->loadingProgress, 10.0F);
    DoorScript& opened = *rig.spawner->doors[0];
    EXPECT_TRUE(opened.opened) << "a draw of 80 to 89 opens the door";
    EXPECT_FALSE(rig.spawner->doors[1]->opened);
    EXPECT_TRUE(opened.DoorGeneration);
    EXPECT_EQ(opened.transform().position(), Vector3(10.25F, 0.0F, 0.0F));
    EXPECT_EQ(opened.transform().parent(), nullptr) << "doors stand at the top of the scene";

    rig.engine.Step();
    EXPECT_EQ(rig.spawner->doors.size(), 4U);
    EXPECT_FLOAT_EQ(rig.loading->loadingProgress, 20.0F);
    // The surface must outlast the placing of the second kind and goes one frame later.
    EXPECT_NE(rig.scenes.Find("NMSurfaceDoorways"), nullptr);

    rig.engine.Step();
    EXPECT_FLOAT_EQ(rig.loading->loadingProgress, 30.0F);
    EXPECT_EQ(rig.scenes.Find("NMSurfaceDoorways"), nullptr);

    rig.engine.Step();
    EXPECT_FLOAT_EQ(rig.loading->loadingProgress, 40.0F);
    // The removed door stays in the list as an empty handle, so the indices 1 to 3 still mean the
    // same doors.
    EXPECT_FALSE(rig.spawner->doors[0]) << "of the two doors at the shared doorway the lower number went";
    EXPECT_EQ(rig.spawner->doors[1]->keyCode, "");
    EXPECT_EQ(rig.spawner->doors[2]->keyCode, "0") << "dead doorways are sealed";
    EXPECT_EQ(rig.spawner->doors[3]->keyCode, "0");
    EXPECT_FALSE(rig.loading->DoorsSpawned);

    rig.engine.Step();
    EXPECT_FLOAT_EQ(rig.loading->loadingProgress, 50.0F);
    EXPECT_TRUE(rig.loading->DoorsSpawned);
    EXPECT_FALSE(rig.spawner->running());
    // Three open draws and four tie-break numbers use up all seven; one draw more or less would
    // shift the numbers of the doors after it.
    EXPECT_EQ(draws.Remaining(), 0U);
    ASSERT_TRUE(rig.engine.RunUntil([&] { return rig.loading->WaitForPlayer; }, 40));
    EXPECT_EQ(rig.loading->statusLine, "game.loadingscreen.click");
}

TEST(Door_Spawner, ALevelWithoutDoorPointsStillReportsFiftyAndHandsOver)
{
    SpawnerRig rig;
    rig.scenes.Destroy(*rig.mapRoot);
    // The map root is only gone once the frame has ended, so the spawner must not run before this
    // step.
    rig.engine.Step();
    rig.spawner->SpawnDoors(*rig.loading);
    ASSERT_TRUE(rig.engine.RunUntil([&] { return rig.loading->DoorsSpawned; }, 10));
    EXPECT_FLOAT_EQ(rig.loading->loadingProgress, 50.0F);
    EXPECT_TRUE(rig.spawner->doors.empty());
}

TEST(Door_Spawner, TheLoadModeAddsFiftyMoreAndClosesTheScreenWithoutATap)
{
    SpawnerRig rig;
    // No draw of 0 opens a door. The numbers 1 and 2 fall to the doors at the shared doorway, so
    // the first is removed and 4 - 1 = 3 doors remain.
    ScriptedDrawSource draws{0, 0, 0, 1, 2, 3, 4};
    ScopedDrawSource scripted(Random::Shared(), draws);
    rig.loading->Load();
    // DoorsSpawned stays false in this mode, so the hidden screen is the sign that the run has
    // ended.
    ASSERT_TRUE(rig.engine.RunUntil([&] { return !rig.loading->gameObject().activeSelf(); }, 10));
    EXPECT_FLOAT_EQ(rig.loading->loadingProgress, 98.0F) << "the bar stops short of the end";
    EXPECT_FALSE(rig.loading->DoorsSpawned);
    EXPECT_EQ(rig.Doors().size(), 3U);
}

// The saved-game service as a restore leaves it, and the settings service; each records what it was asked.
struct RestoredSaves final : Behaviour, SavedGames {
    FACILITY_COMPONENT(RestoredSaves)
    bool vyr173Free = false;
    [[nodiscard]] bool IsSaveAllowed() const override { return true; }
    // The one answer the test varies; the others are fixed, as the interface needs them to be
    // defined.
    [[nodiscard]] bool HeldCanMove173() const override { return vyr173Free; }
    void SetCanSave(bool /*canSave*/) override {}
    [[nodiscard]] std::string CurrentSaveName() const override { return {}; }
    bool Save() override { return true; }
    void SetSaveName(const std::string& /*name*/) override {}
    bool LoadGame(const std::string& /*name*/) override { return false; }
    bool SaveGame(const std::string& /*name*/) override { return true; }
};

// FACILITY_COMPONENT leaves this definition to the source file. The local static registers the
// type once, at the first call.
const ComponentType& RestoredSaves::StaticType()
{
    static const ComponentType type = ComponentType::Define<RestoredSaves>("RestoredSaves");
    return type;
}

struct RecordedSettings final : Behaviour, GameSettings {
    FACILITY_COMPONENT(RecordedSettings)
    int applied = 0;
    // Counts calls, so the test can tell one application of the settings from none or a repeated
    // one.
    void AfterLoadUpdate() override { ++applied; }
};

const ComponentType& RecordedSettings::StaticType()
{
    static const ComponentType type = ComponentType::Define<RecordedSettings>("RecordedSettings");
    return type;
}

TEST(Door_Spawner, TheLoadModeGivesTheEntityItsSavedFreedomAndAppliesTheSettingsAgain)
{
    for (const bool saved : {true, false}) {
        SpawnerRig rig;
        rig.scenes.CreateObject("SaveLoad").AddComponent<RestoredSaves>().vyr173Free = saved;
        auto& settings = rig.scenes.CreateObject("Settings").AddComponent<RecordedSettings>();
        GameObject& entity = rig.scenes.CreateObject("173(Clone)");
        entity.SetActive(false); // found while inactive too
        auto& vyr173 = entity.AddComponent<VYR173AI>();
        // Starts as the opposite of the saved value, so a load that leaves the flag alone fails
        // for both values.
        vyr173.canMove = !saved;

        // Needs no scripted draws, as neither result depends on which doors open or stay.
        rig.spawner->SpawnDoorsLoad(*rig.loading);
        ASSERT_TRUE(rig.engine.RunUntil([&] { return !rig.loading->gameObject().activeSelf(); }, 10));
        EXPECT_EQ(vyr173.canMove, saved) << "saved " << saved;
        EXPECT_EQ(settings.applied, 1) << "saved " << saved;
    }
}

} // namespace
} // namespace facility
