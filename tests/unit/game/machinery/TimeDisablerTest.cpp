/*
 * Checks that starting the timer takes a teleport point out of use by replacing its tag, and that
 * the tag comes back after 30 s of active time.
 */
#include "game/machinery/TimeDisabler.hpp"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Machinery_TimeDisabler, APointIsOutOfUseFor30SecondsAndASecondStartDoesNotExtendIt)
{
    test::HeadlessEngine headless(0.25);
    GameObject& point = headless.scenes().CreateObject("VYR173Teleport");
    point.SetTag("VYR173Teleport");
    auto& timer = point.AddComponent<TimeDisabler>();
    headless.Step();

    timer.StartTimer();
    EXPECT_EQ(point.tag(), "Untagged");
    EXPECT_TRUE(timer.disabled);
    // The second start comes at 20 s. The check at 30.5 s passes only if the first start still
    // counts, since a restarted countdown would last until 50 s.
    headless.RunFor(20.0);
    timer.StartTimer();
    headless.RunFor(10.5);
    EXPECT_EQ(point.tag(), "VYR173Teleport") << "30 s from the first start";
    EXPECT_FALSE(timer.disabled);
}

// Culling hides the room of a point; its countdown waits and goes on when the room is shown again.
TEST(Machinery_TimeDisabler, APointInAHiddenRoomKeepsItsCountdown)
{
    test::HeadlessEngine headless(0.25);
    GameObject& room = headless.scenes().CreateObject("room2");
    GameObject& point = headless.scenes().CreateObject("VYR173Teleport", &room.transform());
    point.SetTag("VYR173Teleport");
    auto& timer = point.AddComponent<TimeDisabler>();
    headless.Step();

    timer.StartTimer();
    headless.RunFor(10.0);
    room.SetActive(false);
    // The hidden minute must not count: 10 s before it and 20.5 s after it make the 30.5 s that
    // end the countdown.
    headless.RunFor(60.0);
    EXPECT_EQ(point.tag(), "Untagged");
    room.SetActive(true);
    headless.RunFor(20.5);
    EXPECT_EQ(point.tag(), "VYR173Teleport");
}

} // namespace
} // namespace facility
