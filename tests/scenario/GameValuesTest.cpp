/*
 * Checks the named values through which scripts read the running game. AddGameValues binds a table
 * of names to the scenes, and Read looks into the scenes at the time of the call, so a value
 * follows objects that appear or move later. A name with nothing behind it reads as empty, not as
 * a default. CheckGameValueName judges the same names without reading them, against the fields of
 * the registered component types.
 */
#include "apps/common/GameValues.hpp"

#include <gtest/gtest.h>

#include "engine/app/EngineModules.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/NamedValues.hpp"
#include "game/GameComponents.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"
#include "tests/unit/game/gameflow/LoadingStandIns.hpp"

namespace facility {
namespace {

using Value = NamedValues::Value;

TEST(Scenario_GameValues, ScriptsReadThePlayerTheNearestDoorObjectsAndFields)
{
    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    NamedValues values;
    AddGameValues(values, scenes);
    // The table is filled before there is a player or a door, so both names are known but have
    // nothing to read yet.
    EXPECT_FALSE(values.Read("player.position")) << "no player yet";
    EXPECT_FALSE(values.Read("door.nearest.opened"));

    GameObject& body = scenes.CreateObject("FPSController(Clone)");
    body.SetTag("Player");
    body.AddComponent<test::StandInPlayer>();
    body.transform().SetPosition({1.0F, 2.0F, 3.0F});
    // A yaw of -90 degrees is read back below as 270, since -90 + 360 = 270.
    body.transform().SetEulerAngles({0.0F, -90.0F, 0.0F});
    GameObject& far = scenes.CreateObject("FarDoor");
    // The far door is open and the near one shut, so the value read tells which of them was
    // picked.
    far.AddComponent<test::StandInDoor>().open = true;
    far.transform().SetPosition({40.0F, 2.0F, 3.0F});
    GameObject& near = scenes.CreateObject("NearDoor");
    near.AddComponent<test::StandInDoor>();
    near.transform().SetPosition({1.0F, 2.0F, 7.0F});
    scenes.CreateObject("GM").AddComponent<GM>().normal = true;
    engine.Step();

    EXPECT_EQ(values.Read("player.position"), Value(Vector3(1.0F, 2.0F, 3.0F)));
    const auto heading = values.Read("player.heading");
    // The type is checked first, because std::get throws when the variant holds another type.
    ASSERT_TRUE(heading && std::holds_alternative<double>(*heading));
    EXPECT_NEAR(std::get<double>(*heading), 270.0, 1e-3) << "a quarter turn to the left faces west";
    EXPECT_EQ(values.Read("door.nearest.opened"), Value(false));
    // The near door is 7 - 3 = 4 away along Z, the far one 40 - 1 = 39 away along X.
    EXPECT_EQ(values.Read("door.nearest.distance"), Value(4.0));
    EXPECT_EQ(values.Read("object.FarDoor"), Value(Vector3(40.0F, 2.0F, 3.0F)));
    EXPECT_FALSE(values.Read("object.173(Clone)"));
    EXPECT_EQ(values.Read("difficulty"), Value(std::string("Euclid")));
    EXPECT_EQ(values.Read("component.GM.normal"), Value(true));
    EXPECT_FALSE(values.Read("component.GM.nothing"));
    EXPECT_FALSE(values.Read("player.bloodLoss")) << "this body has no Health";

    RoomTemplates& hub = scenes.CreateObject("Hub").AddComponent<RoomTemplates>();
    engine.Step();
    EXPECT_FALSE(values.Read("hub.usehand")) << "no button under the hand";
    hub.usehand = near;
    EXPECT_EQ(values.Read("hub.usehand"), Value(std::string("NearDoor"))) << "a reference reads as its object's name";

    // Now 100 - 3 = 97 away against 39 for the far door. No step follows, so the nearest door has
    // to be worked out at the read.
    near.transform().SetPosition({1.0F, 2.0F, 100.0F});
    EXPECT_EQ(values.Read("door.nearest.opened"), Value(true)) << "the other door is nearer now";
}

TEST(Scenario_GameValues, ADoorTheSpawnerPlacedIsReadByWhereItStands)
{
    test::HeadlessEngine engine;
    SceneManager& scenes = engine.scenes();
    NamedValues values;
    AddGameValues(values, scenes);
    GameObject& placed = scenes.CreateObject("Door");
    placed.AddComponent<DoorScript>().DoorGeneration = true;
    placed.transform().SetPosition({194.75F, -0.6F, 328.0F});
    // This door lacks the DoorGeneration mark, so its own ground point 10,10 must find nothing.
    scenes.CreateObject("RoomDoor").AddComponent<DoorScript>().transform().SetPosition({10.0F, 0.0F, 10.0F});
    engine.Step();
    struct Case {
        const char* name;
        std::optional<Value> value;
    };
    // The name holds X and Z, and the height of -0.6 plays no part. A point 0.75 off in X and 0.5
    // off in Z still finds the door, while one 1.25 off in X does not.
    const Case shown[] = {
        {"door.shown.194.75,328", Value(true)},
        {"door.shown.195.5,328.5", Value(true)},
        {"door.shown.196,328", std::nullopt},
        {"door.shown.10,10", std::nullopt},
    };
    for (const Case& c : shown) {
        EXPECT_EQ(values.Read(c.name), c.value) << c.name;
    }

    placed.SetActive(false);
    // Three answers are kept apart: true for a door that is on, false for one that is off, and
    // empty where no placed door stands.
    EXPECT_EQ(values.Read("door.shown.194.75,328"), Value(false)) << "switched off, still found";
}

TEST(Scenario_GameValues, TheContentCheckKnowsWhichNamesAScriptMayGive)
{
    test::HeadlessEngine engine;
    ComponentRegistry& registry = engine.engine().components();
    // Both sets must be registered before the check, as a name is judged by the fields its
    // component type has registered.
    ASSERT_TRUE(RegisterEngineComponents(registry));
    ASSERT_TRUE(RegisterGameComponents(registry));
    struct Case {
        const char* name;
        const char* problem; // null: the name resolves
    };
    // The component names fail at three separate stages: an unknown type, an unknown field, and no
    // field given. Upper and lower case count, so mapgenerated is refused where mapGenerated
    // passes.
    const Case cases[] = {
        {"player.position", nullptr},
        {"player.postion", "no value \"player.postion\""},
        {"object.anything at all", nullptr},
        {"hub.roomName", nullptr},
        {"hub.shownText", nullptr},
        {"hub.roomNaem", "RoomTemplates has no field \"roomNaem\""},
        {"loading.statusLine", nullptr},
        {"loading.mapGenerated", nullptr},
        {"loading.mapgenerated", "VYRLoading has no field \"mapgenerated\""},
        {"component.GM.normal", nullptr},
        {"component.GM.nromal", "GM has no field \"nromal\""},
        {"component.GMM.normal", "no component type \"GMM\""},
        {"component.GM", "\"component.GM\" names no field"},
        {"door.shown.194.75,328", nullptr},
        {"door.shown.east", "\"door.shown.east\" names no ground point X,Z"},
    };
    for (const Case& c : cases) {
        // The test has put no object in the scenes, so the hub and loading names must pass on
        // their registered types alone.
        const Status checked = CheckGameValueName(c.name, engine.scenes(), registry);
        EXPECT_EQ(checked.ok(), c.problem == nullptr) << c.name;
        // An accepted name must leave an empty message; the fallback also keeps a null pointer out
        // of the comparison.
        EXPECT_EQ(checked.message(), c.problem != nullptr ? c.problem : "") << c.name;
    }
}

} // namespace
} // namespace facility
