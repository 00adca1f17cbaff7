/*
 * Runs the template half of SaveLoad in a headless scene: SaveTemplate gathers the level objects
 * and cells of the editor grid into a file, and LoadTemplate places the entries of such a file in
 * the scene. Each test builds a Templates scene, puts pieces on the grid or writes a record by
 * hand, then inspects both the scene and the data folder. The flag of LoadTemplate chooses between
 * the editor and a played level; with false the pieces appear below the object tagged "Objects".
 * Typed template names are checked last, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/ME_Grid.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/SaveFileNames.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/TypedFileName.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// The default rotW of 1 gives an entry without any turn. Passing 0 leaves a quaternion of length
// zero, which is no rotation and serves as bad input.
SaveableLevelObject Entry(std::optional<std::string> id, float x, float rotW = 1.0F)
{
    SaveableLevelObject entry;
    entry.id = std::move(id);
    entry.posX = x;
    entry.rotW = rotW;
    return entry;
}

// A scene with the registry of two pieces, the saved-game service, an editor grid and the "Objects" root.
struct Templates {
    // The order of these members matters, as they are initialised from top to bottom: folders
    // takes the path of data, scenes refers into headless, and build works on scenes. Moving one
    // above what it uses would read an object not yet constructed.
    test::TempFolder data;
    ContentFolders folders{"data", data.path()};
    test::HeadlessEngine headless;
    SceneManager& scenes = headless.scenes();
    test::SceneBuilder build{scenes};
    SaveLoad* saves = nullptr;
    ME_Grid* grid = nullptr;
    GameObject* objects = nullptr;

    Templates()
    {
        // Points the services of the scene at the temporary folder, so templates are written
        // there. It is done before the SaveLoad component is added.
        scenes.services().Provide(folders);
        build.Template("room2").Add<LevelObject>().room = true;
        build.Template("173").Add<LevelObject>();
        build.Object("Registry").Add<ResourcesManager>().Objects = {{"room2"}, {"173"}};
        saves = &build.Object("SaveLoad").Add<SaveLoad>();
        grid = &build.Object("Grid").Add<ME_Grid>();
        objects = &build.Object("Map").Tag("Objects").current();
    }

    // Places a piece as the editor would, below the grid and with a quarter turn about the
    // vertical axis, which a later test looks for after loading. The id must be one of the
    // registered templates, because the result of FindTemplate is dereferenced unchecked. The step
    // runs one frame with the piece in place.
    GameObject& Piece(const char* id, const Vector3& position)
    {
        GameObject& piece =
            scenes.Instantiate(*scenes.FindTemplate(id), position, Euler(0.0F, 90.0F, 0.0F), grid->transform());
        headless.Step();
        return piece;
    }

    // ASSERT needs a function returning void and leaves just this helper when it fails; the
    // calling test carries on.
    void WriteRecord(const char* name, const LevelSaveable& record) const
    {
        ASSERT_TRUE(WriteTemplate(data.path(), name, record));
    }
};

TEST(SaveGame_Templates, TheExtensionIsAppendedUnlessTheNameEndsInItExactly)
{
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {{"a", "a.MT"}, {"a.MT", "a.MT"}, {"a.mt", "a.mt.MT"}, {"b.sav", "b.sav.MT"}};
    for (const Case& test : cases) {
        // The capture comes before the scene and is renewed for each case, so a message from an
        // earlier name cannot satisfy a later check.
        ScopedLogCapture log;
        Templates scene;
        EXPECT_TRUE(scene.saves->SaveTemplate(test.name)) << test.name;
        EXPECT_TRUE(std::filesystem::is_regular_file(scene.data / "templates" / test.file)) << test.name;
        EXPECT_TRUE(log.sink().Contains(LogLevel::Info, std::string(test.file) + " template created.")) << test.name;
    }
}

TEST(SaveGame_Templates, OnlyActiveLevelObjectsAndTheGridsCellsAreSaved)
{
    Templates scene;
    scene.Piece("room2", {20.5F, 0.0F, 0.0F});
    scene.Piece("173", {0.0F, 0.0F, 41.0F}).SetActive(false);
    // The cells are set by hand and include the one of the inactive piece. They are copied to the
    // record as they stand, so two cells are saved beside a single object.
    scene.grid->UsedPositions = {{20.5F, 0.0F}, {0.0F, 41.0F}};
    ASSERT_TRUE(scene.saves->SaveTemplate("t1"));

    const auto record = ReadTemplate(scene.data.path(), "t1");
    ASSERT_TRUE(record) << record.error();
    ASSERT_EQ(record->ots_list->size(), 1U);
    EXPECT_EQ((*record->ots_list)[0].id, "room2");
    EXPECT_EQ((*record->ots_list)[0].posX, 20.5F);
    EXPECT_EQ(record->MapEditor_RoomData, scene.grid->UsedPositions);
    // Saving a template leaves the version at 0, the value by which the menu's check refuses a
    // template as a saved game.
    EXPECT_EQ(record->SaveVersion, 0);
    // The gathered objects also stay in the service's own list after the save.
    EXPECT_EQ(scene.saves->ots_list.size(), 1U);
}

TEST(SaveGame_Templates, AFailedWriteReturnsFalseAndLeavesNoPartialFile)
{
    struct Case {
        const char* name;
        const char* inTheWay; // made below the data folder before saving "t1"
        bool folder;
    };
    // The first case blocks the creation of the folder, the second the final move onto the target.
    // The folder in the way holds a child, so it is not an empty one that could simply be
    // replaced.
    const Case cases[] = {
        {"the templates folder is a file", "templates", false},
        {"the template's place is taken by a folder", "templates/t1.MT/kept", true},
    };
    for (const Case& test : cases) {
        ScopedLogCapture log;
        Templates scene;
        scene.Piece("room2", {0.0F, 0.0F, 0.0F});
        if (test.folder) {
            std::filesystem::create_directories(scene.data / test.inTheWay);
        } else {
            scene.data.Write(test.inTheWay, "not a folder");
        }

        EXPECT_FALSE(scene.saves->SaveTemplate("t1")) << test.name;
        EXPECT_FALSE(log.sink().Contains(LogLevel::Info, "t1.MT template created.")) << test.name;
        EXPECT_TRUE(std::filesystem::exists(scene.data / test.inTheWay)) << test.name;
        if (test.folder) {
            // The single entry expected is the obstructing t1.MT folder itself.
            const auto entries = std::distance(std::filesystem::directory_iterator(scene.data / "templates"),
                                               std::filesystem::directory_iterator());
            EXPECT_EQ(entries, 1) << test.name << ": the temporary file is gone";
        }
    }
}

TEST(SaveGame_Templates, APlayedTemplateStartsItsRoomsFreshBelowObjectsAndNamesTheSave)
{
    Templates scene;
    GameObject& room = scene.Piece("room2", {41.0F, 0.0F, 20.5F});
    auto& marker = *room.GetComponent<LevelObject>();
    // These three values differ from those of a fresh object, so finding them after loading would
    // show that play state had leaked through the template.
    marker.RoomID = "room2_elsewhere";
    marker.EventState = 3;
    marker.found = true;
    ASSERT_TRUE(scene.saves->SaveTemplate("t1"));
    // With the original gone, whatever is found below "Objects" afterwards was made by
    // LoadTemplate.
    scene.scenes.Destroy(room);
    scene.headless.Step();

    ASSERT_TRUE(scene.saves->LoadTemplate("t1", false));
    scene.headless.Step();
    const auto placed = scene.objects->GetComponentsInChildren<LevelObject>();
    ASSERT_EQ(placed.size(), 1U);
    // The digits come from the position (41, 0, 20.5), written one after another as 41, 0 and 20.
    EXPECT_EQ(placed[0]->RoomID, "room2_41020") << "a fresh identity from where it stands";
    EXPECT_EQ(placed[0]->EventState, 0);
    EXPECT_FALSE(placed[0]->found);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(placed[0]->transform().rotation(), Euler(0.0F, 90.0F, 0.0F))), 1.0F, 1e-5F);
    EXPECT_EQ(scene.saves->saveName, "t1.MT");
    const auto saveFile = SaveGamePath(scene.data.path(), scene.saves->saveName);
    ASSERT_TRUE(saveFile);
    // The save takes over the full template name, and as ".MT" is not the save extension, ".sav"
    // is added behind it.
    EXPECT_EQ(saveFile->filename(), "t1.MT.sav");
}

TEST(SaveGame_Templates, AnEntryWithAnUnknownIdIsLoggedAndSkipped)
{
    ScopedLogCapture log;
    Templates scene;
    LevelSaveable record;
    // The registry knows "room2". A blank inside the id prevents a match, different case does not,
    // and an entry without an id is reported with nothing after the colon.
    record.ots_list = {Entry("room 2", 1.0F), Entry("ROOM2", 2.0F), Entry(std::nullopt, 3.0F)};
    scene.WriteRecord("t1", record);

    // Loading counts as a success although two of the three entries are skipped.
    ASSERT_TRUE(scene.saves->LoadTemplate("t1", false));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Failed to spawn or register object: room 2"))
        << "ids keep their blanks";
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Failed to spawn or register object: "));
    const auto placed = scene.objects->GetComponentsInChildren<LevelObject>();
    ASSERT_EQ(placed.size(), 1U) << "the case of an id does not count";
    EXPECT_EQ(placed[0]->transform().position().x, 2.0F);
}

TEST(SaveGame_Templates, AMissingOrUnusableTemplateChangesNothing)
{
    Templates scene;
    scene.Piece("room2", {0.0F, 0.0F, 0.0F});
    scene.grid->UsedPositions = {{0.0F, 0.0F}};
    LevelSaveable broken;
    // A single entry with an unusable position or rotation refuses the whole template, unlike an
    // unknown id, which costs just that entry.
    broken.ots_list = {Entry("room2", std::numeric_limits<float>::quiet_NaN())};
    scene.WriteRecord("broken", broken);
    LevelSaveable zeroTurn;
    zeroTurn.ots_list = {Entry("room2", 0.0F, 0.0F)};
    scene.WriteRecord("zeroTurn", zeroTurn);
    std::filesystem::create_directories(scene.data / "templates" / "folder.MT");

    // One scene serves all the names, so a change made by any of them would also show in the later
    // rounds. Both modes are tried, and a frame passes before the checks so that delayed additions
    // or removals would be seen.
    for (const char* name : {"missing", "broken", "zeroTurn", "folder", "../escape", ""}) {
        EXPECT_FALSE(scene.saves->LoadTemplate(name, true)) << name;
        EXPECT_FALSE(scene.saves->LoadTemplate(name, false)) << name;
        scene.headless.Step();
        // The one child is the piece placed at the start. An editor load that cleared the grid
        // before checking the file would lose it.
        EXPECT_EQ(scene.grid->transform().children().size(), 1U) << name;
        EXPECT_EQ(scene.grid->UsedPositions.size(), 1U) << name;
        EXPECT_TRUE(scene.objects->transform().children().empty()) << name;
        EXPECT_EQ(scene.saves->saveName, "") << name;
    }
}

TEST(SaveGame_Templates, ATypedNameLosesWhatAFileNameCannotHold)
{
    struct Case {
        const char* typed;
        std::string name;
    };
    // Separators are dropped and so are leading dots, which turns "../up" into "up". When nothing
    // remains the name becomes "unnamed".
    const Case cases[] = {
        {"t1", "t1"},
        {" my map\t", "mymap"},
        {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij"},
        {"..", "unnamed"},
        {"../up", "up"},
        {".hidden", "hidden"},
        {"", "unnamed"},
        {"\xC2\xA0\r\n", "unnamed"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\x01z\x7F", "az"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(TypedFileName(test.typed), test.name) << test.typed;
    }
    // 127 letters and a character of two bytes make 129, one more than the limit of 128. The whole
    // character is dropped, since half of it would be broken UTF-8.
    std::string longName(127, 'x');
    longName += "\xC3\xA9";
    EXPECT_EQ(TypedFileName(longName), std::string(127, 'x')) << "cut at a whole character";
}

} // namespace
} // namespace facility
