// The Gate B elevator of the real "exit1" room template, ridden by the real player body: the trip's timing and
// the rider's landing, a rider who steps out, squad agents boarding, the floor after a restore, a checkpoint
// elevator and the VYR-096 slam event.
#include "game/machinery/Elevator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/physics/CharacterController.hpp"
#include "game/events/EXIT1ElevatorTrigger.hpp"
#include "game/events/GateBAreaContent.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/gameflow/NetworkedPlayer.hpp"
#include "game/interfaces/ElevatorSlamEntity.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/ScreenShake.hpp"
#include "tests/scenario/EntityWorld.hpp"

namespace facility {
namespace {

// Scenario tests that put a room with a two-floor elevator into a headless world and check its
// state at chosen moments of simulated time. GateBElevator builds the scene, and a test may still
// change the elevator's fields before Start lets the set-up run. After that Put moves the body,
// Tap presses what the hand is on, and RunFor or RunUntil advance the one clock they share. Trips
// are checked against the call time that BoardBelowAndCall returns, mostly a little before and a
// little after each expected moment.
constexpr float Surface = GateBAreaContent::SurfaceHeight;
// The body's centre stands this high over its feet.
constexpr float Standing = 0.95F;

// Where the body stands: in the cabin below, at the outer call button below, in the head house at the top (also
// in the reach of the inner button there) and in the room, away from the cabin.
const Vector3 InLowerCabin{8.0F, Standing, 1.5F};
const Vector3 AtLowerCall{4.0F, Standing, 2.5F};
const Vector3 InUpperCabin{1.6F, Surface + Standing, -2.0F};
const Vector3 InTheRoom{0.0F, Standing, -5.0F};

// A VYR-096 entity as the slam event sees it.
struct StandInVYR096 final : Behaviour, ElevatorSlamEntity {
    // The function-local static runs Define once, at the first call. Type() returns the same
    // object, so a lookup by class and one by instance agree.
    static const ComponentType& StaticType()
    {
        static const ComponentType type = ComponentType::Define<StandInVYR096>("StandInVYR096");
        return type;
    }
    [[nodiscard]] const ComponentType& Type() const override { return StaticType(); }
    [[nodiscard]] bool IsAngered() const override { return angered; }
    [[nodiscard]] bool HasAngeredClip() const override { return true; }
    // Records the request instead of moving, so the slam case can check that it was asked exactly
    // once.
    void WaitAtElevator(const Vector3& spot) override { waitsAt.push_back(spot); }

    bool angered = false;
    std::vector<Vector3> waitsAt;
};

// The "exit1" room below a map root at the origin of the entity world, its elevator and both cabin doors.
struct GateBElevator {
    GateBElevator()
    {
        SceneManager& scenes = world.scenes();
        GameObject& mapRoot = scenes.CreateObject("Map");
        // Disabled before any frame is stepped, so the generator stands under the map root but is
        // not stepped while enabled.
        scenes.CreateObject("Generator", &mapRoot.transform()).AddComponent<MapGenerator>().SetEnabled(false);
        world.health->godmode = true;
        room = &world.Place("exit1", Vector3(0.0F));
        room->transform().SetParent(&mapRoot.transform());
        // Neither lookup is checked, so the template must keep a child named "Elevator" that
        // carries the component.
        elevator = room->transform().Find("Elevator")->gameObject().GetComponent<Elevator>();
    }

    // Runs the room's set-up, with the culling's first pass, and keeps the room on as a rider at the top would.
    void Start()
    {
        // Runs 0.1 s past the delay so that the set-up has happened. Activating the room before
        // this run would let the culling pass hide it again.
        world.headless.RunFor(NetworkedPlayer::RoomSetUpDelay + 0.1);
        room->SetActive(true);
    }

    // Floor 1 gives door1 and any other number door2. The handle is dereferenced unchecked, so a
    // checkpoint elevator's doors must be fetched before Start, which empties them.
    [[nodiscard]] DoorScript& Door(int floor) const { return *(floor == 1 ? elevator->door1 : elevator->door2).Get(); }
    [[nodiscard]] GameObject& Button(int floor, const char* name) const
    {
        return Door(floor).transform().Find(name)->gameObject();
    }
    [[nodiscard]] Vector3 Anchor(int floor) const
    {
        return (floor == 1 ? elevator->point1 : elevator->point2)->position();
    }

