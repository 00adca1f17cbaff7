/*
 * Covers what generated doors do about each other once placed. Each draws a number at its start,
 * then CheckDoorGeneration() looks for a twin nearby: the lower number removes its door, equal
 * numbers cause a redraw, and a door without a twin is sealed. The last test takes the search
 * itself, GeneratedDoors, and checks which neighbour counts as the twin. Draws are scripted in the
 * order the doors start, so creation order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/GeneratedDoors.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

using test::DoorRig;

TEST(Door_Twins, OfTwoDoorsAtOneSpotTheHigherNumberStaysAndALoneDoorIsSealed)
{
    DoorRig rig;
    // In start order: 500 for Lower, 700 for Higher, 900 for Lone. Lower and Higher stand 0.5
    // apart, so Lower has to go.
    ScriptedDrawSource draws{500, 700, 900};
    ScopedDrawSource scripted(Random::Shared(), draws);
    DoorScript& lower = rig.Door("Lower", {10.0F, 0.0F, 0.0F});
    DoorScript& higher = rig.Door("Higher", {10.0F, 0.0F, 0.5F});
    DoorScript& lone = rig.Door("Lone", {30.0F, 0.0F, 0.0F});
    GameObject& button = rig.scenes.CreateObject("Button1", &lone.transform());
    GameObject& face = rig.scenes.CreateObject("Mesh1", &button.transform());
    face.AddComponent<MeshRenderer>();
    MeshRenderer& locked = rig.scenes.CreateObject("Locked", &button.transform()).AddComponent<MeshRenderer>();
    // The locked face starts switched off; sealing must turn it on and hide Mesh1, so exactly one
    // face of the button shows.
    locked.SetEnabled(false);
    // The other side's button wears a model for its face, as the built-in doors do.
    GameObject& modelButton = rig.scenes.CreateObject("Button2", &lone.transform());
    GameObject& modelFace = rig.scenes.CreateObject("Mesh1", &modelButton.transform());
    modelFace.AddComponent<SkinnedMeshRenderer>();
    MeshRenderer& modelLocked =
        rig.scenes.CreateObject("Locked", &modelButton.transform()).AddComponent<MeshRenderer>();
    modelLocked.SetEnabled(false);
    for (DoorScript* door : {&lower, &higher, &lone}) {
        // Set before the step, because only a door marked as generated draws a number at its
        // start.
        door->DoorGeneration = true;
        door->keyCode = "";
    }
    rig.engine.Step();
    ASSERT_EQ(lone.RandomForDoorGeneration, 900) << "each door draws as it starts, in start order";
    // Opens the lone door first, so the check below shows that sealing also closes it.
    lone.UseDoor(true, false);

    // A reference to the door would dangle once it is destroyed; the handle reads as empty
    // instead.
    const Handle<DoorScript> lowerHandle(lower);
    // Lower checks first and is only marked for removal. Higher must still find it afterwards, or
    // it would take itself for a lone door and be sealed as well.
    for (DoorScript* door : {&lower, &higher, &lone}) {
        door->CheckDoorGeneration();
    }
    EXPECT_TRUE(lower.gameObject().IsPendingDestroy());
    EXPECT_FALSE(higher.gameObject().IsPendingDestroy()) << "its twin is still found until the frame ends";
    EXPECT_EQ(higher.NearestDoor.Get(), &lower);
    EXPECT_EQ(higher.keyCode, "");
    EXPECT_EQ(lone.keyCode, "0");
    EXPECT_FALSE(lone.opened);
    EXPECT_FALSE(lone.NearestDoor);
    EXPECT_FALSE(face.activeSelf());
    EXPECT_TRUE(locked.enabled());
    EXPECT_FALSE(modelFace.activeSelf()) << "a model face gives way too";
    EXPECT_TRUE(modelLocked.enabled());
    // The marked door and the lone door's sound source are really gone only after this frame.
    rig.engine.Step();
    EXPECT_FALSE(lowerHandle);
    EXPECT_FALSE(lone.aud2) << "a sealed door is silent";
    EXPECT_EQ(lone.GetComponent<AudioSource>(), nullptr);
}

// Both doors start with 600, so the first draws again and gets 5. It stays although 5 is lower, as
// the redraw is not compared again in the same check. The second then compares 600 with 5 and
// stays too. A redraw above 600 would have made the second door the lower one.
TEST(Door_Twins, EqualNumbersMakeTheFirstDoorRedrawAndBothUsuallyStay)
{
    DoorRig rig;
    ScriptedDrawSource draws{600, 600, 5};
    ScopedDrawSource scripted(Random::Shared(), draws);
    DoorScript& first = rig.Door("First");
    DoorScript& second = rig.Door("Second");
    first.DoorGeneration = true;
    second.DoorGeneration = true;
    rig.engine.Step();

    // Has to be in place before the first check, which logs the clash together with the new
    // number.
    ScopedLogCapture log;
    first.CheckDoorGeneration();
    second.CheckDoorGeneration();
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, "ERROR! My Random is 5 Nearest Door Random is 600"));
    EXPECT_EQ(first.RandomForDoorGeneration, 5);
    EXPECT_FALSE(first.gameObject().IsPendingDestroy());
    EXPECT_FALSE(second.gameObject().IsPendingDestroy());
}

TEST(Door_Twins, TheTwinOfADoorIsTheNearestOtherGeneratedDoorWithinOneUnitTheFirstOfEquallyNearOnes)
{
    struct Spot {
        Vector3 at;
        bool generated = true;
    };
    struct Case {
        const char* name;
        std::vector<Spot> doors; // in hierarchy order; the first asks for its twin
        // Index into doors, so 1 is the first door after the one that asks.
        int twin;                // -1 for none
    };
    // Distance counts along all three axes, and the limit of 1 is included: from x = 4 a door at 5
    // counts and one at 5.001 does not. Candidates at 0.9 and 0.2 give index 2, the nearer one,
    // while two at 0.5 on either side give index 1, the earlier one.
    const Case cases[] = {
        {"half a unit away", {{{0.0F, 0.0F, 0.0F}}, {{0.0F, 0.0F, 0.5F}}}, 1},
        {"exactly one unit away still counts", {{{4.0F, 0.0F, 4.0F}}, {{5.0F, 0.0F, 4.0F}}}, 1},
        {"just over one unit is too far", {{{4.0F, 0.0F, 4.0F}}, {{5.001F, 0.0F, 4.0F}}}, -1},
        {"of equally near ones the first in hierarchy order, though it stands farther along x",
         {{{0.0F, 0.0F, 0.0F}}, {{0.5F, 0.0F, 0.0F}}, {{-0.5F, 0.0F, 0.0F}}},
         1},
        {"the nearer beats the first", {{{0.0F, 0.0F, 0.0F}}, {{0.9F, 0.0F, 0.0F}}, {{0.2F, 0.0F, 0.0F}}}, 2},
        {"the same x far along z is no twin", {{{0.0F, 0.0F, 0.0F}}, {{0.0F, 0.0F, 30.0F}}}, -1},
        {"close in x and z but a floor apart is no twin", {{{0.0F, 0.0F, 0.0F}}, {{0.1F, 3.0F, 0.0F}}}, -1},
        {"a door at the very same spot", {{{20.5F, 0.0F, 41.0F}}, {{20.5F, 0.0F, 41.0F}}}, 1},
        {"a door of a room template is never a twin", {{{0.0F, 0.0F, 0.0F}}, {{0.0F, 0.0F, 0.3F}, false}}, -1},
        {"a lone door", {{{0.0F, 0.0F, 0.0F}}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoorRig rig;
        std::vector<DoorScript*> doors;
        for (const Spot& spot : c.doors) {
            // Creation order becomes hierarchy order, which settles the case with two equally near
            // doors.
            DoorScript& door = rig.Door("Door" + std::to_string(doors.size()), spot.at);
            door.DoorGeneration = spot.generated;
            doors.push_back(&door);
        }
        const GeneratedDoors generated(rig.scenes);
        // Asked directly, without running a frame, so no door has started, drawn a number or
        // removed itself.
        const DoorScript* twin = generated.NearestWithin(*doors.front(), c.doors.front().at, 1.0F);
        EXPECT_EQ(twin, c.twin < 0 ? nullptr : doors[static_cast<std::size_t>(c.twin)]);
    }
}

} // namespace
} // namespace facility
