#pragma once

#include "engine/core/Result.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/nav/NavGeometry.hpp"
#include "engine/services/nav/NavTypes.hpp"

namespace facility {

// A part of the level that agents walk. BuildNavMesh collects the colliders of its scope (its object and
// children, or the whole scene) on active objects and on the layers of `layerMask`, and builds the navigation
// mesh from them before it returns. Every enabled surface holding data takes part in the one mesh there is;
// disabling or destroying a surface with data rebuilds the mesh without it.
//
// Triggers do not count as ground, except on the temporary walkable aids of level building: objects tagged
// "NAVWalkableTag" or named "NMSurface...", which the game removes once the mesh is built.
class NavMeshSurface final : public Behaviour {
    FACILITY_COMPONENT(NavMeshSurface)

    enum Scope { Children = 0, WholeScene = 1 };

    int collectObjects = Children;
    int layerMask = -1;
    float agentRadius = 0.4F;
    float agentHeight = 2.0F;
    float agentClimb = 0.4F;
    float agentSlope = 45.0F;

    void VisitFields(FieldVisitor& fields) override;

    Status BuildNavMesh();
    [[nodiscard]] bool hasData() const { return data.TriangleCount() > 0; }
    void RemoveData();

    // Engine side: the triangles of the last build, and the parameters this surface builds with.
    [[nodiscard]] const NavGeometry& navigationData() const { return data; }
    [[nodiscard]] NavBuildSettings Settings() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect();

    NavGeometry data;
};

} // namespace facility
