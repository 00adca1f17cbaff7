/*
 * Tests component fields that are lists of plain records, here the stops of a Patrol. JSON text
 * goes through ContentLoader into a scene or template, the tests read the resulting stops, and
 * ContentWriter turns them back into JSON for a round trip. The VisitFields methods of Stop and
 * Patrol name the fields for both directions. Handles inside records must lead to objects of the
 * same scene or copy, and problems must name the list index and field.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/ContentWriter.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

// One stop of a patrol: a plain record with fields of every kind a record may hold.
struct Stop {
    std::string label;
    float wait = 1.0F;
    Vector3 offset{0.0F, 0.0F, 0.0F};
    Handle<GameObject> marker;
    TemplateRef spawn;
    std::vector<std::string> notes;

    // Not an override, as Stop has no base class. The order of these calls is the order of the
    // keys in the written JSON, which the round-trip test compares as text.
    void VisitFields(FieldVisitor& fields)
    {
        fields.Field("label", label);
        fields.Field("wait", wait);
        fields.Field("offset", offset);
        fields.Field("marker", marker);
        fields.Field("spawn", spawn);
        fields.Field("notes", notes);
    }
};

class Patrol final : public Behaviour {
    FACILITY_COMPONENT(Patrol)

    int laps = 1;
    // Three default entries against the two in hallScene: a loader that appended would end at 5
    // and one that merged by index at 3, so a size of 2 proves replacement.
    std::vector<Stop> stops = std::vector<Stop>(3); // until the data gives its own

    void VisitFields(FieldVisitor& fields) override
    {
        fields.Field("laps", laps);
        fields.Field("stops", stops);
    }
};

const ComponentType& Patrol::StaticType()
{
    static const ComponentType type = ComponentType::Define<Patrol>("Patrol");
    return type;
}

// The marker path names a child that comes later in the same text, so it can be resolved only once
// the children exist. The second stop gives nothing but spawn and shows the defaults.
constexpr const char* hallScene = R"({"objects": [
    {"name": "Guard", "components": [{"type": "Patrol", "fields": {"laps": 3, "stops": [
        {"label": "door", "wait": 2.5, "offset": [1, 0, 2], "marker": "Guard/Flag", "notes": ["look", "listen"]},
        {"spawn": "Debris"}
    ]}}], "children": [{"name": "Flag", "position": [0, 2, 0]}]}
]})";

class Scene_RecordFields : public ProbeTest {
protected:
    Scene_RecordFields()
    {
        EXPECT_TRUE(registry.Add<Patrol>());
        // The second stop of hallScene names this template.
        EXPECT_TRUE(loader.LoadTemplateText("Debris", R"({})", "Debris.json").empty());
    }

    // Puts the text in as the scene "Hall" and switches to it. LoadScene only asks for the switch,
    // which happens at the end of the frame, so the Step has to come before Find. Another call
    // replaces the scene, and with it the Patrol returned before.
    Patrol& LoadHall(const std::string& text)
    {
        EXPECT_TRUE(loader.LoadSceneText("Hall", text, "Hall.json").empty());
        scenes.LoadScene("Hall");
        engine.Step();
        return *scenes.Find("Guard")->GetComponent<Patrol>();
    }

    ComponentRegistry registry;
    ContentLoader loader{scenes, registry};
};

TEST_F(Scene_RecordFields, AListOfRecordsLoadsWithTheDefaultsOfWhatItLeavesOut)
{
    const Patrol& patrol = LoadHall(hallScene);
    EXPECT_EQ(patrol.laps, 3);
    ASSERT_EQ(patrol.stops.size(), 2U) << "the file's list replaces the built-in one";
    const Stop& door = patrol.stops[0];
    EXPECT_EQ(door.label, "door");
    EXPECT_EQ(door.wait, 2.5F);
    EXPECT_EQ(door.offset, Vector3(1.0F, 0.0F, 2.0F));
    EXPECT_EQ(door.marker.Get(), scenes.Find("Guard/Flag"));
    EXPECT_EQ(door.notes, (std::vector<std::string>{"look", "listen"}));
    const Stop& second = patrol.stops[1];
    EXPECT_EQ(second.label, "");
    EXPECT_EQ(second.wait, 1.0F);
    EXPECT_EQ(second.spawn.name, "Debris");
    EXPECT_FALSE(second.marker);
}

TEST_F(Scene_RecordFields, AListOfRecordsIsWrittenBackAndReadsTheSameAgain)
{
    GameObject& guard = LoadHall(hallScene).gameObject();
    // Taken before the second LoadHall, which destroys guard.
    const Json written = ContentWriter::Scene({&guard});
    // Fields left out of hallScene are written with their defaults and empty references as null.
    // The text therefore differs from hallScene, and the second round is compared with this first
    // output instead.
    EXPECT_EQ(written.Get("objects").At(0).Get("components").At(0).Get("fields").Dump(),
              R"({"laps":3,"stops":[{"label":"door","wait":2.5,"offset":[1.0,0.0,2.0],"marker":"Guard/Flag",)"
              R"("spawn":null,"notes":["look","listen"]},{"label":"","wait":1.0,"offset":[0.0,0.0,0.0],)"
              R"("marker":null,"spawn":"Debris","notes":[]}]})");

    GameObject& again = LoadHall(written.Dump()).gameObject();
    EXPECT_EQ(ContentWriter::Scene({&again}).Dump(), written.Dump());
    // Equal text shows equal paths; this shows that the handle leads to the Flag of the reloaded
    // scene.
    EXPECT_EQ(again.GetComponent<Patrol>()->stops[0].marker.Get(), &again.transform().Find("Flag")->gameObject());
}

TEST_F(Scene_RecordFields, AnInstantiatedCopyHasItsOwnRecordsPointingIntoTheCopy)
{
    ASSERT_TRUE(loader
                    .LoadTemplateText("Guard", R"({"components": [{"type": "Patrol", "fields": {"stops": [
                        {"label": "flag", "marker": "Guard/Flag"}]}}], "children": [{"name": "Flag"}]})",
                                      "Guard.json")
                    .empty());
    // The path Guard/Flag was written for the template. In the instance it has to lead to the
    // instance's own Flag, though the handle sits inside a record in a list.
    GameObject& copy = scenes.Instantiate(*scenes.FindTemplate("Guard"));
    const std::vector<Stop>& stops = copy.GetComponent<Patrol>()->stops;
    ASSERT_EQ(stops.size(), 1U);
    EXPECT_EQ(stops[0].label, "flag");
    EXPECT_EQ(stops[0].marker.Get(), &copy.transform().Find("Flag")->gameObject());
}

TEST_F(Scene_RecordFields, EveryProblemInARecordNamesItsPlaceInTheList)
{
    struct Case {
        const char* name;
        const char* stops;
        std::string expected;
    };
    // Indexes count from 0, so the misspelt field in the second entry is reported at stops[1]. A
    // wrong shape, be it of the list or of one entry, is reported for the list as a whole, without
    // an index.
    const Case cases[] = {
        {"not a list", R"({"label": "a"})", "G: Patrol.stops: expects a list of records"},
        {"an entry that is no object", R"([{"label": "a"}, "b"])", "G: Patrol.stops: expects a list of records"},
        {"an unknown field", R"([{}, {"wiat": 2}])", "G: Patrol.stops[1].wiat: unknown field"},
        {"a value of the wrong kind", R"([{"wait": "long"}])", "G: Patrol.stops[0].wait: expects a number"},
        {"a path to nothing", R"([{"marker": "G/Nowhere"}])",
         "G: Patrol.stops[0].marker: no object at path \"G/Nowhere\""},
        {"a template that does not exist", R"([{"spawn": "Ghost"}])",
         "G: Patrol.stops[0].spawn: no template named \"Ghost\""},
    };
    for (const Case& c : cases) {
        HeadlessEngine fresh;
        ContentLoader check(fresh.scenes(), registry);
        // The closing text ends the fields, the component, the component list and the template, in
        // that order.
        const std::string text =
            std::string(R"({"components": [{"type": "Patrol", "fields": {"stops": )") + c.stops + "}}]}";
        auto problems = check.LoadTemplateText("G", text, "G.json");
        // Template names are checked by a call of their own. Joining both results lets a case
        // expect one problem in total, whichever call reports it.
        const auto names = check.CheckTemplateNames();
        problems.insert(problems.end(), names.begin(), names.end());
        // Also guards the access to problems[0] below.
        ASSERT_EQ(problems.size(), 1U) << c.name;
        EXPECT_EQ(problems[0].Describe(), "G.json: " + c.expected) << c.name;
    }
}

} // namespace
} // namespace facility::test
