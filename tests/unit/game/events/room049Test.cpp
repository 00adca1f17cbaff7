/*
 * Checks that setLevers turns two flags into lever angles, leaves the chamber's own flags agreeing
 * with them, and shows the lights according to the generator alone.
 */
#include "game/events/room049.hpp"

#include <gtest/gtest.h>

#include "game/machinery/Lever.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

TEST(RoomEvent_room049, SetLeversPutsTheLeversAndReadsTheFlagsBackFromThem)
{
    struct Case {
        const char* name;
        bool generator;
        bool elevators;
        float generatorAngle;
        float elevatorAngle;
        bool lightsShown;
    };
    // The two levers run in opposite directions: the generator is on at 90, the elevators at -90.
    // Both on therefore gives 90 and -90, and both off gives -90 and 90. "elevators only" shows
    // that elevator power does not bring the lights up.
    const Case cases[] = {
        {"both on", true, true, 90.0F, -90.0F, true},
        {"generator only", true, false, 90.0F, 90.0F, true},
        {"elevators only", false, true, -90.0F, -90.0F, false},
        {"both off", false, false, -90.0F, 90.0F, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case starts with the lights inactive, so where lightsShown is true
        // the call itself must have switched them on.
        test::HeadlessEngine engine;
        test::SceneBuilder build(engine.scenes());
        build.Object("room049").Tag("room049");
        auto& chamber = build.Add<room049>();
        build.Child("GeneratorLever");
        auto& generator = build.Add<Lever>();
        build.Up().Child("ElevatorLever");
        auto& elevator = build.Add<Lever>();
        build.Up().Child("Lights").Inactive();
        chamber.generatorLever = generator;
        chamber.elevatorsPowerLever = elevator;
        chamber.Lights = build.current();
        engine.Step();

        chamber.setLevers(c.generator, c.elevators);

        EXPECT_EQ(generator.rotationX, c.generatorAngle) << c.name;
        EXPECT_EQ(elevator.rotationX, c.elevatorAngle) << c.name;
        EXPECT_EQ(chamber.generatorsEnabled, c.generator) << c.name;
        EXPECT_EQ(chamber.elevatorsPowerEnabled, c.elevators) << c.name;
        EXPECT_EQ(chamber.Lights->activeSelf(), c.lightsShown) << c.name;
    }
}

} // namespace
} // namespace facility
