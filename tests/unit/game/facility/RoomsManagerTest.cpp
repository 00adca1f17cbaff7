/*
 * Tests which rooms are shown for a zone number, and the changes the manager makes by itself after
 * the start: at three seconds it moves the player and the tagged entity in the hierarchy, and at
 * four it shows light containment. The fixture builds the objects first and then fills the
 * manager's three lists with them. Shown turns the active rooms into one string, which the tests
 * compare before and after a change.
 */
#include "game/facility/RoomsManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

// Three zone lists, with "shared" in the light and the heavy one; the player below a spawn point, the VYR-173
// entity on its own and the object "NPC's".
struct Zones {
    // The initialisers below run from top to bottom, and each depends on the ones above it: scenes
    // on headless, build on scenes, and the objects on build.
    test::HeadlessEngine headless;
    SceneManager& scenes = headless.scenes();
    test::SceneBuilder build{scenes};
    RoomsManager* manager = nullptr;
    GameObject* light = &build.Object("light").current();
    GameObject* heavy = &build.Object("heavy").current();
    GameObject* entrance = &build.Object("entrance").current();
    GameObject* shared = &build.Object("shared").current();
    GameObject* player =
        &build.Object("Spawn").At({5.0F, 1.0F, 2.0F}).Child("Player").Tag("Player").At({1.0F, 0.0F, 0.0F}).current();
    GameObject* entity = &build.Object("173").Tag("vyr173").At({3.0F, 0.0F, 3.0F}).current();
    GameObject* npcs = &build.Object("NPC's").At({-10.0F, 0.0F, 0.0F}).current();

    Zones()
    {
        manager = &build.Object("RoomsManager").Add<RoomsManager>();
        manager->LCZ = {light, shared};
        manager->HCZ = {heavy, shared};
        manager->EZ = {entrance};
    }

    // Names the active rooms in a fixed order, so "shared" appears once although two lists hold
    // it. It reads all four objects, so it must not be called after one was destroyed.
    [[nodiscard]] std::string Shown() const
    {
        std::string shown;
        for (const GameObject* object : {light, heavy, entrance, shared}) {
            if (object->activeSelf()) {
                shown += (shown.empty() ? "" : " ") + object->name();
            }
        }
        return shown;
    }
};

TEST(Layout_ZoneSwitching, FourSecondsAfterTheStartOnlyLightContainmentIsShown)
{
    Zones zones;
    // 3.9 and then 4.1 seconds lie on either side of the switch.
    zones.headless.RunFor(3.9);
    EXPECT_EQ(zones.Shown(), "light heavy entrance shared");
    zones.headless.RunFor(0.2);
    EXPECT_EQ(zones.Shown(), "light shared");
}

TEST(Layout_ZoneSwitching, ChangeZoneShowsOneZoneAllOrNone)
{
    struct Case {
        int zone;
        const char* shown;
    };
    // "shared" must be on for zone 1 and for zone 2. Hiding the other lists after showing the
    // chosen one would switch it off again. Zone 4 shows everything, and a number outside 1 to 4
    // shows nothing.
    const Case cases[] = {
        {1, "light shared"}, {2, "heavy shared"}, {3, "entrance"}, {4, "light heavy entrance shared"}, {0, ""}, {5, ""},
    };
    Zones zones;
    for (const Case& test : cases) {
        // Takes effect at once, without a step. The manager is the same throughout, so each case
        // starts from what the previous one left.
        zones.manager->ChangeZone(test.zone);
        EXPECT_EQ(zones.Shown(), test.shown) << "zone " << test.zone;
    }
}

TEST(Layout_ZoneSwitching, AfterThreeSecondsThePlayerStandsAloneAndVYR173HangsBelowNPCs)
{
    Zones zones;
    zones.headless.RunFor(3.1);
    EXPECT_EQ(zones.player->transform().parent(), nullptr);
    // The player stood at (1, 0, 0) below a spawn point at (5, 1, 2); leaving the parent keeps the
    // place in the world.
    EXPECT_EQ(zones.player->transform().position(), Vector3(6.0F, 1.0F, 2.0F));
    EXPECT_EQ(zones.entity->transform().parent(), &zones.npcs->transform());
    // Unchanged in the world although the new parent stands at x = -10, which makes the local x
    // 13.
    EXPECT_EQ(zones.entity->transform().position(), Vector3(3.0F, 0.0F, 3.0F));
    EXPECT_EQ(zones.manager->Player.Get(), zones.player);
    EXPECT_EQ(zones.manager->vyr173.Get(), zones.entity);
}

TEST(Layout_ZoneSwitching, AMissingObjectIsSkippedWithALogLine)
{
    ScopedLogCapture log;
    Zones zones;
    zones.scenes.Destroy(*zones.light);
    zones.scenes.Destroy(*zones.npcs);
    zones.headless.RunFor(4.1);
    // The rooms are checked one by one because the pointer to the destroyed "light" must not be
    // read. Entry 1 of the same list is still shown after the missing entry 0.
    EXPECT_TRUE(zones.shared->activeSelf());
    EXPECT_FALSE(zones.heavy->activeSelf());
    EXPECT_FALSE(zones.entrance->activeSelf());
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "RoomsManager: entry 0 of LCZ is missing"));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "RoomsManager: no object named \"NPC's\""));
    // A missing "NPC's" object does not keep the player from being set free.
    EXPECT_EQ(zones.player->transform().parent(), nullptr);
}

} // namespace
} // namespace facility
