/*
 * Takes the server room through its whole progress, which is kept in the level's EventState: 0
 * while the opening scene is unfinished, 1 when it is over, 2 once the player came in, and then a
 * three-digit lever code. ServerRoom builds the room and wires the event before the first frame;
 * the tests then run time, move the player or pull levers. They check the doors, the door buttons,
 * the figures, the decals and the lights against that state. Starting with a state other than 0
 * acts as a restore.
 */
#include "game/events/room2servers.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/entities/VYR096AI.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/Blink.hpp"
#include "tests/unit/game/events/EventRig.hpp"

namespace facility {
namespace {

// The server room built as its template has it: three levers (generator and fuel pump down, power up), two doors
// whose buttons point at them, the figures, the marks, the guard's lines, the generator's sound, and the
// player's blink meter switched off so that only the room sets its flicker.
struct ServerRoom {
    test::EventRig rig;
    LevelObject* level = nullptr;
    room2servers* event = nullptr;
    Lever* generator = nullptr;
    Lever* fuelPump = nullptr;
    Lever* power = nullptr;
    std::vector<DoorScript*> doors;
    std::vector<testhand*> buttons;
    GameObject* generatorSound = nullptr;
    GameObject* guard = nullptr;
    GameObject* vyr096 = nullptr;
    GameObject* decals = nullptr;
    GameObject* wayPoint2 = nullptr;
    Blink* blink = nullptr;

    explicit ServerRoom(int eventState)
    {
        test::SceneBuilder& build = rig.build;
        build.Template("096").Add<VYR096AI>();
        build.Object("Registry").Add<ResourcesManager>().Objects = {{"096"}};
        blink = &build.Object("Blink").Add<Blink>();
        blink->SetEnabled(false);
        // The doors come before the room because the Child calls further down hang from the object
        // the builder stands on, and that has to be the room.
        rig.DoorsWithButtons(doors, buttons);
        level = &rig.Room("room2servers", eventState);
        build.Child("GeneratorLever");
        generator = &build.Add<Lever>();
        generator->rotationX = -90.0F;
        build.Up().Child("FuelPumpLever");
        fuelPump = &build.Add<Lever>();
        fuelPump->rotationX = -90.0F;
        build.Up().Child("PowerLever");
        power = &build.Add<Lever>();
        // The power lever rests up, unlike the other two, so 90 counts here as not yet pulled and
        // the room starts with code 111.
        power->rotationX = 90.0F;
        build.Up().Child("GeneratorSound").Inactive();
        generatorSound = &build.current();
        build.Up().Child("Guard").Inactive();
        guard = &build.current();
        build.Add<AudioSource>();
        build.Up().Child("VYR096").Inactive();
        vyr096 = &build.current();
        build.Up().Child("Decals").Inactive();
        decals = &build.current();
        build.Up().Child("GuardWayPoint2").At({0.0F, 0.0F, -5.0F});
        wayPoint2 = &build.current();
        build.Up().Child("GuardLines");
        auto& lines = build.Add<AudioSource>();
        // The volume is centred one unit up, which is why the player is put at (0, 1, 0) to come
        // in.
        build.Up().Child("Event").At({0.0F, 1.0F, 0.0F});
        rig.Volume({19.0F, 6.0F, 14.0F});
        event = &build.Add<room2servers>();
        event->lo = *level;
        event->generatorLever = *generator;
        event->fuelPumpLever = *fuelPump;
        event->powerLever = *power;
        event->generatorSouce = *generatorSound;
        event->guard = *guard;
        event->vyr096 = *vyr096;
        event->decals = *decals;
        event->guardWayPoint2 = *wayPoint2;
        event->source = lines;
        for (DoorScript* door : doors) {
            event->doors.emplace_back(door);
        }
    }

    // Buttons and doors are paired by index. A button has power when it points at its own door, so
    // a single dead or wrongly linked button makes the room count as unpowered.
    [[nodiscard]] bool Powered() const
    {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->door.Get() != doors[i]) {
                return false;
            }
        }
        return true;
    }
    [[nodiscard]] int Open() const
    {
        int open = 0;
        for (const DoorScript* door : doors) {
            open += door->opened ? 1 : 0;
        }
        return open;
    }
    // The search skips inactive objects. The room's own VYR096 figure has no VYR096AI, so it is
    // not counted even while it is shown.
    [[nodiscard]] std::vector<VYR096AI*> ActiveVYR096() const { return rig.scenes.FindObjectsOfType<VYR096AI>(); }
};

