/*
 * Feeds JSON texts to RunScript::Parse and checks both outcomes: the list of steps it builds, or
 * the error text it returns. One long valid script covers fields, defaults and timing, a table of
 * short broken scripts pins how each error message begins, and a generated text goes one step over
 * the size cap. The steps are parsed but not run. The second argument of Parse is the name that
 * the errors start with.
 */
#include "engine/app/RunScript.hpp"

#include <gtest/gtest.h>

#include <string>

namespace facility {
namespace {

using Action = ScriptStep::Action;

// The checks address steps by their place in the list, so a step added in the middle shifts the
// indices after it; new ones are easiest to add at the end, with the count raised to match.
TEST(App_RunScript, ReadsEveryActionWithItsTiming)
{
    const auto script = RunScript::Parse(R"json([
        {"do": "press", "key": "W", "frame": 3},
        {"do": "release", "key": "W", "time": 1.5},
        {"do": "axis", "axis": "Vertical", "value": -1},
        {"do": "tap", "x": 10, "y": 20},
        {"do": "touch", "x": 1, "y": 2, "frames": 4},
        {"do": "tapCentre", "note": "the door button"},
        {"do": "waitLog", "text": "Loading: 100%", "timeout": 60},
        {"do": "waitValue", "value": "object.173(Clone)", "timeout": 5},
        {"do": "screenshot", "file": "door.png"},
        {"do": "assert", "value": "player.position", "equals": [1, 2, 3], "tolerance": 0.5},
        {"do": "assert", "value": "door.nearest.opened", "equals": true},
        {"do": "save", "name": "run1"},
        {"do": "visit", "room": "room2nuke", "heading": 45},
        {"do": "ending", "ending": 4},
        {"do": "quit", "status": 3}
    ])json",
                                         "walk.json");
    // Stops the test here on a failed parse, since the lines below read the steps through the
    // result.
    ASSERT_TRUE(script.ok()) << script.error();
    const auto& steps = script->steps;
    ASSERT_EQ(steps.size(), 15U);
    EXPECT_EQ(steps[0].action, Action::Press);
    EXPECT_EQ(steps[0].key, KeyCode::W);
    EXPECT_EQ(steps[0].frame, 3);
    EXPECT_EQ(steps[1].time, 1.5F);
    EXPECT_FALSE(steps[2].frame || steps[2].time) << "an untimed step runs when the one before is done";
    // The name field is shared between actions: here it holds the axis, further down the awaited
    // log text, the screenshot file, the save name and the room to visit.
    EXPECT_EQ(steps[2].name, "Vertical");
    EXPECT_EQ(steps[2].axisValue, -1.0F);
    EXPECT_EQ(steps[3].point, Vector2(10.0F, 20.0F));
    // The tap gives no "frames" and is held for one frame; the touch after it asks for 4.
    EXPECT_EQ(steps[3].heldFrames, 1);
    EXPECT_EQ(steps[4].heldFrames, 4);
    EXPECT_EQ(steps[5].action, Action::TapCentre);
    EXPECT_EQ(steps[6].name, "Loading: 100%");
    EXPECT_EQ(steps[6].timeout, 60.0F);
    EXPECT_FALSE(steps[7].expected) << "a wait without equals waits for the value to exist";
    EXPECT_EQ(steps[8].name, "door.png");
    // A list of three numbers is read as a point, while the true of the next assert step is read
    // as a bool.
    EXPECT_EQ(steps[9].expected, NamedValues::Value(Vector3(1.0F, 2.0F, 3.0F)));
    EXPECT_EQ(steps[9].tolerance, 0.5F);
    EXPECT_EQ(steps[10].expected, NamedValues::Value(true));
    EXPECT_EQ(steps[11].action, Action::Save);
    EXPECT_EQ(steps[11].name, "run1");
    EXPECT_EQ(steps[12].action, Action::Visit);
    EXPECT_EQ(steps[12].name, "room2nuke");
    EXPECT_EQ(steps[12].heading, 45.0F);
    EXPECT_EQ(steps[13].action, Action::Ending);
    EXPECT_EQ(steps[13].ending, 4);
    EXPECT_EQ(steps[14].status, 3);
}

