// The player's custom rooms as the game builds them at start-up: every ".rt" file of the data folder's "rooms"
// folder becomes a room below the loader, which survives into the menu and the game, its meshes textured once the
// content registry has its textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ServerTalk.hpp"
#include "game/facility/RoomLoader.hpp"
#include "game/facility/RoomTemplate.hpp"
#include "game/facility/SaveObject.hpp"
#include "game/gameflow/ConsoleController.hpp"
#include "game/gameflow/ConsoleView.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/player/Blink.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/GameAppFixture.hpp"
#include "tests/support/RoomFileWriter.hpp"
#include "tests/support/SaveGameLines.hpp"

namespace facility {
namespace {

namespace fs = std::filesystem;
using test::RoomFileWriter;

// Four corners of a unit square lying at y = 0. The broken-file cases count on there being four,
// which makes 4 the first index out of range.
const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
// Two triangles share the diagonal from corner 0 to corner 2.
const std::vector<std::uint32_t> twoTriangles = {0, 1, 2, 0, 2, 3};

// A room of one floor mesh with that texture name.
RoomFileWriter Floor(std::string textureName)
{
    RoomFileWriter room;
    room.meshes.push_back(RoomFileWriter::Mesh("floor", square, twoTriangles, std::move(textureName)));
    return room;
}

// Puts room files into the data folder, starts the game and looks up what was built from them. The
// rooms are read at start-up, so a test has to write its files before it calls StartToMenu or
// starts a game.
class Scenario_CustomRooms : public test::GameAppFixture {
protected:
    // The game test holds the entities off the player.
    void TearDown() override { Health::notarget = false; }

    [[nodiscard]] fs::path Rooms() const { return data.path() / "rooms"; }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // Creating a folder that is already there does nothing, so several files can be written
        // one after another.
        fs::create_directories(Rooms());
        // Binary mode keeps the bytes from being changed as line ends on some platforms. The
        // stream is a temporary, so the file is flushed and closed by the end of the statement.
        std::ofstream(Rooms() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void CopyFixture(const std::string& name) const
    {
        fs::create_directories(Rooms());
        // The copy throws when the target already exists, so a fixture can be copied once per
        // test.
        fs::copy_file(test::SourcePath("tests/fixtures/rooms/" + name), Rooms() / name);
    }

    // Starts the game and runs it to the menu; a game that does not get there fails the test.
    void StartToMenu()
    {
        Start(HeadlessSettings());
        ASSERT_FALSE(HasFatalFailure());
        // Gives the start-up 60 frames to reach the menu scene.
        ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 60));
    }

    [[nodiscard]] RoomLoader& Loader() const
    {
        const std::vector<RoomLoader*> loaders = app->engine().scenes().FindObjectsOfType<RoomLoader>(true);
        // Checked at each lookup, so a second loader left over from a scene change would also be
        // noticed here.
        EXPECT_EQ(loaders.size(), 1U);
        return *loaders.front();
    }
    [[nodiscard]] std::vector<std::string> RoomNames() const
    {
        std::vector<std::string> names;
        for (const Handle<GameObject>& room : Loader().rooms) {
            // A handle turns empty when its object is destroyed, so a lost room shows up by a
            // marker in the comparison.
            names.push_back(room ? room->name() : "<gone>");
        }
        return names;
    }
    [[nodiscard]] static std::vector<std::string> ChildNames(const GameObject& room)
    {
        std::vector<std::string> names;
        // The names keep the order of the children, which the tests compare as well.
        for (int i = 0; i < room.transform().childCount(); ++i) {
            names.push_back(room.transform().GetChild(i)->gameObject().name());
        }
        return names;
    }
    [[nodiscard]] static GameObject& Child(const GameObject& room, const std::string& name)
    {
        Transform* child = room.transform().Find(name);
        EXPECT_NE(child, nullptr) << name;
        return child->gameObject();
    }