TEST(RoomEvent_room2servers, EveryPullWritesTheLeverCodeAndOnlyTwoTwoTwoPowersTheDoors)
{
    struct Case {
        const char* name;
        float generator, fuelPump, power;
        // Hundreds stand for the generator, tens for the fuel pump and ones for the power lever; a
        // digit is 2 when its lever is pulled and 1 otherwise. Pulled means 90 for the first two
        // but -90 for the power lever, so angles 90, -90, -90 give 200 + 10 + 2 = 212. A lever
        // stuck at 45 counts as not pulled.
        int code;
        // The sound needs only the generator and the fuel pump, so it is on at 221 as well as at
        // 222.
        bool generatorSound;
        bool powered;
    };
    const Case cases[] = {
        {"as the room starts", -90.0F, -90.0F, 90.0F, 111, false, false},
        {"generator up", 90.0F, -90.0F, 90.0F, 211, false, false},
        {"generator and fuel pump up", 90.0F, 90.0F, 90.0F, 221, true, false},
        {"and the power down", 90.0F, 90.0F, -90.0F, 222, true, true},
        {"fuel pump down again", 90.0F, -90.0F, -90.0F, 212, false, false},
        {"generator down again", -90.0F, 90.0F, -90.0F, 122, false, false},
        {"generator stuck halfway", 45.0F, 90.0F, -90.0F, 122, false, false},
    };
    for (const Case& c : cases) {
        ServerRoom room(room2servers::PlayerCameIn);
        room.rig.Step();
        room.generator->SetAngle(c.generator);
        room.fuelPump->SetAngle(c.fuelPump);
        room.power->SetAngle(c.power);

        room.event->UseLever();

        EXPECT_EQ(room.level->EventState, c.code) << c.name;
        EXPECT_EQ(room.generatorSound->activeSelf(), c.generatorSound) << c.name;
        EXPECT_EQ(room.Powered(), c.powered) << c.name;
    }
}

TEST(RoomEvent_room2servers, ARestoreRebuildsTheRoomAfterTheSceneFromTheSavedProgress)
{
    struct Case {
        const char* name;
        int saved;
        int open;
        float generator, fuelPump, power;
    };
    // A lever code is decoded back into angles: 121 means generator down (-90), fuel pump up (90)
    // and power still up (90). States 1 and 2 hold no code and leave the levers at their starting
    // places. Only state 1 has the doors open.
    const Case cases[] = {
        {"scene over", 1, 2, -90.0F, -90.0F, 90.0F}, {"the player came in", 2, 0, -90.0F, -90.0F, 90.0F},
        {"code 212", 212, 0, 90.0F, -90.0F, -90.0F}, {"code 121", 121, 0, -90.0F, 90.0F, 90.0F},
        {"code 222", 222, 0, 90.0F, 90.0F, -90.0F},
    };
    for (const Case& c : cases) {
        ServerRoom room(c.saved);
        // The first door starts opposite to what the case expects, so the restore has to move it.
        room.doors[0]->opened = c.open == 0;
        room.rig.Step();
        room.rig.Step();

        EXPECT_EQ(room.Open(), c.open) << c.name;
        EXPECT_FALSE(room.guard->activeSelf()) << c.name;
        EXPECT_FALSE(room.vyr096->activeSelf()) << c.name;
        EXPECT_TRUE(room.decals->activeSelf()) << c.name;
        EXPECT_EQ(room.event->source.Get(), nullptr) << c.name << ": the guard's lines are over";
        EXPECT_EQ(room.generator->rotationX, c.generator) << c.name;
        EXPECT_EQ(room.fuelPump->rotationX, c.fuelPump) << c.name;
        EXPECT_EQ(room.power->rotationX, c.power) << c.name;
        // Rebuilding the room must leave the progress as it was saved, or the next save would hold
        // something else.
        EXPECT_EQ(room.level->EventState, c.saved) << c.name;
    }
}

