/*
 * Checks the rules a room template must keep, and that the shell generator produces rooms keeping
 * them. The contract tests turn a shell spec into template text, load it into a headless engine
 * and run CheckRoomTemplates over the loaded scenes, sometimes after damaging the template in
 * memory. The shell tests need no engine and compare the specs with files on disk and with
 * expected tables. Components have to be registered before a template is loaded.
 */
#include "game/facility/RoomContract.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/app/EngineModules.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/GameComponents.hpp"
#include "game/entities/NTFWayPoint.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomShells.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// FACILITY_SOURCE_DIR wins when it is set. Otherwise the test has to run from the source folder,
// because the room files are looked up below the current path.
std::filesystem::path SourceFolder()
{
    const char* folder = std::getenv("FACILITY_SOURCE_DIR");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path();
}

// An unknown name marks the test as failed but does not stop it, and the caller carries on with a
// default spec.
RoomShellSpec SpecNamed(const std::string& name)
{
    for (const RoomShellSpec& spec : RoomShellSpecs()) {
        if (spec.roomName == name) {
            return spec;
        }
    }
    ADD_FAILURE() << "no shell " << name;
    return {};
}

// Engine components go first, and if that fails the game components are not registered at all.
bool RegisterComponents(test::HeadlessEngine& headless)
{
    return RegisterEngineComponents(headless.engine().components()) &&
           RegisterGameComponents(headless.engine().components());
}

class Room_Contract : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterComponents(headless)); }

    // Takes the same route as a room file, from spec to template to text to loader, so the text
    // form is tested along with the shell. The result refers to the template found in the scenes,
    // so changes to it are seen by a later CheckRoomTemplates.
    GameObject& Load(const RoomShellSpec& spec)
    {
        ContentLoader loader(headless.scenes(), headless.engine().components());
        const auto problems =
            loader.LoadTemplateText(spec.roomName, TemplateText(RoomShellTemplate(spec)), spec.roomName + ".json");
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front().Describe());
        return *headless.scenes().FindTemplate(spec.roomName);
    }

    // The problems about the room itself, leaving out those about the set of rooms.
    std::vector<std::string> RoomProblems()
    {
        std::vector<std::string> found;
        for (const ContentProblem& problem : CheckRoomTemplates(headless.scenes())) {
            // An empty objectPath marks a problem with the set as a whole. A test that loads a
            // handful of rooms has to drop those, since many zone and shape pairs are then without
            // a room.
            if (!problem.objectPath.empty()) {
                found.push_back(problem.Describe());
            }
        }
        return found;
    }

    test::HeadlessEngine headless;
};

TEST_F(Room_Contract, EveryShellOfEveryShapeKeepsTheContract)
{
    for (const char* name : {"endroom", "room2", "room2c", "room3", "room4", "checkpoint1"}) {
        Load(SpecNamed(name));
    }
    EXPECT_EQ(RoomProblems(), std::vector<std::string>());
}

