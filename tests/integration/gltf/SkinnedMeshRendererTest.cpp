#include "engine/services/render/SkinnedMeshRenderer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/DisplayBackends.hpp"
#include "engine/backends/gltf/GltfModelReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/ModelFixtures.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// A content folder holding the skinned strip as "models/strip.gltf", and an engine whose renderer is the headless
// one unless a test asks for a window.
class Skinned_Mesh : public testing::Test {
protected:
    Skinned_Mesh()
    {
        std::filesystem::create_directories(content.path() / "models");
        const std::vector<std::uint8_t> bytes = test::ModelBytes(test::SkinnedStripModel());
        std::ofstream(content.path() / "models" / "strip.gltf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        headless.engine().services().Provide(models);
        headless.engine().AddHooks(animation);
    }
    ~Skinned_Mesh() override
    {
        headless.scenes().DestroyAllObjects();
        if (render) {
            headless.engine().RemoveHooks(*render);
        }
        headless.engine().RemoveHooks(animation);
        headless.engine().services().Withdraw(models);
    }

    // False when there is no window with OpenGL ES 3 here.
    bool StartRender(bool headlessRenderer)
    {
        if (std::getenv("DISPLAY") == nullptr) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        display = CreateDisplayBackends({.title = "skinned strip", .width = 240, .height = 160, .hidden = true},
                                        headlessRenderer, testing::TempDir());
        if (!headlessRenderer && display.renderer->Name() != "gles3") {
            return false;
        }
        render = std::make_unique<RenderModule>(headless.scenes(), *display.platform, std::move(display.renderer),
                                                content.path().string());
        headless.engine().AddHooks(*render);
        return true;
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
    GltfModelReader reader;
    ModelLibrary models{reader, content.path()};
    AnimationModule animation{headless.scenes()};
    DisplayBackends display;
    std::unique_ptr<RenderModule> render;
};

TEST_F(Skinned_Mesh, TheSkinsJointsBecomeChildObjectsThatACopyKeeps)
{
    ASSERT_TRUE(StartRender(true));
    SkinnedMeshRenderer& strip = Strip();
    Transform* tip = strip.transform().Find("Root/Tip");
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(strip.bones().size(), 2U);
    EXPECT_EQ(strip.bones()[1].Get(), tip);
    EXPECT_EQ(tip->localPosition(), Vector3(0.0F, 1.0F, 0.0F));

    GameObject& copy = headless.scenes().Instantiate(strip.gameObject());
    const auto& copied = *copy.GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(copy.transform().childCount(), 1) << "the copy finds the joints it was copied with";
    EXPECT_EQ(copied.bones()[1].Get(), copy.transform().Find("Root/Tip"));
}

TEST_F(Skinned_Mesh, BoundsAndVisibilityFollowTheJointsHeadless)
{
    ASSERT_TRUE(StartRender(true));
    SkinnedMeshRenderer& strip = Strip();
    // A narrow camera that sees x from about -1.6 to -0.4 at the strip: the straight strip is out of its view.
    CameraAt({-1.0F, 1.0F, -4.0F}, 10.0F);
    headless.Step();
    const Bounds straight = strip.bounds();
    EXPECT_NEAR(straight.min.x, -0.1F, 1e-5F);
    EXPECT_NEAR(straight.max.y, 2.0F, 1e-5F);
    EXPECT_FALSE(strip.isVisible());

    // The top half turns about the middle toward -x.
    strip.transform().Find("Root/Tip")->SetLocalRotation(AngleAxis(90.0F, Vec3::forward));
    headless.Step();
    const Bounds bent = strip.bounds();
    EXPECT_NEAR(bent.min.x, -1.0F, 1e-5F);
    EXPECT_NEAR(bent.max.y, 1.1F, 1e-5F);
    EXPECT_TRUE(strip.isVisible());
}

TEST_F(Skinned_Mesh, AnAnimationPlaysTheModelsClipOverTheJoints)
{
    ASSERT_TRUE(StartRender(true));
    SkinnedMeshRenderer& strip = Strip("bend");
    Animation& clips = *strip.GetComponent<Animation>();
    EXPECT_TRUE(clips.IsPlaying("bend"));
    EXPECT_EQ(clips["bend"]->wrapMode, WrapMode::Loop);
    headless.RunFor(0.5);
    const Vector3 up = strip.transform().Find("Root/Tip")->localRotation() * Vec3::up;
    EXPECT_NEAR(up.x, std::sqrt(0.5F), 1e-3F) << "half of the quarter turn";
    EXPECT_NEAR(up.y, std::sqrt(0.5F), 1e-3F);
}

TEST_F(Skinned_Mesh, TheRendererDrawsTheBentStripWhereItsJointsHoldIt)
{
    if (!StartRender(false)) {
        GTEST_SKIP() << "no window with OpenGL ES 3 here";
    }
    SkinnedMeshRenderer& strip = Strip();
    // The strip faces +z: the camera stands in front of it, looking back along -z.
    Camera& camera = CameraAt({0.0F, 1.0F, 4.0F}, 60.0F);
    camera.transform().SetEulerAngles({0.0F, 180.0F, 0.0F});
    RenderSettings::Scene(headless.scenes()).ambientLight = {1.0F, 1.0F, 1.0F, 1.0F};
    const auto colourAt = [&](const Image& frame, const Vector3& world) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        const std::uint8_t* pixel = frame.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return Vector3(pixel[0], pixel[1], pixel[2]);
    };
    struct Case {
        const char* name;
        float degrees;
        Vector3 red;
        Vector3 clear;
    };
    const Case cases[] = {
        {"straight", 0.0F, {0.0F, 1.7F, 0.0F}, {-0.7F, 1.0F, 0.0F}},
        {"bent a quarter turn", 90.0F, {-0.7F, 1.0F, 0.0F}, {0.0F, 1.7F, 0.0F}},
    };
    for (const Case& c : cases) {
        strip.transform().Find("Root/Tip")->SetLocalRotation(AngleAxis(c.degrees, Vec3::forward));
        const std::string path = testing::TempDir() + "skinned_strip.png";
        render->RequestScreenshot(path);
        headless.Step();
        const Result<std::vector<std::uint8_t>> png = ReadFileBytes(path, 1U << 24U);
        ASSERT_TRUE(png.ok()) << png.error();
        const Result<Image> frame = DecodeImage(*png);
        ASSERT_TRUE(frame.ok()) << frame.error();
        const Vector3 red = colourAt(*frame, c.red);
        const Vector3 clear = colourAt(*frame, c.clear);
        EXPECT_GT(red.x, 200.0F) << c.name << ": the strip is drawn here";
        EXPECT_LT(red.z, 60.0F) << c.name;
        EXPECT_LT(clear.x, 30.0F) << c.name << ": nothing is drawn here";
        EXPECT_NEAR(colourAt(*frame, {0.0F, 0.4F, 0.0F}).x, red.x, 3.0F) << c.name << ": the bottom half stays";
    }
}

} // namespace
} // namespace facility
