/*
 * Follows a skinned strip from its model file to the screen. The first group of tests runs in an
 * engine with a headless renderer and checks the joint objects, bounds, visibility, materials and
 * animation that the component keeps in step with its scene entry. The last test leaves the engine
 * out, gives joint matrices straight to the OpenGL ES renderer and reads pixels back. Nearly all
 * the numbers rest on the same pose: a strip 0.2 wide and 2 high whose upper half turns about a
 * joint at y = 1.
 */
#include "engine/services/render/SkinnedMeshRenderer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/DisplayBackends.hpp"
#include "engine/backends/gles3/Gles3RenderService.hpp"
#include "engine/backends/gltf/GltfModelReader.hpp"
#include "engine/backends/sdl/SdlPlatformService.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/CameraMath.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/ShaderNames.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/ModelFixtures.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// A content folder holding the skinned strip as "models/strip.gltf", and an engine with a model library and an
// animation module.
class Skinned_Mesh : public testing::Test {
protected:
    Skinned_Mesh()
    {
        // Members are built before this body runs, so the library exists before its models folder
        // does. The file has to be there by the first load.
        std::filesystem::create_directories(content.path() / "models");
        const std::vector<std::uint8_t> bytes = test::ModelBytes(test::SkinnedStripModel());
        std::ofstream(content.path() / "models" / "strip.gltf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        headless.engine().services().Provide(models);
        headless.engine().AddHooks(animation);
    }
    ~Skinned_Mesh() override
    {
        // Objects go first, while the hooks and the model library they were using are still in
        // place. The hooks and the service are then taken back in the reverse of the order they
        // were added.
        headless.scenes().DestroyAllObjects();
        // Null in a test that did not call StartRender.
        if (render) {
            headless.engine().RemoveHooks(*render);
        }
        headless.engine().RemoveHooks(animation);
        headless.engine().services().Withdraw(models);
    }

    // The render module over the headless renderer, which keeps bounds and visibility as the real one does.
    void StartRender()
    {
        display = CreateDisplayBackends({}, true, testing::TempDir());
        // The renderer moves into the module but the platform stays in display, so display has to
        // outlive the module.
        render = std::make_unique<RenderModule>(headless.scenes(), *display.platform, std::move(display.renderer),
                                                content.path().string());
        headless.engine().AddHooks(*render);
    }

    // The strip as a template would place it: fields set before the components wake. With `clip`, an Animation
    // plays that clip of the model.
    SkinnedMeshRenderer& Strip(const char* clip = nullptr)
    {
        test::SceneBuilder build(headless.scenes());
        build.Template("Strip");
        build.Add<SkinnedMeshRenderer>().model = "strip.gltf";
        if (clip != nullptr) {
            Animation& clips = build.Add<Animation>();
            clips.model = "strip.gltf";
            clips.clip = clip;
        }
        // The component of the new instance, not the template's. Fields set through it leave the
        // template as it was.
        return *headless.scenes().Instantiate(build.current()).GetComponent<SkinnedMeshRenderer>();
    }

    Camera& CameraAt(const Vector3& position, float fieldOfView)
    {
        test::SceneBuilder build(headless.scenes());
        Camera& camera = build.Object("Camera").At(position).Add<Camera>();
        camera.fieldOfView = fieldOfView;
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.0F, 0.0F, 0.3F, 1.0F};
        return camera;
    }

    test::TempFolder content;
    test::HeadlessEngine headless;
    // Declared before the library that is constructed from it. Members are destroyed in reverse,
    // so the render module also goes before the display and the scenes it was given.
    GltfModelReader reader;
    ModelLibrary models{reader, content.path()};
    AnimationModule animation{headless.scenes()};
    DisplayBackends display;
    std::unique_ptr<RenderModule> render;
};

