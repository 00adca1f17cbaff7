/*
 * Checks levers at three levels: the angle arithmetic, the effects of a pull on the facility, and
 * the ray by which the player picks a lever. SetAngle places the handle and, on the control lever,
 * switches remote door control at once and the gate half a second later, without counting as a
 * use. Use flips the handle between its limits, plays the sound and has its effects immediately.
 * LeverRoom supplies the gate, the control room and the hub for the pulls, while LeverWall
 * supplies real physics and a camera for the targeting.
 */
#include "game/machinery/Lever.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/RemoteDoorControlRoom.hpp"
#include "game/machinery/LeverRay.hpp"
#include "game/machinery/testhand.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"
#include "tests/unit/game/machinery/PanelRig.hpp"

namespace facility {
namespace {

TEST(Lever_SetAngle, TurnsTheHandleAboutItsOwnXAndTheControlLeverSwitchesRemoteDoorControl)
{
    // ccont marks the control lever; rdcBefore and rdcAfter are the hub's flag around a single
    // SetAngle. Only the limits switch it: 30 degrees leaves it as it was.
    struct Case {
        const char* name;
        bool ccont;
        float angle;
        bool rdcBefore;
        bool rdcAfter;
    };
    const Case cases[] = {
        {"control lever up switches it off", true, 90.0F, true, false},
        {"control lever down switches it on", true, -90.0F, false, true},
        {"control lever between leaves it", true, 30.0F, false, false},
        {"another lever never touches it", false, 90.0F, true, true},
    };
    for (const Case& c : cases) {
        test::HeadlessEngine engine;
        test::SceneBuilder build(engine.scenes());
        build.Object("Hub");
        auto& hub = build.Add<RoomTemplates>();
        build.Object("Lever");
        // A nonzero y and z, so that a handle turned by overwriting its whole rotation would fail
        // the check at the end.
        build.current().transform().SetLocalEulerAngles({0.0F, 45.0F, 10.0F});
        auto& lever = build.Add<Lever>();
        lever.ccont = c.ccont;
        engine.Step();
        // Set after the first frame, so that nothing done at start-up can disturb the state the
        // case begins with.
        hub.RDCEnabled = c.rdcBefore;
        hub.RDCUsed = false;

        lever.SetAngle(c.angle);

        EXPECT_EQ(lever.rotationX, c.angle) << c.name;
        EXPECT_EQ(hub.RDCEnabled, c.rdcAfter) << c.name;
        EXPECT_FALSE(hub.RDCUsed) << c.name << ": only a pull counts as a use";
        const Quaternion expected = Euler(c.angle, 45.0F, 10.0F);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // 1 when the two rotations agree.
        EXPECT_NEAR(std::abs(glm::dot(lever.transform().localRotation(), expected)), 1.0F, 1e-5F)
            << c.name << ": the handle keeps its own y and z";
    }
}

// Stands in for the control room and keeps each state it is told, in order, so a test sees both
// the values and the number of calls.
struct RecordedControlRoom final : Behaviour, RemoteDoorControlRoom {
    static const ComponentType& StaticType()
    {
        // A function-local static gives one descriptor, built on the first call, so the returned
        // reference stays valid.
        static const ComponentType type = ComponentType::Define<RecordedControlRoom>("RecordedControlRoom");
        return type;
    }
    [[nodiscard]] const ComponentType& Type() const override { return StaticType(); }
    std::vector<bool> states;
    void ChangeRDState(bool enable) override { states.push_back(enable); }
};

// A lever on the wall, the Gate A entrance below the map root with its containment door and two buttons (one of
// them hidden), the VYR-079 room, hidden too; the sound table holds the lever's clip.
struct LeverRoom : test::PanelRig {
    Lever* lever = nullptr;
    DoorScript* gate = nullptr;
    std::vector<testhand*> buttons;
    RecordedControlRoom* controlRoom = nullptr;

