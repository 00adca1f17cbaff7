/*
 * Runs scenes in a headless engine and checks what game code sees of physics: trigger callbacks on
 * behaviours, and rays and overlaps asked of Physics. Each test builds objects with SceneBuilder,
 * whose Add puts a component on the builder's current object, then runs the engine and compares
 * the outcome. The callback tests collect lines in one vector shared by their logging behaviours,
 * so it also records the order of calls across objects. Several ray tests change a transform after
 * the last step, so their answers depend on poses that no step has processed.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/physics/Rigidbody.hpp"
#include "engine/services/physics/SphereCollider.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

using Lines = std::vector<std::string>;

// Writes "<object>/<label> <phase> <other object>" for each trigger callback.
class TriggerLog final : public Behaviour {
    FACILITY_COMPONENT(TriggerLog)

    std::string label;
    // Not owned. It points at the test's local vector and must be set before the first callback,
    // because Write uses it without a null check; AddLog does so.
    Lines* lines = nullptr;

protected:
    void OnTriggerEnter(Collider& other) override { Write("Enter", other); }
    void OnTriggerStay(Collider& other) override { Write("Stay", other); }
    void OnTriggerExit(Collider& other) override { Write("Exit", other); }

private:
    void Write(const char* phase, const Collider& other)
    {
        // The name is that of the object, not of the component, while the label tells apart
        // several logs on one object: "Volume/on Enter Crate" and "Volume/off Enter Crate".
        lines->push_back(name() + "/" + label + " " + phase + " " + other.name());
    }
};

const ComponentType& TriggerLog::StaticType()
{
    static const ComponentType type = ComponentType::Define<TriggerLog>("TriggerLog");
    return type;
}

// Fails in the enter callback alone, so in a test it disturbs the step in which a contact begins
// and leaves the stay and exit steps undisturbed.
class ThrowsOnEnter final : public Behaviour {
    FACILITY_COMPONENT(ThrowsOnEnter)

protected:
    void OnTriggerEnter(Collider& /*other*/) override { throw std::runtime_error("boom"); }
};

const ComponentType& ThrowsOnEnter::StaticType()
{
    static const ComponentType type = ComponentType::Define<ThrowsOnEnter>("ThrowsOnEnter");
    return type;
}

// Adds to the builder's current object, so it must follow the Object call it belongs to. The
// returned reference lets a caller go on configuring the log, for example to disable it.
TriggerLog& AddLog(SceneBuilder& build, std::string label, Lines& lines)
{
    auto& log = build.Add<TriggerLog>();
    log.label = std::move(label);
    log.lines = &lines;
    return log;
}

// The size is given in full edge lengths: {2, 2, 2} on an object at the origin reaches from -1 to
// 1 on each axis.
BoxCollider& AddTriggerBox(SceneBuilder& build, const Vector3& size)
{
    auto& box = build.Add<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return box;
}

TEST(Physics_Module, TriggerCallbacksReachEveryBehaviourOfBothSidesAndContainExceptions)
{
    ScopedLogCapture capture;
    PhysicsSceneFixture t;
    Lines lines;
    SceneBuilder build(t.scenes());
    build.Object("Volume");
    // Added before both logs, so its exception comes up while callbacks for the same contact are
    // still due to them.
    build.Add<ThrowsOnEnter>();
    AddLog(build, "on", lines);
    // A disabled behaviour is still expected to receive trigger callbacks; the expected lines
    // below include "off" in each phase.
    AddLog(build, "off", lines).SetEnabled(false);
    AddTriggerBox(build, {2, 2, 2});
    // Shares the place of Volume but is inactive, so neither its trigger nor its log may show up
    // when the crate arrives at the origin.
    build.Object("Hidden").Inactive();
    AddLog(build, "hidden", lines);
    AddTriggerBox(build, {2, 2, 2});
    build.Object("Crate").At({-5, 0, 0});
    build.Add<BoxCollider>();
    // A trigger pair is reported only if one side has a body or a controller. Kinematic keeps the
    // crate where the test puts it instead of letting it fall.
    build.Add<Rigidbody>().SetIsKinematic(true);
    AddLog(build, "crate", lines);
    Transform& crate = build.current().transform();

    // At x = -5 the crate is well clear of the volume, which ends at x = -1, so this step sets a
    // baseline without contacts.
    t.headless.Step();
    EXPECT_EQ(lines, Lines{});

    crate.SetPosition({0, 0, 0});
    t.headless.Step();
    // The trigger's object is told first, its behaviours in the order they were added, and then
    // the other object. Each side is handed the collider of the opposite side.
    EXPECT_EQ(lines, (Lines{"Volume/on Enter Crate", "Volume/off Enter Crate", "Crate/crate Enter Volume"}));
    // The exception ends up as an error entry naming the behaviour, the callback and the message,
    // and the step carries on.
    EXPECT_TRUE(capture.sink().Contains(LogLevel::Error, "ThrowsOnEnter.OnTriggerEnter: boom"));

    lines.clear();
    t.headless.Step();
    EXPECT_EQ(lines, (Lines{"Volume/on Stay Crate", "Volume/off Stay Crate", "Crate/crate Stay Volume"}));

    lines.clear();
    crate.SetPosition({5, 0, 0});
    t.headless.Step();
    EXPECT_EQ(lines, (Lines{"Volume/on Exit Crate", "Volume/off Exit Crate", "Crate/crate Exit Volume"}));
}

