/*
 * Tests what a room works out about itself: its turn as a right angle, a trigger box around its
 * mesh, and the decals on its floor. Decals come about in two stages, a plan that draws sprites,
 * offsets and scales from a random source, and LayDecals, which places copies of a template in the
 * scene. Scripted draws stand in for chance, so the tests know each number and the order in which
 * it is asked for. The box test needs a render module as well, because the box is measured from
 * the mesh pieces.
 */
#include "game/facility/Rooms.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/ScopedDrawSource.hpp"
#include "engine/core/ScriptedDrawSource.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "game/facility/MapGrid.hpp"
#include "game/facility/RoomDecals.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/unit/game/content/RunningPack.hpp"

namespace facility {
namespace {

// Yaws that are slightly off a right angle come back as that angle, within 0 to 270, so that later
// comparisons with whole angles hold. 89.99 gives 90, where cutting off the fraction would give
// 89, and 359 gives 0 and not 360. A yaw that is nowhere near a right angle, such as 45, is left
// as it is.
TEST(Room_Start, TheTurnIsReadBackAsAWholeRightAngle)
{
    struct Case {
        const char* name;
        float yaw;
        int angle;
    };
    const Case cases[] = {
        {"just short of a quarter", 89.99F, 90}, {"a quarter", 90.0F, 90},
        {"half a quarter stays", 45.0F, 45},     {"lost bits below a whole turn", 359.9996F, 0},
        {"one degree past none", 1.0F, 0},       {"a degree short of none", 359.0F, 0},
        {"past three quarters", 271.0F, 270},    {"just past a half", 180.2F, 180},
        {"a negative quarter", -90.0F, 270},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rooms::NormalisedAngle(c.yaw), c.angle) << c.name;
    }
}

TEST(Room_Start, ARoomTakesItsTurnAndDecalAreaFromItsObject)
{
    test::HeadlessEngine headless;
    GameObject& object = headless.scenes().CreateObject("room2");
    object.transform().SetEulerAngles({0.0F, 270.0F, 0.0F});
    auto& level = object.AddComponent<LevelObject>();
    level.spawnSprites = true;
    // The two extents differ, so a mix-up of x and z would show.
    level.maxSpawnX = 2;
    level.maxSpawnZ = 8;
    auto& rooms = object.AddComponent<Rooms>();
    // The room reads its turn and its decal area during this step, so the object has to be turned
    // and its LevelObject filled before it.
    headless.Step();
    EXPECT_EQ(rooms.angle, 270);
    EXPECT_TRUE(rooms.spawnSprites);
    EXPECT_EQ(rooms.maxSpawnX, 2);
    EXPECT_EQ(rooms.maxSpawnZ, 8);
    // Checks only that the decals are scheduled, not that any are laid.
    EXPECT_TRUE(rooms.IsInvoking("spawnSprite"));
}

TEST(Room_Bounds, TheBoxIsBuiltOnceOnly)
{
    test::HeadlessEngine headless;
    GameObject& object = headless.scenes().CreateObject("room2");
    object.transform().SetPosition({41.0F, 0.0F, 20.5F});
    auto& rooms = object.AddComponent<Rooms>();
    object.transform().SetEulerAngles({0.0F, 90.0F, 0.0F});
    rooms.UpdateBounds();
    ASSERT_NE(rooms.bCollider.Get(), nullptr);
    EXPECT_TRUE(rooms.bCollider->isTrigger()) << "the box never pushes what lies in the room";
    // The box is measured with the room turned back to zero, so the original turn has to be
    // restored afterwards.
    EXPECT_FLOAT_EQ(object.transform().eulerAngles().y, 90.0F) << "the turn is given back";
    rooms.UpdateBounds();
    EXPECT_EQ(object.GetComponents<BoxCollider>().size(), 1U);
    rooms.RemoveBounds();
    // The removal takes effect with the step, after which the handle reads as null.
    headless.Step();
    EXPECT_EQ(rooms.bCollider.Get(), nullptr);
}

TEST(Room_Bounds, TheBoxWrapsTheMeshPiecesOfTheUnturnedRoom)
{
    test::HeadlessEngine headless;
    // Declared before render, which refers to it, so that it is destroyed later.
    NullPlatformService platform{"/tmp"};
    (void)platform.Start({.width = 80, .height = 60});
    RenderModule render(headless.scenes(), platform, std::make_unique<NullRenderService>(), "data");
    headless.engine().AddHooks(render);
    SceneManager& scenes = headless.scenes();
    GameObject& room = scenes.CreateObject("room2");
    room.transform().SetPosition({41.0F, 0.0F, 20.5F});
    // Adds a cube one unit wide, so the scale passed in is also the size of the piece.
    const auto piece = [&](const char* name, Transform& parent, const Vector3& at, const Vector3& size) {
        GameObject& object = scenes.CreateObject(name, &parent);
        object.transform().SetLocalPosition(at);
        object.transform().SetLocalScale(size);
        object.AddComponent<MeshFilter>().mesh = "Cube";
        object.AddComponent<MeshRenderer>();
    };
    GameObject& mesh = scenes.CreateObject("Mesh", &room.transform());
    piece("MeshFloor", mesh.transform(), {0.0F, -0.5F, 0.0F}, {20.0F, 1.0F, 10.0F});
    piece("MeshPillar", mesh.transform(), {5.0F, 2.0F, 0.0F}, {2.0F, 4.0F, 2.0F});
    // Neither a piece of the "Mesh" object nor named as one: left out of the box.
    piece("MeshLamp", room.transform(), {0.0F, 30.0F, 0.0F}, {1.0F, 1.0F, 1.0F});
    // The two lamps lie 30 units above and below the room, so including either would stretch the
    // height far past the expected 4.5.
    piece("Lamp", mesh.transform(), {0.0F, -30.0F, 0.0F}, {1.0F, 1.0F, 1.0F});
    // The quarter turn would swap the width and depth if the box were measured in the world,
    // giving 9 by 18 and not 18 by 9.
    room.transform().SetEulerAngles({0.0F, 90.0F, 0.0F});
    auto& rooms = room.AddComponent<Rooms>();

    rooms.UpdateBounds();
    ASSERT_NE(rooms.bCollider.Get(), nullptr);
    // The floor covers x -10 to 10, y -1 to 0 and z -5 to 5, and the pillar reaches up to y = 4.
    // Together they measure 20 by 5 by 10 with the centre at y = 1.5, and 0.9 of that is 18 by 4.5
    // by 9.
    const Vector3 center = rooms.bCollider->center();
    const Vector3 size = rooms.bCollider->size();
    EXPECT_NEAR(center.x, 0.0F, 1e-4F);
    EXPECT_NEAR(center.y, 1.5F, 1e-4F);
    EXPECT_NEAR(size.x, 18.0F, 1e-4F) << "measured unturned, at 0.9 of the pieces";
    EXPECT_NEAR(size.y, 4.5F, 1e-4F);
    EXPECT_NEAR(size.z, 9.0F, 1e-4F);
    // The engine must drop its hook before render is destroyed at the end of the test.
    headless.engine().RemoveHooks(render);
}

TEST(Room_Decals, DecalsDrawTheirOffsetsWithinTheAreaOfTheirTurn)
{
    // The draws and the expected decals refer to these names by index.
    const std::vector<std::string> sprites = {"blood", "decal2big", "decal1"};
    struct Case {
        const char* name;
        // Shape, turn, and the extents in x and z. In a straight room turned by 90 with extents 2
        // and 6, a single decal may lie at x = -6, which is only possible once the two are
        // swapped.
        DecalArea area;
        // The order is the number of decals, the sprite index for each of them, and then the
        // offsets in x and z. In {2, 0, 0, 1, -6, -2, 5} both sprites come before the first
        // offset. A zero extent still uses up a draw, and a large stain takes one more for its
        // scale.
        std::vector<ScriptedDraw> draws;
        // Sprite index, offsets in x and z, and scale. The scale is 0.3 where none is drawn.
        std::vector<RoomDecal> decals;
    };
    // Every draw checks its bounds, so a script that runs to its end proves the ranges drawn in.
    const Case cases[] = {
        {"one decal in a straight across swaps the extents", {ROOM2, 90, 2, 6}, {1, 0, -6, 1}, {{0, -6, 1, 0.3F}}},
        {"one decal in a straight along keeps them", {ROOM2, 0, 2, 6}, {1, 0, -2, 5}, {{0, -2, 5, 0.3F}}},
        {"two decals keep them whatever the turn",
         {ROOM2, 270, 2, 6},
         {2, 0, 0, 1, -6, -2, 5},
         {{0, 1, -6, 0.3F}, {0, -2, 5, 0.3F}}},
        {"a zero extent gives a zero offset", {ROOM1, 0, 0, 4}, {1, 0, 0, 3}, {{0, 0, 3, 0.3F}}},
        {"a large stain anywhere in the name draws its scale",
         {ROOM1, 0, 4, 4},
         {1, 1, 3, -4, 0.75F},
         {{1, 3, -4, 0.75F}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDrawSource draws{};
        for (const ScriptedDraw& draw : c.draws) {
            draws.Push(draw);
        }
        const std::vector<RoomDecal> decals = PlanRoomDecals(c.area, sprites, draws);
        ASSERT_EQ(decals.size(), c.decals.size());
        for (std::size_t i = 0; i < decals.size(); ++i) {
            EXPECT_EQ(decals[i].sprite, c.decals[i].sprite);
            EXPECT_EQ(decals[i].dx, c.decals[i].dx);
            EXPECT_EQ(decals[i].dz, c.decals[i].dz);
            EXPECT_FLOAT_EQ(decals[i].scale, c.decals[i].scale);
        }
        // A number left over would mean that the plan asked for fewer draws than expected.
        EXPECT_EQ(draws.Remaining(), 0U);
    }
}

TEST(Room_Decals, DecalsAreCopiesOfTheDecalTemplateShowingTheirSprites)
{
    test::HeadlessEngine headless;
    SceneManager& scenes = headless.scenes();
    GameObject& decal = scenes.CreateTemplate("RoomDecal");
    GameObject& picture = scenes.CreateObject("Picture", &decal.transform());
    picture.AddComponent<SpriteRenderer>();
    // The renderer sits on an inactive child, so a search that skips inactive objects would miss
    // it, both in LayDecals and in the check below.
    picture.SetActive(false);
    GameObject& room = scenes.CreateObject("room2");
    room.transform().SetPosition({41.0F, 0.0F, 20.5F});
    auto& rooms = room.AddComponent<Rooms>();
    // No step runs in this test, so shape and extents are set by hand and not taken from a
    // LevelObject.
    rooms.Shape = ROOM2;
    rooms.maxSpawnX = 2;
    rooms.maxSpawnZ = 8;
    const std::vector<std::string> sprites = {"blood", "decal1"};

    // One decal, sprite 1, offset -2 in x and 7 in z, scale 0.6.
    ScriptedDrawSource draws{1, 1, -2, 7, 0.6F};
    // Decals draw from the cosmetic source, apart from the shared one that the room layout draws
    // from.
    const ScopedDrawSource cosmetic(Random::Cosmetic(), draws);
    rooms.LayDecals(sprites, decal);

    const std::vector<GameObject*> laid = scenes.FindGameObjectsWithTag("RoomSprite");
    ASSERT_EQ(laid.size(), 1U);
    EXPECT_EQ(laid[0]->transform().parent(), nullptr) << "at the top of the scene";
    // 41 - 2 = 39 and 20.5 + 7 = 27.5; the small height keeps the decal just above the floor.
    EXPECT_EQ(laid[0]->transform().position(), Vector3(39.0F, 0.05F, 27.5F));
    EXPECT_EQ(laid[0]->transform().localScale(), Vector3(0.6F));
    EXPECT_EQ(laid[0]->GetComponentInChildren<SpriteRenderer>(true)->sprite, "decal1")
        << "a single decal also shows on a switched-off renderer";
}

TEST(Room_Decals, ContentPackPlayShowsThePacksPictureOfTheDecalsName)
{
    test::HeadlessEngine headless;
    // The pack has a picture for "decal1" but none for "blood", so one pass shows the replacement
    // and the other the fallback to the built-in sprite.
    test::RunningPack pack(headless, {"decal1.png"});
    SceneManager& scenes = headless.scenes();
    GameObject& decal = scenes.CreateTemplate("RoomDecal");
    decal.AddComponent<SpriteRenderer>();
    auto& rooms = scenes.CreateObject("room1").AddComponent<Rooms>();
    rooms.Shape = ROOM1;
    const std::vector<std::string> sprites = {"blood", "decal1"};
    for (const std::size_t drawn : {0U, 1U}) {
        ScriptedDrawSource draws{1, static_cast<int>(drawn), 0, 0, 0.6F};
        const ScopedDrawSource cosmetic(Random::Cosmetic(), draws);
        rooms.LayDecals(sprites, decal);
        const std::vector<GameObject*> laid = scenes.FindGameObjectsWithTag("RoomSprite");
        // The decal from the first pass is still there in the second, so the count grows and the
        // newest one is at the back.
        ASSERT_EQ(laid.size(), drawn + 1);
        const SpriteId expected = drawn == 1 ? pack.Pack("decal1") : pack.BuiltIn("blood");
        EXPECT_EQ(laid.back()->GetComponent<SpriteRenderer>()->spriteId(), expected) << sprites[drawn];
    }
}

TEST(Room_Decals, NoSpritesLayNoDecalAndDrawNothing)
{
    ScriptedDrawSource draws{};
    // The script is empty: without sprites not even the number of decals may be drawn.
    EXPECT_TRUE(PlanRoomDecals({ROOM1, 0, 4, 4}, {}, draws).empty());
}

} // namespace
} // namespace facility