    LeverRoom()
    {
        sounds().LeverSFX = Clip("LeverFlip");
        GameObject& entrance = scenes.CreateObject("gateaentrance(Clone)", &mapRoot->transform());
        entrance.AddComponent<Rooms>().roomName = "gateaentrance";
        // Hides everything below the entrance too, so the gate has to be found through inactive
        // objects.
        entrance.SetActive(false);
        gate = &Door("GateAContDoor");
        gate->transform().SetParent(&entrance.transform());
        for (const char* name : {"Button1", "Button2"}) {
            auto& button = scenes.CreateObject(name, &gate->transform()).AddComponent<testhand>();
            // A button counts as powered while it points at the gate; cutting the power changes
            // this handle.
            button.door = gate;
            buttons.push_back(&button);
        }
        // Hidden in its own right as well, so switching the gate must reach inactive buttons.
        buttons.back()->gameObject().SetActive(false);
        GameObject& room079 = scenes.CreateObject("room079(Clone)");
        controlRoom = &room079.AddComponent<RecordedControlRoom>();
        room079.SetActive(false);
        lever = &scenes.CreateObject("Lever").AddComponent<Lever>();
        engine.Step();
    }

    // True only if every button points at the gate. One button cut loose is enough for false, so
    // false alone does not show that all of them were cut.
    [[nodiscard]] bool GatePowered() const
    {
        for (const testhand* button : buttons) {
            if (button->door.Get() != gate) {
                return false;
            }
        }
        return true;
    }
};

TEST(Lever_Use, APullFlipsBetweenTheLimitsWithItsSoundAndTheCoffinLeverSwitchesTheVideo)
{
    struct Case {
        const char* name;
        float from;
        bool usable;
        float to;
        bool video;
    };
    // A pull goes down only from the upper limit; from anywhere else, such as 37 degrees, it goes
    // up to 90. A locked lever keeps its angle and makes no sound.
    const Case cases[] = {
        {"from the upper limit", 90.0F, true, -90.0F, false},
        {"from the lower limit", -90.0F, true, 90.0F, true},
        {"from between the limits", 37.0F, true, 90.0F, true},
        {"locked", 37.0F, false, 37.0F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeverRoom room;
        room.lever->vyr895 = true;
        room.lever->usable = c.usable;
        room.lever->SetAngle(c.from);
        // Starts opposite to the expected value on a usable lever, so the pull itself must change
        // it. On the locked lever it starts false and must stay so.
        room.hub->vyr895video = !c.video && c.usable;

        room.lever->Use();

        EXPECT_EQ(room.lever->rotationX, c.to);
        EXPECT_NEAR(std::abs(glm::dot(room.lever->transform().localRotation(), Euler(c.to, 0.0F, 0.0F))), 1.0F, 1e-5F);
        EXPECT_EQ(room.OneShots(), c.usable ? std::vector<std::string>{"LeverFlip"} : std::vector<std::string>{});
        EXPECT_EQ(room.hub->vyr895video, c.video);
        EXPECT_FALSE(room.hub->RDCUsed) << "only the control lever uses remote door control";
    }
}

TEST(Lever_Use, TheControlLeverSwitchesRemoteDoorControlAndTheGateButtonsAtOnce)
{
    LeverRoom room;
    room.lever->ccont = true;
    // Written directly instead of through SetAngle, so no delayed gate switch is pending when the
    // pull is checked.
    room.lever->rotationX = room.lever->maxRotation;
    room.hub->RDCEnabled = false;

    room.lever->Use();
    EXPECT_TRUE(room.hub->RDCEnabled);
    EXPECT_TRUE(room.hub->RDCUsed);
    EXPECT_FALSE(room.GatePowered()) << "remote door control on cuts the gate";
    EXPECT_EQ(room.controlRoom->states, std::vector<bool>{true}) << "found while hidden";

    // The first pull left the handle at the lower limit, so this one raises it and gives the
    // buttons their door back. No frame passes between the pulls: the effects happen inside Use.
    room.lever->Use();
    EXPECT_FALSE(room.hub->RDCEnabled);
    EXPECT_TRUE(room.GatePowered());
    EXPECT_EQ(room.controlRoom->states, (std::vector<bool>{true, false}));
}

TEST(Lever_SetAngle, TheControlLeverPowersTheGateHalfASecondLaterWithoutCountingAsAUse)
{
    LeverRoom room;
    room.lever->ccont = true;
    room.hub->RDCEnabled = false;

    room.lever->SetAngle(room.lever->minRotation);
    EXPECT_TRUE(room.hub->RDCEnabled);
    // Still powered at 0.4 s and cut at 0.6 s brackets the half second, although the hub's flag
    // changed at once.
    room.engine.RunFor(0.4);
    EXPECT_TRUE(room.GatePowered());
    room.engine.RunFor(0.2);
    EXPECT_FALSE(room.GatePowered());
    EXPECT_FALSE(room.hub->RDCUsed);
    // Unlike a pull, placing the handle neither tells the control room nor plays the clip.
    EXPECT_TRUE(room.controlRoom->states.empty());
    EXPECT_TRUE(room.OneShots().empty());
}

TEST(Lever_ClampAngle, WrapsOneTurnBeyondAFullCircleThenClampsToTheLimits)
{
    struct Case {
        float angle;
        float expected;
    };
    // 370 becomes 10 by taking off one turn. -800 gains only one turn, giving -440, which clamps
    // to -90; wrapping fully would have given -80, inside the limits.
    const Case cases[] = {
        {45.0F, 45.0F}, {120.0F, 90.0F}, {-120.0F, -90.0F}, {370.0F, 10.0F}, {-370.0F, -10.0F}, {-800.0F, -90.0F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lever::ClampAngle(c.angle, -90.0F, 90.0F), c.expected) << c.angle;
    }
}

// The player's body at the origin inside a lever volume, its camera looking along +z; one lever 5 units ahead,
// another 5 units to the right.
struct LeverWall : test::DisplayWorld {
    PhysicsModule physics{headless.scenes(), CreateBulletPhysicsWorld(), CreateRecastNavigationWorld()};
    Transform* camera = nullptr;
    Lever* ahead = nullptr;
    Lever* right = nullptr;
    LeverRay* volume = nullptr;

    LeverWall()
    {
        headless.engine().AddHooks(physics);
        build.Object("Body").Tag("Player").Add<CharacterController>();
        build.Child("MainCamera").Tag("MainCamera").At({0.0F, 0.5F, 0.0F}).Add<Camera>();
        camera = &build.current().transform();
        ahead = &LeverAt({0.0F, 0.5F, 5.0F});
        right = &LeverAt({5.0F, 0.5F, 0.0F});
        build.Object("LeverRay");
        auto& box = build.Add<BoxCollider>();
        box.SetIsTrigger(true);
        // Reaches 3 units from the centre along x and z, so the body stands inside while both
        // levers, 5 units away, stay outside.
        box.SetSize({6.0F, 4.0F, 6.0F});
        volume = &build.Add<LeverRay>();
    }
    // The physics module is a member and is destroyed after this body, so it must leave the engine
    // first.
    ~LeverWall() { headless.engine().RemoveHooks(physics); }
    LeverWall(const LeverWall&) = delete;
    LeverWall& operator=(const LeverWall&) = delete;

    // Gives the lever a one-unit box for the ray to hit; both levers sit at the camera's height,
    // so a level look meets them.
    Lever& LeverAt(const Vector3& position)
    {
        build.Object("Lever").At(position);
        build.Add<BoxCollider>().SetSize({1.0F, 1.0F, 1.0F});
        return build.Add<Lever>();
    }
};

TEST(Lever_Ray, ATapPullsTheLeverTargetedInThePreviousFrameThenTheRayTargetsAgain)
{
    LeverWall wall;
    wall.Step();
    wall.Step();
    ASSERT_TRUE(wall.volume->rayEnabled);
    EXPECT_EQ(wall.volume->Target(), wall.ahead);

    // A quarter turn about y swings the view from +z to +x, from one lever to the other, in the
    // same frame as the tap.
    wall.camera->SetLocalEulerAngles({0.0F, 90.0F, 0.0F});
    wall.script.Tap({400.0F, 300.0F});
    wall.Step();

    // The handle began at 0, between the limits, so the pull takes it up to 90.
    EXPECT_EQ(wall.ahead->rotationX, 90.0F) << "the lever the hand was on";
    EXPECT_EQ(wall.right->rotationX, 0.0F);
    EXPECT_EQ(wall.volume->Target(), wall.right);
}

} // namespace
} // namespace facility
