// The older squad controller on a test squad built in code (no shipped template carries it), against the real
// VYR-173 template and player body: it walks the relocation points, closes in on the entity together, contains
// it on a 1 in 15 draw and drags it along, fires at the player without hurting them and opens the doors near it.
#include "game/entities/NTFAI.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/entities/VYR173AI.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/scenario/EntityWorld.hpp"

namespace facility {
namespace {

using test::EntityWorld;

// Puts NTFAI members together in code on a flat floor of 120 by 120 and watches them through their
// public fields, object names, tags and recorded sounds. A test places its statue or doors, builds
// the mesh, adds members and then steps the headless world until a condition holds or a time has
// passed. BuildMesh comes before Member in each test, so the agents have a mesh when they are
// added. The references the helpers return point into the scene held by `world`.
class Squad_OlderMember : public testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes the draws repeat from run to run, the 1 in 15 containment draw among
        // them. A change in the number or order of draws can shift the step at which the capture
        // happens.
        Random::InitState(173);
        world.Floor({0.0F, -0.5F, 0.0F}, {120.0F, 1.0F, 120.0F}, "NavFloor").AddComponent<NavMeshSurface>();
    }

    void BuildMesh() { ASSERT_TRUE(world.scenes().Find("NavFloor")->GetComponent<NavMeshSurface>()->BuildNavMesh()); }

    // Stands in for a template: agent, eyes with a camera, gun and controller are all set here,
    // before the first step that runs the member. The camera's far plane limits its view to 20
    // units, which the tests use to place things in or out of sight.
    NTFAI& Member(const Vector3& at, float yaw = 0.0F)
    {
        GameObject& object = world.scenes().CreateObject("ntf");
        object.transform().SetPosition(at);
        object.transform().SetRotation(Euler(0.0F, yaw, 0.0F));
        object.AddComponent<NavMeshAgent>().SetSpeed(3.0F);
        GameObject& eyes = world.scenes().CreateObject("Eyes", &object.transform());
        eyes.transform().SetLocalPosition({0.0F, 1.7F, 0.1F});
        auto& view = eyes.AddComponent<Camera>();
        view.frustumOnly = true;
        view.farClipPlane = 20.0F;
        auto& gun = object.AddComponent<AudioSource>();
        // Without this the source would play its clip by itself and add a gunshot that nobody
        // fired.
        gun.playOnAwake = false;
        gun.clip = world.content->SelectedMod.sounds.GunshotSFX;
        auto& member = object.AddComponent<NTFAI>();
        member.shootSource = gun;
        return member;
    }

    GameObject& Point(const Vector3& at)
    {
        GameObject& point = world.scenes().CreateObject("VYR173Teleport");
        // The tag, not the name, marks a point as in use: the member swaps it for "Untagged" on
        // arrival.
        point.SetTag("VYR173Teleport");
        point.transform().SetPosition(at);
        return point;
    }

    EntityWorld world;
};

TEST_F(Squad_OlderMember, TheSquadClosesInContainsTheEntityAndTheCarrierDragsItNeverNearerThanTwo)
{
    Health::notarget = true;
    GameObject& statue = world.Place("173", {40.0F, 0.0F, 14.0F});
    BuildMesh();
    world.headless.Step();
    // The statue is held still by hand, so the later change in distance comes from the dragging
    // alone.
    statue.GetComponent<VYR173AI>()->canMove = false;
    // The members stand 12 and about 12.4 units from the statue, both inside the 20 units their
    // cameras reach.
    NTFAI& first = Member({40.0F, 0.0F, 2.0F});
    NTFAI& second = Member({43.0F, 0.0F, 2.0F});
    Point({20.0F, 0.0F, 20.0F});
    Point({-20.0F, 0.0F, 20.0F});

    ASSERT_TRUE(world.headless.RunUntil([&] { return first.moveto173 && second.moveto173; }, 600))
        << "the first to see it sends the squad";
    // The capture waits on a random draw, hence the generous step limit; the changed object name
    // is the sign that it happened.
    ASSERT_TRUE(world.headless.RunUntil([&] { return statue.name() == NTFAI::CapturedName; }, 30000));
    EXPECT_TRUE(first.VYR173Captured);
    EXPECT_TRUE(second.VYR173Captured);
    NTFAI& carrier = first.VYR173OnMe ? first : second;
    // Needed besides the choice above, which would pick `second` even if neither member or both
    // carried the statue.
    EXPECT_NE(first.VYR173OnMe, second.VYR173OnMe) << "one carrier";

    // With its agent off the carrier stays where it is put, so only the statue moves from here on.
    carrier.agent->SetEnabled(false);
    carrier.transform().SetPosition(statue.transform().position() + Vector3(12.0F, 0.0F, 0.0F));
    const float before = Distance(statue.transform().position(), carrier.transform().position());
    world.headless.RunFor(1.0);
    EXPECT_NEAR(before - Distance(statue.transform().position(), carrier.transform().position()), 3.0F, 0.3F)
        << "3 units a second";
    // Nine seconds at 3 units a second would cover 27 units, far more than the gap of 12, so the
    // statue must have stopped by itself about 2 units short.
    world.headless.RunFor(8.0);
    EXPECT_GE(Distance(statue.transform().position(), carrier.transform().position()), 1.95F);
    EXPECT_LE(Distance(statue.transform().position(), carrier.transform().position()), 2.1F);
}

