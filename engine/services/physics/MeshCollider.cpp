/*
 * Holds a triangle mesh as flat arrays and mirrors it into the physics world as a separate mesh
 * that the collider's shape refers to by id. The arrays are the lasting copy, and the world's mesh
 * is built from them when the collider enters the world or gets new triangles. The mesh has to
 * exist before the collider that uses it and be destroyed after it, which sets the order of calls
 * here.
 */
#include "engine/services/physics/MeshCollider.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/nav/NavGeometry.hpp"
#include "engine/services/physics/PhysicsModule.hpp"

namespace facility {

const ComponentType& MeshCollider::StaticType()
{
    static const ComponentType type = ComponentType::Define<MeshCollider>("MeshCollider");
    return type;
}

void MeshCollider::SetConvex(bool value)
{
    convexFlag = value;
    ShapeChanged();
}

PhysicsMeshData MeshCollider::mesh() const
{
    PhysicsMeshData data;
    data.vertices = vertices;
    // With 12 indices and starts {0, 6}, the sub-meshes are [0, 6) and [6, 12). Clamping each end
    // to no less than its start turns starts that are out of order or out of range into empty or
    // shorter sub-meshes instead of reads outside the array.
    for (std::size_t s = 0; s < subMeshStarts.size(); ++s) {
        const auto size = static_cast<int>(triangles.size());
        const int first = std::clamp(subMeshStarts[s], 0, size);
        const int end = s + 1 < subMeshStarts.size() ? std::clamp(subMeshStarts[s + 1], first, size) : size;
        auto& subMesh = data.subMeshes.emplace_back();
        for (int i = first; i < end; ++i) {
            // A negative index turns into one past every vertex, which the physics world refuses.
            subMesh.push_back(static_cast<std::uint32_t>(triangles[static_cast<std::size_t>(i)]));
        }
    }
    return data;
}

void MeshCollider::SetMesh(const PhysicsMeshData& mesh)
{
    vertices = mesh.vertices;
    triangles.clear();
    subMeshStarts.clear();
    for (const auto& subMesh : mesh.subMeshes) {
        subMeshStarts.push_back(static_cast<int>(triangles.size()));
        triangles.insert(triangles.end(), subMesh.begin(), subMesh.end());
    }
    // Outside the world, storing the arrays is enough, since CreateIn uploads them later.
    PhysicsModule* module = Module();
    if (module == nullptr || !physicsId()) {
        return;
    }
    // UploadMesh overwrites the id, so the old one is kept and destroyed only after the shape
    // change has been announced with the new id.
    const PhysicsMeshId old = meshId;
    UploadMesh(module->physicsWorld());
    ShapeChanged();
    module->physicsWorld().DestroyMesh(old);
}

void MeshCollider::VisitFields(FieldVisitor& fields)
{
    Collider::VisitFields(fields);
    fields.Field("convex", convexFlag);
    fields.Field("vertices", vertices);
    fields.Field("triangles", triangles);
    fields.Field("subMeshStarts", subMeshStarts);
}

void MeshCollider::AddNavGeometry(NavGeometry& geometry) const
{
    const Matrix4 toWorld = transform().localToWorldMatrix();
    const auto world = [&](std::uint32_t index) { return Vector3(toWorld * Vector4(vertices[index], 1.0F)); };
    for (const auto& subMesh : mesh().subMeshes) {
        for (std::size_t i = 0; i + 2 < subMesh.size(); i += 3) {
            const std::uint32_t a = subMesh[i];
            const std::uint32_t b = subMesh[i + 1];
            const std::uint32_t c = subMesh[i + 2];
            // A negative stored index has become a huge unsigned one, so it fails this test too
            // and its triangle is skipped.
            if (std::max({a, b, c}) < vertices.size()) {
                geometry.AddTriangle(world(a), world(b), world(c));
            }
        }
    }
}

ColliderShapeDesc MeshCollider::ShapeDesc() const
{
    ColliderShapeDesc shape;
    shape.shape = convexFlag ? ColliderShape::ConvexMesh : ColliderShape::Mesh;
    shape.mesh = meshId;
    return shape;
}

Bounds MeshCollider::LocalBounds() const
{
    if (vertices.empty()) {
        return {};
    }
    Bounds local;
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    local.min = local.max = vertices.front();
    for (const Vector3& vertex : vertices) {
        local.min = glm::min(local.min, vertex);
        local.max = glm::max(local.max, vertex);
    }
    return local;
}

ColliderId MeshCollider::CreateIn(PhysicsModule& module)
{
    UploadMesh(module.physicsWorld());
    return Collider::CreateIn(module);
}

void MeshCollider::DestroyIn(PhysicsModule& module)
{
    Collider::DestroyIn(module);
    module.physicsWorld().DestroyMesh(meshId);
    meshId = {};
}

void MeshCollider::UploadMesh(PhysicsWorld& world)
{
    // Cleared first, so that an empty or refused mesh leaves a null id and not the previous one.
    meshId = {};
    if (vertices.empty()) {
        return;
    }
    auto created = world.CreateMesh(mesh());
    if (!created) {
        Log::Error("MeshCollider " + name() + ": " + created.error());
        return;
    }
    meshId = *created;
}

} // namespace facility
