/*
 * Tests what the scripted objects of a custom room do, from the components they receive when added
 * to what a run changes. The parameters are strings read by position, and their meaning depends on
 * the object's type. Some tools act within Run, while timers and the distance and move checks act
 * later, so those tests let time pass to just before and just after the moment that matters.
 * Counter objects show how often an id was run, and counted warnings show what was refused. Many
 * tests build a new room for each case, so that runs, flags and warnings do not carry over.
 */
#include "game/facility/SaveObject.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "game/content/ResourcesManager.hpp"
#include "tests/support/SaveGameLines.hpp"
#include "tests/unit/game/facility/ScriptedRoom.hpp"

namespace facility {
namespace {

using test::ScriptedRoom;

// Reads a room file from the test fixtures of the source tree, given its file name.
RoomFile Fixture(const std::string& name)
{
    return RoomFile::Read(test::ReadBytes(test::SourcePath("tests/fixtures/rooms/" + name)));
}

// The position in the world, which is the one that teleports and moves are compared by.
Vector3 PositionOf(const SaveObject& object) { return object.transform().position(); }

// Every type of the room with one entity of each: the set-up each type gets when the room is built.
TEST(CustomRoom_Scripts, EachTypeGetsItsSetUpWhenTheRoomIsBuilt)
{
    ScriptedRoom room;
    room.Build(Fixture("every-kind.rt"));
    // Returns the first object with the id and throws if there is none, so a wrong id stops the
    // test before anything is dereferenced.
    const auto find = [&room](const std::string& id) -> GameObject& {
        for (const Handle<SaveObject>& object : room.room->objects) {
            if (object->ObjectID == id) {
                return object->gameObject();
            }
        }
        throw std::out_of_range(id);
    };

    EXPECT_NE(find("a").GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(find("b").GetComponent<Rigidbody>(), nullptr);
    for (const char* trigger : {"t", "k", "g"}) {
        const auto* box = find(trigger).GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << trigger;
        EXPECT_TRUE(box->isTrigger()) << trigger;
        EXPECT_EQ(box->size(), Vec3::one) << trigger << ": the unit box, scaled with the object";
    }
    for (const char* tool : {"blink", "destroy", "near", "move", "multi", "sound", "stop", "spawn", "tele"}) {
        // Asks for the base class, so a collider of any shape would be found.
        EXPECT_EQ(find(tool).GetComponent<Collider>(), nullptr) << tool;
    }

    // The door gets a child object as the place for the actual door. Its offset is local, so it
    // turns with the door object.
    const Transform* point = find("door").transform().Find("SpawnDoorPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->gameObject().tag(), "Door1Spawn");
    EXPECT_EQ(point->localPosition(), Vector3(0.0F, 0.0F, SaveObject::DoorPointZ));
}

TEST(CustomRoom_Scripts, AnObjectFallsAsABodyOfMass10WhenParameter1IsTrue)
{
    // The flag counts only at index 1 and only as the exact lower-case "true": "True" gives no
    // body, nor does "true" at index 0.
    struct Case {
        const char* name;
        std::vector<std::string> parameters;
        bool body;
    };
    const Case cases[] = {
        {"parameter 1 true", {"crate", "true"}, true},
        {"parameter 1 false", {"crate", "false"}, false},
        {"parameter 1 True", {"crate", "True"}, false},
        {"only parameter 0", {"true"}, false},
        {"no parameters", {}, false},
    };
    ScriptedRoom room;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name serves as the id, so the objects can share one room.
        const Rigidbody* body = room.Add("OBJECT", c.name, c.parameters).gameObject().GetComponent<Rigidbody>();
        ASSERT_EQ(body != nullptr, c.body);
        // The check above has already compared presence with the expectation, so a null here is an
        // expected absence.
        if (body != nullptr) {
            EXPECT_FLOAT_EQ(body->mass(), SaveObject::BodyMass);
            EXPECT_TRUE(body->continuous());
            EXPECT_FALSE(body->isKinematic());
            EXPECT_TRUE(body->useGravity());
        }
    }
}

TEST(CustomRoom_Scripts, TriggersGetATriggerBoxAWallASolidOneAndOtherTriggerLikeTypesNone)
{
    // Types are matched by their exact spelling: "Trigger" gets a box while "trigger" gets none. A
    // transparent wall is solid, so it blocks the player and does not report an entry.
    struct Case {
        const char* type;
        bool box;
        bool isTrigger;
    };
    const Case cases[] = {
        {"Trigger", true, true},          {"KILLTRIGGER", true, true},  {"GASTRIGGER", true, true},
        {"TRANSPARENTWALL", true, false}, {"FogTrigger", false, false}, {"trigger", false, false},
    };
    ScriptedRoom room;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto* box = room.Add(c.type, c.type, {"label", "", "", ""}).gameObject().GetComponent<BoxCollider>();
        ASSERT_EQ(box != nullptr, c.box);
        if (box != nullptr) {
            EXPECT_EQ(box->isTrigger(), c.isTrigger);
        }
    }
}

// The small room's chain: walking into its trigger starts a timer of 1.5 s, which runs a multi-tool that blinks
// the screen and teleports the crate to the spot.
TEST(CustomRoom_Scripts, WalkingIntoTheSmallRoomsTriggerBlinksAndTeleportsTheCrate)
{
    ScriptedRoom room;
    room.Build(Fixture("small-room.rt"));
    // Taken by their place in the list, which the id check below confirms for the crate before
    // anything relies on it.
    const SaveObject& crate = *room.room->objects.at(0);
    const SaveObject& spot = *room.room->objects.at(1);
    ASSERT_EQ(crate.ObjectID, "crate1");
    room.rig.RunFor(3.2); // past the opening cover

    room.WalkTo({4.0F, 1.0F, 4.0F});
    // 1.4 and then 1.6 seconds lie on either side of the 1.5 second timer, so the screen and the
    // crate must change together in between.
    room.rig.RunFor(1.4);
    EXPECT_FALSE(room.rig.blink->blscreentime);
    EXPECT_NE(PositionOf(crate).x, PositionOf(spot).x);
    room.rig.RunFor(0.2);
    EXPECT_TRUE(room.rig.blink->blscreentime);
    // Only x and z are compared; the height is left out.
    EXPECT_FLOAT_EQ(PositionOf(crate).x, PositionOf(spot).x);
    EXPECT_FLOAT_EQ(PositionOf(crate).z, PositionOf(spot).z);
}

TEST(CustomRoom_Scripts, ATriggerRunsItsIdsOnEnterEachStepInsideAndOnLeaveOnlyForThePlayer)
{
    ScriptedRoom room;
    // Index 1 runs on entry, index 2 at each physics step inside and index 3 on leaving. Index 0
    // runs nothing.
    room.Add("Trigger", "t", {"entry", "in", "inside", "out"}, {0.0F, 1.0F, 0.0F}, {2.0F, 2.0F, 2.0F});
    const SaveObject& in = room.Counter("in");
    const SaveObject& inside = room.Counter("inside");
    const SaveObject& out = room.Counter("out");
    // This crate has a body and a collider and, without gravity, stays inside the trigger. Only
    // the missing tag sets it apart from the player.
    GameObject& crate = room.scenes().CreateObject("crate");
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    crate.AddComponent<BoxCollider>();
    crate.transform().SetPosition({0.0F, 1.0F, 0.0F});
    room.rig.RunFor(0.2);
    EXPECT_EQ(ScriptedRoom::Runs(in), 0U) << "a body not tagged \"Player\"";

    room.WalkTo({0.0F, 1.0F, 0.0F});
    room.rig.RunFor(0.2);
    EXPECT_EQ(ScriptedRoom::Runs(in), 1U);
    // A lower bound, as the exact number of steps in 0.2 seconds is not what matters here.
    EXPECT_GE(ScriptedRoom::Runs(inside), 5U) << "one run per physics step";
    EXPECT_EQ(ScriptedRoom::Runs(out), 0U);
    room.WalkTo(ScriptedRoom::Away);
    room.rig.RunFor(0.2);
    // Leaving must not count as another entry.
    EXPECT_EQ(ScriptedRoom::Runs(in), 1U);
    EXPECT_EQ(ScriptedRoom::Runs(out), 1U);
}

TEST(CustomRoom_Scripts, AnEmptyTriggerParameterRunsNothing)
{
    ScriptedRoom room;
    room.Add("Trigger", "t", {"entry", "", "", ""}, {0.0F, 1.0F, 0.0F}, {2.0F, 2.0F, 2.0F});
    room.WalkTo({0.0F, 1.0F, 0.0F});
    room.rig.RunFor(0.2);
    room.WalkTo(ScriptedRoom::Away);
    room.rig.RunFor(0.2);
    // Running an empty id would log a warning with quotation marks, so none shows that the empty
    // parameters were skipped and not looked up.
    EXPECT_EQ(room.Warnings("\""), 0);
}

TEST(CustomRoom_Scripts, AKillTriggerKillsOnEntryUnlessDamageIsBlocked)
{
    for (const bool godmode : {false, true}) {
        SCOPED_TRACE(godmode ? "godmode" : "mortal");
        // A new room for each case, so that a death in the first does not carry over into the
        // second.
        ScriptedRoom room;
        room.Add("KILLTRIGGER", "k", {"kill"}, {0.0F, 1.0F, 0.0F}, {2.0F, 2.0F, 2.0F});
        // Set before the player walks in, because the trigger acts on entry.
        room.rig.health->godmode = godmode;
        room.WalkTo({0.0F, 1.0F, 0.0F});
        room.rig.RunFor(0.1);
        EXPECT_EQ(room.rig.health->dying(), !godmode);
        // This trigger leaves the death message empty.
        EXPECT_EQ(room.rig.health->deathMSG, "");
    }
}

TEST(CustomRoom_Scripts, AGasTriggersEffectEndsAfter90BlinkSteps)
{
    ScriptedRoom room;
    room.Add("GASTRIGGER", "g", {"gas"}, {0.0F, 1.0F, 0.0F}, {2.0F, 2.0F, 2.0F});
    Blink& blink = *room.rig.blink;
    // Waits until the cover at the start is over, so that the blink state seen later comes from
    // the gas.
    room.rig.RunFor(3.2);
    room.WalkTo({0.0F, 1.0F, 0.0F});
    // BlinkEffect goes to 0 when the gas takes hold and back to 1 when it ends. The start time is
    // taken at the first of these changes.
    ASSERT_TRUE(room.rig.headless.RunUntil([&blink] { return blink.BlinkEffect == 0.0F; }, 4));
    const double start = room.rig.headless.time().time();

    // Each blink step counts the timer down by one; the step after it reached 0 ends the effect.
    float steps = SaveObject::GasBlinkSteps - blink.BlinkEffectTimer;
    float last = blink.BlinkEffectTimer;
    ASSERT_TRUE(room.rig.headless.RunUntil(
        [&] {
            // Adds the drop since the last look, because a frame need not contain exactly one
            // blink step.
            steps += last - blink.BlinkEffectTimer;
            last = blink.BlinkEffectTimer;
            return blink.BlinkEffect == 1.0F;
        },
        200));
    // The 90 counted steps and the one that ends the effect make 91, which at 0.05 seconds each is
    // 4.55 seconds. The wide tolerance below allows for the step that was already waiting.
    EXPECT_FLOAT_EQ(steps, SaveObject::GasBlinkSteps);
    EXPECT_FLOAT_EQ(blink.BlinkEffectTimer, 0.0F);
    // Steps of 0.05 s while the gas works, after the step that was already waiting.
    EXPECT_NEAR(room.rig.headless.time().time() - start, 91 * 0.05, 0.7);
}

TEST(CustomRoom_Scripts, ATimerOf1500RunsItsIdAfterOneAndAHalfSeconds)
{
    ScriptedRoom room;
    // The delay is in milliseconds, so the run falls between the checks at 1.45 and 1.55 seconds.
    SaveObject& timer = room.Add("TIMERTOOL", "timer", {"timer", "1500", "hit"});
    const SaveObject& hit = room.Counter("hit");
    timer.Run();
    room.rig.RunFor(1.45);
    EXPECT_EQ(ScriptedRoom::Runs(hit), 0U);
    room.rig.RunFor(0.1);
    EXPECT_EQ(ScriptedRoom::Runs(hit), 1U);
}

// The ids start at index 2. {"multi", "hit", "hit"} therefore runs "hit" once, since index 1 is
// passed over, and an id listed twice runs twice.
TEST(CustomRoom_Scripts, AMultiToolRunsItsIdsFromParameter2On)
{
    struct Case {
        const char* name;
        std::vector<std::string> parameters;
        std::size_t runs;
    };
    const Case cases[] = {
        {"fewer than three parameters", {"multi", "hit"}, 0},
        {"one id", {"multi", "hit", "hit"}, 1},
        {"the same id twice", {"multi", "", "hit", "hit"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRoom room;
        SaveObject& multi = room.Add("MULTITOOL", "multi", c.parameters);
        const SaveObject& hit = room.Counter("hit");
        // The ids run within this call, so the count is read without letting time pass.
        multi.Run();
        EXPECT_EQ(ScriptedRoom::Runs(hit), c.runs);
    }
}

TEST(CustomRoom_Scripts, ADistanceToolRunsItsIdOnceAtTheFirstCheckWhereTheConditionHolds)
{
    ScriptedRoom room;
    room.Object("a", {0.0F, 0.0F, 0.0F});
    SaveObject& b = room.Object("b", {3.0F, 0.0F, 0.0F});
    SaveObject& distance = room.Add("DISTANCETOOL", "near", {"distance", "a,b>=5", "hit"});
    const SaveObject& hit = room.Counter("hit");
    distance.Run();
    // Long enough for several checks at 0.2 seconds each. The objects are 3 apart, so none of them
    // meets the limit of 5.
    room.rig.RunFor(0.6);
    EXPECT_EQ(ScriptedRoom::Runs(hit), 0U);
    // The flag stays set while the tool waits and is cleared when the condition is met, which is
    // what makes it fire just once.
    EXPECT_TRUE(distance.activated);

    // Exactly at the limit, which ">=" includes.
    b.transform().SetPosition({5.0F, 0.0F, 0.0F});
    room.rig.RunFor(0.2);
    EXPECT_EQ(ScriptedRoom::Runs(hit), 1U);
    EXPECT_FALSE(distance.activated);
    room.rig.RunFor(1.0);
    EXPECT_EQ(ScriptedRoom::Runs(hit), 1U) << "the check goes on but does nothing until the tool runs again";
}

TEST(CustomRoom_Scripts, ADistanceToolReadsItsIdsOperatorAndLimit)
{
    // At a distance of exactly 2, "<=2" holds and "<2" does not, so the two-character operators
    // must be told apart from the single ones. Spaces around ids and numbers are ignored, the
    // order of the two ids does not matter, and a third id is passed over without a warning
    // although no object bears it.
    struct Case {
        const char* parameter;
        bool holds;
    };
    // The objects stand 2 apart.
    const Case cases[] = {
        {"a,b>=2", true},       {"a,b>=2.5", false}, {"a,b<=2", true},  {"a,b<=1.5", false},
        {"a,b<2", false},       {"a,b<2.5", true},   {"a,b>1.5", true}, {"a,b>2", false},
        {" a , b >= 1 ", true}, {"b,a<= 2 ", true},  {"a,b,c>1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        ScriptedRoom room;
        room.Object("a", {0.0F, 0.0F, 0.0F});
        room.Object("b", {0.0F, 0.0F, 2.0F});
        SaveObject& distance = room.Add("DISTANCETOOL", "near", {"distance", c.parameter, "hit"});
        const SaveObject& hit = room.Counter("hit");
        distance.Run();
        // Just past the first check, which comes 0.2 seconds after the run.
        room.rig.RunFor(0.25);
        EXPECT_EQ(ScriptedRoom::Runs(hit), c.holds ? 1U : 0U);
        EXPECT_EQ(room.Warnings("near"), 0);
    }
}

TEST(CustomRoom_Scripts, AMoveToolWithinHalfAUnitClearsItsFlagAtTheFirstCheckWithoutMoving)
{
    ScriptedRoom room;
    const SaveObject& mover = room.Object("m", {0.0F, 0.0F, 0.0F});
    // The distance is exactly 0.5, from offsets of 0.3 and 0.4, so the limit itself already counts
    // as arrived.
    room.Object("g", {0.3F, 0.0F, 0.4F});
    SaveObject& move = room.Add("MOVETOOL", "move", {"move", "m", "g", "4"});
    move.Run();
    // The checks at 0.15 and 0.25 seconds lie on either side of the first look at the distance.
    room.rig.RunFor(0.15);
    EXPECT_TRUE(move.activated);
    room.rig.RunFor(0.1);
    EXPECT_FALSE(move.activated);
    // Arriving does not put the object on its goal; it stays where it was.
    EXPECT_EQ(PositionOf(mover), Vector3(0.0F));
}

// Each check moves by the speed times the last frame's 0.05 s; a tool run twice is still checked once per 0.2 s.
TEST(CustomRoom_Scripts, AToolRunTwiceHasOneRepeatingCheck)
{
    ScriptedRoom room;
    const SaveObject& once = room.Object("once", {0.0F, 0.0F, 0.0F});
    // Five units apart in z, so each object travels along its own line towards its own goal.
    const SaveObject& twice = room.Object("twice", {0.0F, 0.0F, 5.0F});
    room.Object("goal1", {10.0F, 0.0F, 0.0F});
    room.Object("goal2", {10.0F, 0.0F, 5.0F});
    SaveObject& moveOnce = room.Add("MOVETOOL", "move1", {"move", "once", "goal1", "2"});
    // "2.0" is the same speed as the "2" above, so only the second run could make a difference.
    SaveObject& moveTwice = room.Add("MOVETOOL", "move2", {"move", "twice", "goal2", "2.0"});
    moveOnce.Run();
    moveTwice.Run();
    // If this run started a second repeating check, "twice" would cover 1.0 in the second and not
    // 0.5.
    moveTwice.Run();
    room.rig.RunFor(1.0);
    EXPECT_NEAR(PositionOf(once).x, 0.5F, 1e-4F) << "five checks of 2 x 0.05";
    EXPECT_FLOAT_EQ(PositionOf(twice).x, PositionOf(once).x);
    EXPECT_FLOAT_EQ(PositionOf(twice).z, 5.0F);
}

TEST(CustomRoom_Scripts, ADestroyToolRemovesOnlyTheFirstObjectWithTheId)
{
    ScriptedRoom room;
    // Handles and not references, because the object is gone after the run and a handle then reads
    // as null.
    const Handle<GameObject> first(&room.Object("box", {1.0F, 0.0F, 0.0F}).gameObject());
    const Handle<GameObject> second(&room.Object("box", {2.0F, 0.0F, 0.0F}).gameObject());
    room.Add("DESTROYTOOL", "destroy", {"destroy", "box"}).Run();
    // The removal is complete only after a frame.
    room.rig.Frame();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(second.Get(), nullptr);
}

TEST(CustomRoom_Scripts, ATeleportToolPutsTheFirstObjectOnTheTarget)
{
    ScriptedRoom room;
    const SaveObject& crate = room.Object("crate", {1.0F, 0.0F, 0.0F});
    room.Object("spot", {4.0F, 2.0F, -3.0F});
    // The crate is moved within the run, so no time has to pass before the check.
    room.Add("TELEPORTTOOL", "tele", {"teleport", "crate", "spot"}).Run();
    EXPECT_EQ(PositionOf(crate), Vector3(4.0F, 2.0F, -3.0F));
}

TEST(CustomRoom_Scripts, ABlinkToolCoversTheScreenForItsMilliseconds)
{
    ScriptedRoom room;
    // The cover at the start would otherwise already hide the screen and make the first check pass
    // without the tool.
    room.rig.RunFor(3.2);
    room.Add("BLINKTOOL", "blink", {"blink", "500"}).Run();
    EXPECT_TRUE(room.rig.blink->blscreentime);
    // The checks come at 0.45 and 0.55 seconds, on either side of the 500 milliseconds.
    room.rig.RunFor(0.45);
    EXPECT_TRUE(room.rig.blink->blscreentime);
    room.rig.RunFor(0.1);
    EXPECT_FALSE(room.rig.blink->blscreentime);
}

// A run does not reuse the source of an earlier one, so a tool that ran twice has two sources.
// That also makes the number of runs visible from outside.
TEST(CustomRoom_Scripts, ASoundToolAddsASourceAtEachRunThatLoopsUnlessParameter2IsFalse)
{
    ScriptedRoom room;
    SaveObject& looping = room.Add("SOUNDTOOL", "sound", {"sound", "", "true"});
    SaveObject& single = room.Add("SOUNDTOOL", "single", {"sound", "", "false"});
    looping.Run();
    looping.Run();
    single.Run();
    const std::vector<AudioSource*> sources = looping.gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_TRUE(sources[0]->loop && sources[1]->loop);
    EXPECT_FALSE(single.gameObject().GetComponent<AudioSource>()->loop);
}

TEST(CustomRoom_Scripts, ASpawnToolCopiesTheTemplateAtItsPlaceAtTheTopOfTheScene)
{
    ScriptedRoom room;
    // The tool finds the template by name, and the ResourcesManager below is given a reference to
    // it.
    room.scenes().CreateTemplate("173");
    auto& resources = room.scenes().CreateObject("Resources").AddComponent<ResourcesManager>();
    resources.Objects.push_back(TemplateRef{"173"});
    room.rig.Frame();
    SaveObject& spawn = room.Add("SPAWNNPCTOOL", "spawn", {"spawn", "173"}, {3.0F, 0.0F, 3.0F});
    // Turned before the run, because the copy takes its place and its turn from the tool.
    spawn.transform().SetEulerAngles({0.0F, 90.0F, 0.0F});
    spawn.Run();
    const GameObject* copy = room.scenes().Find("173(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), Vector3(3.0F, 0.0F, 3.0F));
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0F, 1e-3F);
}

// A fault does nothing and is logged once, however often the object runs or checks.
TEST(CustomRoom_Scripts, AMissingParameterAnUnreadableNumberOrAnUnknownIdDoesNothingAndLogsOnce)
{
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::string> parameters;
    };
    // Each row breaks one thing and leaves the rest usable. "crate,nowhere>=0", for instance,
    // would hold at any distance, so only the missing object keeps it from running. Numbers need a
    // point, so "1,5" is refused, and a timer needs a whole number, so "1.5" is refused too.
    const Case cases[] = {
        {"timer without its id", "TIMERTOOL", {"timer", "1500"}},
        {"timer of no whole number", "TIMERTOOL", {"timer", "1.5", "hit"}},
        {"blink of no number", "BLINKTOOL", {"blink", "soon"}},
        {"teleport to an unknown id", "TELEPORTTOOL", {"teleport", "crate", "nowhere"}},
        {"teleport without its target", "TELEPORTTOOL", {"teleport", "crate"}},
        {"distance without an operator", "DISTANCETOOL", {"distance", "crate,spot", "hit"}},
        {"distance to an unknown id", "DISTANCETOOL", {"distance", "crate,nowhere>=0", "hit"}},
        {"distance of no number", "DISTANCETOOL", {"distance", "crate,spot>=far", "hit"}},
        {"distance with a comma for a point", "DISTANCETOOL", {"distance", "crate,spot>=1,5", "hit"}},
        {"move of no speed", "MOVETOOL", {"move", "crate", "spot"}},
        {"move with a comma for a point", "MOVETOOL", {"move", "crate", "spot", "1,5"}},
        {"destroy of an unknown id", "DESTROYTOOL", {"destroy", "nowhere"}},
        {"sound without its play flag", "SOUNDTOOL", {"sound"}},
        {"spawn of an unknown template", "SPAWNNPCTOOL", {"spawn", "nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new room for each case, so that the single warning expected below belongs to this tool
        // alone.
        ScriptedRoom room;
        const SaveObject& crate = room.Object("crate", {0.0F, 0.0F, 0.0F});
        room.Object("spot", {4.0F, 0.0F, 0.0F});
        const SaveObject& hit = room.Counter("hit");
        SaveObject& tool = room.Add(c.type, "tool", c.parameters);
        tool.Run();
        tool.Run();
        // Outlasts the 1.5 second timer and spans many 0.2 second checks, so a delayed effect or a
        // repeated warning would show up.
        room.rig.RunFor(2.0);
        EXPECT_EQ(ScriptedRoom::Runs(hit), 0U);
        // A sound tool that lacks its flag must not add a source either.
        EXPECT_EQ(ScriptedRoom::Runs(tool), 0U);
        EXPECT_EQ(PositionOf(crate), Vector3(0.0F));
        EXPECT_FALSE(room.rig.blink->blscreentime);
        // The messages begin with the id of the object, here "tool", which the pattern relies on.
        EXPECT_EQ(room.Warnings("tool: "), 1);
    }
}

} // namespace
} // namespace facility
