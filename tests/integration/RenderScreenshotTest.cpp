/*
 * Draws small 3D and interface scenes through the OpenGL ES renderer and checks the pixels that
 * come back. Two fixtures hold the shared state: the first starts a hidden window and then the
 * renderer, skipping the test when either cannot start; the second adds a floor, a material and a
 * camera. A test fills the renderer's scene, requests a screenshot, renders and reads the frame
 * back, in that order. The 3D tests project world points through the fixture's camera to find the
 * pixels to compare, while interface tests name pixel positions directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <string>

#include "engine/backends/gles3/Gles3RenderService.hpp"
#include "engine/backends/sdl/SdlPlatformService.hpp"
#include "engine/services/render/CameraMath.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/RenderAssets.hpp"
#include "engine/services/render/ShaderNames.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility {
namespace {

// One quad of a mesh, wound so that its front (clockwise as seen) faces along the normal.
void AddQuad(MeshData& mesh, const Vector3& centre, const Vector3& normal, const Vector3& up, float halfWidth,
             float halfHeight)
{
    // Seen from the front in a left-handed frame, the right-hand side is normal cross up.
    const Vector3 side = glm::normalize(glm::cross(normal, up));
    // Indices count from the start of the mesh, so the vertex count before the four pushes is this
    // quad's offset. The third face of a box starts at 8 and uses vertices 8 to 11.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vector2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& corner : corners) {
        mesh.vertices.push_back(centre + side * (corner.x * halfWidth) + up * (corner.y * halfHeight));
        mesh.normals.push_back(normal);
        // The corner signs double as texture coordinates: -1 becomes 0 and 1 stays 1, so corner
        // (1, -1) gets uv (1, 0), the bottom right of the picture.
        mesh.uv.push_back((corner + 1.0F) * 0.5F);
    }
    // These references point into the vertex vector and hold because no vertex is added after
    // them. For the quad facing -z, b - a is (1, 0, 0) and c - a is (1, 1, 0); their cross product
    // (0, 0, 1) points against the normal, so the swapped order 0, 2, 1 and 0, 3, 2 is written.
    const Vector3& a = mesh.vertices[first];
    const Vector3& b = mesh.vertices[first + 1];
    const Vector3& c = mesh.vertices[first + 2];
    // In a left-handed frame a clockwise triangle's cross product points toward the one looking at it.
    const bool clockwise = glm::dot(glm::cross(b - a, c - a), normal) > 0.0F;
    // back() needs a submesh to exist, which is why the mesh builders add an empty one before
    // their first quad.
    auto& triangles = mesh.subMeshes.back();
    if (clockwise) {
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    } else {
        triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
}

// A unit cube round the origin, made of six quads with 24 vertices. Faces share no vertices,
// because a corner shared by three faces could carry just one normal and the faces would no longer
// be lit flat.
MeshData Box()
{
    MeshData mesh;
    mesh.name = "box";
    mesh.subMeshes.emplace_back();
    const Vector3 axes[] = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
    for (const Vector3& normal : axes) {
        // Up must not be parallel to the normal, or the cross product in AddQuad is zero and
        // cannot be normalized. The top and bottom faces therefore use forward.
        const Vector3 up = std::abs(normal.y) > 0.5F ? Vec3::forward : Vec3::up;
        AddQuad(mesh, normal * 0.5F, normal, up, 0.5F, 0.5F);
    }
    return mesh;
}

// A quad facing -z (toward a camera that looks along +z), uv (0, 0) at its bottom left.
MeshData Quad()
{
    MeshData mesh;
    mesh.name = "quad";
    mesh.subMeshes.emplace_back();
    AddQuad(mesh, Vec3::zero, Vec3::back, Vec3::up, 0.5F, 0.5F);
    return mesh;
}

// Four colours in quarters: red bottom left, green bottom right, blue top left, white top right.
Image Quarters()
{
    // Rows are appended from y = 0 upward, and the first row is the bottom of the picture because
    // it lands at v = 0.
    Image image{"quarters", 16, 16, {}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool right = x >= 8;
            const bool top = y >= 8;
            // Red is set in two opposite quarters, since white needs it as well. At x = 10, y = 3
            // right is true and top false, which gives (0, 255, 0), green.
            const std::uint8_t r = (!right && !top) || (right && top) ? 255 : 0;
            const std::uint8_t g = right ? 255 : 0;
            const std::uint8_t b = top ? 255 : 0;
            image.pixels.insert(image.pixels.end(), {r, g, b, 255});
        }
    }
    return image;
}

// Compares side by side, so a failure tells which part of the rectangle is off. The tolerance of
// 0.001 absorbs rounding in the layout arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3F) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-3F) << name;
    EXPECT_NEAR(actual.width, expected.width, 1e-3F) << name;
    EXPECT_NEAR(actual.height, expected.height, 1e-3F) << name;
}

// Scale applies first, then rotation, then translation, so the position itself is neither scaled
// nor turned. Position (0, 1, 0) with scale 2 takes the local point (0.5, 0, 0) to (1, 1, 0). The
// scale is the same on the three axes; flat shapes build their matrix by hand.
Matrix4 Place(const Vector3& position, const Quaternion& rotation = IdentityRotation(), float scale = 1.0F)
{
    return glm::scale(glm::translate(Matrix4(1.0F), position) * glm::mat4_cast(rotation), Vector3(scale));
}

// Gtest builds a new fixture object for each test, so settings changed in one scene do not carry
// over to the next. A test has to assign camera before it calls PixelAt.
class Render_Screenshot : public testing::Test {
protected:
    // GTEST_SKIP returns from this function and keeps the test body from running, so a machine
    // without graphics reports skipped tests instead of failures.
    void SetUp() override
    {
        // SDL reads this variable when its video part starts, so it must be set before
        // platform.Start. The final 0 keeps a driver that the environment already names.
        if (std::getenv("DISPLAY") == nullptr) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        const Status window = platform.Start({.title = "render test", .width = 240, .height = 160, .hidden = true});
        if (!window) {
            GTEST_SKIP() << "no window or GL ES context here: " << window.message();
        }
        // The renderer comes second because it needs the GL context that the platform's window
        // brings.
        const Status gl = renderer.Start();
        if (!gl) {
            GTEST_SKIP() << "no OpenGL ES 3 renderer here: " << gl.message();
        }
        // The scene takes the size the platform reports. The interface tests further down assume
        // that it equals the 240 by 160 asked for.
        renderer.Scene().SetScreenSize(platform.Width(), platform.Height());
    }

    // The colour at the screen point where a world point lands for the main camera.
    [[nodiscard]] Vector4 PixelAt(const Image& frame, const Vector3& world) const
    {
        // The cast is there because Scene() is called on a non-const object, though nothing is
        // changed. The camera is looked up at the moment of the call, so a test that moves its
        // camera must sample the earlier frame first, or the point lands on the wrong pixel.
        const RenderScene& scene = const_cast<Gles3RenderService&>(renderer).Scene();
        const Vector3 screen = WorldToScreenPoint(*scene.FindCamera(camera), scene.CameraPixelRect(camera), world);
        // Cutting off the fraction picks the pixel that contains the point. Nothing is clamped
        // here, so the world point has to be in front of the camera and inside the frame. Channels
        // come back as floats from 0 to 255.
        const std::uint8_t* pixel = frame.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    // Members are destroyed in reverse order, so the renderer goes before the platform that
    // supplies its window and context. Swapping the two declarations would turn that round.
    SdlPlatformService platform;
    Gles3RenderService renderer;
    CameraId camera;
};

// Draws one scene twice, first clear and then in fog. Nothing but the fog settings changes in
// between, so a difference at the same pixel comes from the fog.
TEST_F(Render_Screenshot, LitBoxTexturedQuadAndRenderTextureInFog)
{
    RenderScene& scene = renderer.Scene();
    const MeshId box = *scene.CreateMesh(Box());
    const MeshId quad = *scene.CreateMesh(Quad());
    const TextureId quarters = *scene.CreateTexture(Quarters());
    const RenderTextureId monitor = *scene.CreateRenderTexture({64, 64, 24});

    const MaterialId red = *scene.CreateMaterial(ShaderNames::diffuse);
    scene.FindMaterial(red)->color = {1.0F, 0.25F, 0.2F, 1.0F};
    const MaterialId picture = *scene.CreateMaterial(ShaderNames::unlitTexture);
    // The first slot names an ordinary texture and the second a render texture. This material
    // fills the first; the monitor's material below fills the second.
    scene.FindMaterial(picture)->mainTexture = {quarters, {}};
    const MaterialId screen = *scene.CreateMaterial(ShaderNames::unlitTexture);
    scene.FindMaterial(screen)->mainTexture = {{}, monitor};

    const Vector3 boxAt{-1.3F, 1.0F, 1.0F};
    const Vector3 pictureAt{1.4F, 1.6F, 0.0F};
    const Vector3 screenAt{1.4F, 0.4F, 0.0F};
    const Matrix4 boxPlace = Place(boxAt, Euler(20, 35, 0), 1.2F);
    scene.CreateRenderer({.worldMatrix = boxPlace, .mesh = box, .materials = {red}});
    scene.CreateRenderer(
        {.worldMatrix = Place(pictureAt, IdentityRotation(), 1.0F), .mesh = quad, .materials = {picture}});
    scene.CreateRenderer(
        {.worldMatrix = Place(screenAt, IdentityRotation(), 1.0F), .mesh = quad, .materials = {screen}});
    scene.CreateLight({.type = LightType::Point, .position = {-3.0F, 3.0F, -2.0F}, .intensity = 1.6F, .range = 15.0F});
    scene.Settings().ambientLight = {0.15F, 0.15F, 0.15F, 1.0F};

    camera = scene.CreateCamera({.worldMatrix = Place({0.0F, 1.0F, -4.0F}),
                                 .clearFlags = CameraClearFlags::SolidColor,
                                 .backgroundColor = {0.1F, 0.1F, 0.3F, 1.0F}});
    // The monitor camera sees nothing but its yellow background, drawn by hand while disabled.
    const CameraId monitorCamera = scene.CreateCamera({.worldMatrix = Place({0.0F, 50.0F, 0.0F}),
                                                       .enabled = false,
                                                       .clearFlags = CameraClearFlags::SolidColor,
                                                       .backgroundColor = {1.0F, 0.9F, 0.0F, 1.0F},
                                                       .targetTexture = monitor});
    // This has to run before Render, or the quad in the main picture would sample a render texture
    // that has not yet been cleared to yellow.
    renderer.RenderCamera(monitorCamera);

    const std::string clearPath = testing::TempDir() + "render_clear.png";
    // The request precedes the frame it captures. Render then writes the file, and ReadFrame
    // returns the same picture, which the comparison with the saved file relies on.
    renderer.RequestScreenshot(clearPath);
    renderer.Render();
    const Result<Image> clear = renderer.ReadFrame();
    ASSERT_TRUE(clear.ok()) << clear.error();
    // The box and the two quads are three renderers in view, so at least three draws are expected.
    EXPECT_GT(renderer.DrawCallsLastFrame(), 2);

    // The line of sight to this point crosses z = 0 at x = 0, y = 2, between the box and the
    // quads, so it meets the clear colour. 0.1 * 255 is 25.5 and 0.3 * 255 is 76.5, hence 26 and
    // 77.
    const Vector4 background = PixelAt(*clear, {0.0F, 3.5F, 6.0F});
    EXPECT_NEAR(background.r, 26, 2);
    EXPECT_NEAR(background.b, 77, 2);
    // The box's -z face turns toward the camera and the light; its +x face turns away from the light.
    const Vector3 litFace = Vector3(boxPlace * Vector4(0.0F, 0.0F, -0.5F, 1.0F));
    const Vector3 shadedFace = Vector3(boxPlace * Vector4(0.5F, 0.0F, 0.0F, 1.0F));
    const Vector4 lit = PixelAt(*clear, litFace);
    const Vector4 shaded = PixelAt(*clear, shadedFace);
    EXPECT_GT(lit.r, 150) << "the box is red and lit";
    // The material's green is a quarter of its red, so under white light it stays well below half.
    EXPECT_LT(lit.g, lit.r * 0.5F);
    // Ambient light of 0.15 on a red of 1.0 gives about 38, between the two limits. The lower
    // limit tells a face in ambient light from one that is simply black.
    EXPECT_LT(shaded.r, 60) << "only ambient light reaches the far side";
    EXPECT_GT(shaded.r, 20);
    // Quarters of the picture, a quarter of a unit in from the middle.
    struct Case {
        const char* name;
        Vector2 offset;
        Vector4 colour;
    };
    const Case quartersSeen[] = {
        {"red bottom left", {-0.25F, -0.25F}, {255, 0, 0, 255}},
        {"green bottom right", {0.25F, -0.25F}, {0, 255, 0, 255}},
        {"blue top left", {-0.25F, 0.25F}, {0, 0, 255, 255}},
        {"white top right", {0.25F, 0.25F}, {255, 255, 255, 255}},
    };
    for (const Case& c : quartersSeen) {
        // A quarter of a unit from the middle is the centre of a coloured quarter, away from the
        // borders where filtering mixes neighbours. The first case samples (1.15, 1.35) and
        // expects red.
        const Vector4 seen = PixelAt(*clear, pictureAt + Vector3(c.offset, 0.0F));
        EXPECT_NEAR(seen.r, c.colour.r, 8) << c.name;
        EXPECT_NEAR(seen.g, c.colour.g, 8) << c.name;
        EXPECT_NEAR(seen.b, c.colour.b, 8) << c.name;
    }
    const Vector4 monitorSeen = PixelAt(*clear, screenAt);
    EXPECT_NEAR(monitorSeen.r, 255, 4) << "the render texture shows on the quad";
    // 0.9 * 255 is 229.5, the green part of the monitor camera's yellow.
    EXPECT_NEAR(monitorSeen.g, 230, 4);
    EXPECT_NEAR(monitorSeen.b, 0, 4);

    std::ifstream saved(clearPath, std::ios::binary);
    // Decoding the file and comparing it with the frame byte for byte covers writing, reading and
    // row order together; a file saved upside down would differ here.
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(saved), {}};
    const Result<Image> reread = DecodeImage(png);
    ASSERT_TRUE(reread.ok()) << reread.error();
    EXPECT_EQ(reread->pixels, clear->pixels) << "the screenshot file holds the frame";

    // Grey fog from 2 to 7 units swallows most of the box, five units away.
    scene.Settings().fog = true;
    scene.Settings().fogColor = {0.5F, 0.5F, 0.5F, 1.0F};
    scene.Settings().fogStartDistance = 2.0F;
    scene.Settings().fogEndDistance = 7.0F;
    renderer.RequestScreenshot(testing::TempDir() + "render_fog.png");
    renderer.Render();
    const Result<Image> foggy = renderer.ReadFrame();
    ASSERT_TRUE(foggy.ok()) << foggy.error();
    const Vector4 fogged = PixelAt(*foggy, litFace);
    // The fog colour is 0.5 * 255, about 128. The check asks for movement toward that value rather
    // than an exact mix, so it does not depend on the shape of the fog curve.
    EXPECT_LT(std::abs(fogged.r - 128.0F), std::abs(lit.r - 128.0F)) << "fog pulls the box toward grey";
    // The lit green was below half of the red, thus under 128, so mixing in grey has to raise it.
    EXPECT_GT(fogged.g, lit.g);
    const Vector4 farBackground = PixelAt(*foggy, {0.0F, 3.5F, 6.0F});
    EXPECT_NEAR(farBackground.b, 77, 2) << "fog colours geometry, not the cleared background";
}

// A flat picture of one colour, for normal and specular maps.
Image Flat(const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Image image{name, 4, 4, {}};
    // Sixteen pixels fill the 4 by 4 image; the count has to change together with the size.
    for (int i = 0; i < 16; ++i) {
        image.pixels.insert(image.pixels.end(), {r, g, b, 255});
    }
    return image;
}

// A white floor ten units square with its top at y = 0, seen from above and in front.
class Render_Lighting : public Render_Screenshot {
protected:
    void SetUp() override
    {
        Render_Screenshot::SetUp();
        // A skip in the base class returns from that SetUp alone, so control comes back here even
        // when no renderer has started. Without this check the scene calls below would still run.
        if (IsSkipped()) {
            return;
        }
        RenderScene& scene = renderer.Scene();
        box = *scene.CreateMesh(Box());
        white = *scene.CreateMaterial(ShaderNames::diffuse);
        // A centre at -0.1 and a thickness of 0.2 put the top at y = 0, and a width of 10 reaches
        // from -5 to 5.
        scene.CreateRenderer({.worldMatrix = glm::scale(glm::translate(Matrix4(1.0F), Vector3(0.0F, -0.1F, 0.0F)),
                                                        Vector3(10.0F, 0.2F, 10.0F)),
                              .mesh = box,
                              .materials = {white}});
        // On white this alone gives about 26, which is why the checks for shadow and darkness use
        // limits such as 40 and 70 rather than 0.
        scene.Settings().ambientLight = {0.1F, 0.1F, 0.1F, 1.0F};
        // Six units up, six back and pitched by 45 degrees, the view centres on the origin. Tests
        // with upright quads move this camera to (0, 1, -4) to see them head on.
        camera = scene.CreateCamera({.worldMatrix = Place({0.0F, 6.0F, -6.0F}, Euler(45, 0, 0)),
                                     .clearFlags = CameraClearFlags::SolidColor,
                                     .backgroundColor = {0.0F, 0.0F, 0.0F, 1.0F}});
    }

    // Takes one picture of the scene as it stands. The check is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value. A failed read marks the test as
    // failed and yields an empty image.
    Image Frame(const char* file)
    {
        renderer.RequestScreenshot(testing::TempDir() + file);
        renderer.Render();
        Result<Image> frame = renderer.ReadFrame();
        EXPECT_TRUE(frame.ok()) << frame.error();
        return frame.ok() ? std::move(frame).value() : Image{};
    }

    // One channel is enough as a brightness where surfaces and lights are grey, or where red is
    // the channel that changes.
    float Red(const Image& frame, const Vector3& world) const { return PixelAt(frame, world).r; }

    MeshId box;
    MaterialId white;
};

// Samples the same floor points while one switch at a time changes. A setting is put back before
// the next is tried, so a change in brightness has a single cause.
TEST_F(Render_Lighting, ADirectionalAndASpotLightCastShadowsWhileTheQualityAllows)
{
    RenderScene& scene = renderer.Scene();
    // The box hangs from y = 1 to 2 so that the camera can see the shadow below it. The line of
    // sight to underBox passes that height range at z from -1.8 to -0.75, in front of the box's
    // near face at -0.5; a lower box would hide the point.
    scene.CreateRenderer({.worldMatrix = Place({0.0F, 1.5F, 0.0F}), .mesh = box, .materials = {white}});
    scene.CreateRenderer(
        {.worldMatrix = Place({2.5F, 1.5F, 0.0F}, IdentityRotation(), 0.5F), .mesh = box, .materials = {white}});
    const Vector3 sunDirection = glm::normalize(Vector3(0.3F, -1.0F, 0.2F));
    const LightId sun = scene.CreateLight(
        {.type = LightType::Directional, .direction = sunDirection, .intensity = 0.9F, .shadows = true});
    scene.Settings().shadowDistance = 40.0F;
    scene.Quality().qualityLevel = 2;

    // The sun's shadow of the box falls 1.5 units along its direction below it.
    const Vector3 underBox = Vector3(0.0F, 1.5F, 0.0F) + sunDirection * (1.5F / -sunDirection.y);
    // The direction stretched to a fall of 1.5 puts underBox at (0.45, 0, 0.3). Shadows fall
    // toward +x and +z, so this point on the opposite side is clear of both boxes.
    const Vector3 openFloor{-2.5F, 0.0F, -1.0F};
    const Image sunny = Frame("lighting_sun.png");
    // The sun meets the floor at a cosine of about 0.94, so 0.9 * 0.94 plus 0.1 of ambient light
    // gives roughly 241.
    EXPECT_GT(Red(sunny, openFloor), 200) << "the sun lights the open floor";
    EXPECT_LT(Red(sunny, underBox), 70) << "the box's shadow";

    scene.Settings().realtimeShadows = false;
    EXPECT_GT(Red(Frame("lighting_sun_no_shadows.png"), underBox), 200) << "shadows switched off";
    scene.Settings().realtimeShadows = true;
    scene.Settings().shadowDistance = 0.0F;
    EXPECT_GT(Red(Frame("lighting_sun_no_distance.png"), underBox), 200) << "a shadow distance of 0 draws none";
    scene.Settings().shadowDistance = 40.0F;

    // A spot light straight down over the small box: lit inside its cone, dark outside, the box's shadow below it.
    scene.FindLight(sun)->enabled = false;
    scene.CreateLight({.type = LightType::Spot,
                       .position = {2.5F, 3.0F, 0.0F},
                       .direction = {0.0F, -1.0F, 0.0F},
                       .intensity = 1.5F,
                       .range = 8.0F,
                       .spotAngle = 40.0F,
                       .shadows = true});
    // Three units below the lamp, a full angle of 40 degrees lights a radius of 3 * tan(20), about
    // 1.09. This point is 0.75 from the axis and the next 1.7. The small box's top is 1.25 below
    // the lamp and reaches 0.25 to the side, so its shadow reaches 0.25 * 3 / 1.25 = 0.6, and 0.75
    // is clear of that too.
    const Vector3 inCone{2.5F, 0.0F, 0.75F};
    const Vector3 outOfCone{4.2F, 0.0F, 0.0F};
    const Vector3 underSmallBox{2.5F, 0.0F, 0.0F};
    const Image spot = Frame("lighting_spot.png");
    EXPECT_GT(Red(spot, inCone), 150) << "inside the cone";
    EXPECT_LT(Red(spot, outOfCone), 40) << "outside the cone only ambient light";
    EXPECT_LT(Red(spot, underSmallBox), 70) << "the spot light's shadow";

    // The lamp, the box and the sampled point stay the same. With the level down from 2 to 1 the
    // box no longer blocks the light, and the floor below it turns bright.
    scene.Quality().qualityLevel = 1;
    EXPECT_GT(Red(Frame("lighting_spot_level1.png"), underSmallBox), 150) << "level 1 casts no spot shadows";
}

// Compares the same floor point under the highest number of lamps and under the reduced one. The
// lamps stand in a ring at equal distance from that point, so it does not matter which four the
// lowest level keeps.
TEST_F(Render_Lighting, EightLightsReachOneDrawAndTheLowestLevelTakesFour)
{
    RenderScene& scene = renderer.Scene();
    // Eight dim lamps in a ring over the middle of the floor, each adding about a tenth.
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * glm::two_pi<float>() / 8.0F;
        scene.CreateLight(
            {.position = {std::cos(angle) * 0.5F, 1.0F, std::sin(angle) * 0.5F}, .intensity = 0.12F, .range = 40.0F});
    }
    // Ambient light would add a constant share to both frames, and four lamps would then give more
    // than half of eight.
    scene.Settings().ambientLight = {0.0F, 0.0F, 0.0F, 1.0F};
    scene.Quality().qualityLevel = 4;
    // Each lamp meets the centre at a cosine of 1 / sqrt(1.25), about 0.89, so eight add up to 8 *
    // 0.12 * 0.89 = 0.86, or about 219 before falloff. The sum has to stay below 255, because a
    // clipped value would spoil the comparison with half the lamps.
    const float all = Red(Frame("lighting_eight.png"), Vector3(0.0F));
    scene.Quality().qualityLevel = 0;
    const float four = Red(Frame("lighting_four.png"), Vector3(0.0F));
    EXPECT_GT(all, 200);
    EXPECT_NEAR(four, all * 0.5F, 20.0F) << "half the lamps";
}

// First compares three quads that differ in their normal map alone, then two shiny quads that
// differ in their specular map alone.
TEST_F(Render_Lighting, NormalAndSpecularMapsShapeTheLight)
{
    RenderScene& scene = renderer.Scene();
    const MeshId quad = *scene.CreateMesh(Quad());
    scene.FindCamera(camera)->worldMatrix = Place({0.0F, 1.0F, -4.0F});
    // Light from the right, grazing quads that face the camera.
    scene.CreateLight({.type = LightType::Directional, .direction = glm::normalize(Vector3(-0.95F, 0.0F, 0.31F))});
    // A normal map stores a component n as (n + 1) / 2 * 255. So 217 reads as 0.7, 128 as about 0
    // and 38 as -0.7, which makes the two maps lean 45 degrees to the right and to the left.
    const TextureId towardRight = *scene.CreateTexture(Flat("right", 217, 128, 217));
    const TextureId towardLeft = *scene.CreateTexture(Flat("left", 38, 128, 217));
    struct Case {
        const char* name;
        Vector3 at;
        TextureId normalMap;
    };
    const Case cases[] = {{"flat", {0.0F, 1.0F, 0.0F}, {}},
                          {"turned toward the light", {1.2F, 1.0F, 0.0F}, towardRight},
                          {"turned away", {-1.2F, 1.0F, 0.0F}, towardLeft}};
    for (const Case& c : cases) {
        const MaterialId material = *scene.CreateMaterial(ShaderNames::diffuse);
        // The flat case has an empty id and keeps the mesh's own normal, which gives the value the
        // other two are measured against.
        if (c.normalMap) {
            scene.FindMaterial(material)->SetTexture(normalMapProperty, {c.normalMap, {}});
        }
        scene.CreateRenderer({.worldMatrix = Place(c.at), .mesh = quad, .materials = {material}});
    }
    const Image bumped = Frame("lighting_normal_maps.png");
    const float flat = Red(bumped, cases[0].at);
    // The quad's normal (0, 0, -1) meets the light at a cosine of 0.31, and ambient light adds
    // 0.1, which gives 0.41. Leaning right raises the cosine to about 0.7 * 0.95 + 0.7 * 0.31 =
    // 0.88; leaning left makes it negative, so ambient light alone remains.
    EXPECT_NEAR(flat, 255 * 0.41F, 12) << cases[0].name;
    EXPECT_GT(Red(bumped, cases[1].at), flat + 80) << cases[1].name;
    EXPECT_LT(Red(bumped, cases[2].at), 40) << cases[2].name;

    // A highlight where the light's reflection meets the eye, only where the specular map lets it.
    scene.FindCamera(camera)->worldMatrix = Place({0.0F, 1.0F, -4.0F});
    // Light and eye both stand at x = 0, y = 1, so the highlight centres between the two new
    // quads. The sampled points at x = -0.3 and x = 0.3 are mirror images for this light.
    scene.CreateLight({.position = {0.0F, 1.0F, -1.0F}, .range = 10.0F});
    const MaterialId shiny = *scene.CreateMaterial(ShaderNames::standard);
    // A dark base colour keeps the diffuse part low, leaving room below 255 for the highlight to
    // show.
    scene.FindMaterial(shiny)->color = {0.2F, 0.2F, 0.2F, 1.0F};
    scene.FindMaterial(shiny)->SetFloat(specularProperty, 1.0F);
    scene.FindMaterial(shiny)->SetFloat(glossinessProperty, 0.3F);
    // Copied after the settings are made, so both materials agree in everything but the black
    // specular map added next.
    const MaterialId masked = scene.CopyMaterial(shiny);
    scene.FindMaterial(masked)->SetTexture(specularMapProperty, {*scene.CreateTexture(Flat("matte", 0, 0, 0)), {}});
    const Vector3 shinyAt{-0.6F, 1.0F, -0.5F};
    const Vector3 maskedAt{0.6F, 1.0F, -0.5F};
    scene.CreateRenderer({.worldMatrix = Place(shinyAt, IdentityRotation(), 1.0F), .mesh = quad, .materials = {shiny}});
    scene.CreateRenderer(
        {.worldMatrix = Place(maskedAt, IdentityRotation(), 1.0F), .mesh = quad, .materials = {masked}});
    const Image glossy = Frame("lighting_specular.png");
    EXPECT_GT(Red(glossy, shinyAt + Vector3(0.3F, 0.0F, 0.0F)), Red(glossy, maskedAt - Vector3(0.3F, 0.0F, 0.0F)) + 40)
        << "the specular map masks the highlight";
}

// Changes the colour of a shared material between two frames and compares each quad with itself.
// The wall quad in the middle serves as the control.
TEST_F(Render_Lighting, AFadeOfASharedMaterialAssetDarkensExactlyItsSharers)
{
    RenderScene& scene = renderer.Scene();
    // The folder is relative, so the test has to run from a directory that contains data.
    RenderAssets assets(scene, "data");
    const MaterialId floor = assets.NamedMaterial("lcz_floor");
    ASSERT_EQ(assets.NamedMaterial("lcz_floor"), floor) << "every user of the name shares one material";
    const MaterialId wall = assets.NamedMaterial("lcz_wall");
    ASSERT_NE(wall, floor);
    EXPECT_EQ(scene.FindMaterial(floor)->shader, ShaderNames::standard) << "read from its content file";
    const MeshId quad = *scene.CreateMesh(Quad());
    scene.FindCamera(camera)->worldMatrix = Place({0.0F, 1.0F, -4.0F});
    scene.CreateLight({.type = LightType::Directional, .direction = {0.0F, 0.0F, 1.0F}});
    const Vector3 places[] = {{-1.2F, 1.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, {1.2F, 1.0F, 0.0F}};
    // The first and third quads hold the same material id, with the wall between them.
    const MaterialId users[] = {floor, wall, floor};
    for (int i = 0; i < 3; ++i) {
        scene.CreateRenderer({.worldMatrix = Place(places[i]), .mesh = quad, .materials = {users[i]}});
    }
    const Image lit = Frame("material_before_fade.png");
    // The change goes through the scene's material and touches no renderer. Both floor quads can
    // follow because they refer to the material by id.
    scene.FindMaterial(floor)->color = {0.2F, 0.2F, 0.2F, 1.0F};
    const Image faded = Frame("material_after_fade.png");
    for (int i = 0; i < 3; ++i) {
        const Vector4 before = PixelAt(lit, places[i]);
        const Vector4 after = PixelAt(faded, places[i]);
        if (users[i] == floor) {
            // Compared with the quad's own earlier value, because the starting brightness depends
            // on the material's content file.
            EXPECT_LT(after.g, before.g * 0.4F) << "a sharer of the faded material, quad " << i;
        } else {
            EXPECT_NEAR(after.g, before.g, 2.0F) << "the wall shares nothing with the floor";
        }
    }
}

// Uses unlit colours, so the expected values follow from the blend arithmetic alone and no lamp is
// needed.
TEST_F(Render_Lighting, TransparentAndAdditiveMaterialsBlendWithWhatIsBehind)
{
    RenderScene& scene = renderer.Scene();
    const MeshId quad = *scene.CreateMesh(Quad());
    scene.FindCamera(camera)->worldMatrix = Place({0.0F, 1.0F, -4.0F});
    scene.FindCamera(camera)->backgroundColor = {0.5F, 0.5F, 0.5F, 1.0F};
    struct Case {
        const char* name;
        BlendMode blend;
        Color color;
        Vector3 at;
        Vector4 expected;
    };
    // Over the grey of 128, half red gives 0.5 * 255 + 0.5 * 128 = 191 in red and 64 in the
    // others. Additive green of 0.25 adds 64 to 128 and leaves red and blue as they were. The
    // fourth number is not compared.
    const Case cases[] = {
        {"half see-through red",
         BlendMode::Transparent,
         {1.0F, 0.0F, 0.0F, 0.5F},
         {-0.8F, 1.6F, 0.0F},
         {191, 64, 64, 0}},
        {"added green", BlendMode::Additive, {0.0F, 0.25F, 0.0F, 1.0F}, {0.8F, 1.6F, 0.0F}, {128, 191, 128, 0}},
    };
    for (const Case& c : cases) {
        const MaterialId material = *scene.CreateMaterial(ShaderNames::unlitColor);
        scene.FindMaterial(material)->blend = c.blend;
        scene.FindMaterial(material)->color = c.color;
        scene.CreateRenderer({.worldMatrix = Place(c.at), .mesh = quad, .materials = {material}});
    }
    // A see-through quad in front of an opaque one and another behind it: drawn farthest first, so the near one
    // tints what the far ones left.
    const MaterialId blue = *scene.CreateMaterial(ShaderNames::unlitColor);
    scene.FindMaterial(blue)->color = {0.0F, 0.0F, 1.0F, 0.5F};
    scene.FindMaterial(blue)->blend = BlendMode::Transparent;
    const MaterialId yellow = scene.CopyMaterial(blue);
    scene.FindMaterial(yellow)->color = {1.0F, 1.0F, 0.0F, 0.5F};
    // The near quad is created first on purpose of the check below: drawing in creation order
    // would put yellow on last, so the expected colour needs sorting by distance.
    scene.CreateRenderer({.worldMatrix = Place({0.0F, 0.4F, -1.0F}), .mesh = quad, .materials = {blue}});
    scene.CreateRenderer({.worldMatrix = Place({0.0F, 0.4F, 1.0F}), .mesh = quad, .materials = {yellow}});
    const Image frame = Frame("blending.png");
    for (const Case& c : cases) {
        const Vector4 seen = PixelAt(frame, c.at);
        EXPECT_NEAR(seen.r, c.expected.r, 4) << c.name;
        EXPECT_NEAR(seen.g, c.expected.g, 4) << c.name;
        EXPECT_NEAR(seen.b, c.expected.b, 4) << c.name;
    }
    // The floor in a tenth of light (26), then yellow over it at half (140, 140, 13), then blue over that at half.
    const Vector4 layered = PixelAt(frame, {0.0F, 0.4F, -1.0F});
    // Drawn the other way round, blue and then yellow, the result would be about 134 in red and 70
    // in blue, the two numbers swapped.
    EXPECT_NEAR(layered.r, 70, 4);
    EXPECT_NEAR(layered.b, 134, 4) << "the near blue went on last";
}

// With no lamps and no ambient light, brightness can come from the light map alone. Both quads use
// the same mesh, so the material is their one difference apart from position.
TEST_F(Render_Lighting, ALightMapLightsThroughTheSecondUvSet)
{
    RenderScene& scene = renderer.Scene();
    scene.Settings().ambientLight = {0.0F, 0.0F, 0.0F, 1.0F};
    MeshData mesh = Quad();
    // The second uv set reads the light map's right half on every corner: bright there, dark on the left.
    mesh.uv2.assign(mesh.vertices.size(), Vector2(0.75F, 0.5F));
    const MeshId quad = *scene.CreateMesh(mesh);
    // Four texels wide, two dark and two bright. A u of 0.75 falls between the third and the
    // fourth, both 160, so filtering cannot change the value. The first uv set would give u = 0.5
    // at the quad's centre, on the border between dark and bright.
    Image halves{"halves", 4, 1, {}};
    for (int x = 0; x < 4; ++x) {
        const std::uint8_t level = x < 2 ? 0 : 160;
        halves.pixels.insert(halves.pixels.end(), {level, level, level, 255});
    }
    const MaterialId baked = *scene.CreateMaterial(ShaderNames::diffuse);
    scene.FindMaterial(baked)->SetTexture(lightMapProperty, {*scene.CreateTexture(halves), {}});
    const MaterialId plain = *scene.CreateMaterial(ShaderNames::diffuse);
    scene.FindCamera(camera)->worldMatrix = Place({0.0F, 1.0F, -4.0F});
    scene.CreateRenderer({.worldMatrix = Place({-0.7F, 1.0F, 0.0F}), .mesh = quad, .materials = {baked}});
    scene.CreateRenderer({.worldMatrix = Place({0.7F, 1.0F, 0.0F}), .mesh = quad, .materials = {plain}});
    const Image frame = Frame("light_map.png");
    // The material is white and the map's 160 arrives unchanged, so the map acts as the light
    // itself and is not scaled a second time.
    EXPECT_NEAR(Red(frame, {-0.7F, 1.0F, 0.0F}), 160, 6) << "lit by its light map alone";
    EXPECT_LT(Red(frame, {0.7F, 1.0F, 0.0F}), 5) << "no light map, no light";
}

// Checks the sky first from high above the floor, then returns to the floor for the flare. The sky
// frame is sampled before the camera moves, because PixelAt projects through the camera's current
// matrix.
TEST_F(Render_Lighting, ASkyPictureBehindTheSceneAndFlaresHiddenByWhatStandsInFront)
{
    RenderScene& scene = renderer.Scene();
    // Red below the horizon, blue above.
    Image sky{"sky", 8, 4, {}};
    // Rows 0 and 1 are the lower half of the picture and get red; rows 2 and 3 get blue.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool above = y >= 2;
            sky.pixels.insert(sky.pixels.end(), {static_cast<std::uint8_t>(above ? 0 : 200), 0,
                                                 static_cast<std::uint8_t>(above ? 200 : 0), 255});
        }
    }
    scene.Settings().skyTexture = *scene.CreateTexture(sky);
    scene.Settings().skyColor = {1.0F, 1.0F, 1.0F, 1.0F};
    CameraState& view = *scene.FindCamera(camera);
    // At a height of 20 the floor is far below the view, so nothing stands before the sky. The two
    // sampled points lie three units above and below eye level.
    view.worldMatrix = Place({0.0F, 20.0F, -4.0F});
    view.clearFlags = CameraClearFlags::Skybox;
    const Image open = Frame("sky.png");
    const Vector4 up = PixelAt(open, {0.0F, 23.0F, 6.0F});
    const Vector4 down = PixelAt(open, {0.0F, 17.0F, 6.0F});
    EXPECT_GT(up.b, 150);
    EXPECT_LT(up.r, 30);
    EXPECT_GT(down.r, 150) << "below the horizon";

    // A flare behind a wall is not drawn; with the wall gone it is.
    view.worldMatrix = Place({0.0F, 1.0F, -4.0F});
    view.clearFlags = CameraClearFlags::SolidColor;
    const Vector3 flareAt{0.0F, 1.0F, 3.0F};
    scene.CreateLensFlare({.position = flareAt, .color = {1.0F, 0.8F, 0.2F, 1.0F}});
    // The wall fills z from 1.4 to 1.6, between the camera at -4 and the flare at 3. It is wide
    // enough to cover the flare's position, and without lamps it shows about 26.
    const RendererId wall = scene.CreateRenderer(
        {.worldMatrix = glm::scale(glm::translate(Matrix4(1.0F), Vector3(0.0F, 1.0F, 1.5F)), Vector3(3.0F, 3.0F, 0.2F)),
         .mesh = box,
         .materials = {white}});
    const float hidden = Red(Frame("flare_behind_wall.png"), flareAt);
    scene.FindRenderer(wall)->enabled = false;
    const float shown = Red(Frame("flare_in_view.png"), flareAt);
    EXPECT_LT(hidden, 40) << "the wall is dark and the flare behind it";
    EXPECT_GT(shown, 200);
}

// Counts draws before and after adding the system, so the check holds whatever the floor itself
// costs.
TEST_F(Render_Lighting, AParticleSystemDrawsItsBillboardsInOneDraw)
{
    RenderScene& scene = renderer.Scene();
    scene.FindCamera(camera)->worldMatrix = Place({0.0F, 1.0F, -4.0F});
    // The baseline frame must use the final camera position, since another view could change the
    // number of draws.
    renderer.Render();
    const int without = renderer.DrawCallsLastFrame();
    const Vector3 puffs[] = {{-1.0F, 1.2F, 0.0F}, {0.0F, 1.6F, 0.0F}, {1.0F, 1.2F, 0.0F}};
    // The bounds are handed in with the particles rather than worked out from them, so they have
    // to be widened by hand if a puff moves outside.
    ParticleSystemState system{.bounds = Bounds(Vector3(0.0F, 1.4F, 0.0F), Vector3(3.0F, 1.5F, 1.0F))};
    for (const Vector3& at : puffs) {
        system.particles.push_back({.position = at, .size = 0.6F, .color = {0.2F, 0.9F, 1.0F, 1.0F}});
    }
    scene.CreateParticleSystem(system);
    const Image frame = Frame("particles.png");
    EXPECT_EQ(renderer.DrawCallsLastFrame(), without + 1) << "one instanced draw for the system";
    for (const Vector3& at : puffs) {
        EXPECT_GT(PixelAt(frame, at).b, 200) << "a puff at " << at.x;
    }
    // The middle puff is 0.6 wide round y = 1.6 and ends at 1.9, so this point at 2.3 meets the
    // black background.
    EXPECT_LT(PixelAt(frame, {-0.5F, 2.3F, 0.0F}).b, 20) << "nothing between and above them";
}

// Tries anti-aliasing, render scale and the lowest quality level in turn, resetting the first two
// so that their effects do not mix.
TEST_F(Render_Lighting, RenderScaleAndAntiAliasingKeepThePictureWhereItWas)
{
    RenderScene& scene = renderer.Scene();
    scene.FindCamera(camera)->worldMatrix = Place({0.0F, 1.0F, -4.0F});
    scene.CreateLight({.type = LightType::Directional, .direction = {0.0F, 0.0F, 1.0F}});
    const Vector3 boxAt{0.0F, 1.0F, 0.0F};
    // The turn of 30 degrees makes the box's edges cross the pixel rows at a slant. Upright edges
    // could fall on pixel borders and leave hardly any soft pixels to count.
    scene.CreateRenderer({.worldMatrix = Place(boxAt, Euler(0, 0, 30), 1.4F), .mesh = box, .materials = {white}});
    // Pixels between the floor in a tenth of light (26) and the lit box (255): the soft edges anti-aliasing draws.
    const auto softPixels = [](const Image& frame) {
        int soft = 0;
        // A step of four visits the red byte of each pixel. The limits 40 and 215 leave out the
        // floor at 26, the black background and the lit box.
        for (std::size_t i = 0; i < frame.pixels.size(); i += 4) {
            soft += frame.pixels[i] > 40 && frame.pixels[i] < 215 ? 1 : 0;
        }
        return soft;
    };
    const Image sharp = Frame("scale_full.png");
    scene.Quality().antiAliasing = 4;
    const Image smooth = Frame("scale_msaa.png");
    EXPECT_GT(softPixels(smooth), softPixels(sharp) + 20) << "multisampled edges";
    scene.Quality().antiAliasing = 0;
    scene.Quality().renderScale = 0.5F;
    const Image half = Frame("scale_half.png");
    // The frame keeps its full size, so PixelAt can use the same projection as for the sharp one.
    EXPECT_EQ(half.width, sharp.width) << "drawn smaller, shown on the whole screen";
    EXPECT_GT(PixelAt(half, boxAt).r, 200) << "the box is where it was";
    EXPECT_LT(PixelAt(half, {-2.5F, 2.5F, 6.0F}).r, 5) << "and the background round it";
    scene.Quality().renderScale = 1.0F;
    scene.Quality().qualityLevel = 0;
    EXPECT_GT(PixelAt(Frame("scale_lowest_level.png"), boxAt).r, 200) << "the lowest level draws at a lower scale";
}

// Checks the camera's effects in turn: first brightness over a sprite and a flare, then motion
// blur over plain clear colours.
TEST_F(Render_Screenshot, BrightnessSpritesFlaresAndMotionBlur)
{
    RenderScene& scene = renderer.Scene();
    Image leaf{"leaf", 4, 4, {}};
    for (int i = 0; i < 16; ++i) {
        // Green, with the left column see-through.
        const std::uint8_t alpha = i % 4 == 0 ? 0 : 255;
        leaf.pixels.insert(leaf.pixels.end(), {0, 100, 0, alpha});
    }
    const TextureId leafTexture = *scene.CreateTexture(leaf);
    // Four pixels at four per unit make the sprite one unit wide, from x = -1.5 to -0.5. Its clear
    // column is the quarter unit at the left, which the sample at -0.4 hits and the one at 0.25
    // does not.
    const SpriteId sprite =
        scene.CreateSprite({.name = "leaf", .texture = leafTexture, .rect = {0, 0, 4, 4}, .pixelsPerUnit = 4});
    const Vector3 spriteAt{-1.0F, 1.0F, 0.0F};
    scene.CreateRenderer({.worldMatrix = Place(spriteAt), .sprite = sprite});
    const Vector3 flareAt{1.5F, 1.5F, 2.0F};
    scene.CreateLensFlare({.position = flareAt, .color = {1.0F, 0.5F, 0.0F, 1.0F}});

    camera = scene.CreateCamera({.worldMatrix = Place({0.0F, 1.0F, -4.0F}),
                                 .clearFlags = CameraClearFlags::SolidColor,
                                 .backgroundColor = {0.3F, 0.3F, 0.3F, 1.0F},
                                 .brightness = {.enabled = true, .intensity = 2.0F}});
    renderer.RequestScreenshot(testing::TempDir() + "render_effects.png");
    renderer.Render();
    const Result<Image> bright = renderer.ReadFrame();
    ASSERT_TRUE(bright.ok()) << bright.error();
    // 0.3 * 255 is 76.5, and an intensity of 2 makes it 153. The leaf's green goes from 100 to 200
    // in the same way, so neither is clipped.
    EXPECT_NEAR(PixelAt(*bright, {-2.0F, -0.5F, 6.0F}).r, 153, 3) << "the brightness pass doubles the background";
    const Vector4 leafSeen = PixelAt(*bright, spriteAt + Vector3(0.25F, 0.0F, 0.0F));
    EXPECT_NEAR(leafSeen.g, 200, 3) << "the sprite, doubled";
    EXPECT_NEAR(leafSeen.r, 0, 3);
    const Vector4 throughLeaf = PixelAt(*bright, spriteAt + Vector3(-0.4F, 0.0F, 0.0F));
    EXPECT_NEAR(throughLeaf.g, 153, 3) << "the clear column shows the background";
    const Vector4 flare = PixelAt(*bright, flareAt);
    EXPECT_GT(flare.r, 240) << "the flare adds light where its source is";
    // The background is equally bright in red and blue, so a lead of red over blue has to come
    // from the orange flare.
    EXPECT_GT(flare.r, flare.b + 60);

    // A white frame, then black ones: the blurred picture keeps blurAmount of what came before.
    CameraState& state = *scene.FindCamera(camera);
    state.brightness.enabled = false;
    state.motionBlur = {.enabled = true, .blurAmount = 0.5F};
    state.backgroundColor = {1.0F, 1.0F, 1.0F, 1.0F};
    // Each Render moves the blur's history on by one step, so the number of calls matters. After
    // this white frame the black one gives 0.5 * 255, about 128; one more black frame would halve
    // it again.
    renderer.Render();
    state.backgroundColor = {0.0F, 0.0F, 0.0F, 1.0F};
    renderer.Render();
    const Vector3 corner{-2.0F, -0.5F, 6.0F};
    EXPECT_NEAR(PixelAt(*renderer.ReadFrame(), corner).r, 128, 3);
    state.motionBlur.blurAmount = 5.0F;
    renderer.Render();
    // Kept at 0.92, the blur leaves about 118 of the 128 before it. An amount of 5 taken as it is
    // would multiply the old picture and saturate it to white.
    EXPECT_NEAR(PixelAt(*renderer.ReadFrame(), corner).r, 0.92F * 128, 3) << "blur is clamped below 1";
}

// Clicks the button before the frame is drawn, so the picture shows the colour set by the click
// handler and not the grey it started with.
TEST_F(Render_Screenshot, InterfaceTextAndAButtonThatReactsToAClick)
{
    RenderScene& scene = renderer.Scene();
    Result<FontAtlas> font = FontAtlas::Load(std::string("data/") + FontAtlas::builtInFontFile);
    ASSERT_TRUE(font.ok()) << font.error();
    // The atlas picture is taken out for the texture before the font is moved into the shared
    // pointer below; after that move, font must not be used.
    const TextureId atlas = *scene.CreateTexture(font->TakeAtlasImage());
    UiSystem ui;
    ui.SetScreenSize(scene.ScreenWidth(), scene.ScreenHeight());
    ui.SetFont(std::make_shared<const FontAtlas>(std::move(font).value()), atlas);
    camera = scene.CreateCamera({.clearFlags = CameraClearFlags::SolidColor, .backgroundColor = {0, 0, 0, 1}});

    // The reference resolution equals the window size, so one interface unit is one pixel and the
    // positions below can be read as pixels.
    const UiElementId canvas = ui.CreateCanvas("Canvas", {.referenceResolution = {240, 160}});
    const UiElementId button = ui.CreateElement(canvas, "Button", {.sizeDelta = {140, 50}});
    ui.Find(button)->image = UiImage{.color = {0.3F, 0.3F, 0.3F, 1.0F}};
    ui.Find(button)->button = UiButton{};
    // The button part has to be assigned before a listener can be added to it. The handler
    // captures ui and button by reference and looks the element up when it runs, so both must
    // outlive the click.
    ui.Find(button)->button->onClick.AddListener([&] { ui.Find(button)->image->color = {0.1F, 0.6F, 0.2F, 1.0F}; });
    const UiElementId label =
        ui.CreateElement(button, "Text", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    ui.Find(label)->text =
        UiText{.text = "Open", .color = {1, 1, 1, 1}, .fontSize = 28, .alignment = TextAnchor::MiddleCenter};

    const Vector2 centre{120, 80};
    // A press and a release at the same spot make the click. The point is the middle of the
    // screen, where the button is centred.
    ui.PointerDown(0, centre);
    ui.PointerUp(0, centre);
    // Draw hands the interface to the scene and has to come after the click and before Render, or
    // the frame would not show the change.
    ui.Draw(scene);
    renderer.RequestScreenshot(testing::TempDir() + "render_ui.png");
    renderer.Render();
    const Result<Image> frame = renderer.ReadFrame();
    ASSERT_TRUE(frame.ok()) << frame.error();

    // The button covers x 50 to 190 and y 55 to 105, so this point is just inside its lower left
    // corner, away from the label. 0.6 * 255 is 153 and 0.1 * 255 about 26.
    const std::uint8_t* corner = frame->At(55, 60);
    EXPECT_NEAR(corner[1], 153, 3) << "the clicked button turned green";
    EXPECT_NEAR(corner[0], 26, 3);
    EXPECT_EQ(frame->At(10, 10)[1], 0) << "outside the button";
    // Green has little red or blue, so pixels high in both belong to the label. The upper limit of
    // 1500 out of 4800 pixels rules out a solid white block in place of letters.
    int white = 0;
    for (int y = 60; y < 100; ++y) {
        for (int x = 60; x < 180; ++x) {
            white += frame->At(x, y)[0] > 200 && frame->At(x, y)[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 60) << "the label is drawn over the button";
    EXPECT_LT(white, 1500);
}

// Fifty entries of a list, laid out one under the other by the content's layout group, seen through a scroll view
// that the wheel and a drag move. Entry i is grey-blue with a red level of 4 (i + 1), so a pixel names its entry.
TEST_F(Render_Screenshot, AFiftyEntryListScrollsByWheelAndByDrag)
{
    RenderScene& scene = renderer.Scene();
    Result<FontAtlas> font = FontAtlas::Load(std::string("data/") + FontAtlas::builtInFontFile);
    ASSERT_TRUE(font.ok()) << font.error();
    const TextureId atlas = *scene.CreateTexture(font->TakeAtlasImage());
    UiSystem ui;
    ui.SetScreenSize(scene.ScreenWidth(), scene.ScreenHeight());
    ui.SetFont(std::make_shared<const FontAtlas>(std::move(font).value()), atlas);
    camera = scene.CreateCamera({.clearFlags = CameraClearFlags::SolidColor, .backgroundColor = {0, 0, 0, 1}});

    const UiElementId canvas = ui.CreateCanvas("Canvas", {.referenceResolution = {240, 160}});
    const UiElementId view = ui.CreateElement(canvas, "View",
                                              {.anchorMin = {0, 0},
                                               .anchorMax = {0, 0},
                                               .pivot = {0, 0},
                                               .anchoredPosition = {20, 30},
                                               .sizeDelta = {200, 100}});
    ui.Find(view)->image = UiImage{.color = {0, 0, 0.3F, 1}};
    // Anchored to the view's top edge with its pivot there, the content grows downward as entries
    // are added and shows the first one at the start.
    const UiElementId content = ui.CreateElement(
        view, "Content", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5F, 1.0F}, .sizeDelta = {0, 0}});
    // The entries ask for a width of 0 and get theirs from the group: 200 less 4 on either side,
    // from x 24 to 216. fitContent gives the content its height.
    ui.Find(content)->layoutGroup = UiLayoutGroup{
        .padding = {.left = 4, .right = 4}, .spacing = {0, 2}, .childControlWidth = true, .fitContent = true};
    // With inertia off the list stops where the input leaves it, so one frame after a drag shows
    // the final position. A sensitivity of 22 equals one entry plus one gap.
    ui.Find(view)->scrollRect = UiScrollRect{.content = content, .inertia = false, .scrollSensitivity = 22};
    constexpr int entries = 50;
    for (int i = 0; i < entries; ++i) {
        const UiElementId entry = ui.CreateElement(content, "Entry", {.sizeDelta = {0, 20}});
        // The highest red level is 4 * 50 = 200, so the fifty values fit in a byte and stay four
        // apart, which leaves room for rounding.
        ui.Find(entry)->image = UiImage{.color = {static_cast<float>(4 * (i + 1)) / 255.0F, 0.4F, 0.6F, 1}};
        const UiElementId label =
            ui.CreateElement(entry, "Text", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-8, 0}});
        ui.Find(label)->text = UiText{.text = "Entry " + std::to_string(i + 1),
                                      .color = {1, 1, 1, 1},
                                      .fontSize = 14,
                                      .alignment = TextAnchor::MiddleLeft};
    }
    // The entry under a pixel column at the view's right side, where no label reaches; -1 for none.
    const auto entryAt = [&](const Image& frame, int y) {
        const std::uint8_t* pixel = frame.At(210, y);
        // Entries have a green of 102 and the view's background has none, so green tells whether
        // an entry is there. A red of 44 gives 44 / 4 - 1 = 10.
        return pixel[1] > 90 ? static_cast<int>(std::lround(pixel[0] / 4.0)) - 1 : -1;
    };
    const auto shoot = [&](const char* name) {
        // The interface is drawn anew for each picture, so scrolling done since the last one shows
        // up.
        ui.Draw(scene);
        renderer.RequestScreenshot(testing::TempDir() + name);
        renderer.Render();
        return renderer.ReadFrame();
    };

    Result<Image> frame = shoot("render_list_top.png");
    ASSERT_TRUE(frame.ok()) << frame.error();
    // The view spans y 30 to 130; entries are 20 tall with 2 between, from the top.
    EXPECT_EQ(entryAt(*frame, 120), 0);
    // Entry 0 covers y 110 to 130 and entry 1 covers 88 to 108, so 120 and 98 are their middles.
    EXPECT_EQ(entryAt(*frame, 98), 1);
    EXPECT_EQ(entryAt(*frame, 20), -1) << "entries below the view are clipped";
    // Fifty times 20 plus forty-nine times 2 is 1098. The top stays at 130, which puts the lower
    // edge at 130 - 1098 = -968.
    ExpectRect(ui.ScreenRect(content), {20, 130 - 1098, 200, 1098}, "fifty entries and forty-nine gaps");

    ui.Wheel({100, 80}, {0, -10});
    frame = shoot("render_list_wheel.png");
    ASSERT_TRUE(frame.ok()) << frame.error();
    EXPECT_EQ(entryAt(*frame, 120), 10) << "ten notches of 22 units move ten entries up";

    ui.PointerDown(0, {100, 40});
    // The drag runs from 40 to 128 in two moves. The full 88 units count, four entries of 22, so
    // the first move must not be lost when dragging begins.
    ui.PointerMove(0, {100, 60});
    ui.PointerMove(0, {100, 128});
    ui.PointerUp(0, {100, 128});
    frame = shoot("render_list_drag.png");
    ASSERT_TRUE(frame.ok()) << frame.error();
    EXPECT_EQ(entryAt(*frame, 120), 14) << "a drag of 88 units moves four more";

    ui.PointerDown(0, {100, 40});
    // Far more than the list can scroll. The limit is 1098 - 100 = 998 units, where the last entry
    // covers y 30 to 50 and its middle is at 40.
    ui.PointerMove(0, {100, 2000});
    ui.PointerUp(0, {100, 2000});
    frame = shoot("render_list_end.png");
    ASSERT_TRUE(frame.ok()) << frame.error();
    EXPECT_EQ(entryAt(*frame, 40), entries - 1) << "the last entry stops at the view's bottom";
}

// A focused field shows its selection behind the text and its caret after it.
TEST_F(Render_Screenshot, AFocusedFieldShowsItsCaretAndSelection)
{
    RenderScene& scene = renderer.Scene();
    Result<FontAtlas> font = FontAtlas::Load(std::string("data/") + FontAtlas::builtInFontFile);
    ASSERT_TRUE(font.ok()) << font.error();
    const TextureId atlas = *scene.CreateTexture(font->TakeAtlasImage());
    UiSystem ui;
    ui.SetScreenSize(scene.ScreenWidth(), scene.ScreenHeight());
    ui.SetFont(std::make_shared<const FontAtlas>(std::move(font).value()), atlas);
    camera = scene.CreateCamera({.clearFlags = CameraClearFlags::SolidColor, .backgroundColor = {0, 0, 0, 1}});

    const UiElementId canvas = ui.CreateCanvas("Canvas", {.referenceResolution = {240, 160}});
    const UiElementId field = ui.CreateElement(canvas, "Field", {.sizeDelta = {200, 40}});
    ui.Find(field)->image = UiImage{.color = {0.2F, 0.2F, 0.2F, 1}};
    const UiElementId shown =
        ui.CreateElement(field, "Text", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-10, 0}});
    ui.Find(shown)->text = UiText{.color = {1, 1, 0, 1}, .fontSize = 20, .alignment = TextAnchor::MiddleLeft};
    // The field writes what is typed into the element named here, which is why that text starts
    // out empty and has just its style set.
    ui.Find(field)->inputField = UiInputField{.textComponent = shown};
    ui.Focus(field);
    ui.TypeText("MMMM");
    // The field spans x 20 to 220 and y 60 to 100; the text starts at x 25.
    const auto yellowColumns = [](const Image& frame) {
        int columns = 0;
        for (int x = 20; x < 220; ++x) {
            bool yellow = false;
            for (int y = 62; y < 98; ++y) {
                const std::uint8_t* pixel = frame.At(x, y);
                yellow = yellow || (pixel[0] > 200 && pixel[1] > 200 && pixel[2] < 80);
            }
            columns += yellow ? 1 : 0;
        }
        return columns;
    };
    const auto shoot = [&](const char* name) {
        ui.Draw(scene);
        renderer.RequestScreenshot(testing::TempDir() + name);
        renderer.Render();
        return renderer.ReadFrame();
    };
    const Result<Image> withCaret = shoot("render_caret.png");
    ASSERT_TRUE(withCaret.ok()) << withCaret.error();

    // Home puts the caret before the first letter without selecting. The two steps right with the
    // first flag set then extend a selection over two of the four letters.
    ui.EditKey(KeyCode::Home, false, false, {});
    ui.EditKey(KeyCode::RightArrow, true, false, {});
    ui.EditKey(KeyCode::RightArrow, true, false, {});
    const Result<Image> withSelection = shoot("render_selection.png");
    ASSERT_TRUE(withSelection.ok()) << withSelection.error();
    int selected = 0;
    int pastSelection = 0;
    for (int x = 20; x < 220; ++x) {
        const std::uint8_t* pixel = withSelection->At(x, 80);
        // The selection is light in blue, while the yellow letters have little blue and the field
        // is dark grey. Row 80 runs through the middle of the field, and x = 63 lies past the
        // second letter.
        const bool light = pixel[2] > 150 && pixel[0] < 200;
        (x < 63 ? selected : pastSelection) += light ? 1 : 0;
    }
    EXPECT_GT(selected, 10) << "the first two letters are selected";
    EXPECT_EQ(pastSelection, 0);

    // A click outside the field, which starts at x 20 and y 60, takes the focus away and with it
    // the caret and the selection.
    ui.PointerDown(0, {5, 5});
    ui.PointerUp(0, {5, 5});
    const Result<Image> unfocused = shoot("render_unfocused.png");
    ASSERT_TRUE(unfocused.ok()) << unfocused.error();
    // Both frames show the same four letters, so subtracting their columns leaves the caret's
    // width, one or two pixels.
    const int caretColumns = yellowColumns(*withCaret) - yellowColumns(*unfocused);
    EXPECT_GE(caretColumns, 1) << "the caret stands after the text while the field has the focus";
    EXPECT_LE(caretColumns, 2);
}

} // namespace
} // namespace facility
