/*
 * Checks that renderers and lights pass their state on to the render scene, which keeps an entry
 * for each. A typical test builds objects in a DisplayWorld, changes them, runs a frame with Step
 * and then reads the entry, since changes reach the entries during a frame. Renderer entries are
 * found by id, light entries by walking the list. Further tests cover the choice of the main
 * camera, shared and copied materials, the frame rate target and objects made from a template.
 */
#include "engine/services/render/RenderComponents.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/FieldAccess.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/render/MeshFilter.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "tests/unit/engine/services/DisplayWorld.hpp"

namespace facility {
namespace {

// A one-unit box at a point, drawn with the default material.
MeshRenderer& Box(test::DisplayWorld& world, std::string name, const Vector3& at)
{
    // The builder adds components to the object made last, so the object has to come before the
    // two Add calls.
    world.build.Object(std::move(name)).At(at);
    world.build.Add<MeshFilter>().mesh = "Cube";
    return world.build.Add<MeshRenderer>();
}

Camera& CameraObject(test::DisplayWorld& world, std::string name, std::string tag = std::string(UntaggedTag))
{
    // The new object stays the builder's current one, which lets a caller go on to turn it.
    world.build.Object(std::move(name)).Tag(std::move(tag));
    return world.build.Add<Camera>();
}

TEST(Render_Components, MainCameraIsTheFirstEnabledCameraTaggedMainCamera)
{
    test::DisplayWorld world;
    // The first three cameras are made earlier than the player's, and each fails one condition:
    // the tag, being enabled, or an active object.
    CameraObject(world, "Untagged");
    CameraObject(world, "Switched off", "MainCamera").SetEnabled(false);
    CameraObject(world, "Hidden", "MainCamera").gameObject().SetActive(false);
    Camera& player = CameraObject(world, "Player", "MainCamera");
    Camera& second = CameraObject(world, "Second", "MainCamera");

    EXPECT_EQ(Camera::main(world.scenes()), &player);
    player.SetEnabled(false);
    EXPECT_EQ(Camera::main(world.scenes()), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(world.scenes()), nullptr);
}

TEST(Render_Components, RenderersAreVisibleInsideTheViewOfACameraThatDrew)
{
    test::DisplayWorld world;
    Camera& camera = CameraObject(world, "Camera", "MainCamera");
    camera.farClipPlane = 20.0F;
    // Looks backward but only tests frustums, so it makes nothing visible.
    CameraObject(world, "Squad eyes").frustumOnly = true;
    // Turns the camera just made, so this has to come before Box makes another object current.
    // Facing backward, it would show Behind if its view counted.
    world.build.current().transform().SetEulerAngles({0.0F, 180.0F, 0.0F});
    MeshRenderer& ahead = Box(world, "Ahead", {0.0F, 0.0F, 5.0F});
    MeshRenderer& behind = Box(world, "Behind", {0.0F, 0.0F, -5.0F});
    MeshRenderer& beyond = Box(world, "Beyond", {0.0F, 0.0F, 50.0F});
    // Same place as Behind, so the override alone makes the difference.
    MeshRenderer& forced = Box(world, "Forced", {0.0F, 0.0F, -5.0F});
    forced.SetVisibilityOverride(VisibilityOverride::ForceVisible);

    EXPECT_FALSE(ahead.isVisible()) << "nothing has drawn yet";
    world.Step();
    EXPECT_TRUE(ahead.isVisible());
    EXPECT_FALSE(behind.isVisible());
    EXPECT_FALSE(beyond.isVisible()) << "past the far clip plane set on the component";
    EXPECT_TRUE(forced.isVisible());

    // Beyond sits at z = 50, past 20 but inside 100.
    camera.farClipPlane = 100.0F;
    world.Step();
    EXPECT_TRUE(beyond.isVisible()) << "the next render phase uses the new far clip plane";
    ahead.transform().SetPosition({0.0F, 0.0F, -5.0F});
    world.Step();
    EXPECT_FALSE(ahead.isVisible()) << "moved behind the camera";
}

TEST(Render_Components, MaterialMakesAPerInstanceCopySharedMaterialReachesEveryUser)
{
    test::DisplayWorld world;
    MeshRenderer& a = Box(world, "A", Vec3::zero);
    MeshRenderer& b = Box(world, "B", Vec3::zero);
    ASSERT_EQ(a.sharedMaterials(), b.sharedMaterials()) << "the same shader, colour and texture share a material";

    // A write through sharedMaterial changes the one material both renderers use.
    a.sharedMaterial().color = {1.0F, 0.0F, 0.0F, 1.0F};
    EXPECT_EQ(b.sharedMaterial().color, Color(1.0F, 0.0F, 0.0F, 1.0F));

    a.material().color = {0.0F, 0.0F, 1.0F, 1.0F};
    // Read after material(), because that call is what swaps the renderer's shared material for
    // its own copy.
    const MaterialId copy = a.sharedMaterials().front();
    EXPECT_NE(copy, b.sharedMaterials().front());
    EXPECT_EQ(b.sharedMaterial().color, Color(1.0F, 0.0F, 0.0F, 1.0F)) << "the copy leaves the shared one alone";
    // Calling material() again reuses the copy, so the blue stays and green joins it: (0, 0.5, 1).
    a.material().color.g = 0.5F;
    EXPECT_EQ(a.sharedMaterials().front(), copy) << "one copy per renderer";
    EXPECT_EQ(world.scene().FindMaterial(copy)->color, Color(0.0F, 0.5F, 1.0F, 1.0F));

    // From here on the test asks by the copy's id and no longer touches a, which is being
    // destroyed.
    world.scenes().Destroy(a.gameObject());
    world.Step();
    world.Step();
    EXPECT_EQ(world.scene().FindMaterial(copy), nullptr) << "the copy goes with its renderer";
    EXPECT_NE(world.scene().FindMaterial(b.sharedMaterials().front()), nullptr);
}

TEST(Render_Components, OnlyEnabledRenderersOnActiveLiveObjectsAreDrawn)
{
    struct Case {
        const char* name;
        void (*change)(test::DisplayWorld&, MeshRenderer&);
        bool drawn;
    };
    const Case cases[] = {
        {"untouched", [](test::DisplayWorld&, MeshRenderer&) {}, true},
        {"renderer disabled", [](test::DisplayWorld&, MeshRenderer& r) { r.SetEnabled(false); }, false},
        {"parent hidden",
         [](test::DisplayWorld&, MeshRenderer& r) { r.transform().parent()->gameObject().SetActive(false); }, false},
        {"destroyed this frame", [](test::DisplayWorld& w, MeshRenderer& r) { w.scenes().Destroy(r.gameObject()); },
         false},
    };
    for (const Case& c : cases) {
        test::DisplayWorld world;
        world.build.Object("Room").Child("Box");
        world.build.Add<MeshFilter>().mesh = "Cube";
        MeshRenderer& renderer = world.build.Add<MeshRenderer>();
        world.Step();
        // Kept before the change, so the entry can be looked up without asking a renderer that may
        // be destroyed by then.
        const RendererId id = renderer.id();
        ASSERT_TRUE(world.scene().FindRenderer(id)->enabled) << c.name;

        c.change(world, renderer);
        world.Step();
        // Even for the destroyed object the entry is still there after one frame, switched off but
        // with its mesh.
        EXPECT_EQ(world.scene().FindRenderer(id)->enabled, c.drawn) << c.name;
        EXPECT_EQ(world.scene().FindRenderer(id)->mesh.IsEmpty(), false) << c.name;
    }
}

// A box "Box" under a room "Room" that has been drawn once; each change shows in the entry after the next frame,
// whether it touched the box or only its parent.
TEST(Render_Components, AnEntryFollowsEveryChangeToItsObjectOrAParent)
{
    struct Case {
        const char* name;
        void (*change)(test::DisplayWorld&, MeshRenderer&);
        void (*check)(test::DisplayWorld&, const RendererState&);
    };
    const Case cases[] = {
        {"parent moved",
         [](test::DisplayWorld&, MeshRenderer& r) {
             // The box sits at (1, 0, 0) below the room, so lifting the room by 3 puts it at (1,
             // 3, 0). The fourth column of the matrix holds that world position.
             r.transform().parent()->SetPosition({0.0F, 3.0F, 0.0F});
         },
         [](test::DisplayWorld&, const RendererState& e) { EXPECT_EQ(Vector3(e.worldMatrix[3]), Vector3(1, 3, 0)); }},
        {"parent turned",
         [](test::DisplayWorld&, MeshRenderer& r) {
             // A quarter turn about y carries the box from (1, 0, 0) to (0, 0, -1).
             r.transform().parent()->SetEulerAngles({0.0F, 90.0F, 0.0F});
         },
         [](test::DisplayWorld&, const RendererState& e) {
             EXPECT_NEAR(e.worldMatrix[3].z, -1.0F, 1e-5F);
             EXPECT_NEAR(e.worldMatrix[3].x, 0.0F, 1e-5F);
         }},
        {"shader set by name",
         [](test::DisplayWorld&, MeshRenderer& r) { ASSERT_TRUE(WriteField(r, "shader", std::string("Unlit/Color"))); },
         [](test::DisplayWorld& w, const RendererState& e) {
             EXPECT_EQ(w.scene().FindMaterial(e.materials.front())->shader, "Unlit/Color");
         }},
        {"mesh set in code",
         [](test::DisplayWorld& w, MeshRenderer& r) {
             r.GetComponent<MeshFilter>()->SetSharedMesh(w.render->assets().Primitive("Sphere"));
         },
         [](test::DisplayWorld& w, const RendererState& e) { EXPECT_EQ(w.scene().FindMesh(e.mesh)->name, "Sphere"); }},
        {"hidden and shown in one frame",
         [](test::DisplayWorld&, MeshRenderer& r) {
             // The two calls cancel out before a frame runs, so the entry has to end up enabled,
             // not stuck on the first.
             r.gameObject().SetActive(false);
             r.gameObject().SetActive(true);
         },
         [](test::DisplayWorld&, const RendererState& e) { EXPECT_TRUE(e.enabled); }},
        {"shown again a frame after it was disabled",
         [](test::DisplayWorld& w, MeshRenderer& r) {
             r.SetEnabled(false);
             // The frame in between lets the entry be switched off first, so showing it again is a
             // real change.
             w.Step();
             r.SetEnabled(true);
         },
         [](test::DisplayWorld&, const RendererState& e) { EXPECT_TRUE(e.enabled); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DisplayWorld world;
        world.build.Object("Room").Child("Box").At({1.0F, 0.0F, 0.0F});
        world.build.Add<MeshFilter>().mesh = "Cube";
        MeshRenderer& renderer = world.build.Add<MeshRenderer>();
        world.Step();
        // Pins down the entry before the change, so the checks below measure a move from a known
        // place.
        ASSERT_EQ(Vector3(world.scene().FindRenderer(renderer.id())->worldMatrix[3]), Vector3(1, 0, 0));

        c.change(world, renderer);
        world.Step();
        c.check(world, *world.scene().FindRenderer(renderer.id()));
    }
}

// A light moved and turned while its room was switched off shines from its new place once the room is back.
TEST(Render_Components, ALightShownAgainShinesFromWhereItWasMovedWhileHidden)
{
    test::DisplayWorld world;
    world.build.Object("Room").Child("Lamp");
    world.build.Add<Light>().type = LightType::Spot;
    GameObject& room = *world.scenes().Find("Room");
    Transform& lamp = world.scenes().Find("Room/Lamp")->transform();
    const auto entry = [&world] {
        std::vector<LightState> lights;
        world.scene().ForEachLight([&lights](LightId, const LightState& light) { lights.push_back(light); });
        return lights;
    };
    world.Step();
    ASSERT_EQ(entry().size(), 1U);

    room.SetActive(false);
    // Moved while the room is off. The entry has to pick this up when the room returns, though
    // nothing moves in that later frame.
    lamp.SetPosition({2.0F, 3.0F, 4.0F});
    lamp.SetEulerAngles({0.0F, 90.0F, 0.0F});
    world.Step();
    EXPECT_FALSE(entry().front().enabled);

    room.SetActive(true);
    world.Step();
    const LightState shown = entry().front();
    EXPECT_TRUE(shown.enabled);
    EXPECT_EQ(shown.position, Vector3(2.0F, 3.0F, 4.0F));
    // A light shines along its forward axis, and 90 degrees about y turns (0, 0, 1) into (1, 0,
    // 0).
    EXPECT_NEAR(shown.direction.x, 1.0F, 1e-5F);
    EXPECT_NEAR(shown.direction.z, 0.0F, 1e-5F);
}

// A light switched off one way or another, changed in code while off, and drawn again: it shines as changed.
TEST(Render_Components, ALightDrawnAgainShinesWithWhatChangedWhileItWasOff)
{
    struct Case {
        const char* name;
        void (*hide)(Light&);
        void (*show)(Light&);
    };
    // The last case brings the light back without switching the room on: lifting it out of the
    // inactive parent is enough to make it active.
    const Case cases[] = {
        {"its room switched off", [](Light& l) { l.transform().parent()->gameObject().SetActive(false); },
         [](Light& l) { l.transform().parent()->gameObject().SetActive(true); }},
        {"the light disabled", [](Light& l) { l.SetEnabled(false); }, [](Light& l) { l.SetEnabled(true); }},
        {"taken out of its switched-off room", [](Light& l) { l.transform().parent()->gameObject().SetActive(false); },
         [](Light& l) { l.transform().SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DisplayWorld world;
        world.build.Object("Room").Child("Lamp");
        Light& light = world.build.Add<Light>();
        const auto entry = [&world] {
            LightState found;
            world.scene().ForEachLight([&found](LightId, const LightState& state) { found = state; });
            return found;
        };
        world.Step();
        ASSERT_TRUE(entry().enabled);

        c.hide(light);
        // The light has to be off in the scene before its values change, or the next frame would
        // not test a light that was already off.
        world.Step();
        light.intensity = 3.0F;
        light.color = {1.0F, 0.0F, 0.0F, 1.0F};
        world.Step();
        EXPECT_FALSE(entry().enabled);
        EXPECT_EQ(entry().intensity, 1.0F) << "a light that is off keeps what it last shone with";

        c.show(light);
        world.Step();
        EXPECT_TRUE(entry().enabled);
        EXPECT_EQ(entry().intensity, 3.0F);
        EXPECT_EQ(entry().color, Color(1.0F, 0.0F, 0.0F, 1.0F));
        light.intensity = 5.0F;
        world.Step();
        EXPECT_EQ(entry().intensity, 5.0F) << "and follows every frame again";
    }
}

// A lamp "Lamp" at (1, 0, 0) under a room "Room", shining; each move, of the lamp or of the room, shows in the light
// after the next frame, and a frame without a move keeps where it shines.
TEST(Render_Components, AShiningLightFollowsEveryMoveOfItsObjectOrAParent)
{
    struct Case {
        const char* name;
        void (*move)(Transform& lamp);
        Vector3 position;
        Vector3 direction;
    };
    // The room starts at the origin, so the lamp's local and world places agree until the room
    // moves. Turning the room by 90 degrees about y swings the lamp to (0, 0, -1) and its
    // direction to (1, 0, 0).
    const Case cases[] = {
        {"nothing moved", [](Transform&) {}, {1.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 1.0F}},
        {"lamp moved",
         [](Transform& l) {
             l.SetLocalPosition({2.0F, 0.0F, 0.0F});
         },
         {2.0F, 0.0F, 0.0F},
         {0.0F, 0.0F, 1.0F}},
        {"room moved",
         [](Transform& l) {
             l.parent()->SetPosition({0.0F, 3.0F, 0.0F});
         },
         {1.0F, 3.0F, 0.0F},
         {0.0F, 0.0F, 1.0F}},
        {"room turned",
         [](Transform& l) {
             l.parent()->SetEulerAngles({0.0F, 90.0F, 0.0F});
         },
         {0.0F, 0.0F, -1.0F},
         {1.0F, 0.0F, 0.0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DisplayWorld world;
        world.build.Object("Room").Child("Lamp").At({1.0F, 0.0F, 0.0F});
        Light& light = world.build.Add<Light>();
        const auto entry = [&world] {
            LightState found;
            world.scene().ForEachLight([&found](LightId, const LightState& state) { found = state; });
            return found;
        };
        world.Step();
        // A second frame without a move, so that the change below meets a light that has already
        // stood still for a frame.
        world.Step();

        c.move(light.transform());
        world.Step();
        const LightState shown = entry();
        EXPECT_TRUE(shown.enabled);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(shown.position[axis], c.position[axis], 1e-5F) << "axis " << axis;
            EXPECT_NEAR(shown.direction[axis], c.direction[axis], 1e-5F) << "axis " << axis;
        }
    }
}

TEST(Render_Components, TheFrameRateTargetOfTheQualitySettingsPacesThePlatform)
{
    test::DisplayWorld world;
    world.Step();
    EXPECT_EQ(world.platform.TargetFrameRate(), 0) << "the platform's own pace until the game names one";
    world.scene().Quality().targetFrameRate = 30;
    world.Step();
    EXPECT_EQ(world.platform.TargetFrameRate(), 30);
    // Going back to zero has to be passed on too, or the platform would stay at 30.
    world.scene().Quality().targetFrameRate = 0;
    world.Step();
    EXPECT_EQ(world.platform.TargetFrameRate(), 0);
}

TEST(Render_Components, TemplatesNameTheirShapeAndMaterial)
{
    ComponentRegistry registry;
    // The loader is given this registry to find component types by name, so they have to be
    // registered before the template is loaded.
    ASSERT_TRUE(RegisterRenderComponents(registry));
    test::DisplayWorld world;
    ContentLoader loader(world.scenes(), registry);
    const auto problems = loader.LoadTemplateText("Crate", R"({
        "name": "Crate",
        "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "MeshRenderer", "fields": {"shader": "Unlit/Color", "color": [0, 1, 0, 1],
                                                "mainTexture": "no_such_picture"}}
        ]
    })",
                                                  "Crate.json");
    // The message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(problems.empty()) << problems.front().Describe();

    // Starts before the object is made and the frame runs, so the texture warning is caught
    // whichever of the two raises it.
    ScopedLogCapture log;
    GameObject& crate = world.scenes().Instantiate(*world.scenes().FindTemplate("Crate"));
    world.Step();
    auto& renderer = *crate.GetComponent<MeshRenderer>();
    const RendererState& entry = *world.scene().FindRenderer(renderer.id());
    EXPECT_TRUE(entry.enabled);
    EXPECT_EQ(world.scene().FindMesh(entry.mesh)->name, "Cube");
    const Material& material = renderer.sharedMaterial();
    EXPECT_EQ(material.shader, "Unlit/Color");
    EXPECT_EQ(material.color, Color(0.0F, 1.0F, 0.0F, 1.0F));
    // A missing picture doesn't stop the renderer: the material gets a one-pixel texture and its
    // entry stays enabled.
    EXPECT_EQ(world.scene().FindTexture(material.mainTexture.texture)->width, 1) << "the white stand-in";
    EXPECT_TRUE(log.sink().Contains(
        LogLevel::Warning, "texture 'no_such_picture' not loaded (no such file in data/textures); using a white one"));
    // An id that tests false names nothing, so the template has no entry in the scene.
    EXPECT_FALSE(world.scenes().FindTemplate("Crate")->GetComponent<MeshRenderer>()->id())
        << "templates are never drawn";
}

} // namespace
} // namespace facility