TEST(Physics_Module, HidingABodyEndsItsContactsWithoutAnExit)
{
    PhysicsSceneFixture t;
    Lines lines;
    SceneBuilder build(t.scenes());
    build.Object("Volume");
    AddLog(build, "volume", lines);
    AddTriggerBox(build, {2, 2, 2});
    build.Object("Crate");
    build.Add<SphereCollider>();
    // Both objects stand at the origin, so the contact exists from the first step on and no move
    // is needed to start it.
    build.Add<Rigidbody>().SetIsKinematic(true);
    AddLog(build, "crate", lines);
    GameObject& crate = build.current();

    t.headless.Step();
    EXPECT_EQ(lines, (Lines{"Volume/volume Enter Crate", "Crate/crate Enter Volume"}));

    // Hiding the crate takes its collider away: no exit for either side, and a fresh enter when it is back.
    lines.clear();
    crate.SetActive(false);
    t.headless.Step();
    EXPECT_EQ(lines, Lines{});
    crate.SetActive(true);
    t.headless.Step();
    EXPECT_EQ(lines, (Lines{"Volume/volume Enter Crate", "Crate/crate Enter Volume"}));
}

TEST(Physics_Module, RaysSeeAColliderMovedInTheSameFrame)
{
    PhysicsSceneFixture t;
    SceneBuilder build(t.scenes());
    build.Object("Wall").At({0, 0, 10});
    auto& wall = build.Add<BoxCollider>();
    wall.SetSize({4, 4, 1});
    // The only step in this test. What follows must hold without another one, so the queries have
    // to pick up transform changes themselves.
    t.headless.Step();

    const auto hit = t.physics().Raycast({0, 0, 0}, Vec3::forward);
    ASSERT_TRUE(hit);
    // The wall is 1 thick around z = 10, so its near face lies at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit->distance, 9.5F, 1e-3F);
    EXPECT_EQ(hit->collider.Get(), &wall);

    wall.transform().SetPosition({0, 0, 4});
    const auto moved = t.physics().Raycast({0, 0, 0}, Vec3::forward);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 3.5F, 1e-3F);

    // Scaling the thickness by 3 puts the near face at 4 - 1.5 = 2.5; the centre stays at z = 4.
    wall.transform().SetLocalScale({1, 1, 3});
    EXPECT_NEAR(t.physics().Raycast({0, 0, 0}, Vec3::forward)->distance, 2.5F, 1e-3F) << "scaled";

    wall.gameObject().transform().SetPosition({0, 0, -4});
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, Vec3::forward)) << "moved behind the origin";
    // The scale of 3 still applies, so the far side is at -4 + 1.5 = -2.5.
    EXPECT_NEAR(wall.bounds().max.z, -2.5F, 1e-4F) << "bounds follow at once";
}