TEST_F(Squad_OlderMember, ThePlayerInViewHearsAShotEveryTenthAndTakesNoDamage)
{
    // The wall spans x -3 to 3 between the member at z = -8 and the statue at z = -16. The member
    // also faces the other way, toward the player, so the statue does not draw it off.
    world.Floor({0.0F, 1.5F, -12.0F}, {6.0F, 3.0F, 0.2F}, "Wall");
    GameObject& statue = world.Place("173", {0.0F, 0.0F, -16.0F});
    BuildMesh();
    world.headless.Step();
    statue.GetComponent<VYR173AI>()->canMove = false;
    Member({0.0F, 0.0F, -8.0F});
    world.headless.RunFor(6.5);
    int shots = 0;
    for (const std::string& clip : world.Plays()) {
        shots += clip == "Gunshot" ? 1 : 0;
    }
    // Only a lower limit: the test fixes that firing goes on, not an exact count.
    EXPECT_GE(shots, 8);
    EXPECT_FLOAT_EQ(world.health->Bloodloss, 0.0F);
    EXPECT_FLOAT_EQ(world.health->Injuries, 0.0F);
}

TEST_F(Squad_OlderMember, AReachedRelocationPointIsOutOfUseFor30Seconds)
{
    Health::notarget = true;
    world.Place("173", {50.0F, 0.0F, 50.0F});
    // From the member at z = -30 this point is 6 units away and the other 10. The statue in the
    // far corner is about 113 units off, well beyond the camera's 20.
    GameObject& nearer = Point({-30.0F, 0.0F, -24.0F});
    GameObject& farther = Point({-30.0F, 0.0F, -40.0F});
    BuildMesh();
    world.headless.Step();
    NTFAI& member = Member({-30.0F, 0.0F, -30.0F});
    ASSERT_TRUE(world.headless.RunUntil([&] { return nearer.tag() == "Untagged"; }, 3000))
        << "the point reached is taken out of use";
    EXPECT_EQ(farther.tag(), "VYR173Teleport");
    EXPECT_EQ(member.current.Get(), &farther) << "it walks on to the other point";
    // Half a second more than the 30 s, counted from the moment the tag was seen to change.
    world.headless.RunFor(30.5);
    EXPECT_EQ(nearer.tag(), "VYR173Teleport") << "back in use after 30 s";
}

// The member does not pass over the VYR-860 door as the newer one does; the door refuses the squad itself.
TEST_F(Squad_OlderMember, DoorsNearerThanSixteenAreOpened)
{
    Health::notarget = true;
    BuildMesh();
    struct Case {
        const char* name;
        Vector3 at;
        bool vyr860;
        bool opened;
    };
    // Distances are from the member at (30, 0, 30). The 15 and 17 enclose the limit of 16, and the
    // VYR-860 door is the nearest of all, so distance cannot be what keeps it shut.
    const Case cases[] = {
        {"15 away", {45.0F, 0.0F, 30.0F}, false, true},
        {"the VYR-860 door 10 away", {20.0F, 0.0F, 30.0F}, true, false},
        {"17 away", {30.0F, 0.0F, 47.0F}, false, false},
    };
    std::vector<DoorScript*> doors;
    for (const Case& c : cases) {
        DoorScript* door = world.Place("Door1", c.at).GetComponentInChildren<DoorScript>();
        door->vyr860door = c.vyr860;
        // Doors are kept in the order of `cases`; the checks below pair the two by index, and
        // doors[0] is the one 15 away.
        doors.push_back(door);
    }
    NTFAI& member = Member({30.0F, 0.0F, 30.0F});
    // A member built in code gets its siren clip here, before the first step; any clip will do,
    // since only the door's siren flag is checked.
    member.siren = world.content->SelectedMod.sounds.GunshotSFX;
    world.headless.RunFor(6.5);
    for (std::size_t at = 0; at < doors.size(); ++at) {
        EXPECT_EQ(doors[at]->opened, cases[at].opened) << cases[at].name;
    }
    EXPECT_TRUE(doors[0]->siren) << "with the member's siren";
}

} // namespace
} // namespace facility