    [[nodiscard]] RenderModule& Render() { return scenes().services().Get<RenderModule>(); }
    // The main texture a mesh of the room is drawn with, and the one of a material asset.
    [[nodiscard]] TextureId DrawnTexture(const GameObject& room, const std::string& mesh)
    {
        // Compared with MaterialTexture by id: both come from the same render scene, so equal ids
        // mean that the mesh is drawn with the very texture of the named material.
        return Child(room, mesh).GetComponent<MeshRenderer>()->sharedMaterial().mainTexture.texture;
    }
    [[nodiscard]] TextureId MaterialTexture(const std::string& material)
    {
        return Render().scene().FindMaterial(Render().assets().NamedMaterial(material))->mainTexture.texture;
    }

    // As a member it is in place before a test starts the game, so the lines written while the
    // rooms are built are captured.
    ScopedLogCapture log;
};

// A line of that level holds the text.
bool Logged(const CaptureLogSink& sink, LogLevel level, std::string_view part)
{
    const std::vector<LogLine> lines = sink.Lines();
    // The level and the text must match on the same line, and a part of the text is enough.
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(part) != std::string::npos;
    });
}

std::size_t CountLines(const CaptureLogSink& sink, std::string_view text)
{
    std::size_t count = 0;
    for (const LogLine& line : sink.Lines()) {
        // The whole line has to be equal here, unlike in Logged, so that the count is not raised
        // by longer lines with the same words.
        count += line.text == text ? 1 : 0;
    }
    return count;
}

TEST_F(Scenario_CustomRooms, AnEmptyStartBuildsNoRoomAndTheMenuLoads)
{
    StartToMenu();
    EXPECT_TRUE(fs::is_directory(Rooms())) << "the rooms folder is made";
    const RoomLoader& loader = Loader();
    EXPECT_TRUE(loader.pathes.empty());
    EXPECT_TRUE(loader.rooms.empty());
    // The loader lives in the persistent scene, which is what carries it through the change to the
    // menu.
    EXPECT_EQ(loader.gameObject().scene().kind(), Scene::Kind::Persistent);
    EXPECT_FALSE(log.sink().Contains("Room Loaded succesfully"));
}

TEST_F(Scenario_CustomRooms, EveryRoomFileIsARoomNamedAfterItAndOtherFilesAreIgnored)
{
    RoomFileWriter badMagic;
    badMagic.magic = "TR";
    // Written before the file that sorts ahead of it, so the expected order has to come from
    // sorting and not from the order of writing.
    Write("b.rt.rt", RoomFileWriter().Bytes());
    Write("a-bad-magic.rt", badMagic.Bytes());
    Write("notes.txt", RoomFileWriter().Bytes());
    Write("upper.RT", RoomFileWriter().Bytes());
    Write("c.rtx", RoomFileWriter().Bytes());
    StartToMenu();

    const RoomLoader& loader = Loader();
    EXPECT_EQ(loader.pathes,
              (std::vector<std::string>{(Rooms() / "a-bad-magic.rt").string(), (Rooms() / "b.rt.rt").string()}))
        << "only names ending in \".rt\", in letter case, sorted";
    EXPECT_EQ(RoomNames(), (std::vector<std::string>{"a-bad-magic", "b"})) << "every \".rt\" leaves the name";
    for (const Handle<GameObject>& room : loader.rooms) {
        ASSERT_TRUE(room);
        EXPECT_EQ(room->transform().parent(), &loader.transform());
        // A room stands at the origin, so coordinates in its file are also world coordinates.
        EXPECT_EQ(room->transform().position(), Vector3(0.0F));
        EXPECT_EQ(room->transform().childCount(), 0) << room->name();
        ASSERT_NE(room->GetComponent<RoomTemplate>(), nullptr);
        EXPECT_TRUE(room->GetComponent<RoomTemplate>()->objects.empty());
    }
    EXPECT_EQ(CountLines(log.sink(), "Room Save version: 1"), 1U) << "a bad magic ends the reading before it";
    EXPECT_EQ(CountLines(log.sink(), "Room Loaded succesfully"), 2U) << "a bad magic is still logged as loaded";
}