TEST_F(Room_Contract, EachBrokenPartOfARoomIsReported)
{
    struct Case {
        const char* name;
        // Runs on the loaded template, after the loader has accepted it, so the contract check is
        // what has to notice the damage.
        std::function<void(GameObject&)> breakIt;
        const char* problem;
    };
    // Find returns a pointer that is used at once, so the name has to be a child the room2 shell
    // really has.
    const auto child = [](GameObject& room, const char* name) -> GameObject& {
        return room.transform().Find(name)->gameObject();
    };
    const Case cases[] = {
        {"a tag other than the name", [](GameObject& room) { room.SetTag("room3"); }, "must be the room name"},
        {"three zones",
         [](GameObject& room) {
             // The zone list must hold exactly 4 entries, with 0 filling the unused ones, so three
             // entries break the rule although zone 1 is valid.
             room.GetComponent<Rooms>()->zone = {1, 0, 0};
         },
         "exactly 4"},
        {"no such shape", [](GameObject& room) { room.GetComponent<Rooms>()->Shape = 6; }, "none of 1 to 5"},
        {"not marked a room", [](GameObject& room) { room.GetComponent<LevelObject>()->room = false; },
         "must be on for a room"},
        {"no Mesh object", [&](GameObject& room) { child(room, "Mesh").SetName("Meshes"); }, "\"Mesh\""},
        {"a door point off the edge",
         [&](GameObject& room) {
             child(room, "DoorPointNorth").transform().SetLocalPosition({0.0F, 0.0F, 8.0F});
         },
         "door point"},
        {"no walkable patch", [&](GameObject& room) { child(room, "NavPatchSouth").SetTag("Untagged"); },
         "walkable patch"},
        {"one patrol point",
         [&](GameObject& room) {
             auto* point = child(room, "WayPoint2").GetComponent<NTFWayPoint>();
             // The component is destroyed and then flushed here, because the check runs directly
             // afterwards with no frame in between to complete the removal.
             room.scenes().Destroy(*point);
             room.scenes().RunDestroyFlush();
         },
         "NTFWayPoint"},
        {"a volume wider than its cell",
         [&](GameObject& room) {
             // Only x breaks the limit: 22 is over 21.5, while the depth of 20 stays under it.
             child(room, "RoomVolume").GetComponent<BoxCollider>()->SetSize({22.0F, 6.0F, 20.0F});
         },
         "under 21.5"},
        {"no relocation point", [&](GameObject& room) { child(room, "VYR173Teleport").SetTag("Untagged"); },
         "VYR173Teleport"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case loads its own "room2" into a new engine, so damage from one case cannot show
        // up in the next.
        test::HeadlessEngine fresh;
        ASSERT_TRUE(RegisterComponents(fresh));
        ContentLoader loader(fresh.scenes(), fresh.engine().components());
        const RoomShellSpec spec = SpecNamed("room2");
        ASSERT_TRUE(loader.LoadTemplateText("room2", TemplateText(RoomShellTemplate(spec)), "room2.json").empty());
        c.breakIt(*fresh.scenes().FindTemplate("room2"));
        bool reported = false;
        for (const ContentProblem& problem : CheckRoomTemplates(fresh.scenes())) {
            // One matching description is enough. Other problems are expected, as a lone room2
            // also leaves the set incomplete.
            reported = reported || problem.Describe().find(c.problem) != std::string::npos;
        }
        EXPECT_TRUE(reported);
    }
}

// With room2 alone loaded, both kinds of set problem must appear. The pair is compared by its full
// message, while the name is searched for with its quotes, so a longer name containing exit1 does
// not match.
TEST_F(Room_Contract, ASetOfRoomsMissingAPairOrAnAskedNameIsReported)
{
    Load(SpecNamed("room2"));
    bool pairMissing = false;
    bool nameMissing = false;
    for (const ContentProblem& problem : CheckRoomTemplates(headless.scenes())) {
        pairMissing = pairMissing || problem.message == "no room the random pick may choose for zone 3 and shape 5";
        nameMissing = nameMissing || problem.message.find("\"exit1\"") != std::string::npos;
    }
    EXPECT_TRUE(pairMissing);
    EXPECT_TRUE(nameMissing);
}

TEST(Room_Shells, TheBuiltInRoomFilesAreWhatTheShellGeneratorWrites)
{
    const std::filesystem::path folder = SourceFolder() / "data" / "templates" / "rooms";
    for (const RoomShellSpec& spec : RoomShellSpecs()) {
        // Binary mode keeps line endings as they are on disk, so the comparison is byte for byte.
        // A file that cannot be opened yields empty text and fails the comparison below.
        std::ifstream file(folder / (spec.roomName + ".json"), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), TemplateText(RoomShellTemplate(spec)))
            << spec.roomName << ": run facility-tool room-shells after changing the shells";
    }
}

// The total must be 67. The overlap exemption is compared in both directions: a listed room
// without it fails, and so does an unlisted room that has it.
TEST(Room_Shells, TheFiftySevenAskedNamesAndAPlainRoomPerPairHaveShells)
{
    const std::vector<RoomShellSpec> specs = RoomShellSpecs();
    EXPECT_EQ(specs.size(), 57U + 10U);
    for (const RoomShellSpec& spec : specs) {
        SCOPED_TRACE(spec.roomName);
        EXPECT_EQ(spec.exemptFromOverlap, spec.roomName == "start" || spec.roomName == "checkpoint1" ||
                                              spec.roomName == "checkpoint2" || spec.roomName == "exit1" ||
                                              spec.roomName == "gateaentrance" || spec.roomName == "room049" ||
                                              spec.roomName == "room2tunnel" || spec.roomName == "room3storage");
    }
}

// volumeZone is one below the zone number, so zone 1 is stored as 0, and -1 stands for no single
// zone. The sound is set separately: checkpoint1 has -1 and still plays "zone1".
TEST(Room_Shells, TheEntryVolumeGivesTheHubItsZoneFromZeroAndARoomOfSeveralZonesNone)
{
    struct Case {
        const char* room;
        int zone;
        std::string sound;
    };
    const Case cases[] = {
        {"room2", 0, "zone1"},        {"room2servers", 1, "zone2"}, {"room2offices", 2, "zone3"},
        {"checkpoint1", -1, "zone1"}, {"endroom", -1, ""},          {"room3", -1, ""},
    };
    const std::vector<RoomShellSpec> specs = RoomShellSpecs();
    for (const Case& c : cases) {
        const auto spec =
            std::find_if(specs.begin(), specs.end(), [&c](const RoomShellSpec& s) { return s.roomName == c.room; });
        // Stops the test before the iterator is read when no spec has that name.
        ASSERT_NE(spec, specs.end()) << c.room;
        EXPECT_EQ(spec->volumeZone, c.zone) << c.room;
        EXPECT_EQ(spec->sound, c.sound) << c.room;
    }
}

} // namespace
} // namespace facility
