/*
 * Generates the built-in shapes in code, afresh on each call. Every builder starts a mesh with one
 * empty sub-mesh, appends vertices and passes triangles to a helper that settles their winding
 * from an outward direction, so a builder need not care about corner order. The bounds are
 * computed last, in one place for whichever shape was built.
 */
#include "engine/services/render/PrimitiveMeshes.hpp"

#include <cmath>
#include <numbers>

namespace facility {

namespace {

constexpr int sphereRings = 12;
constexpr int roundSegments = 24;

// Grows the three arrays together, so the returned index is valid in each of them.
std::uint32_t AddVertex(MeshData& mesh, const Vector3& position, const Vector3& normal, const Vector2& uv)
{
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Adds the triangle wound so that it is clockwise when seen from the side `outward` points to: in a
// left-handed frame that is when the cross product of its edges points toward the viewer.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward)
{
    const Vector3& pa = mesh.vertices[a];
    const Vector3 normal = glm::cross(mesh.vertices[b] - pa, mesh.vertices[c] - pa);
    // Needs the sub-mesh that Begin adds; back() on an empty list would be undefined.
    auto& triangles = mesh.subMeshes.back();
    // With corners (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1): facing -z the order
    // stays, facing +z the last two are swapped.
    if (glm::dot(normal, outward) >= 0.0F) {
        triangles.insert(triangles.end(), {a, b, c});
    } else {
        triangles.insert(triangles.end(), {a, c, b});
    }
}

// A flat rectangle around `centre`, spanning `side` and `up` (half sizes included), facing `normal`.
void AddRectangle(MeshData& mesh, const Vector3& centre, const Vector3& normal, const Vector3& side, const Vector3& up)
{
    const std::uint32_t a = AddVertex(mesh, centre - side - up, normal, {0.0F, 0.0F});
    const std::uint32_t b = AddVertex(mesh, centre + side - up, normal, {1.0F, 0.0F});
    const std::uint32_t c = AddVertex(mesh, centre + side + up, normal, {1.0F, 1.0F});
    const std::uint32_t d = AddVertex(mesh, centre - side + up, normal, {0.0F, 1.0F});
    AddTriangle(mesh, a, b, c, normal);
    AddTriangle(mesh, a, c, d, normal);
}

MeshData Begin(std::string_view name)
{
    MeshData mesh;
    mesh.name = std::string(name);
    mesh.subMeshes.emplace_back();
    return mesh;
}

MeshData Cube()
{
    MeshData mesh = Begin("Cube");
    const Vector3 normals[] = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
    for (const Vector3& normal : normals) {
        // The top and bottom need another axis, as a cross product with an up parallel to the
        // normal would be zero.
        const Vector3 up = std::abs(normal.y) > 0.5F ? Vec3::forward : Vec3::up;
        // The viewer's right as it faces the side from outside, so pictures are not mirrored.
        const Vector3 side = glm::cross(normal, up);
        AddRectangle(mesh, normal * 0.5F, normal, side * 0.5F, up * 0.5F);
    }
    return mesh;
}

MeshData Plane()
{
    MeshData mesh = Begin("Plane");
    // These are half sizes, so 5 gives a side of 10.
    AddRectangle(mesh, Vec3::zero, Vec3::up, Vec3::right * 5.0F, Vec3::forward * 5.0F);
    return mesh;
}

MeshData Quad()
{
    MeshData mesh = Begin("Quad");
    AddRectangle(mesh, Vec3::zero, Vec3::back, Vec3::right * 0.5F, Vec3::up * 0.5F);
    return mesh;
}

// A unit direction in the xz plane: angle 0 is +z and a quarter turn is +x.
Vector3 Around(float angle) { return {std::sin(angle), 0.0F, std::cos(angle)}; }

MeshData Sphere()
{
    MeshData mesh = Begin("Sphere");
    const float pi = std::numbers::pi_v<float>;
    // Rings climb from the bottom pole, where v is 0 and the normal is -y, to the top one. Each
    // ring repeats its first position as a last vertex with u 1 instead of 0; without it the last
    // segment would run the whole texture backwards.
    for (int ring = 0; ring <= sphereRings; ++ring) {
        const float v = static_cast<float>(ring) / sphereRings;
        const float polar = v * pi;
        for (int segment = 0; segment <= roundSegments; ++segment) {
            const float u = static_cast<float>(segment) / roundSegments;
            const Vector3 normal = Around(u * 2.0F * pi) * std::sin(polar) - Vec3::up * std::cos(polar);
            AddVertex(mesh, normal * 0.5F, normal, {u, v});
        }
    }
    const std::uint32_t stride = roundSegments + 1;
    for (std::uint32_t ring = 0; ring < sphereRings; ++ring) {
        for (std::uint32_t segment = 0; segment < roundSegments; ++segment) {
            // A ring holds 25 vertices, so ring 2, segment 3 is index 53 and the vertex above it
            // is 78.
            const std::uint32_t a = ring * stride + segment;
            // Two opposite corners of the patch, summed, point outward from its middle.
            const Vector3 outward = mesh.normals[a + stride] + mesh.normals[a + 1];
            // In the bottom ring a and a + 1 share the pole's position, so this triangle would
            // have no area. The check below leaves out its counterpart at the top pole.
            if (ring > 0) {
                AddTriangle(mesh, a, a + 1, a + stride + 1, outward);
            }
            if (ring + 1 < sphereRings) {
                AddTriangle(mesh, a, a + stride + 1, a + stride, outward);
            }
        }
    }
    return mesh;
}

MeshData Cylinder()
{
    MeshData mesh = Begin("Cylinder");
    const float pi = std::numbers::pi_v<float>;
    // Each segment makes ten vertices of its own: four for the wall with sideways normals and
    // three for each cap with vertical ones. Sharing them at the rim would smooth the lighting
    // over the sharp edge.
    for (int segment = 0; segment < roundSegments; ++segment) {
        const float from = static_cast<float>(segment) / roundSegments;
        const float to = static_cast<float>(segment + 1) / roundSegments;
        const Vector3 a = Around(from * 2.0F * pi);
        const Vector3 b = Around(to * 2.0F * pi);
        const std::uint32_t bottomA = AddVertex(mesh, a * 0.5F - Vec3::up, a, {from, 0.0F});
        const std::uint32_t bottomB = AddVertex(mesh, b * 0.5F - Vec3::up, b, {to, 0.0F});
        const std::uint32_t topB = AddVertex(mesh, b * 0.5F + Vec3::up, b, {to, 1.0F});
        const std::uint32_t topA = AddVertex(mesh, a * 0.5F + Vec3::up, a, {from, 1.0F});
        AddTriangle(mesh, bottomA, bottomB, topB, a + b);
        AddTriangle(mesh, bottomA, topB, topA, a + b);
        for (const float y : {1.0F, -1.0F}) {
            const Vector3 normal = Vec3::up * y;
            const std::uint32_t centre = AddVertex(mesh, normal, normal, {0.5F, 0.5F});
            // The cap shows a circle cut from the texture: a rim point at x 1, z 0 gets (1, 0.5),
            // the centre (0.5, 0.5).
            const std::uint32_t rimA =
                AddVertex(mesh, a * 0.5F + normal, normal, {0.5F + a.x * 0.5F, 0.5F + a.z * 0.5F});
            const std::uint32_t rimB =
                AddVertex(mesh, b * 0.5F + normal, normal, {0.5F + b.x * 0.5F, 0.5F + b.z * 0.5F});
            AddTriangle(mesh, centre, rimA, rimB, normal);
        }
    }
    return mesh;
}

} // namespace

std::optional<MeshData> PrimitiveMesh(std::string_view name)
{
    MeshData mesh;
    // Names must match exactly, case included: "cube" gives no mesh.
    if (name == "Cube") {
        mesh = Cube();
    } else if (name == "Plane") {
        mesh = Plane();
    } else if (name == "Quad") {
        mesh = Quad();
    } else if (name == "Sphere") {
        mesh = Sphere();
    } else if (name == "Cylinder") {
        mesh = Cylinder();
    } else {
        return std::nullopt;
    }
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace facility
