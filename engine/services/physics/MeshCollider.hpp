#pragma once

#include "engine/services/physics/Collider.hpp"

namespace facility {

// Triangles in the object's local space, grouped by the render sub-mesh they belong to, so that a hit names its
// triangle and sub-mesh. With `convex` the collider is the convex hull of the vertices instead.
class MeshCollider final : public Collider {
    FACILITY_COMPONENT(MeshCollider)

    [[nodiscard]] bool convex() const { return convexFlag; }
    void SetConvex(bool value);
    // The triangles of every sub-mesh, flattened: `subMeshStarts` holds the first index of each sub-mesh in
    // `triangles`. Declared as fields, so copies and data files carry the mesh.
    [[nodiscard]] PhysicsMeshData mesh() const;
    void SetMesh(const PhysicsMeshData& mesh);

    void VisitFields(FieldVisitor& fields) override;
    void AddNavGeometry(NavGeometry& geometry) const override;

protected:
    [[nodiscard]] ColliderShapeDesc ShapeDesc() const override;
    [[nodiscard]] Bounds LocalBounds() const override;
    ColliderId CreateIn(PhysicsModule& module) override;
    void DestroyIn(PhysicsModule& module) override;

private:
    // The mesh in the physics world, made afresh for new triangles.
    void UploadMesh(PhysicsWorld& world);

    bool convexFlag = false;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<int> subMeshStarts;
    PhysicsMeshId meshId;
};

} // namespace facility
