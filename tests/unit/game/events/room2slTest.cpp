/*
 * Takes the lockdown room through the states that follow the player's first entry: Placed,
 * SecondLeg and Released, saved as 1, 2 and 3. LockdownRoom builds the room and wires the event,
 * its two waypoints and the lever to each other; the tests then enter, move VYR-049 to its points
 * and run time so that the event's checks add up. The event is removed only when VYR-049 is
 * released and the lockdown is lifted, whichever comes last. Starting from a saved state takes up
 * the same sequence in the middle.
 */
#include "game/events/room2sl.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/entities/VYR049AI.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/MusicRequests.hpp"
#include "game/machinery/Lever.hpp"
#include "game/machinery/testhand.hpp"
#include "tests/unit/game/events/EventRig.hpp"

namespace facility {
namespace {

// Keeps the names asked for in order, so a test can see both which music was requested and that it
// was requested once. The other requests are ignored.
struct Music final : Behaviour, MusicRequests {
    FACILITY_STAND_IN(Music)
    std::vector<std::string> asked;
    void WhatPlay(const std::string& name) override { asked.push_back(name); }
    void Stop() override {}
    void VYR178Start() override {}
    void VYR178Stop() override {}
};

// The lockdown room as its template has it: two closed doors with powered buttons, the lever, the lamp that
// lights when the lockdown is lifted, VYR-049's spawn point and the ends of its two legs, and the event's volume
// over the room. The registry holds a "049" with a voice.
struct LockdownRoom {
    test::EventRig rig;
    Music* music = nullptr;
    LevelObject* level = nullptr;
    room2sl* event = nullptr;
    GameObject* eventObject = nullptr;
    Lever* lever = nullptr;
    GameObject* lamp = nullptr;
    std::vector<GameObject*> points;
    std::vector<DoorScript*> doors;
    std::vector<testhand*> buttons;

    explicit LockdownRoom(int eventState)
    {
        test::SceneBuilder& build = rig.build;
        build.Template("049");
        // The template needs a voice so that the copy placed in the room has a volume the tests
        // can read.
        auto& voice = build.Add<AudioSource>();
        build.Add<VYR049AI>().voice = voice;
        build.Object("Registry").Add<ResourcesManager>().Objects = {{"049"}};
        music = &build.Object("Music").Add<Music>();
        rig.DoorsWithButtons(doors, buttons);
        level = &rig.Room("room2sl", eventState);
        build.Child("LockdownLever").At({-9.0F, 1.5F, 0.0F});
        lever = &build.Add<Lever>();
        // Using the lever is expected to switch this collider off along with the lever.
        build.Add<BoxCollider>();
        build.Up().Child("LockdownLifted").Inactive();
        lamp = &build.current();
        build.Up().Child("VYR049Spawn").At({6.0F, 0.0F, 5.0F});
        const GameObject& spawn = build.current();
        // The order matters: index 0 ends the first leg and index 1 the second, and both Arrive
        // and the restore cases count on it.
        for (const Vector3& at : {Vector3(5.0F, 0.0F, -2.0F), Vector3(0.0F, 0.0F, -5.5F)}) {
            build.Up().Child("VYR049Point").At(at);
            points.push_back(&build.current());
        }
        build.Up().Child("Event").At({0.0F, 1.0F, 0.0F});
        eventObject = &build.current();
        rig.Volume({19.0F, 6.0F, 14.0F});
        event = &build.Add<room2sl>();
        event->lo = *level;
        event->lever = *lever;
        event->ray = *lamp;
        event->vyr049spawnPoint = spawn.transform();
        for (GameObject* point : points) {
            event->vyr049MovePoint.emplace_back(point);
        }
        for (DoorScript* door : doors) {
            event->doors.emplace_back(door);
        }
        // The link has to run both ways: the event holds the lever, and the lever holds the event
        // it belongs to.
        lever->room2sl = *event;
    }

