#include "game/machinery/Lever.hpp"

#include <gtest/gtest.h>

#include "game/gameflow/RoomTemplates.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

TEST(Lever_SetAngle, TurnsTheHandleAboutItsOwnXAndTheControlLeverSwitchesRemoteDoorControl)
{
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
        build.current().transform().SetLocalEulerAngles({0.0F, 45.0F, 10.0F});
        auto& lever = build.Add<Lever>();
        lever.ccont = c.ccont;
        engine.Step();
        hub.RDCEnabled = c.rdcBefore;
        hub.RDCUsed = false;

        lever.SetAngle(c.angle);

        EXPECT_EQ(lever.rotationX, c.angle) << c.name;
        EXPECT_EQ(hub.RDCEnabled, c.rdcAfter) << c.name;
        EXPECT_FALSE(hub.RDCUsed) << c.name << ": only a pull counts as a use";
        const Quaternion expected = Euler(c.angle, 45.0F, 10.0F);
        EXPECT_NEAR(std::abs(glm::dot(lever.transform().localRotation(), expected)), 1.0F, 1e-5F)
            << c.name << ": the handle keeps its own y and z";
    }
}

} // namespace
} // namespace facility