TEST_F(Skinned_Mesh, TheSkinsJointsBecomeChildObjectsThatACopyKeeps)
{
    StartRender();
    SkinnedMeshRenderer& strip = Strip();
    Transform* tip = strip.transform().Find("Root/Tip");
    ASSERT_NE(tip, nullptr);
    // Bones follow the order of the skin's joint list: the root first, then the tip.
    ASSERT_EQ(strip.bones().size(), 2U);
    EXPECT_EQ(strip.bones()[1].Get(), tip);
    EXPECT_EQ(tip->localPosition(), Vector3(0.0F, 1.0F, 0.0F));

    // The source already has its joint objects, so the copy gets them as children. Building a
    // second set would show up as a second child below.
    GameObject& copy = headless.scenes().Instantiate(strip.gameObject());
    const auto& copied = *copy.GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(copy.transform().childCount(), 1) << "the copy finds the joints it was copied with";
    // The copy's bones must point into its own hierarchy. Left on the source's joints, it would
    // bend with the other figure.
    EXPECT_EQ(copied.bones()[1].Get(), copy.transform().Find("Root/Tip"));
}

TEST_F(Skinned_Mesh, BoundsAndVisibilityFollowTheJointsHeadless)
{
    StartRender();
    SkinnedMeshRenderer& strip = Strip();
    // A narrow camera that sees x from about -1.6 to -0.4 at the strip: the straight strip is out of its view.
    CameraAt({-1.0F, 1.0F, -4.0F}, 10.0F);
    headless.Step();
    // The strip runs from x = -0.1 to 0.1 and up to y = 2.
    const Bounds straight = strip.bounds();
    EXPECT_NEAR(straight.min.x, -0.1F, 1e-5F);
    EXPECT_NEAR(straight.max.y, 2.0F, 1e-5F);
    EXPECT_FALSE(strip.isVisible());

    // The top half turns about the middle toward -x.
    strip.transform().Find("Root/Tip")->SetLocalRotation(AngleAxis(90.0F, Vec3::forward));
    headless.Step();
    // The quarter turn about y = 1 takes a point (x, 1 + h) to (-h, 1 + x). The top corners at x =
    // -0.1 and 0.1 with h = 1 land at x = -1 and y = 0.9 and 1.1, inside the camera's view.
    const Bounds bent = strip.bounds();
    EXPECT_NEAR(bent.min.x, -1.0F, 1e-5F);
    EXPECT_NEAR(bent.max.y, 1.1F, 1e-5F);
    EXPECT_TRUE(strip.isVisible());
}

// The top half of the strip turned about the middle toward -x.
void BendTip(SkinnedMeshRenderer& strip)
{
    // Find's result is used unchecked, so the strip must already have its joint objects.
    strip.transform().Find("Root/Tip")->SetLocalRotation(AngleAxis(90.0F, Vec3::forward));
}

// The strip drawn for a frame, then changed: after the next frame its entry stands where the figure stands and
// bends as its joints hold it, whether the change came while it was drawn or while it was hidden.
TEST_F(Skinned_Mesh, TheEntryFollowsTheFigureAndItsJointsFromFrameToFrame)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the strip and the
        // engine as arguments.
        void (*change)(SkinnedMeshRenderer& strip, test::HeadlessEngine& headless);
        // Where the entry should stand along x, and below it whether its bounds should be those of
        // the bent strip.
        float x;
        bool bent;
    };
    const Case cases[] = {
        {"nothing changed", [](SkinnedMeshRenderer&, test::HeadlessEngine&) {}, 0.0F, false},
        {"tip turned", [](SkinnedMeshRenderer& s, test::HeadlessEngine&) { BendTip(s); }, 0.0F, true},
        {"figure moved",
         [](SkinnedMeshRenderer& s, test::HeadlessEngine&) {
             s.transform().SetPosition({3, 0, 0});
         },
         3.0F, false},
        {"tip turned and figure moved while hidden",
         [](SkinnedMeshRenderer& s, test::HeadlessEngine& h) {
             s.gameObject().SetActive(false);
             // A frame passes with the figure hidden, and another after the changes, so they are a
             // frame old by the time it is shown again. An entry refreshed only for changes in the
             // current frame would come back with the old pose.
             h.Step();
             BendTip(s);
             s.transform().SetPosition({3, 0, 0});
             h.Step();
             s.gameObject().SetActive(true);
         },
         3.0F, true},
    };
    StartRender();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedMeshRenderer& strip = Strip();
        headless.Step();

        c.change(strip, headless);
        headless.Step();
        const RendererState& entry = *render->scene().FindRenderer(strip.id());
        EXPECT_TRUE(entry.enabled);
        // Column 3 of a glm matrix holds the translation.
        EXPECT_NEAR(entry.worldMatrix[3].x, c.x, 1e-5F);
        ASSERT_TRUE(entry.localBounds.has_value());
        // These bounds are in the figure's own space, so moving it to x = 3 must leave them alone
        // and only the bend may change them.
        EXPECT_NEAR(entry.localBounds->min.x, c.bent ? -1.0F : -0.1F, 1e-5F);
        EXPECT_NEAR(entry.localBounds->max.y, c.bent ? 1.1F : 2.0F, 1e-5F);
        // The figure is removed and a frame run, so the next case starts without it.
        headless.scenes().Destroy(strip.gameObject());
        headless.Step();
    }
}