TEST(App_RunScript, RefusesMalformedScriptsWithTheFileAndTheStep)
{
    struct Case {
        const char* name;
        const char* text;
        // How the message must begin, not the whole of it: what follows "not a script: " is left
        // open.
        const char* error;
    };
    // Step numbers count from 1, so the bad second element in "step not an object" is step 2.
    // Limits are tried just past their ends: frame 0 where 1 is lowest, status 256 where 255 is
    // highest. A timeout meets two rules: 1e9 is outside 0 to 86400, while 0 is inside that range
    // and is refused by the rule that it be above 0. The row nested too deep fails as a text,
    // before any step is named.
    const Case cases[] = {
        {"not json", "[{", "s.json: not a script: "},
        {"not a list", R"({"do": "quit"})", "s.json: a script is a list of steps"},
        {"step not an object", R"([{"do": "quit"}, 3])", "s.json: step 2: a step is an object with a \"do\" field"},
        {"unknown action", R"([{"do": "jump"}])", "s.json: step 1: unknown action \"jump\""},
        {"unknown field", R"([{"do": "quit", "code": 1}])", "s.json: step 1: \"code\" is not a field of a quit step"},
        {"missing field", R"([{"do": "waitLog", "text": "x"}])", "s.json: step 1: a waitLog step needs \"timeout\""},
        {"frame and time", R"([{"do": "quit", "frame": 1, "time": 1}])",
         "s.json: step 1: give \"frame\" or \"time\", not both"},
        {"frame zero", R"([{"do": "quit", "frame": 0}])",
         "s.json: step 1: \"frame\" must be a whole number from 1 to 100000000"},
        {"fractional frame", R"([{"do": "quit", "frame": 1.5}])",
         "s.json: step 1: \"frame\" must be a whole number from 1 to 100000000"},
        {"no time limit", R"([{"do": "waitLog", "text": "x", "timeout": 0}])",
         "s.json: step 1: \"timeout\" must be above 0 seconds"},
        {"endless wait", R"([{"do": "waitLog", "text": "x", "timeout": 1e9}])",
         "s.json: step 1: \"timeout\" must be a number from 0 to 86400"},
        {"unknown key", R"([{"do": "press", "key": "Hyper"}])", "s.json: step 1: \"Hyper\" is not a key name"},
        {"screenshot path", R"([{"do": "screenshot", "file": "../x.png"}])",
         "s.json: step 1: \"file\" must be a plain file name ending in .png, not a path"},
        {"screenshot not png", R"([{"do": "screenshot", "file": "x.bmp"}])",
         "s.json: step 1: \"file\" must be a plain file name ending in .png, not a path"},
        {"save name a path", R"([{"do": "save", "name": "../run1"}])",
         "s.json: step 1: \"name\" must be a plain file name, not a path"},
        {"save without name", R"([{"do": "save"}])", "s.json: step 1: a save step needs \"name\""},
        {"assert without equals", R"([{"do": "assert", "value": "scene"}])",
         "s.json: step 1: an assert step needs \"equals\""},
        {"point of two", R"([{"do": "assert", "value": "p", "equals": [1, 2]}])",
         "s.json: step 1: \"equals\" must be true or false, a number, a text or a point of three numbers"},
        {"status too big", R"([{"do": "quit", "status": 256}])",
         "s.json: step 1: \"status\" must be a whole number from 0 to 255"},
        {"empty text", R"([{"do": "waitLog", "text": "", "timeout": 1}])",
         "s.json: step 1: \"text\" must be a text of 1 to 1024 bytes"},
        {"ending past the last", R"([{"do": "ending", "ending": 5}])",
         "s.json: step 1: \"ending\" must be a whole number from 0 to 4"},
        {"ending without its number", R"([{"do": "ending"}])", "s.json: step 1: an ending step needs \"ending\""},
        {"visit without a room", R"([{"do": "visit", "heading": 10}])", "s.json: step 1: a visit step needs \"room\""},
        {"heading past a turn", R"([{"do": "visit", "room": "start", "heading": 400}])",
         "s.json: step 1: \"heading\" must be a number from 0 to 360"},
        {"nested too deep", R"([{"do": "assert", "value": "p", "equals": [[[[1]]], 2, 3]}])", "s.json: not a script: "},
    };
    for (const Case& c : cases) {
        const auto script = RunScript::Parse(c.text, "s.json");
        ASSERT_FALSE(script.ok()) << c.name;
        EXPECT_TRUE(script.error().starts_with(c.error)) << c.name << ": " << script.error();
    }
}

TEST(App_RunScript, RefusesMoreStepsThanTheCap)
{
    std::string text = "[";
    // The <= makes one step more than MaxSteps: with the cap of 10000 named in the error below,
    // the loop writes 10001. That error text spells the number out, so it must change along with
    // the constant.
    for (std::size_t i = 0; i <= RunScript::MaxSteps; ++i) {
        // The comma goes before each step but the first, because JSON allows none after the last;
        // a stray one would fail as malformed text and not reach the cap.
        text += std::string(i == 0 ? "" : ",") + R"({"do":"quit"})";
    }
    text += "]";
    const auto script = RunScript::Parse(text, "long.json");
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error(), "long.json: more than 10000 steps");
}

} // namespace
} // namespace facility