    void Enter() { rig.Put(*rig.player, {0.0F, 1.0F, 0.0F}); }
    // Gives null while no active VYR-049 is in the scene, so callers that use the result directly
    // must have had one placed first.
    [[nodiscard]] VYR049AI* Entity() const { return rig.scenes.FindObjectOfType<VYR049AI>(); }
    // Inactive objects are counted too, so false means the event was removed and not just switched
    // off. From then on the event pointer must not be used.
    [[nodiscard]] bool EventStands() const { return rig.scenes.FindObjectOfType<room2sl>(true) != nullptr; }
    // VYR-049 reaches the point its walk is at: it empties its waypoint in its next frame.
    void Arrive(int point)
    {
        // The position is set by hand, so the tests do not depend on how long the walk takes.
        Entity()->transform().SetPosition(points[static_cast<std::size_t>(point)]->transform().position());
        rig.Step();
    }
    [[nodiscard]] bool DoorsLockedOpen() const
    {
        for (std::size_t i = 0; i < doors.size(); ++i) {
            // Locked open takes three things for each pair: the door is open, its button no longer
            // points at a door, and the button asks for a key. Without the last two the player
            // could shut the door again.
            if (!doors[i]->opened || buttons[i]->door || !buttons[i]->key) {
                return false;
            }
        }
        return true;
    }
};

TEST(RoomEvent_room2sl, TheFirstEntryLocksTheDoorsOpenAndPlacesASilentVYR049HeldForItsFirstPoint)
{
    LockdownRoom room(0);
    room.rig.Step();
    room.Enter();
    // z = 40 lies outside the volume, which is 14 deep, so the next Enter is a real second entry.
    // The single music request and the single VYR-049 show that it does nothing more.
    room.rig.Put(*room.rig.player, {0.0F, 1.0F, 40.0F});
    room.Enter();

    EXPECT_TRUE(room.DoorsLockedOpen());
    EXPECT_EQ(room.music->asked, std::vector<std::string>{"room2sl"});
    EXPECT_EQ(room.level->EventState, room2sl::Placed);
    ASSERT_EQ(room.rig.scenes.FindObjectsOfType<VYR049AI>().size(), 1U) << "a second entry places no second one";
    const VYR049AI& entity = *room.Entity();
    EXPECT_EQ(entity.name(), "049");
    EXPECT_EQ(entity.transform().position(), Vector3(6.0F, 0.0F, 5.0F));
    EXPECT_FALSE(entity.canMove);
    EXPECT_EQ(entity.waypoint.Get(), room.points[0]);
    ASSERT_NE(entity.voice.Get(), nullptr);
    EXPECT_EQ(entity.voice->volume, 0.0F);
}

TEST(RoomEvent_room2sl, VYR049IsSentOnAfterSevenChecksAtItsFirstPointAndReleasedAtTheNext)
{
    LockdownRoom room(0);
    room.rig.Step();
    room.Enter();
    room.rig.RunFor(3.0);
    EXPECT_EQ(room.event->vyr049times, 0) << "no check counts while it walks";
    room.Arrive(0);

    // The checks come about a second apart and count only from the arrival: at 6.5 s the seventh
    // is still due, at 7.5 s it has sent VYR-049 on, and at 8.5 s the eighth has released it.
    room.rig.RunFor(6.5);
    EXPECT_EQ(room.level->EventState, room2sl::Placed);
    EXPECT_FALSE(room.event->second);
    room.rig.RunFor(1.0);
    EXPECT_EQ(room.level->EventState, room2sl::SecondLeg) << "the seventh check sends it on";
    EXPECT_TRUE(room.event->second);
    EXPECT_EQ(room.Entity()->waypoint.Get(), room.points[1]);
    EXPECT_FALSE(room.Entity()->canMove);

    room.rig.RunFor(1.0);
    EXPECT_EQ(room.level->EventState, room2sl::Released) << "the eighth check lets it loose";
    EXPECT_TRUE(room.Entity()->canMove);
    EXPECT_TRUE(room.EventStands()) << "the lockdown is still in force";
}

TEST(RoomEvent_room2sl, AtTheReleaseTheEventGoesOnlyOnceTheLockdownIsLifted)
{
    struct Case {
        const char* name;
        bool liftedFirst;
    };
    for (const Case& c : {Case{"lifted before the release", true}, Case{"in force at the release", false}}) {
        LockdownRoom room(0);
        room.rig.Step();
        room.Enter();
        room.Arrive(0);
        if (c.liftedFirst) {
            // The flag is cleared on the hub directly, so this case shows that the release looks
            // at the flag and not at the lever.
            room.rig.doors.hub->lczlockdown = false;
        }
        // 9 s after the arrival covers all eight checks.
        room.rig.RunFor(9.0);
        ASSERT_EQ(room.level->EventState, room2sl::Released) << c.name;
        EXPECT_EQ(room.EventStands(), !c.liftedFirst) << c.name;
        if (c.liftedFirst) {
            // The event is gone in this case, so the lever steps below would have nothing left to
            // remove.
            continue;
        }
        room.rig.RunFor(5.0);
        EXPECT_TRUE(room.EventStands()) << c.name << ": no more checks, it waits for the lever";
        room.lever->Use();
        room.rig.Step();
        EXPECT_FALSE(room.rig.doors.hub->lczlockdown) << c.name;
        EXPECT_FALSE(room.EventStands()) << c.name;
    }
}

TEST(RoomEvent_room2sl, TheLeverBeforeAnyVYR049OnlyLiftsTheLockdownAndWorksOnce)
{
    LockdownRoom room(0);
    room.rig.Step();
    room.lever->Use();
    room.rig.Step();

    EXPECT_FALSE(room.rig.doors.hub->lczlockdown);
    EXPECT_TRUE(room.lamp->activeSelf());
    // The lever and its collider are both switched off, which is what keeps it from being used a
    // second time.
    EXPECT_FALSE(room.lever->enabled());
    EXPECT_FALSE(room.lever->GetComponent<BoxCollider>()->enabled());
    // Lifting the lockdown is not enough to remove the event, since VYR-049 has not been placed,
    // let alone released.
    EXPECT_TRUE(room.EventStands());

    room.Enter();
    EXPECT_NE(room.Entity(), nullptr) << "the event still waits for the player's first entry";
    EXPECT_EQ(room.level->EventState, room2sl::Placed);
}

TEST(RoomEvent_room2sl, ARestoreTakesUpTheLegVYR049WasOnOrLetsItRoam)
{
    struct Case {
        const char* name;
        int saved;
        bool second;
        int point; // its waypoint, -1 for none
        bool lifted;
        bool canMove;
        bool eventStands;
    };
    // States 1 and 2 give the leg: waypoint 0 with second off, or waypoint 1 with second on, and
    // VYR-049 is held in both. State 3 has no waypoint and lets it move; there the lockdown flag
    // alone decides whether the event stays.
    const Case cases[] = {
        {"on its first leg", 1, false, 0, false, false, true},
        {"on its second leg", 2, true, 1, false, false, true},
        {"let loose, lockdown in force", 3, false, -1, false, true, true},
        {"let loose, lockdown lifted", 3, false, -1, true, true, false},
    };
    for (const Case& c : cases) {
        LockdownRoom room(c.saved);
        // Set before the first frame, so the event finds the flag as the save would have left it.
        room.rig.doors.hub->lczlockdown = !c.lifted;
        // A restored room finds its VYR-049 already in the scene. It stands at x = 30, away from
        // both points, so the waypoint checked below must come from the restore.
        room.rig.build.Object("049").At({30.0F, 0.0F, 0.0F}).Add<VYR049AI>();
        room.rig.Step();
        room.rig.Step();

        EXPECT_TRUE(room.DoorsLockedOpen()) << c.name;
        const VYR049AI& entity = *room.Entity();
        EXPECT_EQ(entity.waypoint.Get(), c.point < 0 ? nullptr : room.points[static_cast<std::size_t>(c.point)])
            << c.name;
        EXPECT_EQ(entity.canMove, c.canMove) << c.name;
        EXPECT_EQ(room.level->EventState, c.saved) << c.name;
        // An assertion and not an expectation, because reading second below is valid only while
        // the event stands.
        ASSERT_EQ(room.EventStands(), c.eventStands) << c.name;
        if (c.eventStands) {
            EXPECT_EQ(room.event->second, c.second) << c.name;
        }
    }
}

} // namespace
} // namespace facility