TEST_F(Scenario_CustomRooms, TheSmallRoomStandsAtItsCoordinatesTexturedFromTheBuiltInMaterials)
{
    CopyFixture("small-room.rt");
    StartToMenu();
    ASSERT_EQ(RoomNames(), (std::vector<std::string>{"small-room"}));
    const GameObject& room = *Loader().rooms.front();
    EXPECT_EQ(ChildNames(room),
              (std::vector<std::string>{"ROOMMESH0", "ROOMMESH1", "ROOMMESH2", "crate1", "spot", "Trigger(entry)",
                                        "Tool(timer)", "Tool(multi)", "Tool(blink)", "Tool(teleport)"}))
        << "\"OBJ\" meshes by their id, the others by their place among all meshes";
    // There are ten children but seven objects: the three ROOMMESH children have a SaveObject too,
    // yet are not in the template's list. The list goes by ObjectID, which can differ from the
    // name of the child, as with "chain" and "move".
    std::vector<std::string> ids;
    for (const Handle<SaveObject>& object : room.GetComponent<RoomTemplate>()->objects) {
        ids.push_back(object->ObjectID);
        EXPECT_EQ(object->rt.Get(), room.GetComponent<RoomTemplate>());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"crate1", "spot", "door", "chain", "multi", "blink", "move"}));

    const GameObject& crate = Child(room, "crate1");
    EXPECT_NEAR(crate.transform().position().x, 2.0F, 0.001F);
    // The height is given ten times the tolerance of x and z, because physics has settled the
    // crate by now.
    EXPECT_NEAR(crate.transform().position().y, 0.0F, 0.01F) << "its body rests on the floor";
    EXPECT_NEAR(crate.transform().position().z, 2.0F, 0.001F);
    // The crate moves as a body and has a convex collider, while the floor below keeps its own
    // triangles.
    EXPECT_TRUE(crate.GetComponent<MeshCollider>()->convex());
    EXPECT_EQ(crate.GetComponent<SaveObject>()->type, "OBJECT");
    EXPECT_EQ(crate.GetComponent<SaveObject>()->settings, (std::vector<std::string>{"crate", "true"}));
    const GameObject& floor = Child(room, "ROOMMESH0");
    EXPECT_FALSE(floor.GetComponent<MeshCollider>()->convex());
    EXPECT_EQ(floor.GetComponent<SaveObject>()->type, "ROOMMESH");
    // 36 indices are 12 triangles, which with the 8 vertices checked below make a box. Its upper
    // bound is at y = 0, so the walking surface is level with the origin.
    EXPECT_EQ(floor.GetComponent<MeshCollider>()->mesh().subMeshes.front().size(), 36U);
    const MeshData* drawn = Child(room, "ROOMMESH0").GetComponent<MeshFilter>()->meshData();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->vertices.size(), 8U);
    EXPECT_EQ(drawn->uv.size(), 8U);
    EXPECT_EQ(drawn->bounds.max, Vector3(8, 0, 8));
    const GameObject& trigger = Child(room, "Trigger(entry)");
    EXPECT_EQ(trigger.transform().position(), Vector3(4, 1, 4));
    EXPECT_EQ(trigger.transform().localScale(), Vector3(2, 2, 2));
    // The second setting is "chain", the ID of one of the objects listed above; this is the link
    // that the test in the running game follows.
    EXPECT_EQ(trigger.GetComponent<SaveObject>()->settings, (std::vector<std::string>{"entry", "chain", "", ""}));

    // Each mesh is drawn with a diffuse material of its own, textured once the registry started.
    const Material& floorMaterial = Child(room, "ROOMMESH0").GetComponent<MeshRenderer>()->sharedMaterial();
    const Material& wallMaterial = Child(room, "ROOMMESH1").GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(floorMaterial.shader, "Mobile/Diffuse");
    // The addresses are compared, since a material shared by two meshes would give both the
    // texture assigned last.
    EXPECT_NE(&floorMaterial, &wallMaterial);
    EXPECT_EQ(DrawnTexture(room, "ROOMMESH0"), MaterialTexture("lcz_floor"));
    EXPECT_EQ(DrawnTexture(room, "ROOMMESH1"), MaterialTexture("lcz_wall"));
    EXPECT_EQ(DrawnTexture(room, "crate1"), MaterialTexture("crate"));
    // Two empty ids would be equal too, so this makes sure that the comparison above was about a
    // real texture.
    EXPECT_FALSE(DrawnTexture(room, "crate1").IsEmpty());
    EXPECT_TRUE(log.sink().Contains("Room Save version: 1"));
    EXPECT_TRUE(log.sink().Contains("Room Loaded succesfully"));
}

