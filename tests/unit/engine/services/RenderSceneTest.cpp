/*
 * Exercises the render scene without a graphics device. Small helpers build a cube and placement
 * matrices, and the tests feed these into a scene, either one they make themselves or the one
 * owned by a null render service. Entries are created through ids and edited in place through the
 * Find calls. Visibility is a result of the render phase, so tests that change a camera, renderer
 * or mesh must render before asking IsVisible. The asset tests read real files through paths
 * relative to the working directory, and the last test checks the camera projection maths on its
 * own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/services/render/CameraMath.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderAssets.hpp"
#include "engine/services/render/ShaderNames.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// A mesh with eight corners but only three triangles, split over two submeshes. That is enough for
// bounds and validation, and it leaves bounds, normals and uvs unset so that the scene has to cope
// with them missing.
MeshData UnitCube()
{
    MeshData mesh;
    mesh.name = "cube";
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on x, y and z. For example i = 5 is binary 101,
        // which gives (0.5, -0.5, 0.5).
        mesh.vertices.push_back({(i & 1) ? 0.5F : -0.5F, (i & 2) ? 0.5F : -0.5F, (i & 4) ? 0.5F : -0.5F});
    }
    // The first submesh covers the face at z = -0.5 with two triangles, the second half of the
    // face at z = 0.5. Valid indices run from 0 to 7.
    mesh.subMeshes = {{0, 1, 2, 1, 3, 2}, {4, 5, 6}};
    return mesh;
}

Matrix4 At(const Vector3& position) { return glm::translate(Matrix4(1.0F), position); }

Matrix4 Placed(const Vector3& position, const Quaternion& rotation)
{
    // The rotation is applied to a point first and the translation after it, so the object turns
    // about its own origin and not about the world's.
    return glm::translate(Matrix4(1.0F), position) * glm::mat4_cast(rotation);
}

TEST(Render_Scene, MeshesAreValidatedAndKeepTheirArrays)
{
    RenderScene scene;
    Result<MeshId> cube = scene.CreateMesh(UnitCube());
    ASSERT_TRUE(cube.ok()) << cube.error();
    const MeshData* stored = scene.FindMesh(*cube);
    ASSERT_NE(stored, nullptr);
    // UnitCube never fills in bounds, so these come from CreateMesh. Extents are half sizes:
    // corners at -0.5 and 0.5 give 0.5.
    EXPECT_EQ(stored->bounds.Extents(), Vector3(0.5F));
    EXPECT_EQ(stored->GetTriangles(1).size(), 3U);
    // Asking for a submesh that does not exist yields an empty list, not a failure.
    EXPECT_TRUE(stored->GetTriangles(2).empty());

    // One way to break a valid mesh. The lambdas capture nothing, which is what lets them convert
    // to a plain function pointer.
    struct Case {
        const char* name;
        void (*spoil)(MeshData&);
    };
    // Each entry breaks a single rule: index 8 with eight vertices, a submesh of two indices,
    // three normals for eight vertices, and nine uvs for eight vertices.
    const Case cases[] = {
        {"index past the last vertex", [](MeshData& m) { m.subMeshes[0][2] = 8; }},
        {"a broken triangle", [](MeshData& m) { m.subMeshes[1].pop_back(); }},
        {"normals of another length", [](MeshData& m) { m.normals.resize(3); }},
        {"uvs of another length", [](MeshData& m) { m.uv.resize(9); }},
    };
    for (const Case& c : cases) {
        // A fresh cube per case keeps an earlier defect from causing the rejection of a later one.
        MeshData bad = UnitCube();
        c.spoil(bad);
        EXPECT_FALSE(scene.CreateMesh(bad).ok()) << c.name;
        EXPECT_FALSE(scene.UpdateMesh(*cube, bad).ok()) << c.name;
    }

    // Read after the rejected updates, so the rise below can come only from the update that
    // succeeded.
    const std::uint64_t before = scene.Revision(*cube);
    ASSERT_TRUE(scene.UpdateMesh(*cube, UnitCube()).ok());
    EXPECT_GT(scene.Revision(*cube), before);
}

TEST(Render_Scene, DestroyedIdsStayDeadWhenTheirSlotIsReused)
{
    RenderScene scene;
    const CameraId first = scene.CreateCamera();
    scene.DestroyCamera(first);
    const CameraId second = scene.CreateCamera();
    // Both ids share a slot index, yet the old one must find nothing and the new one its camera.
    // An index alone therefore cannot identify an entry, and code that compares or stores only the
    // index would confuse the two.
    EXPECT_EQ(first.index, second.index);
    EXPECT_EQ(scene.FindCamera(first), nullptr);
    EXPECT_NE(scene.FindCamera(second), nullptr);
    // A default id refers to no entry, even though a camera is alive at this point.
    EXPECT_EQ(scene.FindCamera(CameraId{}), nullptr);
}

// A level's worth of renderers: each keeps its entry however many are made after it, and a freed slot is taken
// again in its place in the order renderers are visited.
TEST(Render_Scene, ManyRenderersKeepTheirEntriesAndTheirOrder)
{
    RenderScene scene;
    std::vector<RendererId> ids;
    for (int i = 0; i < 1000; ++i) {
        RendererState state;
        // The x translation serves as a tag that tells the renderers apart. Matrices are stored by
        // column, so column 3 holds the position.
        state.worldMatrix[3].x = static_cast<float>(i);
        ids.push_back(scene.CreateRenderer(state));
    }
    // Frees 0, 3, 6 and so on up to 999, which is 334 renderers, and leaves 666 alive.
    for (int i = 0; i < 1000; i += 3) {
        scene.DestroyRenderer(ids[static_cast<std::size_t>(i)]);
    }
    RendererState again;
    again.worldMatrix[3].x = -1.0F;
    const RendererId reused = scene.CreateRenderer(again);

    std::vector<float> visited;
    scene.ForEachRenderer([&](RendererId id, const RendererState& state) {
        visited.push_back(state.worldMatrix[3].x);
        // Compares addresses: the callback must receive the stored entry itself, the same one that
        // FindRenderer returns, and not a copy.
        EXPECT_EQ(scene.FindRenderer(id), &state);
    });
    // Rebuilds the expected order from slot positions: the 666 survivors in creation order, plus
    // -1 at the place of the freed slot that was reused. The index is looked up instead of
    // assumed, so this list does not depend on which free slot is taken first. It should end with
    // 667 entries.
    std::vector<float> expected;
    for (int i = 0; i < 1000; ++i) {
        if (i % 3 != 0) {
            expected.push_back(static_cast<float>(i));
        } else if (ids[static_cast<std::size_t>(i)].index == reused.index) {
            expected.push_back(-1.0F);
        }
    }
    EXPECT_EQ(visited, expected);
    // 998 leaves a remainder of 2 when divided by 3, so this renderer survived and must still hold
    // its own tag.
    EXPECT_EQ(scene.FindRenderer(ids[998])->worldMatrix[3].x, 998.0F);
    EXPECT_EQ(scene.FindRenderer(ids[0]), nullptr);
    EXPECT_EQ(scene.FindRenderer(ids[999]), nullptr) << "its slot was taken again";
    EXPECT_EQ(scene.FindRenderer(reused)->worldMatrix[3].x, -1.0F);
}

TEST(Render_Scene, MaterialsComeFromKnownShadersAndCopiesAreIndependent)
{
    RenderScene scene;
    EXPECT_FALSE(scene.CreateMaterial("No/Such Shader").ok());
    Result<MaterialId> shared = scene.CreateMaterial(ShaderNames::diffuse);
    ASSERT_TRUE(shared.ok());
    // FindMaterial gives access to the stored material, so these edits change the shared one
    // directly. They have to come before the copy for the copy to inherit them.
    scene.FindMaterial(*shared)->color = {1, 0, 0, 1};
    scene.FindMaterial(*shared)->SetFloat(intensityProperty, 2.0F);

    const MaterialId own = scene.CopyMaterial(*shared);
    scene.FindMaterial(own)->color = {0, 1, 0, 1};
    // Recolouring the copy must leave the original red, while the shader and the intensity of 2
    // set before copying carry over.
    EXPECT_EQ(scene.FindMaterial(*shared)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(scene.FindMaterial(own)->shader, ShaderNames::diffuse);
    EXPECT_EQ(scene.FindMaterial(own)->GetFloat(intensityProperty), 2.0F);

    const Result<TextureId> texture = scene.CreateTexture({"wall", 1, 1, {9, 9, 9, 255}});
    ASSERT_TRUE(texture.ok());
    // Setting the main texture by its property name must land in the mainTexture field, not in a
    // separate entry beside it.
    scene.FindMaterial(own)->SetTexture("_MainTex", {*texture, {}});
    EXPECT_EQ(scene.FindMaterial(own)->mainTexture.texture, *texture);
    // A 2 by 2 texture needs 16 bytes at four per pixel. Only four are given, so creation is
    // refused.
    EXPECT_FALSE(scene.CreateTexture({"short", 2, 2, {1, 2, 3, 4}}).ok());
}

TEST(Render_Scene, CamerasDrawByDepthAndFrustumOnlyCamerasNever)
{
    RenderScene scene;
    const CameraId late = scene.CreateCamera({.depth = 5});
    const CameraId early = scene.CreateCamera({.depth = -1});
    const CameraId tie = scene.CreateCamera({.depth = 5});
    const CameraId off = scene.CreateCamera({.enabled = false});
    const CameraId probe = scene.CreateCamera({.frustumOnly = true});
    (void)off;
    (void)probe;
    // Lower depth draws first, and the two cameras at depth 5 keep their creation order. The
    // disabled and the frustum-only camera are left out altogether.
    const std::vector<CameraId> expected{early, late, tie};
    EXPECT_EQ(scene.CamerasInDrawOrder(), expected);
}

// A camera at the origin looking along +z, a box in front of it and boxes behind, beside and past the far plane.
TEST(Render_Visibility, RenderersAreVisibleInsideTheFrustumOfACameraThatDrew)
{
    NullRenderService renderer;
    RenderScene& scene = renderer.Scene();
    // The aspect ratio of 800 to 600 widens the view sideways, and the expected results at the
    // left edge depend on it.
    scene.SetScreenSize(800, 600);
    const MeshId cube = *scene.CreateMesh(UnitCube());
    const CameraId camera = scene.CreateCamera({.fieldOfView = 60, .nearClipPlane = 0.3F, .farClipPlane = 50});

    struct Case {
        const char* name;
        Vector3 position;
        bool visible;
    };
    // The field of view is vertical. At z = 10 half the height is 10 * tan(30°), about 5.8, and
    // half the width is 4/3 of that, about 7.7. The box at x = -8 spans -8.5 to -7.5 and so
    // crosses the edge. The box at z = 50.4 starts at 49.9, just inside the far plane at 50.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far to the right", {30, 0, 10}, false},
        {"crossing the left edge", {-8.0F, 0, 10}, true},
        {"past the far plane", {0, 0, 60}, false},
        {"straddling the far plane", {0, 0, 50.4F}, true},
    };
    std::vector<RendererId> ids;
    for (const Case& c : cases) {
        ids.push_back(scene.CreateRenderer({.worldMatrix = At(c.position), .mesh = cube}));
    }
    // Visibility is worked out here for the whole scene, so the renderers must exist before this
    // call.
    renderer.Render();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(scene.IsVisible(ids[i]), cases[i].visible) << cases[i].name;
    }

    // Turned round, the camera sees only what was behind it.
    scene.FindCamera(camera)->worldMatrix = Placed(Vec3::zero, Euler(0, 180, 0));
    // The new camera matrix takes effect on visibility only through another render phase.
    renderer.Render();
    EXPECT_FALSE(scene.IsVisible(ids[0]));
    EXPECT_TRUE(scene.IsVisible(ids[1]));
}

TEST(Render_Visibility, OnlyCamerasThatDrewCountAndOverridesWin)
{
    NullRenderService renderer;
    RenderScene& scene = renderer.Scene();
    const MeshId cube = *scene.CreateMesh(UnitCube());
    const RendererId box = scene.CreateRenderer({.worldMatrix = At({0, 0, 10}), .mesh = cube});
    const CameraId monitor = scene.CreateCamera({.enabled = false});
    const CameraId probe = scene.CreateCamera({.frustumOnly = true});
    (void)probe;

    renderer.Render();
    EXPECT_FALSE(scene.IsVisible(box)) << "a disabled camera and a frustum-only camera do not count";

    // The monitor is disabled, so Render alone would skip it. Drawing it by hand counts towards
    // the next phase and is used up by it, which is why the second Render below hides the box
    // again.
    renderer.RenderCamera(monitor);
    renderer.Render();
    EXPECT_TRUE(scene.IsVisible(box)) << "a camera drawn by hand since the last phase counts";
    renderer.Render();
    EXPECT_FALSE(scene.IsVisible(box)) << "and only once";

    // With the monitor enabled it draws in each phase from here on, so the box's own switch is the
    // sole reason it stays invisible.
    scene.FindCamera(monitor)->enabled = true;
    scene.FindRenderer(box)->enabled = false;
    renderer.Render();
    EXPECT_FALSE(scene.IsVisible(box)) << "a disabled renderer is never visible";

    // The box is still disabled here, so the override beats the enabled flag as well as the
    // frustum.
    scene.FindRenderer(box)->visibilityOverride = VisibilityOverride::ForceVisible;
    renderer.Render();
    EXPECT_TRUE(scene.IsVisible(box));
    // Enabled and straight ahead of a drawing camera, the box would be visible by all other rules,
    // so this isolates ForceHidden.
    scene.FindRenderer(box)->enabled = true;
    scene.FindRenderer(box)->visibilityOverride = VisibilityOverride::ForceHidden;
    renderer.Render();
    EXPECT_FALSE(scene.IsVisible(box));
}

// A camera at the origin looking along +z stands still while the renderers change, one step after another: each
// change shows at the next render phase, whether it reached the renderer's entry or only the mesh it draws.
TEST(Render_Visibility, ChangesSeenByAStillCameraShowAtTheNextPhase)
{
    NullRenderService renderer;
    RenderScene& scene = renderer.Scene();
    const MeshId cube = *scene.CreateMesh(UnitCube());
    // A mesh of its own, so that enlarging it later cannot affect the two renderers that share the
    // other cube.
    const MeshId growing = *scene.CreateMesh(UnitCube());
    scene.CreateCamera({.fieldOfView = 60, .nearClipPlane = 0.3F, .farClipPlane = 50});
    const RendererId behind = scene.CreateRenderer({.worldMatrix = At({0, 0, -10}), .mesh = cube});
    const RendererId ahead = scene.CreateRenderer({.worldMatrix = At({0, 0, 10}), .mesh = cube});
    const RendererId aside = scene.CreateRenderer({.worldMatrix = At({30, 0, 10}), .mesh = growing});

    // A change and the visibility expected after it. Steps build on each other, so reordering or
    // removing one alters what the later ones should see.
    struct Step {
        const char* name;
        std::function<void()> change;
        bool behindVisible;
        bool aheadVisible;
        bool asideVisible;
    };
    const Step steps[] = {
        {"first phase", [] {}, false, true, false},
        {"moved into view",
         [&] {
             scene.FindRenderer(behind)->worldMatrix = At({0, 0, 5});
         },
         true, true, false},
        {"its mesh grew into view",
         [&] {
             MeshData large = UnitCube();
             for (Vector3& vertex : large.vertices) {
                 // The half size becomes 25, so the box centred at x = 30 now spans x from 5 to 55
                 // and z from -15 to 35, which reaches into the view. The renderer's own entry is
                 // not touched.
                 vertex *= 50.0F;
             }
             // A failed ASSERT inside a lambda leaves only the lambda, so the checks after the
             // step would still run.
             ASSERT_TRUE(scene.UpdateMesh(growing, std::move(large)));
         },
         true, true, true},
        {"switched off", [&] { scene.FindRenderer(ahead)->enabled = false; }, true, false, true},
        {"another one destroyed",
         [&] {
             // The destroyed id is still queried in the remaining steps and must report not
             // visible.
             scene.DestroyRenderer(behind);
             // The enlarged box needs this distance: at z = -30 it spans -55 to -5 and lies wholly
             // behind the camera, whereas at -10 it would still reach z = 15.
             scene.FindRenderer(aside)->worldMatrix = At({0, 0, -30});
         },
         false, false, false},
        {"switched on behind the camera",
         [&] {
             // Enabling and moving happen in one step, so the result must use the new position and
             // not the one from before it was switched off.
             RendererState& state = *scene.FindRenderer(ahead);
             state.enabled = true;
             state.worldMatrix = At({0, 0, -10});
         },
         false, false, false},
        {"forced and brought back",
         [&] {
             scene.FindRenderer(ahead)->visibilityOverride = VisibilityOverride::ForceVisible;
             // The enlarged box now spans z from -5 to 45 around the view axis, while the forced
             // renderer still stands behind the camera.
             scene.FindRenderer(aside)->worldMatrix = At({0, 0, 20});
         },
         false, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        renderer.Render();
        EXPECT_EQ(scene.IsVisible(behind), step.behindVisible);
        EXPECT_EQ(scene.IsVisible(ahead), step.aheadVisible);
        EXPECT_EQ(scene.IsVisible(aside), step.asideVisible);
    }
}

TEST(Render_Visibility, SpriteAndLocalBoundsFollowTheWorldMatrix)
{
    RenderScene scene;
    // With the pivot at (0, 0) the sprite's lower left corner sits at the renderer's position. The
    // 200 by 100 pixel rectangle becomes 2 by 1 units, so 100 pixels make one unit by default.
    const SpriteId sprite = scene.CreateSprite({.name = "icon", .rect = {0, 0, 200, 100}, .pivot = {0, 0}});
    const RendererId icon = scene.CreateRenderer({.worldMatrix = At({1, 2, 3}), .sprite = sprite});
    const Bounds spriteBounds = scene.WorldBounds(icon);
    EXPECT_EQ(spriteBounds.min, Vector3(1, 2, 3));
    EXPECT_EQ(spriteBounds.max, Vector3(3, 3, 3));

    // The local box has centre (0, 0, 1) and extents (1, 2, 3). A yaw of 90 degrees turns +z
    // towards +x, so the centre moves to x = 1 and the x and z extents swap to 3 and 1.
    const RendererId skinned = scene.CreateRenderer({.worldMatrix = Placed({0, 0, 0}, Euler(0, 90, 0)),
                                                     .localBounds = Bounds::FromMinMax({-1, -2, -2}, {1, 2, 4})});
    const Bounds turned = scene.WorldBounds(skinned);
    EXPECT_NEAR(turned.Center().x, 1.0F, 1e-5F);
    EXPECT_NEAR(turned.Extents().x, 3.0F, 1e-5F);
    EXPECT_NEAR(turned.Extents().z, 1.0F, 1e-5F);
}

// A renderer that draws no pixels keeps a content texture's name and size; one that draws gets its pixels too.
TEST(Render_Assets, ContentTexturesKeepTheirPixelsOnlyWhereTheyAreDrawn)
{
    for (const bool pixels : {true, false}) {
        SCOPED_TRACE(pixels ? "drawn" : "not drawn");
        RenderScene scene;
        RenderAssets assets(scene, "data", pixels);
        const Image* texture = scene.FindTexture(assets.Texture("1025_0"));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->name, "1025_0");
        EXPECT_GT(texture->width, 1) << "the file's own size, not the white stand-in";
        EXPECT_GT(texture->height, 1);
        // Four bytes per pixel when pixels are kept, and an empty array otherwise, although width
        // and height are still known.
        EXPECT_EQ(texture->pixels.size(),
                  pixels ? static_cast<std::size_t>(texture->width) * texture->height * 4U : 0U);
        // The addresses must match, which shows that the sprite refers to the texture already
        // loaded and not to a second one.
        const Image* sprite = scene.FindTexture(scene.FindSprite(assets.Sprite("1025_0"))->texture);
        EXPECT_EQ(sprite, texture) << "a sprite over the whole of it";
    }
}

// The crate's material and the textures it names, as a content folder of their own.
void CopyCrateMaterial(const std::filesystem::path& content)
{
    // The folders must exist first, since copy_file does not create them.
    std::filesystem::create_directories(content / "materials");
    std::filesystem::create_directories(content / "textures");
    std::filesystem::copy_file("data/materials/crate.json", content / "materials" / "crate.json");
    for (const char* texture : {"ez_wall.png", "ez_wall_normal.png"}) {
        std::filesystem::copy_file(std::filesystem::path("data/textures") / texture, content / "textures" / texture);
    }
}

// What a named material came out as: its fields and the names and sizes of its textures.
std::string Describe(RenderScene& scene, MaterialId id)
{
    const Material& material = *scene.FindMaterial(id);
    std::string described = material.name + " " + material.shader + " " + std::to_string(material.color.r);
    // A texture that cannot be found becomes "none" in the text. The pixel byte count is included
    // so that a texture with the right size but no pixels would still differ.
    for (const TextureRef texture : {material.mainTexture, material.GetTexture(normalMapProperty)}) {
        const Image* image = scene.FindTexture(texture.texture);
        described += image == nullptr ? std::string(" none")
                                      : " " + image->name + " " + std::to_string(image->width) + "x" +
                                            std::to_string(image->height) + " " + std::to_string(image->pixels.size());
    }
    return described;
}

TEST(Render_Assets, MaterialsAndTexturesReadAheadAreTheOnesReadOnFirstUse)
{
    test::TempFolder content;
    CopyCrateMaterial(content.path());
    RenderScene onUseScene;
    RenderAssets onUse(onUseScene, content.path().string());
    // The material read on first use is the reference that the read-ahead result is compared with.
    const std::string expected = Describe(onUseScene, onUse.NamedMaterial("crate"));
    // Guards the comparison below: if the normal map were missing in both scenes, the two
    // descriptions would still be equal.
    ASSERT_NE(expected.find("ez_wall_normal"), std::string::npos) << expected;

    RenderScene aheadScene;
    RenderAssets ahead(aheadScene, content.path().string());
    ahead.ReadAhead();
    EXPECT_NE(aheadScene.FindTexture(ahead.Texture("ez_wall")), nullptr) << "waits for the worker";
    // With both files gone, a match can come only from what was read ahead. They may be removed
    // only after the Texture call above has waited for the worker.
    std::filesystem::remove(content.path() / "materials" / "crate.json");
    std::filesystem::remove(content.path() / "textures" / "ez_wall_normal.png");
    EXPECT_EQ(Describe(aheadScene, ahead.NamedMaterial("crate")), expected) << "from the files the worker read";

    // A file the worker did not see is read on use.
    std::filesystem::copy_file("data/textures/ez_wall.png", content.path() / "textures" / "late.png");
    const Image* late = aheadScene.FindTexture(ahead.Texture("late"));
    ASSERT_NE(late, nullptr);
    EXPECT_GT(late->width, 1) << "the file's own size, not the white stand-in";
}

TEST(Render_NullRenderer, RecordsScreenshotsAndDrawsNothing)
{
    NullRenderService renderer;
    renderer.RequestScreenshot("shot.png");
    renderer.Render();
    renderer.Render();
    // Two frames but one entry: a request is served by the next Render and not repeated, and frame
    // numbers start at 1.
    ASSERT_EQ(renderer.Screenshots().size(), 1U);
    EXPECT_EQ(renderer.Screenshots()[0].path, "shot.png");
    EXPECT_EQ(renderer.Screenshots()[0].frame, 1);
    // There is no image to read back, so ReadFrame reports an error instead of returning an empty
    // frame.
    EXPECT_FALSE(renderer.ReadFrame().ok());
}

TEST(Render_Camera, WorldToScreenAndBackUseABottomLeftOrigin)
{
    // The camera stands one unit up and a yaw of 90 degrees makes it face +x, so the point (5, 1,
    // 0) lies dead ahead and maps to the screen centre.
    const CameraState camera{.worldMatrix = Placed({0, 1, 0}, Euler(0, 90, 0))};
    const Rect screen{0, 0, 800, 600};

    const Vector3 centre = WorldToScreenPoint(camera, screen, {5, 1, 0});
    EXPECT_NEAR(centre.x, 400.0F, 1e-3F);
    EXPECT_NEAR(centre.y, 300.0F, 1e-3F);
    // The z result is the distance in front of the camera in world units, not a normalised depth,
    // and it turns negative behind the camera.
    EXPECT_NEAR(centre.z, 5.0F, 1e-4F);

    const Vector3 above = WorldToScreenPoint(camera, screen, {5, 2, 0});
    EXPECT_GT(above.y, 300.0F) << "up in the world is up on the screen";
    const Vector3 right = WorldToScreenPoint(camera, screen, {5, 1, -1});
    EXPECT_GT(right.x, 400.0F) << "facing +x in a left-handed world, -z is to the right";
    EXPECT_LT(WorldToScreenPoint(camera, screen, {-5, 1, 0}).z, 0.0F) << "behind the camera";

    const Ray ray = ScreenPointToRay(camera, screen, {above.x, above.y});
    // Measured from the ray's own origin, because rays start on the near plane and not at the
    // camera position. A dot product of 1 means the ray passes through the original point.
    const Vector3 toPoint = glm::normalize(Vector3(5, 2, 0) - ray.origin);
    EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.0F, 1e-5F);
    const Ray middle = ViewportPointToRay(camera, screen, {0.5F, 0.5F});
    EXPECT_NEAR(middle.direction.x, 1.0F, 1e-5F);
    // The camera is at x = 0 and faces +x, so the origin's x equals the near distance.
    EXPECT_NEAR(middle.origin.x, camera.nearClipPlane, 1e-4F);
}

} // namespace
} // namespace facility
