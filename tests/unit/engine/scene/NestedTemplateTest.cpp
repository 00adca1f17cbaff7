/*
 * Tests templates whose children copy other templates. The data is written as JSON files into a
 * temporary folder, ContentLoader::LoadFolder turns them into templates, and Described turns the
 * reported problems into text that can be compared. The first test instantiates a good pair and
 * follows the handles of its probes. The second feeds in copies that must be refused and compares
 * the exact problem lines.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

class Scene_NestedTemplate : public ProbeTest {
protected:
    // Runs after loader was built on registry, so Probe joins a registry the loader already has,
    // but still before a test loads data that names the type.
    Scene_NestedTemplate() { EXPECT_TRUE(registry.Add<Probe>()); }

    static std::vector<std::string> Described(const std::vector<ContentProblem>& problems)
    {
        std::vector<std::string> lines;
        for (const auto& problem : problems) {
            lines.push_back(problem.Describe());
        }
        return lines;
    }

    // Must stay above loader, whose initialiser uses it.
    ComponentRegistry registry;
    ContentLoader loader{scenes, registry};
};

TEST_F(Scene_NestedTemplate, ACopiedTemplatePointsIntoItsCopyAndTheOuterTemplatePointsIntoIt)
{
    TempFolder data;
    // Corridor comes first in name order, before the Door it copies.
    data.Write("templates/Corridor.json", R"({
        "components": [{"type": "Probe", "fields": {"others": ["Corridor/NorthDoor/Frame/Hinge", "Corridor/Door"]}}],
        "children": [{"template": "Door", "name": "NorthDoor", "position": [0, 0, 5]}, {"template": "Door"}]
    })");
    // The target path starts at Door's own root. In the copy named NorthDoor it has to lead to
    // NorthDoor/Frame/Hinge, not to the hinge of the template.
    data.Write("templates/Door.json", R"({
        "position": [1, 0, 0], "components": [{"type": "Probe", "fields": {"target": "Door/Frame/Hinge", "value": 4}}],
        "children": [{"name": "Frame", "children": [{"name": "Hinge"}]}]
    })");
    ASSERT_EQ(Described(loader.LoadFolder(data.path())), std::vector<std::string>{});

    GameObject& corridor = scenes.Instantiate(*scenes.FindTemplate("Corridor"));
    Transform& north = *corridor.transform().Find("NorthDoor");
    // The data gives this child no name, so it goes by that of its template.
    Transform& plain = *corridor.transform().Find("Door");
    // The child's [0, 0, 5] replaces Door's [1, 0, 0] as a whole; a sum would leave x at 1.
    EXPECT_EQ(north.localPosition(), Vector3(0.0F, 0.0F, 5.0F)) << "the object's own keys change the copy";
    EXPECT_EQ(plain.localPosition(), Vector3(1.0F, 0.0F, 0.0F)) << "else it keeps the template's pose";
    for (Transform* door : {&north, &plain}) {
        const Probe& probe = *door->gameObject().GetComponent<Probe>();
        EXPECT_EQ(probe.value, 4);
        EXPECT_EQ(probe.target.Get(), door->Find("Frame/Hinge")) << door->gameObject().name();
    }
    const Probe& outer = *corridor.GetComponent<Probe>();
    ASSERT_EQ(outer.others.size(), 2U);
    EXPECT_EQ(outer.others[0].Get(), &north.Find("Frame/Hinge")->gameObject());
    EXPECT_EQ(outer.others[1].Get(), &plain.gameObject());
    EXPECT_EQ(scenes.FindTemplate("Door")->transform().children().size(), 1U) << "the original is left as it was";
}

TEST_F(Scene_NestedTemplate, ACopyThatCannotBeMadeIsAProblem)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<std::string> expected;
    };
    // In the circle, A needs B and B's child needs A again, so one problem is expected, at the
    // child B/A that closes it. The last two cases supply a good B, so that the place of the copy
    // is the one thing wrong.
    const Case cases[] = {
        {"a template that does not exist",
         {{"templates/A.json", R"({"children": [{"template": "Ghost"}]})"}},
         {"templates/A.json: A/Ghost: no template named \"Ghost\""}},
        {"no name",
         {{"templates/A.json", R"({"children": [{"template": 5}]})"}},
         {"templates/A.json: A: an object needs at least a \"name\""}},
        {"an empty name",
         {{"templates/A.json", R"({"children": [{"name": "X", "template": ""}]})"}},
         {"templates/A.json: A/X: \"template\" must be the name of a template"}},
        {"a circle",
         {{"templates/A.json", R"({"children": [{"template": "B"}]})"},
          {"templates/B.json", R"({"children": [{"template": "A"}]})"}},
         {"templates/B.json: B/A: templates copy each other in a circle through \"A\""}},
        {"a copy as the root",
         {{"templates/A.json", R"({"template": "B"})"}, {"templates/B.json", R"({})"}},
         {"templates/A.json: A: \"template\" cannot copy another template at the root"}},
        {"a copy in a scene",
         {{"templates/B.json", R"({})"}, {"scenes/S.json", R"({"objects": [{"name": "R", "children": [
             {"template": "B"}]}]})"}},
         {"scenes/S.json: R/B: \"template\" is for objects inside templates"}},
    };
    for (const Case& c : cases) {
        TempFolder data;
        for (const auto& [file, text] : c.files) {
            data.Write(file, text);
        }
        // The names A and B come back from case to case, so each case gets an engine without the
        // earlier templates.
        HeadlessEngine fresh;
        ContentLoader check(fresh.scenes(), registry);
        std::vector<std::string> found = Described(check.LoadFolder(data.path()));
        for (std::string& line : found) {
            // A described problem starts with the full file path. For a folder path of 8
            // characters this drops 9, the separator included, and leaves a line that starts at
            // "templates/".
            line = line.substr(data.path().string().size() + 1);
        }
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

} // namespace
} // namespace facility::test