TEST_F(Scenario_CustomRooms, AMeshTakesTheLastMatchingBuiltInTextureOrWithAPackTheFirstPackPictureOfItsStem)
{
    // The four meshes become ROOMMESH0 to ROOMMESH3 in the order they are added: "concrete",
    // "marble.jpg", "floor_tile_white.jpg" and "floor_concrete.jpg".
    RoomFileWriter room = Floor("concrete");
    room.meshes.push_back(RoomFileWriter::Mesh("floor", square, twoTriangles, "marble.jpg"));
    room.meshes.push_back(RoomFileWriter::Mesh("floor", square, twoTriangles, "floor_tile_white.jpg"));
    room.meshes.push_back(RoomFileWriter::Mesh("floor", square, twoTriangles, "floor_concrete.jpg"));
    Write("textures.rt", room.Bytes());
    StartToMenu();
    const GameObject& built = *Loader().rooms.front();
    EXPECT_EQ(DrawnTexture(built, "ROOMMESH0"), MaterialTexture("lcz_wall"))
        << "\"floor_concrete.jpg\" and \"wall_concrete.jpg\" both hold \"concrete\": the later one wins";
    EXPECT_TRUE(DrawnTexture(built, "ROOMMESH1").IsEmpty()) << "no entry names marble";
    EXPECT_TRUE(DrawnTexture(built, "ROOMMESH2").IsEmpty()) << "the entry lists no material";

    // A pack's pictures in place of the built-in content: the first whose name holds the part before the first ".".
    LoadFiles& registry = *LoadFiles::instance;
    // Adds a picture to the pack under that name. It is a single pixel of four bytes, since only
    // its id is compared.
    const auto picture = [&](const std::string& name) {
        Image image{.name = name, .width = 1, .height = 1, .pixels = std::vector<std::uint8_t>(4, 255)};
        const TextureId texture = *Render().scene().CreateTexture(std::move(image));
        registry.SelectedMod.textures.push_back({name, texture, 1, 1});
        return texture;
    };
    // Makes the assignment below draw on the pack's pictures in place of the built-in materials.
    registry.original = false;
    // The order of the two matters: both names hold "floor_concrete", and the first one added wins
    // even though the second is the exact name.
    const TextureId dirty = picture("floor_concrete_dirty");
    picture("floor_concrete");
    registry.AssignTextures();
    EXPECT_EQ(DrawnTexture(built, "ROOMMESH3"), dirty);
    EXPECT_EQ(DrawnTexture(built, "ROOMMESH0"), dirty) << "\"concrete\" is in its name too";
    EXPECT_TRUE(DrawnTexture(built, "ROOMMESH1").IsEmpty()) << "no pack picture holds \"marble\"";
}

