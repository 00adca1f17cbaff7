// A squad member from the real template "mtf2", switched on as the squad's arrival switches it, on a floor with a
// navigation mesh: it patrols the markers, looks around, hunts and boxes the VYR-173 entity, shoots zombies and the
// player, opens the doors near it and waits before a tesla gate.
#include "game/entities/NTFAI_improved.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CapsuleCollider.hpp"
#include "game/entities/MTFTesla.hpp"
#include "game/entities/NTFAnnouncment.hpp"
#include "game/entities/NTFWayPoint.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/entities/Zombie049AI.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/scenario/EntityWorld.hpp"

namespace facility {
namespace {

using test::EntityWorld;

// Places members from the template on a flat floor, steps the headless world and compares their
// fields and recorded sounds with a timeline in seconds. Sounds are read from two lists: the
// members' gunshots from OneShots, most spoken lines from Plays, and this helper counts exact
// names in either. Forget clears what was recorded, so a count after it covers only the time
// since. Many run times are chosen to end just before or just after an expected event, so a
// changed delay in the member's routines shows up as a wrong count or flag.
int Count(const std::vector<std::string>& names, const std::string& name)
{
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class Squad_Member : public testing::Test {
protected:
    void SetUp() override
    {
        world.Floor({0.0F, -0.5F, 0.0F}, {120.0F, 1.0F, 120.0F}, "NavFloor").AddComponent<NavMeshSurface>();
        // The announcer gives the containment announcement, counted in the statue test, an object
        // to play from; its source must not sound by itself.
        GameObject& announcer = world.scenes().CreateObject("Announcer");
        announcer.AddComponent<AudioSource>().playOnAwake = false;
        announcer.AddComponent<NTFAnnouncment>();
    }

    // Builds the walkable mesh once the scene's obstacles stand.
    void BuildMesh() { ASSERT_TRUE(world.scenes().Find("NavFloor")->GetComponent<NavMeshSurface>()->BuildNavMesh()); }

    // A member placed from the template and switched on, facing along `yaw`.
    NTFAI_improved& Member(const Vector3& at, float yaw = 0.0F)
    {
        GameObject& placed = world.Place("mtf2", at, yaw);
        auto& member = *placed.GetComponent<NTFAI_improved>();
        member.SetEnabled(true);
        // One step passes before the caller gets the member, so the times in the tests start a
        // step after it was switched on.
        world.headless.Step();
        return member;
    }

    // SetPosition sets the world position after the parent is attached, so `at` means the same
    // with or without a parent.
    NTFWayPoint& Marker(const Vector3& at, Transform* parent = nullptr)
    {
        GameObject& marker = world.scenes().CreateObject("WayPoint", parent);
        marker.transform().SetPosition(at);
        return marker.AddComponent<NTFWayPoint>();
    }

    Zombie049AI& Zombie(const Vector3& at)
    {
        GameObject& zombie = world.scenes().CreateObject("vyr0492(Clone)");
        zombie.transform().SetPosition(at);
        auto& body = zombie.AddComponent<CapsuleCollider>();
        // Centre 1 and height 2 make the capsule reach from the floor to 2 units up, a standing
        // body for shots to meet.
        body.SetCenter({0.0F, 1.0F, 0.0F});
        body.SetHeight(2.0F);
        return zombie.AddComponent<Zombie049AI>();
    }

    EntityWorld world;
};

// The nearest marker that is open and no elevator's, a marker of a room hidden by culling included, never one of
// the room templates' markers; reached, it is closed for the others and the member looks around.
TEST_F(Squad_Member, ItPatrolsToTheNearestOpenMarkerAndClosesItOnArrival)
{
    Health::notarget = true;
    // From the member at z = -6 this closed marker is 8 units away, the elevator's about 9.1, the
    // hidden one 13.4 and the last 15.2. Both unusable markers are nearer than the expected
    // choice, so a search by distance alone would fail the test.
    Marker({0.0F, 0.0F, 2.0F}).stop = true;
    Marker({1.0F, 0.0F, 3.0F}).elevator = true;
    GameObject& culled = world.scenes().CreateObject("room2");
    NTFWayPoint& hidden = Marker({6.0F, 0.0F, 6.0F}, &culled.transform());
    // Switched off only after the marker was added; the marker is inactive in the scene and must
    // still be found.
    culled.SetActive(false);
    Marker({-14.0F, 0.0F, 0.0F});
    BuildMesh();
    NTFAI_improved& member = Member({0.0F, 0.0F, -6.0F});

    world.headless.RunFor(1.1);
    ASSERT_TRUE(member.waypoint);
    EXPECT_EQ(member.waypoint.Get(), &hidden.gameObject()) << "the template markers near the origin are not seen";
    EXPECT_EQ(member.waypoints.size(), 2U) << "the closed and the elevator's markers are left out";

    ASSERT_TRUE(world.headless.RunUntil([&] { return hidden.stop; }, 3000)) << "it walks there and arrives";
    EXPECT_FALSE(member.waypoint);
    // Arrival sets the first step of looking around, the state the next test enters by hand.
    EXPECT_EQ(member.rotatingTimes, 1);
}

// Four steps of 2 s with the agent stopped, each with a new direction, then the agent walks on.
TEST_F(Squad_Member, LookingAroundTakesFourStepsOfTwoSeconds)
{
    Health::notarget = true;
    BuildMesh();
    NTFAI_improved& member = Member({20.0F, 0.0F, 20.0F});
    world.headless.RunFor(0.5);
    // Writing 1 starts the look around as an arrival would, without a marker to walk to.
    member.rotatingTimes = 1;
    // Each pass of 2 s crosses one step: the count reads 2 after 2 s and 5 after 8 s, and the run
    // after the loop, ending at 10 s, brings it back to 0.
    for (int step = 2; step <= 5; ++step) {
        world.headless.RunFor(2.0);
        EXPECT_EQ(member.rotatingTimes, step);
        EXPECT_TRUE(member.agent->isStopped());
        // Shows that a direction is set at each step, not that it differs from the one before.
        EXPECT_NE(member.toLook, Vec3::zero);
    }
    world.headless.RunFor(2.0);
    EXPECT_EQ(member.rotatingTimes, 0);
    EXPECT_FALSE(member.agent->isStopped());
}

TEST_F(Squad_Member, AMemberThatSeesTheStatueFreezesItCallsOutTheBlinksAndBoxesIt)
{
    Health::notarget = true;
    // Ten units straight ahead of the member. Unlike in the older squad's test, canMove is left
    // alone here, since the member itself has to clear it.
    GameObject& statue = world.Place("173", {30.0F, 0.0F, 12.0F});
    auto& entity = *statue.GetComponent<VYR173AI>();
    BuildMesh();
    world.headless.Step();
    NTFAI_improved& member = Member({30.0F, 0.0F, 2.0F});

    world.headless.RunFor(1.2);
    EXPECT_TRUE(member.vyr173OnMe);
    EXPECT_TRUE(member.vyr173Detected);
    EXPECT_FALSE(entity.canMove) << "one glimpse freezes it";
    EXPECT_EQ(member.waypoint.Get(), &statue);

    ASSERT_TRUE(world.headless.RunUntil([&] { return entity.captured; }, 6000));
    EXPECT_EQ(entity.ntf.Get(), &member);
    EXPECT_TRUE(member.vyr173Captured);
    EXPECT_FALSE(member.vyr173Detected);
    // needTimes is the member's own tally of calls, so the check holds however many calls the
    // boxing took.
    EXPECT_EQ(Count(world.Plays(), "BLINKING"), member.needTimes) << "one blinking line per call until boxed";
    world.headless.RunFor(10.0);
    EXPECT_EQ(Count(world.Plays(), "Announc173Contain"), 1);
    // A distance is never negative, so this simply caps it at 2.3 units, measured from a point 1
    // unit above the member's origin.
    EXPECT_NEAR(Distance(statue.transform().position(), member.transform().position() + Vec3::up), 0.0F, 2.3F)
        << "carried along";
}

TEST_F(Squad_Member, AZombieTakesElevenShotsATenthApartAfterFiveSecondsAndTheMemberIsFreeAgain)
{
    Health::notarget = true;
    BuildMesh();
    NTFAI_improved& member = Member({30.0F, 0.0F, 0.0F});
    Zombie049AI& first = Zombie({30.0F, 0.0F, 6.0F});
    // The zombie goes straight into the list, so the test covers choosing and shooting a target
    // and not the sighting of it.
    member.zombiesDetected.emplace_back(&first);
    world.headless.RunFor(1.2);
    EXPECT_EQ(member.currentZombie.Get(), &first);
    world.Forget();
    world.headless.RunFor(4.8);
    EXPECT_EQ(Count(world.OneShots(), "Gunshot"), 0) << "it aims 5 s first";
    // Eleven shots a tenth apart span 1 s. None by 6.0 s and all by 7.2 s puts the first between
    // 6.0 and 6.2 s, which after 5 s of aiming means the target was taken 1.0 to 1.2 s in.
    world.headless.RunFor(1.2);
    EXPECT_EQ(Count(world.OneShots(), "Gunshot"), 11);
    EXPECT_TRUE(first.dead);
    EXPECT_FALSE(member.currentZombie);
    EXPECT_FALSE(member.shooting) << "free for the next target";
    EXPECT_EQ(Count(world.Plays(), "Player0492_2"), 1);

    Zombie049AI& second = Zombie({34.0F, 0.0F, 4.0F});
    member.zombiesDetected.emplace_back(&second);
    // Enough for a whole round: up to 1.2 s to take the target, 5 s of aiming and 1 s of shots
    // make 7.2 s. It would fail if the first kill had left the member busy.
    world.headless.RunFor(8.0);
    EXPECT_TRUE(second.dead) << "the next zombie is shot too";
    EXPECT_TRUE(member.zombiesDetected.empty()) << "dead zombies leave the list";
}

TEST_F(Squad_Member, ThePlayerInSightIsShotAndTheLastShotSaysTargetTerminated)
{
    BuildMesh();
    world.Face(180.0F);
    NTFAI_improved& member = Member({0.0F, 0.0F, 5.0F}, 180.0F);
    // Long enough for the member to notice the player and fire once, and short enough to end
    // before the second shot.
    world.headless.RunFor(1.15);
    EXPECT_TRUE(member.playerDetected);
    EXPECT_TRUE(member.shooting);
    EXPECT_EQ(Count(world.OneShots(), "Gunshot"), 1);
    EXPECT_EQ(world.health->deathMSG, "game.ntf.death2") << "5 / 5: the shot hits";

    // Bloodloss is raised by hand so that the player counts as dead at the next shot, whatever
    // damage the first one did.
    world.health->Bloodloss = Health::DeathThreshold;
    world.headless.RunFor(0.3);
    EXPECT_EQ(world.health->deathMSG, "game.ntf.death1");
    int terminated = 0;
    for (const std::string& line : world.Plays()) {
        // Matched by its beginning, so any line of that family counts, and the sum must still be
        // one.
        terminated += line.starts_with("TargetTerminated") ? 1 : 0;
    }
    EXPECT_EQ(terminated, 1);
    world.Forget();
    world.headless.RunFor(0.5);
    EXPECT_EQ(Count(world.OneShots(), "Gunshot"), 0) << "the firing ended";
    // The player stays the member's goal although the firing has ended.
    EXPECT_EQ(member.waypoint.Get(), world.player);
}

TEST_F(Squad_Member, WithNotargetThePlayerIsNeitherSeenNorShot)
{
    Health::notarget = true;
    BuildMesh();
    // Same place and direction as in the test before, run for 3 s where 1.15 s brought a shot, so
    // the flag alone makes the difference.
    NTFAI_improved& member = Member({0.0F, 0.0F, 5.0F}, 180.0F);
    world.headless.RunFor(3.0);
    EXPECT_FALSE(member.playerDetected);
    EXPECT_EQ(Count(world.OneShots(), "Gunshot"), 0);
}

// Every 10 s the member forgets the player; the routine ends on its next shot and no new one starts while the player
// stays in view, since only seeing something else clears `shooting`.
TEST_F(Squad_Member, PlayerFixEndsTheFiringUntilTheMemberHasSeenSomethingElse)
{
    // Keeps the player alive through ten seconds of fire; a death would end the routine in another
    // way and hide the one tested here.
    world.health->godmode = true;
    BuildMesh();
    NTFAI_improved& member = Member({0.0F, 0.0F, 5.0F}, 180.0F);
    world.headless.RunFor(10.5);
    // The flag alone does not show that shots are still fired: it stays set after the routine
    // ends, so the count below decides.
    EXPECT_TRUE(member.shooting);
    world.Forget();
    world.headless.RunFor(2.0);
    EXPECT_EQ(Count(world.OneShots(), "Gunshot"), 0);
    // The routine must not stop with the flash left on.
    EXPECT_FALSE(member.flash->activeSelf());
}

TEST_F(Squad_Member, DoorsWithinEightAreOpenedButNeverTheVYR860Door)
{
    Health::notarget = true;
    BuildMesh();
    struct Case {
        const char* name;
        Vector3 at;
        bool vyr860;
        bool opened;
    };
    // From the member at (30, 0, 0) the doors are 5, 5 and 9 units away, with the limit at 8. The
    // first two differ only in the VYR-860 flag, so that flag must be what keeps the second shut.
    const Case cases[] = {
        {"5 away", {35.0F, 0.0F, 0.0F}, false, true},
        {"the VYR-860 door 5 away", {25.0F, 0.0F, 0.0F}, true, false},
        {"9 away", {30.0F, 0.0F, 9.0F}, false, false},
    };
    std::vector<DoorScript*> doors;
    for (const Case& c : cases) {
        DoorScript* door = world.Place("Door1", c.at).GetComponentInChildren<DoorScript>();
        door->vyr860door = c.vyr860;
        doors.push_back(door);
    }
    Member({30.0F, 0.0F, 0.0F});
    world.headless.RunFor(1.5);
    for (std::size_t at = 0; at < doors.size(); ++at) {
        EXPECT_EQ(doors[at]->opened, cases[at].opened) << cases[at].name;
    }
    // No siren is assigned in this test; the member has it from its template.
    EXPECT_TRUE(doors[0]->siren) << "with the squad's siren";
}

// The tesla gate stands for the plain gate object the hold switches, until the gate itself is built.
TEST_F(Squad_Member, AtATeslaGateTheMemberWaitsTenSecondsAndTheGateIsOffThirtySeconds)
{
    Health::notarget = true;
    BuildMesh();
    GameObject& gate = world.scenes().CreateObject("tesla");
    gate.transform().SetPosition({40.0F, 0.0F, 10.0F});
    gate.AddComponent<AudioSource>().playOnAwake = false;
    // A child has its own active flag, which switching off the gate leaves alone, so the check of
    // arc.activeSelf() below shows that the hold switches this object too.
    GameObject& arc = world.scenes().CreateObject("KillZone", &gate.transform());
    GameObject& volume = world.scenes().CreateObject("MTFTesla");
    volume.transform().SetPosition({40.0F, 1.0F, 0.0F});
    auto& box = volume.AddComponent<BoxCollider>();
    // The trigger covers x 37 to 43 and z -3 to 3, so both members are placed inside it and the
    // gate at z = 10 stands outside.
    box.SetSize({6.0F, 2.0F, 6.0F});
    box.SetIsTrigger(true);
    auto& hold = volume.AddComponent<MTFTesla>();
    hold.tesla = gate;
    hold.killzone = arc;

    NTFAI_improved& member = Member({40.0F, 0.0F, 0.0F});
    world.headless.RunFor(0.5);
    EXPECT_TRUE(hold.runned);
    EXPECT_TRUE(member.agent->isStopped());
    // Both lists are added up because it does not matter here which way the line is played, only
    // that it is heard once.
    EXPECT_EQ(Count(world.Plays(), "Tesla0") + Count(world.OneShots(), "Tesla0"), 1);
    world.headless.RunFor(9.0);
    EXPECT_TRUE(gate.activeSelf()) << "held for 10 s";
    // The checks fall at about 9.5 s and 11 s, on either side of the 10 s hold.
    world.headless.RunFor(1.5);
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_FALSE(arc.activeSelf());
    EXPECT_TRUE(hold.ntf.empty()) << "the hold lets its members go";
    EXPECT_EQ(hold.times, MTFTesla::HoldSteps);

    NTFAI_improved& late = Member({40.0F, 0.0F, 1.0F});
    world.headless.RunFor(0.5);
    EXPECT_TRUE(late.agent->isStopped()) << "arriving while the gate is off, it is stopped without a hold";
    world.Forget();
    // About 40.5 s have passed after this run, just over the 10 s hold and the 30 s off. Forget
    // comes first, so the one PowerUp belongs to the gate's return.
    world.headless.RunFor(29.0);
    EXPECT_TRUE(gate.activeSelf()) << "the gate is back after 30 s";
    EXPECT_EQ(Count(world.OneShots(), "PowerUp"), 1);
    // With the flag cleared the volume is back in the state it had before the first member came.
    EXPECT_FALSE(hold.runned);
}

} // namespace
} // namespace facility
