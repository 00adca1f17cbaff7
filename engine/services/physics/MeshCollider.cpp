#include "engine/services/physics/MeshCollider.hpp"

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

void MeshCollider::SetMesh(PhysicsMeshData mesh)
{
    meshData = std::move(mesh);
    PhysicsModule* module = Module();
    if (module == nullptr || !physicsId()) {
        return;
    }
    const PhysicsMeshId old = meshId;
    UploadMesh(module->physicsWorld());
    ShapeChanged();
    module->physicsWorld().DestroyMesh(old);
}

void MeshCollider::VisitFields(FieldVisitor& fields)
{
    Collider::VisitFields(fields);
    fields.Field("convex", convexFlag);
}

void MeshCollider::AddNavGeometry(NavGeometry& geometry) const
{
    const Matrix4 toWorld = transform().localToWorldMatrix();
    const auto world = [&](std::uint32_t index) { return Vector3(toWorld * Vector4(meshData.vertices[index], 1.0F)); };
    for (const auto& triangles : meshData.subMeshes) {
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const std::uint32_t a = triangles[i];
            const std::uint32_t b = triangles[i + 1];
            const std::uint32_t c = triangles[i + 2];
            if (std::max({a, b, c}) < meshData.vertices.size()) {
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
    if (meshData.vertices.empty()) {
        return {};
    }
    Bounds local = Bounds::FromMinMax(meshData.vertices.front(), meshData.vertices.front());
    for (const Vector3& vertex : meshData.vertices) {
        local.Encapsulate(vertex);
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
    meshId = {};
    if (meshData.vertices.empty()) {
        return;
    }
    auto created = world.CreateMesh(meshData);
    if (!created) {
        Log::Error("MeshCollider " + name() + ": " + created.error());
        return;
    }
    meshId = *created;
}

} // namespace facility