TEST_F(Scenario_CustomRooms, ABrokenFileIsLoggedAndLeftOutWhileTheNextFilesAndTheMenuLoad)
{
    struct Case {
        const char* file;
        RoomFileWriter room;
        std::size_t cut;
        const char* logged; // part of the error line; empty when the room is built
    };
    // The cases start from a sound room and spoil one thing each, so the error that is logged
    // belongs to that one change.
    RoomFileWriter truncated = Floor("floor_concrete.jpg");
    truncated.entities.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "BLINKTOOL", "blink", {"blink", "100"}});
    RoomFileWriter outOfRange = Floor("floor_concrete.jpg");
    // Three indices keep the count a multiple of 3, so it is the 4 that is refused: four vertices
    // allow 0 to 3.
    outOfRange.meshes[0].indices = {0, 1, 4};
    outOfRange.meshes[0].indexCount = 3;
    RoomFileWriter notTriangles = Floor("floor_concrete.jpg");
    // Both indices are in range, which leaves their number as the only fault.
    notTriangles.meshes[0].indices = {0, 1};
    notTriangles.meshes[0].indexCount = 2;
    RoomFileWriter tooMany = Floor("floor_concrete.jpg");
    // The count claims a hundred million vertices while the file holds four, so the reader has to
    // measure it against the remaining data before relying on it.
    tooMany.meshes[0].vertexCount = 100000000;
    RoomFileWriter unknownType = Floor("floor_concrete.jpg");
    // The unknown entity is followed by a known one, which shows that the reader steps over the
    // first and goes on at the right place.
    unknownType.entities.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "TRANSPARENTWALL", "wall", {"wall"}});
    unknownType.entities.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "BLINKTOOL", "blink", {"blink", "100"}});
    RoomFileWriter noLabel = Floor("floor_concrete.jpg");
    noLabel.entities.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "BLINKTOOL", "blink", {}});
    RoomFileWriter noDoorNumber = Floor("floor_concrete.jpg");
    // The label is parameter 0 and is present, so the reading gets one step further than in the
    // case before and misses parameter 1.
    noDoorNumber.entities.push_back({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "DOORGENERATOR", "door", {"door"}});
    // The leading digits fix the order of loading, since the files are sorted by name. With the
    // good file last, its room stands only if the broken ones before it did not stop the loader.
    const Case cases[] = {
        {"1-truncated.rt", truncated, 3, "unexpected end of data"},
        {"2-index-out-of-range.rt", outOfRange, 0, "is not below the vertex count 4"},
        {"3-not-triangles.rt", notTriangles, 0, "is not a multiple of 3"},
        {"4-count-larger-than-the-file.rt", tooMany, 0, "do not fit"},
        {"5-unknown-type.rt", unknownType, 0, ""},
        {"6-tool-without-label.rt", noLabel, 0, "lacks the parameter 0"},
        {"7-door-without-number.rt", noDoorNumber, 0, "lacks the parameter 1"},
        {"8-good.rt", Floor("floor_concrete.jpg"), 0, ""},
    };
    for (const Case& c : cases) {
        Write(c.file, c.room.Bytes(c.cut));
    }
    StartToMenu();
    app->Step();

    std::vector<std::string> built;
    for (const Case& c : cases) {
        const std::string name = fs::path(c.file).stem().string();
        const bool standing = scenes().Find("RoomLoader/" + name) != nullptr;
        // An empty error text marks a file whose room is expected to stand; the others must be
        // absent and logged.
        EXPECT_EQ(standing, *c.logged == '\0') << c.file;
        if (*c.logged != '\0') {
            const std::string line = "The custom room " + (Rooms() / c.file).string() + " is left out: ";
            EXPECT_TRUE(Logged(log.sink(), LogLevel::Error, line)) << c.file;
            EXPECT_TRUE(Logged(log.sink(), LogLevel::Error, c.logged)) << c.file;
        } else {
            built.push_back(name);
        }
    }
    // The names were gathered in the order of the cases, which is also the sorted order of the
    // files, so the lists can be compared directly.
    EXPECT_EQ(RoomNames(), built);
    const GameObject& skipped = *scenes().Find("RoomLoader/5-unknown-type");
    EXPECT_EQ(ChildNames(skipped), (std::vector<std::string>{"ROOMMESH0", "Tool(blink)"}));
    EXPECT_TRUE(Logged(log.sink(), LogLevel::Warning, "entity 0 of type \"TRANSPARENTWALL\""));
}

