/*
 * Checks that JSON templates and scenes become live objects, and that bad content is reported as
 * readable problems instead. A fixture pairs one component registry, holding the probe type, with
 * a loader over the base fixture's scenes. Content goes in through a temporary data folder or as
 * plain text, and comes out as instantiated objects or a list of problems compared by their
 * described text. The last test leaves the loader aside and reads and writes component fields by
 * name.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/FieldAccess.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/unit/engine/scene/ProbeTest.hpp"

namespace facility::test {
namespace {

class Scene_Content : public ProbeTest {
protected:
    // The body runs after the members below are built, so the registry already exists here. The
    // probe type has to be registered before a test loads content that names "Probe".
    Scene_Content() { EXPECT_TRUE(registry.Add<Probe>()); }

    // Turns problems into their message texts, so a failed comparison prints the messages and an
    // expected list can be written as plain strings.
    static std::vector<std::string> Described(const std::vector<ContentProblem>& problems)
    {
        std::vector<std::string> lines;
        for (const auto& problem : problems) {
            lines.push_back(problem.Describe());
        }
        return lines;
    }

    // Must stay declared before the loader, because members are built in declaration order and the
    // loader is constructed from the registry.
    ComponentRegistry registry;
    ContentLoader loader{scenes, registry};
};

TEST_F(Scene_Content, TemplatesAndScenesLoadFromTheDataFolder)
{
    TempFolder data;
    data.Write("templates/Door.json", R"({
        "tag": "Door", "layer": 3, "position": [1, 0, 0],
        "components": [{"type": "Probe", "fields": {"value": 5, "target": "Door/Frame/Hinge", "spawn": "Debris"}}],
        "children": [{"name": "Frame", "children": [{"name": "Hinge", "position": [0, 2, 0]}]},
                     {"name": "Light", "active": false}]
    })");
    // Lies in a subfolder, yet the door's "spawn" field names it as plain "Debris", without the
    // folder.
    data.Write("templates/props/Debris.json", R"({"name": "Debris"})");
    data.Write("scenes/Hall.json", R"({"objects": [
        {"name": "Door1", "components": [{"type": "Probe", "enabled": false,
                                          "fields": {"others": ["Lamp", null, "Door1"], "speed": 2.5}}]},
        {"name": "Lamp", "components": [{"type": "Probe"}]}
    ]})");
    // Comparing with an empty list rather than checking a count makes a failure print the messages
    // themselves.
    EXPECT_EQ(Described(loader.LoadFolder(data.path())), std::vector<std::string>{});
    EXPECT_EQ(loader.templateCount(), 2);
    EXPECT_EQ(loader.sceneCount(), 1);

    GameObject& door = scenes.Instantiate(*scenes.FindTemplate("Door"));
    const Probe& probe = *door.GetComponent<Probe>();
    EXPECT_EQ(door.tag(), "Door");
    EXPECT_EQ(door.layer(), 3);
    EXPECT_EQ(probe.value, 5);
    EXPECT_EQ(probe.spawn.name, "Debris");
    // The path in the file starts with the root's own name, "Door/Frame/Hinge", while Find starts
    // below the root, so the same object is "Frame/Hinge" here.
    EXPECT_EQ(probe.target.Get(), door.transform().Find("Frame/Hinge"));
    EXPECT_FALSE(door.transform().Find("Light")->gameObject().activeSelf());

    scenes.LoadScene("Hall");
    engine.Step();
    const Probe& first = *scenes.Find("Door1")->GetComponent<Probe>();
    EXPECT_FALSE(first.enabled());
    EXPECT_EQ(first.speed, 2.5F);
    ASSERT_EQ(first.others.size(), 3U);
    // "Door1" names "Lamp" before the file has described it, so references to later objects must
    // resolve too.
    EXPECT_EQ(first.others[0].Get(), scenes.Find("Lamp"));
    // A null in the file keeps its place in the list as an empty handle, which is why the size
    // above is 3 and not 2.
    EXPECT_FALSE(first.others[1]);
    EXPECT_EQ(first.others[2].Get(), scenes.Find("Door1"));
}

TEST_F(Scene_Content, EveryProblemNamesFileObjectAndField)
{
    struct Case {
        const char* text;
        std::string expected;
    };
    // Each text holds a single mistake. The number cases probe two limits: 1e308 and 1e39 fit a
    // double but exceed the largest float, about 3.4e38, so the field or key is blamed, while
    // 1e400 does not even fit a double and the whole text is refused as JSON.
    const Case cases[] = {
        {R"({"components": [)", "T.json: is not valid JSON"},
        {R"({"name": "Other"})", "T.json: the root object must be named \"T\" like its file"},
        {R"({"colour": 1})", "T.json: T: unknown key \"colour\""},
        {R"({"layer": 40})", "T.json: T: \"layer\" must be from 0 to 31"},
        {R"({"children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "T.json: T/A: unknown component type \"Nope\""},
        {R"({"components": [{"type": "Probe", "fields": {"valu": 1}}]})", "T.json: T: Probe.valu: unknown field"},
        {R"({"components": [{"type": "Probe", "fields": {"value": 1.5}}]})",
         "T.json: T: Probe.value: expects a whole number"},
        {R"({"components": [{"type": "Probe", "fields": {"target": "T/Missing"}}]})",
         "T.json: T: Probe.target: no object at path \"T/Missing\""},
        {R"({"components": [{"type": "Probe", "fields": {"spawn": "Ghost"}}]})",
         "T.json: T: Probe.spawn: no template named \"Ghost\""},
        {R"({"components": [{"type": "Probe", "fields": {"speed": 1e308}}]})",
         "T.json: T: Probe.speed: expects a number, with numbers a float can hold"},
        {R"({"components": [{"type": "Probe", "fields": {"speed": -1e39}}]})",
         "T.json: T: Probe.speed: expects a number, with numbers a float can hold"},
        {R"({"position": [0, 1e39, 0]})", "T.json: T: \"position\" must be [x, y, z], with numbers a float can hold"},
        {R"({"position": [0, 1e400, 0]})", "T.json: is not valid JSON"},
        {R"({"children": [{"name": "A", "children": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]})",
         "T.json: is not valid JSON: invalid JSON at line 1, column"},
    };
    for (const auto& c : cases) {
        // Each case loads a template called "T", so a new engine keeps one case's template out of
        // the next. The registry is shared, as the cases only read from it.
        HeadlessEngine fresh;
        ContentLoader check(fresh.scenes(), registry);
        // Loading the text and checking template names are separate steps. Their problems are
        // joined, so a case need not say which step finds its mistake, and a mistake reported by
        // both would fail the count below.
        auto problems = check.LoadTemplateText("T", c.text, "T.json");
        const auto names = check.CheckTemplateNames();
        problems.insert(problems.end(), names.begin(), names.end());
        // Stops the test on a wrong count, since the next line reads the first element.
        ASSERT_EQ(problems.size(), 1U) << c.text;
        EXPECT_EQ(problems[0].Describe().substr(0, c.expected.size()), c.expected) << c.text;
    }
    const auto scene =
        loader.LoadSceneText("S", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "S.json");
    // In a scene the path begins at the object, "A", with no "S" in front, whereas a template's
    // path begins at its root, as in "T/A".
    EXPECT_EQ(Described(scene), std::vector<std::string>{"S.json: A: unknown component type \"Nope\""});
}

TEST_F(Scene_Content, WhatTheFolderLoadSkipsIsAProblem)
{
    TempFolder data;
    data.Write("templates/Door.json", R"({})");
    // A folder whose name ends in .json looks like a template by name alone. This call also makes
    // sure the parent folder exists for the link below.
    std::filesystem::create_directories(data / "templates" / "Frames.json");
    // The first argument is the link's target, which is never created, so "Gone.json" dangles. The
    // same is done next to the whole scenes folder.
    std::filesystem::create_symlink(data / "templates" / "Moved.json", data / "templates" / "Gone.json");
    std::filesystem::create_symlink(data / "nowhere", data / "scenes");
    // The order is part of the check: the template entries come first, then the scenes folder. The
    // valid door still loads beside the skipped entries.
    EXPECT_EQ(Described(loader.LoadFolder(data.path())),
              (std::vector<std::string>{
                  (data / "templates" / "Frames.json").string() + ": is a folder, not a file, so it was skipped",
                  (data / "templates" / "Gone.json").string() + ": is a link to nothing, so it was skipped",
                  (data / "scenes").string() + ": is a link to nothing, so it was skipped"}));
    EXPECT_EQ(loader.templateCount(), 1);
}

TEST_F(Scene_Content, FieldsAreReadAndWrittenByName)
{
    Probe& probe = build.Object("P").Add<Probe>();
    EXPECT_EQ(FieldNames(probe), (std::vector<std::string>{"value", "speed", "target", "others", "spawn"}));
    EXPECT_TRUE(WriteField(probe, "value", 7));
    EXPECT_TRUE(WriteField(probe, "speed", 3)) << "a whole number is accepted for a float";
    EXPECT_TRUE(WriteField(probe, "spawn", std::string("Debris")));
    EXPECT_EQ(std::get<int>(*ReadField(probe, "value")), 7);
    EXPECT_EQ(std::get<float>(*ReadField(probe, "speed")), 3.0F);
    EXPECT_EQ(std::get<std::string>(*ReadField(probe, "spawn")), "Debris");
    // "target" is listed among the field names above, so a listed name is no promise that
    // ReadField returns a value.
    EXPECT_FALSE(ReadField(probe, "target")) << "references are not plain values";
    EXPECT_FALSE(ReadField(probe, "nothing"));
    // The conversion works one way: the whole number 3 was accepted for the float field, but 1.5
    // is refused for the whole-number field.
    EXPECT_EQ(WriteField(probe, "value", 1.5F).message(), "Probe.value cannot take that value");
    EXPECT_EQ(WriteField(probe, "nothing", 1).message(), "Probe has no field 'nothing'");
    EXPECT_FALSE(registry.Add(ComponentType::Define<Probe>("Probe"))) << "a second type of the same name";
}

} // namespace
} // namespace facility::test
