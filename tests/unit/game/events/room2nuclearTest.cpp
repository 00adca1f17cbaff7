/*
 * Checks how the warhead room derives its two flags, AWEnabled and OWEnabled, from the alpha and
 * omega levers. A check sets a flag at 90, clears it at -90 and leaves it alone in between; it
 * runs by itself after 5 s, or at once when a test calls Check. ChangeState works the other way
 * round and puts levers and flags from given values. WarheadRoom builds the room with both levers
 * wired up before the first frame.
 */
#include "game/events/room2nuclear.hpp"

#include <gtest/gtest.h>

#include "game/machinery/Lever.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

struct WarheadRoom {
    // The scene objects live in this engine, so the raw pointers below are good only as long as it
    // is.
    test::HeadlessEngine engine;
    room2nuclear* room = nullptr;
    Lever* alpha = nullptr;
    Lever* omega = nullptr;

    WarheadRoom()
    {
        test::SceneBuilder build(engine.scenes());
        build.Object("room2nuke").Tag("room2nuke");
        room = &build.Add<room2nuclear>();
        build.Child("AlphaLever");
        alpha = &build.Add<Lever>();
        build.Up().Child("OmegaLever");
        omega = &build.Add<Lever>();
        room->AWLever = *alpha;
        room->OWLever = *omega;
    }
};

TEST(RoomEvent_room2nuclear, TheFlagsFollowLeversStandingAtNinetyFromTheFirstCheckOn)
{
    WarheadRoom warheads;
    warheads.engine.Step();
    warheads.alpha->SetAngle(90.0F);
    warheads.omega->SetAngle(-90.0F);
    // Set against its lever, which stands at -90, so that finding it false later proves the check
    // wrote it.
    warheads.room->OWEnabled = true;

    // 4.9 s and then 0.2 s more bracket the first check at 5 s from both sides.
    warheads.engine.RunFor(4.9);
    EXPECT_FALSE(warheads.room->AWEnabled) << "no check in the first 5 s";
    warheads.engine.RunFor(0.2);
    EXPECT_TRUE(warheads.room->AWEnabled);
    EXPECT_FALSE(warheads.room->OWEnabled);

    // A lever between the two positions leaves its flag, so a flag written by the console holds there.
    warheads.alpha->SetAngle(45.0F);
    warheads.room->AWEnabled = false;
    warheads.room->OWEnabled = true;
    warheads.engine.RunFor(10.0);
    EXPECT_FALSE(warheads.room->AWEnabled);
    EXPECT_FALSE(warheads.room->OWEnabled) << "the omega lever still stands at -90";
}

TEST(RoomEvent_room2nuclear, EachCheckSetsAFlagFromItsLeverOnlyAtTheTwoEnds)
{
    struct Case {
        const char* name;
        float angle;
        bool written; // the flag as other code (the console) left it
        bool afterCheck;
    };
    // Each angle is tried from both starting flags. At 90 and -90 the result is the same whatever
    // was written before; at 45 it equals what was written.
    const Case cases[] = {
        {"up arms", 90.0F, false, true},
        {"up keeps armed", 90.0F, true, true},
        {"down undoes an arming", -90.0F, true, false},
        {"down keeps disarmed", -90.0F, false, false},
        {"halfway keeps armed", 45.0F, true, true},
        {"halfway keeps disarmed", 45.0F, false, false},
    };
    for (const Case& c : cases) {
        WarheadRoom warheads;
        warheads.engine.Step();
        warheads.alpha->SetAngle(c.angle);
        warheads.omega->SetAngle(c.angle);
        warheads.room->AWEnabled = c.written;
        warheads.room->OWEnabled = c.written;
        // Called directly, so the case does not have to wait for the timed check.
        warheads.room->Check();
        EXPECT_EQ(warheads.room->AWEnabled, c.afterCheck) << c.name;
        EXPECT_EQ(warheads.room->OWEnabled, c.afterCheck) << c.name;
    }
}

TEST(RoomEvent_room2nuclear, ChangeStatePutsBothLeversAndFlagsAsTheSaveHadThem)
{
    WarheadRoom warheads;
    warheads.engine.Step();
    warheads.room->ChangeState(true, false);
    EXPECT_EQ(warheads.alpha->rotationX, 90.0F);
    EXPECT_EQ(warheads.omega->rotationX, -90.0F);
    EXPECT_TRUE(warheads.room->AWEnabled);
    EXPECT_FALSE(warheads.room->OWEnabled);
    // 6 s takes in the first timed check at 5 s, which would undo the flags if ChangeState had not
    // moved the levers as well.
    warheads.engine.RunFor(6.0);
    EXPECT_TRUE(warheads.room->AWEnabled) << "the next check agrees with the levers";
}

} // namespace
} // namespace facility