TEST(Physics_Module, RaysSeeACollidersParentMovedOrTurnedInTheSameFrame)
{
    PhysicsSceneFixture t;
    SceneBuilder build(t.scenes());
    GameObject& room = build.Object("Room").current();
    build.Child("Wall").At({0, 0, 10});
    build.Add<BoxCollider>().SetSize({4, 4, 1});
    t.headless.Step();

    // Only the parent moves. The wall's local z of 10 becomes 10 - 6 = 4 in the world, with its
    // face at 3.5.
    room.transform().SetPosition({0, 0, -6});
    EXPECT_NEAR(t.physics().Raycast({0, 0, 0}, Vec3::forward)->distance, 3.5F, 1e-3F) << "moved with its room";
    // A yaw of 90 degrees turns the room's forward axis to world +x. The wall then stands at {10,
    // 0, -6} with its thin side along x, so a ray to the right from the room's centre travels 9.5.
    room.transform().SetEulerAngles({0, 90, 0});
    const auto turned = t.physics().Raycast({0, 0, -6}, Vec3::right);
    ASSERT_TRUE(turned) << "turned with its room";
    EXPECT_NEAR(turned->distance, 9.5F, 1e-3F);
}

TEST(Physics_Module, ADestroyedColliderIsHitUntilTheEndOfTheFrame)
{
    PhysicsSceneFixture t;
    SceneBuilder build(t.scenes());
    build.Object("Crate").At({0, 0, 5});
    build.Add<BoxCollider>();
    GameObject& crate = build.current();
    t.headless.Step();

    // Destruction is deferred: until the next step the collider can still be hit, and the handle
    // in the hit still leads to a live object whose name can be read.
    t.scenes().Destroy(crate);
    const auto hit = t.physics().Raycast({0, 0, 0}, Vec3::forward);
    ASSERT_TRUE(hit) << "pending destruction";
    EXPECT_EQ(hit->collider->name(), "Crate");

    t.headless.Step();
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, Vec3::forward)) << "after the flush";
}

TEST(Physics_Module, QueriesHonourTheMaskAndTheTriggerChoice)
{
    PhysicsSceneFixture t;
    SceneBuilder build(t.scenes());
    // Three targets in a row along the ray: the trigger from z = 2 to 4, the box on the ignored
    // layer from 5.5 to 6.5, the wall from 8.5 to 9.5. Whatever a query leaves out uncovers the
    // next one behind it.
    build.Object("Volume").At({0, 0, 3});
    AddTriggerBox(build, {2, 2, 2});
    build.Object("Ignored").At({0, 0, 6}).Layer(IgnoreRaycastLayer);
    build.Add<BoxCollider>();
    build.Object("Wall").At({0, 0, 9});
    build.Add<BoxCollider>();

    struct Case {
        const char* name;
        LayerMask mask;
        TriggerInteraction triggers;
        const char* first;
    };
    const Case cases[] = {
        {"default", DefaultRaycastLayers, TriggerInteraction::Ignore, "Wall"},
        {"with triggers", DefaultRaycastLayers, TriggerInteraction::Collide, "Volume"},
        {"every layer", AllLayers, TriggerInteraction::Ignore, "Ignored"},
    };
    for (const Case& c : cases) {
        const auto hit = t.physics().Raycast({0, 0, 0}, Vec3::forward, Physics::Infinity, c.mask, c.triggers);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->name(), c.first) << c.name;
    }

    std::array<Handle<Collider>, 4> found{};
    // The sphere reaches from z = 2 to 10 and meets all three. The array has a fourth slot, so the
    // count of 3 is not a result of running out of room.
    EXPECT_EQ(t.physics().OverlapSphere({0, 0, 6}, 4.0F, found, AllLayers, TriggerInteraction::Collide), 3U);
    EXPECT_EQ(t.physics().OverlapBox({0, 0, 9}, {1, 1, 1}, IdentityRotation(), found), 1U);
    EXPECT_EQ(found[0]->name(), "Wall");
}

TEST(Physics_Module, ADynamicBodyFallsOntoTheFloorAndItsTransformFollows)
{
    PhysicsSceneFixture t;
    SceneBuilder build(t.scenes());
    build.Object("Floor").At({0, -0.5F, 0});
    build.Add<BoxCollider>().SetSize({10, 1, 10});
    build.Object("Crate").At({0, 3, 0});
    build.Add<BoxCollider>();
    build.Add<Rigidbody>();
    Transform& crate = build.current().transform();

    t.headless.RunFor(2.0);
    // The floor's top is at y = -0.5 + 0.5 = 0, so a crate of height 1 comes to rest with its
    // centre at 0.5. Reading the transform shows that the simulated pose was written back to the
    // scene.
    EXPECT_NEAR(crate.position().y, 0.5F, 0.05F);
    const auto hit = t.physics().Raycast({0, 5, 0}, -Vec3::up);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Crate");
    EXPECT_EQ(hit->rigidbody.Get(), crate.gameObject().GetComponent<Rigidbody>());
}

