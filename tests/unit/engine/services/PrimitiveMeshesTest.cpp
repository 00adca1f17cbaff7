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
        EXPECT_NEAR(glm::distance(mesh->bounds.Extents(), c.extents), 0.0F, 1e-4F) << c.name;
        const auto triangles = mesh->GetTriangles(0);
        ASSERT_FALSE(triangles.empty()) << c.name;
        int inward = 0;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const Vector3& a = mesh->vertices[triangles[i]];
            const Vector3& b = mesh->vertices[triangles[i + 1]];
            const Vector3& d = mesh->vertices[triangles[i + 2]];
            const Vector3 outward = c.facing.value_or((a + b + d) / 3.0F);
            // Seen from outside, a front face runs clockwise: in a left-handed frame its edges' cross product
            // points toward the viewer.
            inward += glm::dot(glm::cross(b - a, d - a), outward) > 0.0F ? 0 : 1;
            inward += glm::dot(mesh->normals[triangles[i]], outward) > 0.0F ? 0 : 1;
        }
        EXPECT_EQ(inward, 0) << c.name;
    }
    EXPECT_FALSE(PrimitiveMesh("Teapot").has_value());
}

} // namespace
} // namespace facility
