/*
 * Checks the query rules of PhysicsWorld directly, without scenes or components. Each test places
 * colliders through PhysicsTestWorld, keeps the ids it gets back, and compares them with what
 * rays, casts and overlaps return. No test here calls Step, so creation, pose changes and enabling
 * must take effect for queries at once. A QueryFilter carries the layer mask, the trigger choice
 * and optional sets of colliders to include or leave out.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/integration/physics/PhysicsTestWorld.hpp"

namespace facility::test {
namespace {

// Tolerance for hit distances; points and normals get the slightly wider one in ExpectNear.
constexpr float near = 1e-3F;

// Compares component by component, so a failure shows which axis is off, and the name tells which
// case of a table it was.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, 2e-3F) << name;
    EXPECT_NEAR(actual.y, expected.y, 2e-3F) << name;
    EXPECT_NEAR(actual.z, expected.z, 2e-3F) << name;
}

// A quad in the plane y = height, wound as the game draws a floor seen from above: two sub-meshes of one
// triangle each.
PhysicsMeshData FloorQuad(float height)
{
    PhysicsMeshData data;
    data.vertices = {{-1, height, -1}, {-1, height, 1}, {1, height, 1}, {1, height, -1}};
    // Both triangles share the diagonal from vertex 0 to vertex 2, where x equals z. For each, the
    // cross product of its first two edges points to +y, which makes the upper side the front.
    data.subMeshes = {{0, 1, 2}, {0, 2, 3}};
    return data;
}

// Places an already created mesh in the world. The mesh comes from CreateMesh, whose result has to
// be checked first.
ColliderId MeshCollider(PhysicsWorld& world, PhysicsMeshId mesh, const PhysicsPose& pose = {})
{
    ColliderDesc desc;
    desc.shape.shape = ColliderShape::Mesh;
    desc.shape.mesh = mesh;
    desc.pose = pose;
    return world.CreateCollider(desc);
}

TEST(Physics_Queries, RaysFollowTheHitRules)
{
    PhysicsTestWorld t;
    // Along y the floor's top is at 0, the crate fills 4 to 6 and the ceiling starts at 10. The
    // trigger, the hidden box and the layered box each fill 0 to 2 at an x of their own, so a ray
    // down from y = 5 travels 3 to them or 5 to the floor.
    const ColliderId floor = t.Floor();
    const ColliderId crate = t.Box({0, 5, 0}, {2, 2, 2});
    const ColliderId ceiling = t.Box({0, 10.5F, 0}, {4, 1, 4});
    const ColliderId trigger = t.Trigger({5, 1, 0}, {2, 2, 2});
    const ColliderId hidden = t.Box({-5, 1, 0}, {2, 2, 2}, IdentityRotation(), IgnoreRaycastLayer);
    const ColliderId layered = t.Box({10, 1, 0}, {2, 2, 2}, IdentityRotation(), 7);
    const ColliderId ball = t.Sphere({0, 1, 6}, 1.0F);

    const QueryFilter defaults;
    QueryFilter withTriggers;
    withTriggers.triggers = TriggerInteraction::Collide;
    QueryFilter withoutLayer7;
    // The mask has one bit per layer number, so clearing bit 7 removes just the layer of the box
    // at x = 10.
    withoutLayer7.layers = DefaultRaycastLayers & ~(1U << 7);
    const std::array onlyFloor{floor};
    QueryFilter restricted;
    restricted.only = onlyFloor;
    const std::array skipCrate{crate};
    QueryFilter excluding;
    excluding.exclude = skipCrate;

    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        QueryFilter filter;
        // An empty id means the ray is expected to miss, and the distance is then not looked at.
        ColliderId expected;
        float distance;
    };
    // Distances follow from the layout: from y = 8 the crate's top at 6 is 2 away, which a limit
    // of 1.5 does not reach, and without the crate the floor is 8 away. A ray starting inside the
    // crate passes through it to the ceiling at 10 - 5 = 5.
    const Case cases[] = {
        {"down onto the floor", {19, 3, 19}, Vec3::down, 100, defaults, floor, 3},
        {"onto the crate from above", {0, 8, 0}, Vec3::down, 100, defaults, crate, 2},
        {"from inside the crate it is not hit", {0, 5, 0}, Vec3::up, 100, defaults, ceiling, 5},
        {"from inside the crate downward", {0, 5, 0}, Vec3::down, 100, defaults, floor, 5},
        {"from inside a sphere", {0, 1, 6}, Vec3::down, 100, defaults, floor, 1},
        {"the caster is not left out by itself", {0, 8, 0}, Vec3::down, 100, defaults, crate, 2},
        {"unless excluded", {0, 8, 0}, Vec3::down, 100, excluding, floor, 8},
        {"too short", {0, 8, 0}, Vec3::down, 1.5F, defaults, {}, 0},
        {"triggers are passed through", {5, 5, 0}, Vec3::down, 100, defaults, floor, 5},
        {"triggers hit when asked", {5, 5, 0}, Vec3::down, 100, withTriggers, trigger, 3},
        {"Ignore Raycast is out of the default mask", {-5, 5, 0}, Vec3::down, 100, defaults, floor, 5},
        {"a layer left out of the mask", {10, 5, 0}, Vec3::down, 100, withoutLayer7, floor, 5},
        {"a layer in the mask", {10, 5, 0}, Vec3::down, 100, defaults, layered, 3},
        {"restricted to a set of colliders", {0, 8, 0}, Vec3::down, 100, restricted, floor, 8},
        {"a zero direction hits nothing", {0, 8, 0}, Vec3::zero, 100, defaults, {}, 0},
        {"a sphere from the side", {0, 1, 0}, Vec3::forward, 100, defaults, ball, 5},
    };
    for (const Case& c : cases) {
        const auto hit = t.world->Raycast(c.origin, c.direction, c.maxDistance, c.filter);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value()) << c.name;
            // Leaves before the checks on the hit and before the normalize below, which has no
            // usable result for the zero direction case.
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->collider, c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, near) << c.name;
        // The direction is normalized, so distance is a length in world units along the ray.
        ExpectNear(hit->point, c.origin + glm::normalize(c.direction) * c.distance, c.name);
        // Boxes and spheres have no triangles and report -1; real indices start at 0.
        EXPECT_EQ(hit->triangleIndex, -1) << c.name;
    }
    // The same ray as in the "Ignore Raycast" case, now with each layer allowed. It shows that the
    // box is there and that only the mask hid it.
    const auto hidden_ = t.world->Raycast({-5, 5, 0}, Vec3::down, 100, QueryFilter{AllLayers});
    ASSERT_TRUE(hidden_.has_value());
    EXPECT_EQ(hidden_->collider, hidden);
}

TEST(Physics_Queries, MeshHitsNameTheirTriangleAndSubMeshAndSkipBackFaces)
{
    PhysicsTestWorld t;
    const auto mesh = t.world->CreateMesh(FloorQuad(0.0F));
    ASSERT_TRUE(mesh.ok()) << mesh.error();
    // The pose lifts the quad to y = 1 and the scale stretches it to -2..2 along x and z. Rays
    // from y = 3 therefore travel 2.
    const ColliderId quad = MeshCollider(*t.world, *mesh, {{0, 1, 0}, IdentityRotation(), {2, 1, 2}});
    const QueryFilter all;

    // Triangle 0 (sub-mesh 0) covers x < z, triangle 1 (sub-mesh 1) covers x > z; scaled twice as wide.
    const auto first = t.world->Raycast({-1.5F, 3, 1.5F}, Vec3::down, 10, all);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->collider, quad);
    EXPECT_EQ(first->triangleIndex, 0);
    EXPECT_EQ(first->subMesh, 0);
    ExpectNear(first->normal, Vec3::up, "front face normal");
    EXPECT_NEAR(first->distance, 2.0F, near);

    const auto second = t.world->Raycast({1.5F, 3, -1.5F}, Vec3::down, 10, all);
    ASSERT_TRUE(second.has_value());
    // The triangle index runs on through the sub-meshes: this is the first triangle of sub-mesh 1,
    // yet it has index 1.
    EXPECT_EQ(second->triangleIndex, 1);
    EXPECT_EQ(second->subMesh, 1);

    // The ray meets the quad within its outline but from below, so only the facing can make it
    // miss.
    EXPECT_FALSE(t.world->Raycast({1.5F, -3, -1.5F}, Vec3::up, 10, all).has_value()) << "back face";
    EXPECT_FALSE(t.world->Raycast({3.0F, 3, 0}, Vec3::down, 10, all).has_value()) << "beyond the scaled quad";
}

TEST(Physics_Queries, MalformedMeshesAreRefused)
{
    PhysicsTestWorld t;
    PhysicsMeshData pastTheEnd = FloorQuad(0.0F);
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    pastTheEnd.subMeshes[1][2] = 4;
    PhysicsMeshData ragged = FloorQuad(0.0F);
    // Leaves two indices in the sub-mesh, which do not make up a whole triangle.
    ragged.subMeshes[0].pop_back();
    const PhysicsMeshData empty;
    EXPECT_FALSE(t.world->CreateMesh(pastTheEnd).ok());
    EXPECT_FALSE(t.world->CreateMesh(ragged).ok());
    EXPECT_FALSE(t.world->CreateMesh(empty).ok());
}

TEST(Physics_Queries, RaycastAllLinecastAndSphereCast)
{
    PhysicsTestWorld t;
    const ColliderId floor = t.Floor();
    const ColliderId near1 = t.Box({0, 1, 3}, {2, 2, 1});
    const ColliderId far1 = t.Box({0, 1, 8}, {2, 2, 1});

    std::array<RaycastHit, 4> hits{};
    const QueryFilter defaults;
    // The return value is the number of hits written, nearest first. The floor is not among them,
    // as the ray runs level 1 above it.
    ASSERT_EQ(t.world->RaycastAll({0, 1, 0}, Vec3::forward, 100, defaults, hits), 2U);
    EXPECT_EQ(hits[0].collider, near1);
    EXPECT_NEAR(hits[0].distance, 2.5F, near);
    EXPECT_EQ(hits[1].collider, far1);
    std::array<RaycastHit, 1> one{};
    // With room for one of the two hits, the count is limited to the array's size and the nearer
    // hit is the one kept.
    ASSERT_EQ(t.world->RaycastAll({0, 1, 0}, Vec3::forward, 100, defaults, one), 1U);
    EXPECT_EQ(one[0].collider, near1);

    EXPECT_EQ(t.world->Linecast({0, 1, 0}, {0, 1, 10}, defaults)->collider, near1);
    // The segment ends at z = 2, short of the near box's face at 2.5.
    EXPECT_FALSE(t.world->Linecast({0, 1, 0}, {0, 1, 2}, defaults).has_value());

    const auto ground = t.world->SphereCast({5, 3, 0}, 0.5F, Vec3::down, 10, defaults);
    ASSERT_TRUE(ground.has_value());
    EXPECT_EQ(ground->collider, floor);
    // The distance is how far the sphere's centre travels until its surface touches: 3 - 0.5 =
    // 2.5.
    EXPECT_NEAR(ground->distance, 2.5F, 0.01F);
    ExpectNear(ground->normal, Vec3::up, "ground normal");

    // Cast from inside a capsule (as from a player's own body): the capsule is not hit.
    ColliderDesc body;
    body.shape.shape = ColliderShape::Capsule;
    body.pose.position = {5, 1.2F, 0};
    t.world->CreateCollider(body);
    const auto fromInside = t.world->SphereCast({5, 1.2F, 0}, 0.3F, Vec3::down, 10, defaults);
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->collider, floor);
}

TEST(Physics_Queries, OverlapsListTouchingCollidersInCreationOrder)
{
    PhysicsTestWorld t;
    const ColliderId floor = t.Floor();
    const ColliderId a = t.Box({0, 1, 0}, {1, 1, 1});
    const ColliderId trigger = t.Trigger({0.5F, 1, 0}, {1, 1, 1});
    t.Box({5, 1, 0}, {1, 1, 1});

    std::array<ColliderId, 8> found{};
    QueryFilter filter;
    // A sphere of radius 1 around y = 1 just reaches the floor at y = 0, and that counts as an
    // overlap. The trigger is in reach too but is left out by the default filter.
    ASSERT_EQ(t.world->OverlapSphere({0, 1, 0}, 1.0F, filter, found), 2U);
    EXPECT_EQ(found[0], floor);
    EXPECT_EQ(found[1], a);

    filter.triggers = TriggerInteraction::Collide;
    filter.layers = AllLayers;
    // The box is given by half extents, so it spans y = 1.1 to 1.9. That clears the floor but
    // meets the box and the trigger, which both end at 1.5.
    ASSERT_EQ(t.world->OverlapBox({0, 1.5F, 0}, {0.4F, 0.4F, 0.4F}, IdentityRotation(), filter, found), 2U);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], trigger);

    // A plank turned by a negative yaw of 45 degrees points along +x+z and reaches the crate; the other way not.
    const ColliderId crate = t.Box({5, 1, 5}, {1, 1, 1});
    const Vector3 center{3.6F, 1, 3.6F};
    const Vector3 half{2.0F, 0.2F, 0.2F};
    EXPECT_EQ(t.world->OverlapBox(center, half, IdentityRotation(), QueryFilter{}, found), 0U);
    EXPECT_EQ(t.world->OverlapBox(center, half, Euler(0, 45, 0), QueryFilter{}, found), 0U);
    // The plank reaches 2 from its centre. Turned this way, its tip is at 3.6 + 1.41 = 5.01 in x
    // and z, inside the crate that starts at 4.5. Unturned it stays within z = 3.4 to 3.8.
    ASSERT_EQ(t.world->OverlapBox(center, half, Euler(0, -45, 0), QueryFilter{}, found), 1U);
    EXPECT_EQ(found[0], crate);
}

TEST(Physics_Queries, QueriesSeeTheCurrentPoseAndEnabledState)
{
    PhysicsTestWorld t;
    const ColliderId box = t.Box({0, 1, 0}, {2, 2, 2});
    const QueryFilter defaults;
    t.world->SetColliderPose(box, {{10, 1, 0}, IdentityRotation(), Vector3(1.0F)});
    EXPECT_FALSE(t.world->Raycast({0, 5, 0}, Vec3::down, 10, defaults).has_value());
    EXPECT_EQ(t.world->Raycast({10, 5, 0}, Vec3::down, 10, defaults)->collider, box);

    t.world->SetColliderEnabled(box, false);
    EXPECT_FALSE(t.world->Raycast({10, 5, 0}, Vec3::down, 10, defaults).has_value());
    // The pose is set while the collider is disabled. It must be kept, because the bounds are read
    // now and the ray after enabling relies on it.
    t.world->SetColliderPose(box, {{20, 1, 0}, IdentityRotation(), {2, 1, 1}});
    const PhysicsBounds bounds = t.world->ColliderBounds(box);
    // A half width of 1 times the scale of 2 gives 2 on either side of x = 20.
    ExpectNear(bounds.min, {18, 0, -1}, "bounds of a disabled collider follow its pose");
    ExpectNear(bounds.max, {22, 2, 1}, "and its scale");

    t.world->SetColliderEnabled(box, true);
    // At x = 21.5 the ray hits only if the scale took effect; without it the box would end at 21.
    // The top is at 2, so the distance is 5 - 2 = 3.
    EXPECT_NEAR(t.world->Raycast({21.5F, 5, 0}, Vec3::down, 10, defaults)->distance, 3.0F, near);
}

TEST(Physics_Queries, RotationsFollowTheGameConvention)
{
    // A long thin box turned by a positive yaw of 90 degrees lies along x; by a pitch of 90 it stands up.
    PhysicsTestWorld t;
    const ColliderId plank = t.Box({0, 0, 0}, {0.2F, 0.2F, 6.0F}, Euler(0, 90, 0));
    const QueryFilter defaults;
    EXPECT_EQ(t.world->Raycast({2.5F, 5, 0}, Vec3::down, 10, defaults)->collider, plank);
    EXPECT_FALSE(t.world->Raycast({0, 5, 2.5F}, Vec3::down, 10, defaults).has_value());

    t.world->SetColliderPose(plank, {{0, 0, 0}, Euler(90, 0, 0), Vector3(1.0F)});
    // Standing up, the plank of length 6 reaches from y = -3 to 3, so the ray from 5 travels 2.
    EXPECT_NEAR(t.world->Raycast({0, 5, 0}, Vec3::down, 10, defaults)->distance, 2.0F, near);
}

} // namespace
} // namespace facility::test