    void Put(const Vector3& at)
    {
        // The move is a teleport; the 0.1 s after it lets the physics and the hub's choice of
        // button catch up. Each Put therefore costs 0.1 s of the trip being timed.
        world.player->transform().SetPosition(at);
        RunFor(0.1);
    }
    // The hub's tap on the button under the hand, which must be `button`.
    void Tap(const GameObject& button)
    {
        // A mismatch leaves only this function, before the tap; the calling test goes on and fails
        // on its later checks too.
        ASSERT_EQ(world.hub->usehand.Get(), &button) << "the hand is not on " << button.name();
        world.hub->Tap();
    }
    // The outer button opens the door of the cabin standing there; the rider walks in and calls it away. The call
    // is made at the time returned.
    double BoardBelowAndCall()
    {
        Put(AtLowerCall);
        Tap(Button(1, "Button1"));
        RunFor(0.1);
        Put(InLowerCabin);
        // Drops the sounds of the door opening, so that Played counts only what the trip itself
        // plays.
        world.Forget();
        Tap(Button(1, "Button2"));
        // No frame runs between the tap and this reading, so it is the exact time of the call.
        return Now();
    }
    void RunFor(double seconds) { world.headless.RunFor(seconds); }
    // Turns an absolute time into the span still left, so the 0.1 s spent in Put and the rounding
    // to whole frames do not add up over a test. The time must still lie ahead.
    void RunUntil(double time) { world.headless.RunFor(time - Now()); }
    [[nodiscard]] double Now() { return world.headless.engine().time().time(); }
    [[nodiscard]] Vector3 PlayerAt() const { return world.player->transform().position(); }
    [[nodiscard]] ScreenShake& Shake() { return *world.scenes().FindObjectOfType<ScreenShake>(); }
    [[nodiscard]] int Played(const std::string& clip) const
    {
        // Counts one-shots since the last Forget by exact clip name. Clips started with Play are
        // not among them and have to be looked up in world.Plays().
        const std::vector<std::string> shots = world.OneShots();
        return static_cast<int>(std::count(shots.begin(), shots.end(), clip));
    }

