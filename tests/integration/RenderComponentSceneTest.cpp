/*
 * Renders one frame of a small scene built from components, saves it as an image and checks pixels
 * in it. The checks cover a lit surface, the background and the title by colour ranges rather than
 * by an exact picture, which leaves room for small rendering differences. The test skips itself
 * where the OpenGL ES 3 renderer is not available.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/DisplayBackends.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/RenderSettings.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Text.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

TEST(Render_ComponentScene, ACameraALitBoxAndAnInterfaceText)
{
    // Without a display the offscreen driver is used; the last argument, 0, keeps a driver the
    // environment already names.
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    DisplayBackends display = CreateDisplayBackends(
        {.title = "component scene", .width = 240, .height = 160, .hidden = true}, false, testing::TempDir());
    // The name has to be read before the renderer is moved into `RenderModule` below.
    if (display.renderer->Name() != "gles3") {
        GTEST_SKIP() << "no window with OpenGL ES 3 here";
    }
    test::HeadlessEngine headless;
    SceneManager& scenes = headless.scenes();
    InputModule input(scenes, *display.platform, *display.input);
    RenderModule render(scenes, *display.platform, std::move(display.renderer), "data");
    headless.engine().AddHooks(input);
    headless.engine().AddHooks(render);

    test::SceneBuilder build(scenes);
    Camera& camera = build.Object("Camera").Tag("MainCamera").At({0.0F, 1.0F, -4.0F}).Add<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.1F, 0.1F, 0.3F, 1.0F};
    build.Object("Crate").At({0.0F, 1.0F, 1.0F});
    build.current().transform().SetEulerAngles({20.0F, 35.0F, 0.0F});
    build.current().transform().SetLocalScale(Vector3(1.2F));
    build.Add<MeshFilter>().mesh = "Cube";
    build.Add<MeshRenderer>().color = {1.0F, 0.25F, 0.2F, 1.0F};
    Light& lamp = build.Object("Lamp").At({-3.0F, 3.0F, -2.0F}).Add<Light>();
    lamp.intensity = 1.6F;
    lamp.range = 15.0F;
    RenderSettings::Scene(scenes).ambientLight = {0.15F, 0.15F, 0.15F, 1.0F};
    // The reference resolution equals the window size, so one canvas unit is one pixel.
    build.Object("Canvas").Add<ui::Canvas>().referenceResolution = {240.0F, 160.0F};
    auto& title = build.Child("Title").Add<ui::Text>();
    title.text = "Facility";
    title.color = {1.0F, 1.0F, 1.0F, 1.0F};
    title.fontSize = 28.0F;
    title.alignment = TextAnchor::MiddleCenter;
    auto& strip = *build.current().GetComponent<ui::RectTransform>();
    // Both anchors lie on the top edge and the pivot is at the strip's own top, so it hangs down
    // 40 units. A `sizeDelta` of 0 in x keeps the full anchored width.
    strip.anchorMin = {0.0F, 1.0F};
    strip.anchorMax = {1.0F, 1.0F};
    strip.pivot = {0.5F, 1.0F};
    strip.sizeDelta = {0.0F, 40.0F};

    const std::string path = testing::TempDir() + "component_scene.png";
    // Requested before the step, since that single frame is the one to be saved.
    render.RequestScreenshot(path);
    headless.Step();
    const Result<std::vector<std::uint8_t>> png = ReadFileBytes(path, 1U << 24U);
    ASSERT_TRUE(png.ok()) << png.error();
    const Result<Image> frame = DecodeImage(*png);
    ASSERT_TRUE(frame.ok()) << frame.error();
    ASSERT_EQ(frame->width, 240);

    const auto pixelAt = [&](const Vector3& world) {
        // The projected point indexes the image directly, as both count rows from the bottom.
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return frame->At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const Transform& crate = scenes.Find("Crate")->transform();
    // The centre of the cube's local -z face, half a unit from its middle; the transform adds
    // scale and turn.
    const std::uint8_t* lit = pixelAt(crate.TransformPoint({0.0F, 0.0F, -0.5F}));
    EXPECT_GT(lit[0], 150) << "the face toward the camera and the lamp is lit red";
    // The crate's own green is a quarter of its red, so half leaves a margin.
    EXPECT_LT(lit[1], lit[0] / 2);
    const std::uint8_t* background = frame->At(10, 10);
    // The clear colour in bytes: 0.1 * 255 = 25.5 and 0.3 * 255 = 76.5, with 2 either way.
    EXPECT_NEAR(background[0], 26, 2);
    EXPECT_NEAR(background[2], 77, 2);
    int white = 0;
    // Rows 120 to 159 are the title's strip, 9600 pixels. The lower limit asks for visible
    // letters; the upper one fails a strip filled with white.
    for (int y = 120; y < 160; ++y) {
        for (int x = 0; x < 240; ++x) {
            white += frame->At(x, y)[0] > 200 && frame->At(x, y)[1] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 60) << "the title is drawn in the top strip";
    EXPECT_LT(white, 2000);
    EXPECT_TRUE(scenes.Find("Crate")->GetComponent<MeshRenderer>()->isVisible());

    // Both modules are locals destroyed before `headless`, so the engine has to let go of them
    // first.
    headless.engine().RemoveHooks(render);
    headless.engine().RemoveHooks(input);
}

} // namespace
} // namespace facility
