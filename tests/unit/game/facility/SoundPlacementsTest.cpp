/*
 * Checks that CheckSoundPlacements reports nothing for the built-in templates and names the right
 * object when a sound they need is lost. One test loads the whole data folder and turns whatever
 * the loader or the check reports into failures. The other loads one template at a time, confirms
 * that it is intact, damages it in memory and compares the report word for word. Both read the
 * real data files, so editing a template can make them fail.
 */
#include "game/facility/SoundPlacements.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/EngineModules.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/GameComponents.hpp"
#include "game/content/LoadSound.hpp"
#include "game/machinery/DoorScript.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// The environment variable must name the parent of "data", not "data" itself; without it the tests
// have to start in that parent folder.
std::filesystem::path DataFolder()
{
    const char* folder = std::getenv("FACILITY_SOURCE_DIR");
    return (folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path()) / "data";
}

// The descriptions of the problems with one template's placements.
std::vector<std::string> ProblemsOf(const SceneManager& scenes, const std::string& templateName)
{
    std::vector<std::string> found;
    for (const ContentProblem& problem : CheckSoundPlacements(scenes)) {
        // The slash ends the name, so "room2" would not pick up the problems of "room2servers".
        if (problem.objectPath.starts_with(templateName + "/")) {
            found.push_back(problem.Describe());
        }
    }
    return found;
}

class Content_SoundPlacements : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no template is loaded with
        // component types unregistered.
        ASSERT_TRUE(RegisterEngineComponents(headless.engine().components()));
        ASSERT_TRUE(RegisterGameComponents(headless.engine().components()));
    }

    test::HeadlessEngine headless;
};

TEST_F(Content_SoundPlacements, TheBuiltInTemplatesCarryEveryPlacedSound)
{
    ContentLoader loader(headless.scenes(), headless.engine().components());
    // These failures do not stop the test, so one run lists loading and placement problems
    // together.
    for (const ContentProblem& problem : loader.LoadFolder(DataFolder())) {
        ADD_FAILURE() << problem.Describe();
    }
    for (const ContentProblem& problem : CheckSoundPlacements(headless.scenes())) {
        ADD_FAILURE() << problem.Describe();
    }
}

TEST_F(Content_SoundPlacements, EachLostOrWrongPlacementIsReportedWithItsObject)
{
    struct Case {
        const char* name;
        const char* file;
        const char* templateName;
        std::function<void(GameObject&)> breakIt;
        const char* problem;
    };
    const auto child = [](GameObject& root, const char* path) -> GameObject& {
        return root.transform().Find(path)->gameObject();
    };
    const auto destroy = [](Component* component) {
        // The next line still reads through the pointer, so the component has to survive Destroy
        // and go in the flush. The flush must run here, or the check would still find the
        // component.
        component->gameObject().scenes().Destroy(*component);
        component->gameObject().scenes().RunDestroyFlush();
    };
    const Case cases[] = {
        {"a server room without its ambience", "templates/rooms/room2servers.json", "room2servers",
         [&](GameObject& room) { destroy(child(room, "Ambience").GetComponent<LoadSound>()); },
         "templates: room2servers/Ambience: LoadSound: it needs a LoadSound of type 1 named \"servers1\""},
        {"the warhead room's speaker playing another alarm", "templates/rooms/room2nuke.json", "room2nuke",
         [&](GameObject& room) { child(room, "WarningSpeaker").GetComponent<LoadSound>()->name = "Alarm3"; },
         "templates: room2nuke/WarningSpeaker: LoadSound: it needs a LoadSound of type 3 named \"Alarm4\""},
        {"the chamber's rumble with nothing to play on", "templates/rooms/room106.json", "room106",
         [&](GameObject& room) { destroy(child(room, "Chamber").GetComponent<AudioSource>()); },
         "templates: room106/Chamber: LoadSound: the sound needs an AudioSource beside it"},
        {"a tunnel tile whose ambience object was renamed", "templates/tunnels/mt_straight.json", "mt_straight",
         [&](GameObject& tile) { child(tile, "Ambience").SetName("Drips"); },
         "templates: mt_straight/Ambience: LoadSound: the object is missing"},
        {"a checkpoint door's siren without the door", "templates/DoorCheckpoint.json", "DoorCheckpoint",
         [&](GameObject& door) { destroy(child(door, "Door").GetComponent<DoorScript>()); },
         "templates: DoorCheckpoint/Door: LoadSound: the siren needs a DoorScript beside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage is done to the loaded template itself, so a new engine per case keeps it out
        // of the next one.
        test::HeadlessEngine fresh;
        ASSERT_TRUE(RegisterEngineComponents(fresh.engine().components()));
        ASSERT_TRUE(RegisterGameComponents(fresh.engine().components()));
        ContentLoader loader(fresh.scenes(), fresh.engine().components());
        ASSERT_TRUE(loader.LoadTemplate(DataFolder() / c.file).empty());
        GameObject& root = *fresh.scenes().FindTemplate(c.templateName);
        // An empty list before the damage proves that the problem found afterwards comes from
        // breakIt alone.
        EXPECT_EQ(ProblemsOf(fresh.scenes(), c.templateName), std::vector<std::string>()) << "intact";
        c.breakIt(root);
        // Comparing whole lists also fails when one fault yields a second, follow-on problem.
        EXPECT_EQ(ProblemsOf(fresh.scenes(), c.templateName), std::vector<std::string>{c.problem});
    }
}

} // namespace
} // namespace facility
