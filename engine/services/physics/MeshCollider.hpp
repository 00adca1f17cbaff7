#pragma once

#include "engine/services/physics/Collider.hpp"

namespace facility {

// Triangles in the object's local space, grouped by the render sub-mesh they belong to, so that a hit names its
// triangle and sub-mesh. With `convex` the collider is the convex hull of the vertices instead.
class MeshCollider final : public Collider {
    FACILITY_COMPONENT(MeshCollider)

    [[nodiscard]] bool convex() const { return convexFlag; }
    void SetConvex(bool value);
    [[nodiscard]] const PhysicsMeshData& mesh() const { return meshData; }
    void SetMesh(PhysicsMeshData mesh);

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
    PhysicsMeshData meshData;
    PhysicsMeshId meshId;
};

} // namespace facility