TEST_F(Scenario_CustomRooms, ThePackChangeOfTheMenuKeepsTheRoomsAndAPackStartOfTheModBrowserDestroysThem)
{
    CopyFixture("small-room.rt");
    StartToMenu();
    // Handles are kept because both objects are destroyed at the end, and a handle can still be
    // asked about that where a reference could not.
    const Handle<RoomLoader> loader = &Loader();
    const Handle<GameObject> room = loader->rooms.front();
    // Blanks the texture, so that finding it again later proves a new assignment.
    Child(*room, "ROOMMESH0").GetComponent<MeshRenderer>()->sharedMaterial().mainTexture = {};

    // The menu's pack change starts again from the first scene, whose new loader makes way for the surviving one.
    scenes().FindObjectOfType<GameStart>(true)->ModsChange(scenes().CreateObject("original"));
    // The menu is still the active scene right after the call. Waiting for the menu at once would
    // succeed before anything had been reloaded, so the first scene has to be seen in between.
    ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "GameStart"; }, 5));
    ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 60));
    EXPECT_EQ(&Loader(), loader.Get());
    EXPECT_TRUE(room);
    EXPECT_EQ(loader->rooms.size(), 1U);
    // Still one line after two passes through the first scene: the room was kept and not read a
    // second time.
    EXPECT_EQ(CountLines(log.sink(), "Room Loaded succesfully"), 1U);
    EXPECT_EQ(DrawnTexture(*room, "ROOMMESH0"), MaterialTexture("lcz_floor")) << "textured again by the new registry";

    auto& browser = scenes().CreateObject("ServerTalk").AddComponent<ServerTalk>();
    browser.RunMod(scenes().CreateObject("original"));
    // The destruction is checked after a frame has run.
    app->Step();
    EXPECT_FALSE(loader);
    EXPECT_FALSE(room);
}

TEST_F(Scenario_CustomRooms, InAGameTheRoomStandsTexturedItsFloorHoldsThePlayerAndItsTriggerRunsTheChain)
{
    CopyFixture("small-room.rt");
    StartNewGameUntilPlay();
    ASSERT_FALSE(HasFatalFailure());
    Health::notarget = true;
    // The lookup goes by path from the loader, so it also shows that the room is still its child
    // in the game.
    const GameObject* room = scenes().Find("RoomLoader/small-room");
    ASSERT_NE(room, nullptr) << "the room stands in the game scene";
    EXPECT_EQ(DrawnTexture(*room, "ROOMMESH0"), MaterialTexture("lcz_floor"));

    auto* view = scenes().FindObjectOfType<ConsoleView>(true);
    ASSERT_NE(view, nullptr);
    // Runs the command directly, without typing it into the panel. The spot lies on the room's
    // floor but outside the trigger, so the chain does not start yet.
    EXPECT_TRUE(view->console().runCommandString("tele 1 1 6"));
    RunFor(1.0);
    const GameObject* player = scenes().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 standing = player->transform().position();
    EXPECT_NEAR(standing.x, 1.0F, 0.1F);
    EXPECT_NEAR(standing.z, 6.0F, 0.1F);
    EXPECT_GT(standing.y, 0.0F) << "the room's floor holds the player";
    // The floor's surface is at 0, so a player who fell through would be below it, and one left
    // hanging high up would be above this limit.
    EXPECT_LT(standing.y, 1.5F);

    // Into the trigger: 1.5 s later its timer runs the multi-tool, which blinks and moves the crate to the spot.
    const Blink* blink = scenes().FindObjectOfType<Blink>();
    ASSERT_NE(blink, nullptr);
    const Transform& crate = Child(*room, "crate1").transform();
    // The centre of the trigger, whose size of 2 makes it reach from 3 to 5 in x and z; the first
    // stop at x = 1 was clear of it.
    EXPECT_TRUE(view->console().runCommandString("tele 4 1 4"));
    const double entered = app->engine().time().time();
    // 200 frames of 0.02 s are 4 s, well beyond the 1.5 s the timer takes.
    ASSERT_TRUE(RunUntil([&] { return blink->blscreentime; }, 200));
    EXPECT_NEAR(app->engine().time().time() - entered, 1.5, 0.1);
    // The crate began at x = 2 and z = 2. It is checked without a further wait, so it must have
    // moved by the frame in which the blink shows.
    EXPECT_NEAR(crate.position().x, 6.0F, 0.1F);
    EXPECT_NEAR(crate.position().z, 6.0F, 0.1F);
}

} // namespace
} // namespace facility