TEST_F(Skinned_Mesh, FiguresShareTheModelsMaterialsUntilOneTakesItsOwn)
{
    StartRender();
    SkinnedMeshRenderer& first = Strip();
    SkinnedMeshRenderer& second = Strip();
    // The same shared materials on both, not merely materials of equal colour.
    EXPECT_EQ(first.sharedMaterials(), second.sharedMaterials());
    EXPECT_EQ(first.sharedMaterial().color, Color(1.0F, 0.1F, 0.1F, 1.0F)) << "the model's base colour";

    // Asking for material() gives this figure its own material before the colour is written.
    // Writing to the shared one would recolour the second figure too.
    first.material().color = Color(0.0F, 0.0F, 1.0F, 1.0F);
    EXPECT_NE(first.sharedMaterials(), second.sharedMaterials());
    EXPECT_EQ(second.sharedMaterial().color, Color(1.0F, 0.1F, 0.1F, 1.0F)) << "the other figure keeps the model's";
    EXPECT_EQ(first.MainTextureName(0), "");
}

TEST_F(Skinned_Mesh, AnAnimationPlaysTheModelsClipOverTheJoints)
{
    StartRender();
    SkinnedMeshRenderer& strip = Strip("bend");
    Animation& clips = *strip.GetComponent<Animation>();
    // Nothing here calls Play: the clip set on the template starts by itself.
    EXPECT_TRUE(clips.IsPlaying("bend"));
    EXPECT_EQ(clips["bend"]->wrapMode, WrapMode::Loop);
    // Half of the one-second clip, midway through the quarter turn. At 45 degrees, up becomes (sin
    // 45, cos 45), about 0.707 in both x and y.
    headless.RunFor(0.5);
    const Vector3 up = strip.transform().Find("Root/Tip")->localRotation() * Vec3::up;
    EXPECT_NEAR(up.x, std::sqrt(0.5F), 1e-3F) << "half of the quarter turn";
    EXPECT_NEAR(up.y, std::sqrt(0.5F), 1e-3F);
}

// The renderer alone, drawing the strip of the model file with joint matrices given by hand.
class Skinned_Screenshot : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            // The last argument of 0 keeps a driver already set in the environment. This must come
            // before the platform starts, because SDL picks its video driver then.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        // The window comes first, as the renderer needs its GL context. A machine that offers
        // neither skips the test, and a skip in SetUp also keeps the test body from running.
        const Status window = platform.Start({.title = "skinned strip", .width = 240, .height = 160, .hidden = true});
        if (!window) {
            GTEST_SKIP() << "no window or GL ES context here: " << window.message();
        }
        if (const Status gl = renderer.Start(); !gl) {
            GTEST_SKIP() << "no OpenGL ES 3 renderer here: " << gl.message();
        }
        renderer.Scene().SetScreenSize(platform.Width(), platform.Height());
    }

    SdlPlatformService platform;
    // Declared after the platform, so it is destroyed first, while the platform is still there.
    Gles3RenderService renderer;
};

