#pragma once

#include <string>

#include "engine/services/render/RenderComponent.hpp"

namespace facility {

// The mesh its object's MeshRenderer draws: a built-in shape by name (templates), or arrays given at run time.
class MeshFilter final : public RenderComponent {
    FACILITY_COMPONENT(MeshFilter)

    // "Cube", "Plane", "Quad", "Sphere", "Cylinder", or empty; a new name takes effect at the next use.
    std::string mesh;

    void VisitFields(FieldVisitor& fields) override;

    // The mesh drawn; empty when there is none or no render module.
    [[nodiscard]] MeshId sharedMesh();
    void SetSharedMesh(MeshId shared);
    // A mesh of this filter's own, made from arrays (replacing the arrays of an earlier call). Copies of the
    // object made with Instantiate get the named shape, not these arrays.
    Status SetMesh(MeshData data);
    // The arrays of the mesh drawn, readable on the CPU; null when there is none.
    [[nodiscard]] const MeshData* meshData();

protected:
    void CreateEntry(RenderModule& module) override;
    [[nodiscard]] bool HasEntry() const override { return resolved; }
    void SyncToScene(RenderScene& /*scene*/) override {}
    // Its renderer reads the mesh when it syncs.
    [[nodiscard]] bool FollowsEveryFrame() const override { return false; }

private:
    MeshId meshId{};
    MeshId ownMesh{};
    bool resolved = false;
    std::string resolvedName; // the name meshId was last set for
};

} // namespace facility