TEST(Physics_Module, AHitNamesTheNearestBodyOnTheCollidersObjectOrAboveIt)
{
    PhysicsSceneFixture t;
    SceneBuilder build(t.scenes());
    build.Object("Cart");
    build.Add<Rigidbody>().SetIsKinematic(true);
    build.Child("Wheel");
    build.Add<BoxCollider>();
    // Up returns from Wheel to Cart, which makes Trailer a second child of Cart. Load then has two
    // bodies above it, and the nearer one, Trailer, has to win.
    build.Up().Child("Trailer").At({5, 0, 0});
    build.Add<Rigidbody>().SetIsKinematic(true);
    build.Child("Load");
    build.Add<BoxCollider>();
    build.Object("Crate").At({10, 0, 0});
    build.Add<BoxCollider>();
    build.Add<Rigidbody>().SetIsKinematic(true);
    build.Object("Stone").At({15, 0, 0});
    build.Add<BoxCollider>();
    t.headless.Step();

    struct Case {
        const char* collider;
        float x;
        const char* body; // empty: none
    };
    const Case cases[] = {
        {"Wheel", 0, "Cart"},
        {"Load", 5, "Trailer"},
        {"Crate", 10, "Crate"},
        {"Stone", 15, ""},
    };
    for (const Case& c : cases) {
        const auto hit = t.physics().Raycast({c.x, 5, 0}, -Vec3::up);
        ASSERT_TRUE(hit) << c.collider;
        EXPECT_EQ(hit->collider->name(), c.collider);
        // A collider with no body on its object or above it yields a null here, which the
        // comparison below turns into the empty name of the Stone case.
        const Rigidbody* body = hit->rigidbody.Get();
        EXPECT_EQ(body != nullptr ? body->name() : "", c.body) << c.collider;
    }
}

TEST(Physics_Module, AMeshHitNamesItsTriangleAndSubMeshInCopiesToo)
{
    PhysicsSceneFixture t;
    // Two quads facing up, side by side along x: sub-mesh 0 from x = -2 to 0, sub-mesh 1 from 0 to 2.
    PhysicsMeshData quads;
    quads.vertices = {{-2, 0, -1}, {-2, 0, 1}, {0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}, {2, 0, -1}, {2, 0, 1}};
    // Indices refer to the one vertex array shared by the sub-meshes. The vertices at x = 0 are
    // stored twice, so the quads touch there without sharing any.
    quads.subMeshes = {{0, 1, 2, 2, 1, 3}, {4, 5, 6, 6, 5, 7}};
    SceneBuilder build(t.scenes());
    build.Template("Floor");
    build.Add<MeshCollider>().SetMesh(quads);
    // The copy stands at x = 10, so its quads meet there: sub-mesh 0 covers 8 to 10 and sub-mesh 1
    // covers 10 to 12.
    GameObject& copy = t.scenes().Instantiate(build.current(), {10, 0, 0}, IdentityRotation());

    const auto hit = t.physics().Raycast({11, 5, 0.5F}, -Vec3::up);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), copy.GetComponent<MeshCollider>());
    EXPECT_EQ(hit->subMesh, 1);
    // Triangles are counted through the sub-meshes: 0 and 1 belong to the first, 2 and 3 to the
    // second. Locally the ray lands at x = 1, z = 0.5, past the diagonal z = 1 - x, which is the
    // second triangle of the second quad.
    EXPECT_EQ(hit->triangleIndex, 3);
    EXPECT_EQ(t.physics().Raycast({9, 5, 0.5F}, -Vec3::up)->subMesh, 0);
    EXPECT_FALSE(t.physics().Raycast({11, -5, 0.5F}, Vec3::up)) << "back faces are not hit";
}

} // namespace
} // namespace facility::test