TEST(RoomEvent_room2servers, TheOpeningSceneClearsEveryVYR096AndLeavesOneLiveAtTheGuardsSecondPoint)
{
    ServerRoom room(0);
    test::SceneBuilder& build = room.rig.build;
    build.Object("Loose096").At({40.0F, 0.0F, 0.0F}).Add<VYR096AI>();
    build.Object("Another096").At({-40.0F, 0.0F, 0.0F}).Add<VYR096AI>();
    // Three extra VYR-096 are placed, two active and one inactive. After the start, the count that
    // includes inactive objects must be 1, which is this one.
    build.Object("Hidden096").Inactive().Add<VYR096AI>();
    // One door starts open, so that the doors being shut for the scene is something the event has
    // to do.
    room.doors[1]->opened = true;
    room.rig.Step();
    room.rig.Step();

    EXPECT_TRUE(room.ActiveVYR096().empty());
    EXPECT_EQ(room.rig.scenes.FindObjectsOfType<VYR096AI>(true).size(), 1U) << "a hidden one is left alone";
    EXPECT_EQ(room.Open(), 0);
    EXPECT_FALSE(room.Powered());
    EXPECT_TRUE(room.guard->activeSelf());
    EXPECT_TRUE(room.vyr096->activeSelf());
    EXPECT_FALSE(room.decals->activeSelf());

    // 20.8 s and then 0.4 s more bracket the moment, 21 s into the scene, when the two figures
    // vanish and a live VYR-096 appears.
    room.rig.RunFor(20.8);
    EXPECT_TRUE(room.ActiveVYR096().empty());
    room.rig.RunFor(0.4);
    const std::vector<VYR096AI*> live = room.ActiveVYR096();
    ASSERT_EQ(live.size(), 1U);
    EXPECT_EQ(live.front()->transform().position(), room.wayPoint2->transform().position());
    EXPECT_FALSE(room.guard->activeSelf());
    EXPECT_FALSE(room.vyr096->activeSelf());
    EXPECT_TRUE(room.decals->activeSelf());
    // Stays readable at its full value because the disabled blink meter does not run it down.
    EXPECT_EQ(room.blink->LightBlink, 3.0F);
    // The figures are already swapped, but the state stays 0 until the scene ends, some time
    // within the next 8 s.
    EXPECT_EQ(room.level->EventState, 0);

    room.rig.RunFor(8.0);
    EXPECT_EQ(room.level->EventState, room2servers::SceneOver);
    EXPECT_EQ(room.Open(), 2);
    EXPECT_FALSE(room.Powered()) << "the doors open, but their buttons stay dead";
    EXPECT_EQ(room.event->source.Get(), nullptr);
    EXPECT_EQ(room.ActiveVYR096().size(), 1U);
}

TEST(RoomEvent_room2servers, ASceneCutShortByCullingGoesOnWhenTheRoomShowsAgain)
{
    ServerRoom room(0);
    room.rig.Step();
    room.rig.Step();
    room.rig.RunFor(5.0);
    // The event hangs below the room, so hiding the room stops it as well. The 60 s that follow
    // must add nothing to the 5 s of scene already played.
    room.level->gameObject().SetActive(false);
    room.rig.RunFor(60.0);
    EXPECT_TRUE(room.ActiveVYR096().empty()) << "the scene holds while the room is hidden";

    room.level->gameObject().SetActive(true);
    // 5 + 15.8 gives 20.8 s of scene time, and 0.4 s more passes the 21 s mark. Had the scene
    // started over, VYR-096 would still be absent after these two runs.
    room.rig.RunFor(15.8);
    EXPECT_TRUE(room.ActiveVYR096().empty());
    room.rig.RunFor(0.4);
    EXPECT_EQ(room.ActiveVYR096().size(), 1U) << "21 s of scene time after it began";
    room.rig.RunFor(8.0);
    EXPECT_EQ(room.level->EventState, room2servers::SceneOver);
    EXPECT_EQ(room.Open(), 2);
}

TEST(RoomEvent_room2servers, ThePlayerComingInAfterTheSceneShutsTheDoors)
{
    ServerRoom room(room2servers::SceneOver);
    room.rig.Step();
    room.rig.Step();
    ASSERT_EQ(room.Open(), 2);
    room.rig.Put(*room.rig.player, {0.0F, 1.0F, 0.0F});
    EXPECT_EQ(room.level->EventState, room2servers::PlayerCameIn);
    EXPECT_EQ(room.Open(), 0);
}

TEST(RoomEvent_room2servers, TheLightsFlickerOnlyWhileTheSceneIsUnfinishedAndThePlayerIsInTheRoom)
{
    struct Case {
        const char* name;
        int state;
        const char* playerRoom;
        bool flickers;
    };
    const Case cases[] = {
        {"scene playing, player inside", 0, "room2servers", true},
        {"scene playing, player elsewhere", 0, "room2", false},
        {"scene over, player inside", 1, "room2servers", false},
    };
    for (const Case& c : cases) {
        ServerRoom room(c.state);
        // The first frame runs before the script is installed, so draws made at startup cannot use
        // up its values.
        room.rig.Step();
        room.rig.doors.hub->roomName = c.playerRoom;
        // A flicker draw, its length, and no light sound.
        ScriptedDrawSource script({4, 1.5F, 0});
        const ScopedDrawSource scoped(Random::Cosmetic(), script);
        room.rig.Step();
        EXPECT_EQ(room.blink->LightBlink > 0.0F, c.flickers) << c.name;
        // All three draws are used when the lights flicker. Otherwise all three remain, which
        // shows that the room does not even roll for a flicker.
        EXPECT_EQ(script.Remaining(), c.flickers ? 0U : 3U) << c.name;
    }
}

} // namespace
} // namespace facility