TEST_F(Skinned_Screenshot, TheBentStripIsDrawnWhereItsJointsHoldIt)
{
    const std::vector<std::uint8_t> bytes = test::ModelBytes(test::SkinnedStripModel());
    Result<ModelData> model = GltfModelReader().Read(bytes, "strip.gltf");
    ASSERT_TRUE(model.ok()) << model.error();
    RenderScene& scene = renderer.Scene();
    const MeshId strip = *scene.CreateMesh(model->meshes[0].data);
    const MaterialId red = *scene.CreateMaterial(ShaderNames::unlitColor);
    scene.FindMaterial(red)->color = {1.0F, 0.1F, 0.1F, 1.0F};
    const RendererId drawn = scene.CreateRenderer({.mesh = strip, .materials = {red}});
    // The strip faces +z: the camera stands in front of it, looking back along -z.
    const CameraId camera =
        scene.CreateCamera({.worldMatrix = glm::translate(Matrix4(1.0F), Vector3(0.0F, 1.0F, 4.0F)) *
                                           glm::mat4_cast(Euler(0.0F, 180.0F, 0.0F)),
                            .clearFlags = CameraClearFlags::SolidColor,
                            .backgroundColor = {0.0F, 0.0F, 0.3F, 1.0F}});
    // Projects a world point through the camera and reads the red, green and blue of the pixel it
    // falls on, from 0 to 255. The point must lie inside the picture, as nothing here checks the
    // range.
    const auto colourAt = [&](const Image& frame, const Vector3& world) {
        const Vector3 screen = WorldToScreenPoint(*scene.FindCamera(camera), scene.CameraPixelRect(camera), world);
        const std::uint8_t* pixel = frame.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return Vector3(pixel[0], pixel[1], pixel[2]);
    };
    struct Case {
        const char* name;
        float degrees;
        // A world point the strip must cover, and below it one where the background must show.
        Vector3 red;
        Vector3 clear;
    };
    // The two rows use the same points with their roles exchanged. The quarter turn takes (0, 1.7)
    // to (-0.7, 1.0), since 0.7 above the joint becomes 0.7 to its left in x.
    const Case cases[] = {
        {"straight", 0.0F, {0.0F, 1.7F, 0.0F}, {-0.7F, 1.0F, 0.0F}},
        {"bent a quarter turn", 90.0F, {-0.7F, 1.0F, 0.0F}, {0.0F, 1.7F, 0.0F}},
    };
    for (const Case& c : cases) {
        // The tip joint at y = 1 turned about z: its matrix takes the bound mesh round the joint.
        const Matrix4 tip = glm::translate(Matrix4(1.0F), Vector3(0.0F, 1.0F, 0.0F)) *
                            glm::mat4_cast(AngleAxis(c.degrees, Vec3::forward)) *
                            model->skins[0].inverseBindMatrices[1];
        // Matrices go in the order of the skin's joints. The root stays as bound, so its inverse
        // bind matrix is enough. At 0 degrees the tip's translation cancels its inverse bind
        // matrix and the mesh is drawn as stored.
        scene.FindRenderer(drawn)->jointMatrices = {model->skins[0].inverseBindMatrices[0], tip};
        renderer.Render();
        const Result<Image> frame = renderer.ReadFrame();
        ASSERT_TRUE(frame.ok()) << frame.error();
        const Vector3 strong = colourAt(*frame, c.red);
        const Vector3 clear = colourAt(*frame, c.clear);
        // The limits leave room between strip and background: on a plain scale to 255 the strip
        // has red 255 and blue about 25, the background red 0 and blue about 76.
        EXPECT_GT(strong.x, 200.0F) << c.name << ": the strip is drawn here";
        EXPECT_LT(strong.z, 60.0F) << c.name;
        EXPECT_LT(clear.x, 30.0F) << c.name << ": nothing is drawn here";
        // A point below the joint, which the tip's turn must not move.
        EXPECT_GT(colourAt(*frame, {0.0F, 0.4F, 0.0F}).x, 200.0F) << c.name << ": the bottom half stays";
    }
}

} // namespace
} // namespace facility
