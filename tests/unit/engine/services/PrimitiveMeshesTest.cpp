/*
 * Checks the geometry of the built-in shapes by testing their triangles one by one. The first test
 * compares size, winding and normals; the second works out from positions and texture coordinates
 * which way a picture runs across the flat faces. Both count the bad triangles of a shape and
 * expect zero, so a failure names the shape once instead of once per triangle.
 */
#include "engine/services/render/PrimitiveMeshes.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

TEST(Render_Primitives, EveryShapeFacesOutwardWithItsSize)
{
    struct Case {
        const char* name;
        Vector3 extents;
        // Flat shapes face one way; the others away from their centre.
        std::optional<Vector3> facing;
    };
    const Case cases[] = {
        {"Cube", Vector3(0.5F), std::nullopt},          {"Plane", {5.0F, 0.0F, 5.0F}, Vec3::up},
        {"Quad", {0.5F, 0.5F, 0.0F}, Vec3::back},       {"Sphere", Vector3(0.5F), std::nullopt},
        {"Cylinder", {0.5F, 1.0F, 0.5F}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MeshData> mesh = PrimitiveMesh(c.name);
        ASSERT_TRUE(mesh.has_value()) << c.name;
        EXPECT_TRUE(mesh->Validate().ok()) << c.name;
        ASSERT_EQ(mesh->subMeshes.size(), 1U) << c.name;
        // Extents are half sizes: the cube is one unit wide, and the plane is 10 by 10 with no
        // thickness.
        EXPECT_NEAR(glm::distance(mesh->bounds.Extents(), c.extents), 0.0F, 1e-4F) << c.name;
        const auto triangles = mesh->GetTriangles(0);
        ASSERT_FALSE(triangles.empty()) << c.name;
        int inward = 0;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const Vector3& a = mesh->vertices[triangles[i]];
            const Vector3& b = mesh->vertices[triangles[i + 1]];
            const Vector3& d = mesh->vertices[triangles[i + 2]];
            // The shapes without a facing are centred on the origin, so the middle of a triangle,
            // taken as a vector, points outward.
            const Vector3 outward = c.facing.value_or((a + b + d) / 3.0F);
            // Seen from outside, a front face runs clockwise: in a left-handed frame its edges' cross product
            // points toward the viewer.
            inward += glm::dot(glm::cross(b - a, d - a), outward) > 0.0F ? 0 : 1;
            // The stored normal is checked apart from the winding, because the two come from
            // different data and can disagree.
            inward += glm::dot(mesh->normals[triangles[i]], outward) > 0.0F ? 0 : 1;
        }
        EXPECT_EQ(inward, 0) << c.name;
    }
    EXPECT_FALSE(PrimitiveMesh("Teapot").has_value());
}

TEST(Render_Primitives, PicturesOnFlatFacesReadTheRightWayRoundFromOutside)
{
    for (const char* name : {"Cube", "Quad", "Plane"}) {
        const std::optional<MeshData> mesh = PrimitiveMesh(name);
        ASSERT_TRUE(mesh.has_value()) << name;
        const auto triangles = mesh->GetTriangles(0);
        // A triangle counts as mirrored when u does not grow toward the viewer's right. On the
        // quad the normal (0, 0, -1) crossed with an up of (0, 1, 0) gives (1, 0, 0), so u must
        // grow along +x.
        int mirrored = 0;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const std::uint32_t a = triangles[i];
            const std::uint32_t b = triangles[i + 1];
            const std::uint32_t d = triangles[i + 2];
            const Vector3 e1 = mesh->vertices[b] - mesh->vertices[a];
            const Vector3 e2 = mesh->vertices[d] - mesh->vertices[a];
            const Vector2 t1 = mesh->uv[b] - mesh->uv[a];
            const Vector2 t2 = mesh->uv[d] - mesh->uv[a];
            // Solves e1 = t1.x * U + t1.y * V and e2 = t2.x * U + t2.y * V for the directions in
            // which u and v grow. With t1 = (1, 0) and t2 = (0, 1), det is 1 and the directions
            // are simply e1 and e2.
            const float det = t1.x * t2.y - t2.x * t1.y;
            const Vector3 alongU = (e1 * t2.y - e2 * t1.y) / det;
            const Vector3 alongV = (e2 * t1.x - e1 * t2.x) / det;
            // Facing a picture in a left-handed frame, its right-hand side is the normal cross its up.
            mirrored += glm::dot(alongU, glm::cross(mesh->normals[a], alongV)) > 0.0F ? 0 : 1;
        }
        EXPECT_EQ(mirrored, 0) << name;
    }
}

} // namespace
} // namespace facility
