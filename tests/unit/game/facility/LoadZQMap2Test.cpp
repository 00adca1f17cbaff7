/*
 * Tests the reader that turns a binary map file into placeholder objects with placed rooms below
 * them. MapScene holds what the reader works with: a room registry, a placeholder template, a
 * loading screen and a temporary data folder. Load is run on whole and broken files and judged by
 * the placeholders left, the pending newNext call and the status line. CreateRoom is then called
 * directly to check how one record becomes a position, a grid index and a matched name.
 */
#include "game/facility/LoadZQMap2.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/support/ZqMapWriter.hpp"

namespace facility {
namespace {

using test::ZqMapRecordBytes;
using test::ZqMapWriter;

// The map root with the reader, its placeholder template, three room templates in the registry and the
// loading screen; map files go to the data folder's "maps" folder.
struct MapScene {
    test::HeadlessEngine headless;
    SceneManager& scenes = headless.scenes();
    test::TempFolder data;
    // Takes the path of the temporary folder, so data has to be declared before it.
    ContentFolders folders{"data", data.path()};
    LoadZQMap2* reader = nullptr;
    VYRLoading* loading = nullptr;

    MapScene()
    {
        // Provided before the objects are built, so the service is already there when their
        // components are added.
        scenes.services().Provide(folders);
        test::SceneBuilder build(scenes);
        build.Template("MapRoomPlaceholder");
        build.Add<Rooms>();
        AddRoom(build, "start", "start", ROOM1, true);
        AddRoom(build, "room2sl", "room2sl", ROOM2, false);
        AddRoom(build, "checkpoint1", "checkpoint1", ROOM2, false);
        build.Object("Registry");
        build.Add<ResourcesManager>().Objects = {{"start"}, {"room2sl"}, {"checkpoint1"}};
        build.Object("MapRoot").Child("MapReader");
        reader = &build.Add<LoadZQMap2>();
        // Refers to the placeholder template by the name it was given above.
        reader->roomTemplate = {"MapRoomPlaceholder"};
        build.Object("LoadingScreen");
        loading = &build.Add<VYRLoading>();
    }

    // Builds one room template. Commonness is set to 7 so that a test can tell a value copied from
    // the template; large also switches off the overlap check.
    static void AddRoom(test::SceneBuilder& build, const std::string& name, const std::string& tag, int shape,
                        bool large)
    {
        build.Template(name).Tag(tag);
        auto& rooms = build.Add<Rooms>();
        rooms.roomName = name;
        rooms.Shape = shape;
        rooms.Commonness = 7;
        rooms.Large = large;
        rooms.DisableOverlapCheck = large;
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        data.Write("maps/" + name, std::string(bytes.begin(), bytes.end()));
    }

    // Children come in the order they were created, which is the order of the file's records. An
    // entry is null if a child has no Rooms component, so callers check before using it.
    [[nodiscard]] std::vector<Rooms*> Placeholders() const
    {
        std::vector<Rooms*> found;
        for (Transform* child : reader->transform().children()) {
            found.push_back(child->gameObject().GetComponent<Rooms>());
        }
        return found;
    }