    test::EntityWorld world;
    // Neither pointer owns anything: the scene inside world holds both objects, and they are gone
    // once world is destroyed.
    GameObject* room = nullptr;
    Elevator* elevator = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what)
{
    // The straight-line distance may be up to 0.05, which leaves room for the body settling on the
    // floor. A miss does not stop the test.
    EXPECT_LT(Distance(actual, expected), 0.05F)
        << what << ": at (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST(Machinery_Elevator, ATripClosesTheDepartureDoorHumsFrom1Point3AndLandsTheRiderAt8Point1)
{
    GateBElevator gate;
    gate.Start();
    const double called = gate.BoardBelowAndCall();
    // The landing is expected at the upper anchor plus this same vector, so the check does not
    // depend on where the template puts its anchors.
    const Vector3 offset = InLowerCabin - gate.Anchor(1);
    gate.RunFor(0.05);
    EXPECT_FALSE(gate.Door(1).opened) << "the departure door closes at once";
    // A timer above zero means a trip is under way; at zero or below the elevator is idle.
    EXPECT_GT(gate.elevator->timer(), 0.0F);

    // The checks at 1.2 s and 1.4 s enclose the 1.3 s start, so a hum that comes 0.1 s early or
    // late fails one of them.
    gate.RunUntil(called + 1.2);
    EXPECT_EQ(gate.Played("Moving"), 0) << "no hum before 1.3 s";
    EXPECT_FALSE(gate.Shake().shakeWithOutTime);
    gate.RunUntil(called + 1.4);
    EXPECT_EQ(gate.Played("Moving"), 1) << "the hum starts 1.3 s in, once";
    EXPECT_TRUE(gate.Shake().shakeWithOutTime);
    EXPECT_FLOAT_EQ(gate.Shake().shakeAmount, 1.0F);

    gate.RunUntil(called + 8.0);
    EXPECT_LT(gate.PlayerAt().y, Surface) << "still below just before 8.1 s";
    gate.RunUntil(called + 8.3);
    ExpectNear(gate.PlayerAt(), gate.Anchor(2) + offset, "the rider keeps the offset from the anchor");
    EXPECT_EQ(gate.elevator->i(), 2);
    EXPECT_TRUE(gate.Door(2).opened) << "the arrival door opens";
    EXPECT_FALSE(gate.Shake().shakeWithOutTime) << "the arrival ends the shake";
    EXPECT_EQ(gate.Played("Beep"), 1);
    EXPECT_EQ(gate.world.scenes().FindObjectOfType<EXIT1ElevatorTrigger>(true), nullptr)
        << "the arrival volume at the top took the rider in and removed itself";
    // The music is started with Play and not as a one-shot, so Played would not find it.
    const std::vector<std::string> plays = gate.world.Plays();
    EXPECT_NE(std::find(plays.begin(), plays.end(), "GateB1"), plays.end()) << "the finale's arrival music";
}

TEST(Machinery_Elevator, ARiderFarFromTheDepartureAnchorLandsOnTheArrivalAnchor)
{
    GateBElevator gate;
    gate.Start();
    // Standing in the head house at the top, the cabin below: the call brings it up, and the rider's offset from
    // the anchor below, some 40 units, is dropped.
    gate.Put(InUpperCabin);
    // The cabin is still at floor 1, so the inner button of the upper door works as a call from
    // the other floor.
    gate.Tap(gate.Button(2, "Button2"));
    gate.RunFor(8.3);
    // PlayerAt is the body's centre, so a rider standing on the anchor is measured Standing above
    // it.
    ExpectNear(gate.PlayerAt(), gate.Anchor(2) + Vector3(0.0F, Standing, 0.0F), "standing on the anchor");
    EXPECT_EQ(gate.elevator->i(), 2);
    EXPECT_TRUE(gate.Door(2).opened);
}

TEST(Machinery_Elevator, ARiderWhoStepsOutStaysBehindAndShakesUntilARideWithHimEnds)
{
    GateBElevator gate;
    gate.Start();
    const double called = gate.BoardBelowAndCall();
    // At 2 s the hum of 1.3 s has begun, so the shake is already on when the rider leaves.
    gate.RunUntil(called + 2.0);
    gate.Put(InTheRoom);
    gate.RunUntil(called + 8.3);
    ExpectNear(gate.PlayerAt(), InTheRoom, "left behind");
    EXPECT_EQ(gate.elevator->i(), 2) << "the cabin went up without him";
    EXPECT_TRUE(gate.Door(2).opened);
    EXPECT_TRUE(gate.Shake().shakeWithOutTime) << "only an arrival with the rider inside ends the shake";

    // Called back down by the outer button, then ridden up.
    gate.Put(AtLowerCall);
    // This trip brings the cabin down while the player waits outside, so its arrival must not end
    // the shake either.
    gate.Tap(gate.Button(1, "Button1"));
    gate.RunFor(8.3);
    EXPECT_EQ(gate.elevator->i(), 1);
    EXPECT_TRUE(gate.Shake().shakeWithOutTime);
    gate.Put(InLowerCabin);
    gate.Tap(gate.Button(1, "Button2"));
    gate.RunFor(8.3);
    EXPECT_GT(gate.PlayerAt().y, Surface);
    EXPECT_FALSE(gate.Shake().shakeWithOutTime);
}

TEST(Machinery_Elevator, ThreeAgentsBoardingCallItTwoSecondsLaterAndAFourthDuringTheTripCallsNothing)
{
    GateBElevator gate;
    gate.Start();
    std::vector<GameObject*> agents;
    for (int n = 0; n < 4; ++n) {
        GameObject& agent = gate.world.scenes().CreateObject("Agent" + std::to_string(n));
        agent.SetTag("MTF1");
        agent.transform().SetPosition({-20.0F + 2.0F * static_cast<float>(n), Standing, -20.0F});
        agent.AddComponent<CharacterController>();
        agents.push_back(&agent);
    }
    gate.RunFor(0.1);
    const float depth[] = {-1.0F, 0.0F, 1.0F, 0.5F};
    for (int n = 0; n < 3; ++n) {
        // The agents board at x offsets of -0.8, 0 and 0.8 with z offsets of -1, 0 and 1, which
        // keeps neighbours about 1.28 apart so the bodies do not share a spot.
        agents[n]->transform().SetPosition(gate.Anchor(1) +
                                           Vector3(0.8F * static_cast<float>(n - 1), Standing, depth[n]));
        gate.RunFor(0.1);
    }
    // Takes back the 0.1 s run at the end of the loop, which gives the moment the third agent was
    // put in the cabin.
    const double third = gate.Now() - 0.1;
    gate.RunUntil(third + 1.8);
    EXPECT_LE(gate.elevator->timer(), 0.0F) << "not before 2 s";
    gate.RunUntil(third + 2.3);
    EXPECT_GT(gate.elevator->timer(), 0.0F) << "called 2 s after the third boarded";
    const float left = gate.elevator->timer();

    agents[3]->transform().SetPosition(gate.Anchor(1) + Vector3(0.0F, Standing, -1.8F));
    gate.RunFor(2.5);
    // The timer falls by one a second, so 2.5 s later it must read 2.5 less. A second call that
    // restarted the trip would have set it back up.
    EXPECT_NEAR(gate.elevator->timer(), left - 2.5F, 0.1F) << "the fourth's call finds the cabin travelling";
}

TEST(Machinery_Elevator, AfterARestoreAtTheTopTheCabinIsThereAndTheNextCallCarriesTheRiderDown)
{
    GateBElevator gate;
    gate.Start();
    gate.Put(InUpperCabin);
    gate.elevator->SetFloor();
    gate.RunFor(0.4);
    EXPECT_EQ(gate.elevator->i(), 1) << "0.5 s later";
    gate.RunFor(0.2);
    EXPECT_EQ(gate.elevator->i(), 2);
    EXPECT_TRUE(gate.Door(2).opened) << "the door at the nearer anchor opens";
    EXPECT_FALSE(gate.Door(1).opened);

    // The cabin now stands at the top, so the upper anchor is the departure one and the rider is
    // near it. The offset is kept here, unlike for the same spot with the cabin below.
    const Vector3 offset = InUpperCabin - gate.Anchor(2);
    gate.RunFor(1.6);
    gate.Tap(gate.Button(2, "Button2"));
    gate.RunFor(8.3);
    ExpectNear(gate.PlayerAt(), gate.Anchor(1) + offset, "carried down");
    EXPECT_EQ(gate.elevator->i(), 1);
    EXPECT_TRUE(gate.Door(1).opened);
    EXPECT_FALSE(gate.Door(2).opened);
}

TEST(Machinery_Elevator, ACheckpointElevatorNeverTravels)
{
    GateBElevator gate;
    // Must be set before Start, because the elevator acts on it as it starts.
    gate.elevator->checkpoint = true;
    // Both doors are taken now because Start clears the elevator's handles to them; the door
    // objects themselves live on in the room.
    DoorScript& below = gate.Door(1);
    DoorScript& above = gate.Door(2);
    gate.Start();
    EXPECT_FALSE(gate.elevator->door1) << "it drops its doors and anchors as it starts";
    gate.Put(InLowerCabin);
    // Works the door directly, without the hand. The 9 s that follow outlast the 8.1 s an ordinary
    // trip needs to land its rider.
    below.UseDoor(false, false);
    gate.RunFor(9.0);
    ExpectNear(gate.PlayerAt(), InLowerCabin, "stays put");
    EXPECT_FALSE(above.opened);
}

TEST(Machinery_Elevator, WithVYR096AngeredTheEventElevatorIsSlammedAndNeverMovesAgain)
{
    struct Case {
        const char* name;
        bool angered;
        bool slammed;
    };
    // The two cases differ only in the entity's anger, so the calm one shows that the trigger name
    // and the spawn point alone do not cause the slam.
    const Case cases[] = {{"angered: the slam", true, true}, {"calm: an ordinary trip", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own, since a slammed elevator would spoil the next trip.
        GateBElevator gate;
        gate.elevator->p1 = "VYR096TRIGGERELEVATOR";
        GameObject& spot = gate.world.scenes().CreateObject("VYR096Spot");
        spot.transform().SetPosition({3.0F, 0.0F, 0.0F});
        gate.elevator->vyr096SpawnPoint = spot.transform();
        auto& entity = gate.world.scenes().CreateObject("VYR096").AddComponent<StandInVYR096>();
        entity.angered = c.angered;
        gate.Start();
        const double called = gate.BoardBelowAndCall();
        gate.RunFor(0.05);
        EXPECT_EQ(gate.elevator->vyr096Spawned, c.slammed);
        EXPECT_FALSE(gate.Door(1).opened);
        if (!c.slammed) {
            gate.RunFor(8.3);
            EXPECT_GT(gate.PlayerAt().y, Surface);
            continue;
        }
        EXPECT_EQ(entity.waitsAt.size(), 1U);
        for (const char* button : {"Button1", "Button2"}) {
            // A button whose testhand has lost its door has nothing left to open, which is how the
            // slam cuts the power.
            EXPECT_FALSE(gate.Button(1, button).GetComponent<testhand>()->door) << button << " unpowered";
        }
        gate.RunUntil(called + 1.4);
        EXPECT_EQ(gate.Played("ElevatorSlam"), 0);
        gate.RunUntil(called + 1.6);
        EXPECT_EQ(gate.Played("ElevatorSlam"), 1) << "1.5 s in";
        gate.RunUntil(called + 2.6);
        // The hum of an ordinary trip shakes at 1.0, so anything above 5 can only come from the
        // slam.
        EXPECT_GT(gate.Shake().shakeAmount, 5.0F) << "the hard shake 2.5 s in";
        gate.RunUntil(called + 6.4);
        EXPECT_FALSE(gate.Door(1).opened);
        gate.RunUntil(called + 6.6);
        EXPECT_TRUE(gate.Door(1).opened) << "6.5 s in the door opens again";
        // Runs to about 16.6 s after the call, well past the 8.1 s at which an ordinary trip would
        // have moved the rider.
        gate.RunFor(10.0);
        ExpectNear(gate.PlayerAt(), InLowerCabin, "the cabin never moved");
        EXPECT_EQ(gate.elevator->i(), 1);
    }
}

} // namespace
} // namespace facility