    // A successful load is visible as a scheduled newNext call; the test looks at the schedule and
    // does not wait for the call to run.
    [[nodiscard]] bool NextCalled() const { return loading->IsInvoking("newNext"); }
};

TEST(LoadZQMap2_Load, WholeFilesGoOnAndBrokenOnesStopWithTheStatusLine)
{
    struct Case {
        const char* label;
        std::string file;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> placeholderNames;
        bool next;
    };
    ZqMapWriter whole;
    whole.Header("Facility map", "test", 3)
        .Room({.x = 9, .row = 17, .name = "start"})
        .Room({.x = 9, .row = 16, .name = "Room2 SL"})
        .Room({.x = 9, .row = 15, .name = "nowhere"});
    // Names of up to 24 characters are accepted. The 25-character name stops the load, and the two
    // placeholders made before it remain.
    ZqMapWriter longName;
    longName.Room({.x = 9, .row = 17, .name = "start"})
        .Room({.x = 9, .row = 16, .name = std::string(24, 'n')})
        .Room({.x = 9, .row = 15, .name = std::string(25, 'n')});
    ZqMapWriter truncated;
    // Cutting two bytes off the end damages only the second record, so the first still leaves its
    // placeholder.
    truncated.Room({.x = 9, .row = 17, .name = "start"}).Room({.x = 9, .row = 16, .name = "checkpoint1"});
    const Case cases[] = {
        {"a whole map, one name unknown", "whole.zqmap2", whole.bytes(), {"start", "room2sl", "nowhere"}, true},
        {"a 24-character name loads, 25 fail", "long.zqmap", longName.bytes(), {"start", std::string(24, 'n')}, false},
        {"a truncated plain file", "truncated.zqmap", truncated.Truncated(2), {"start"}, false},
        {"a missing file", "missing.zqmap", {}, {}, false},
        {"a name that is a path", "../whole.zqmap2", {}, {}, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps placeholders, schedule and status line from carrying
        // over to the next.
        MapScene scene;
        if (!c.bytes.empty()) {
            scene.Write(c.file, c.bytes);
        }
        scene.Write("whole.zqmap2", whole.bytes());
        scene.reader->Load(c.file);
        std::vector<std::string> names;
        for (const Rooms* placeholder : scene.Placeholders()) {
            ASSERT_NE(placeholder, nullptr) << c.label;
            names.push_back(placeholder->roomName);
        }
        EXPECT_EQ(names, c.placeholderNames) << c.label;
        EXPECT_EQ(scene.NextCalled(), c.next) << c.label;
        // The status line repeats the file name as it was passed to Load, and stays empty on
        // success.
        EXPECT_EQ(scene.loading->StatusLine(), c.next ? "" : "Error: failed to load map " + c.file) << c.label;
    }
}

TEST(LoadZQMap2_CreateRoom, APlacedRoomStandsTurnedBelowItsPlaceholderWithTheGridOfTheRecord)
{
    MapScene scene;
    // Positions are in world units with 20.5 to a grid cell: 369 / 20.5 gives x 18, and 41 / 20.5
    // gives z 2.
    GameObject* room = scene.reader->CreateRoom(369.0F, 2 * 20.5F, 270, "CHECK POINT1");
    ASSERT_NE(room, nullptr);
    const std::vector<Rooms*> placeholders = scene.Placeholders();
    ASSERT_EQ(placeholders.size(), 1U);
    const Rooms& held = *placeholders[0];
    const Rooms& placed = *room->GetComponent<Rooms>();
    // The room hangs below the placeholder, not directly below the reader, so Placeholders returns
    // one entry and not two.
    EXPECT_EQ(&room->transform().parent()->gameObject(), &held.gameObject());
    EXPECT_TRUE(room->activeSelf());
    EXPECT_NEAR(room->transform().eulerAngles().y, 270.0F, 0.01F);
    EXPECT_FLOAT_EQ(room->transform().position().x, 369.0F);
    // The placeholder takes the registry's spelling in place of the record's "CHECK POINT1".
    EXPECT_EQ(held.roomName, "checkpoint1");
    EXPECT_EQ((std::vector{placed.x, placed.y, placed.z}), (std::vector{18, 0, 2}));
    EXPECT_EQ((std::vector{held.x, held.y, held.z}), (std::vector{18, 0, 2}));
    EXPECT_EQ(held.Shape, ROOM2);
    // Shape and commonness are not arguments of CreateRoom; they come from the checkpoint1
    // template.
    EXPECT_EQ(held.Commonness, 7);
    EXPECT_EQ(held.angle, 270);
    // The placeholder template keeps the last record's values.
    const Rooms& written = *scene.scenes.FindTemplate("MapRoomPlaceholder")->GetComponent<Rooms>();
    // The template still has the record's own spelling, so the matched name was set on the placed
    // copy alone.
    EXPECT_EQ(written.roomName, "CHECK POINT1");
    EXPECT_EQ(written.x, 18);
}

TEST(LoadZQMap2_CreateRoom, AnUnknownNameLeavesAnEmptyPlaceholder)
{
    MapScene scene;
    // Without its space the name is only the beginning of room2sl, and a partial match does not
    // count. The placeholder then keeps the name as written.
    EXPECT_EQ(scene.reader->CreateRoom(0.0F, 0.0F, 180, "room2 s"), nullptr);
    const std::vector<Rooms*> placeholders = scene.Placeholders();
    ASSERT_EQ(placeholders.size(), 1U);
    EXPECT_EQ(placeholders[0]->roomName, "room2 s");
    EXPECT_TRUE(placeholders[0]->transform().children().empty());
}

} // namespace
} // namespace facility
