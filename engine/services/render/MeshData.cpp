/*
 * Computes a mesh's bounding box, checks that its arrays fit together and hands out its triangle
 * lists. The box is stored, not derived on demand, so RecalculateBounds has to run again after the
 * vertices change. Validate changes nothing and reports the first mismatch it finds.
 */
#include "engine/services/render/MeshData.hpp"

#include <algorithm>

namespace facility {

void MeshData::RecalculateBounds()
{
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 min = vertices.front();
    Vector3 max = vertices.front();
    for (const Vector3& vertex : vertices) {
        min = glm::min(min, vertex);
        max = glm::max(max, vertex);
    }
    bounds = Bounds::FromMinMax(min, max);
}

Status MeshData::Validate() const
{
    const std::size_t count = vertices.size();
    // Indices are 32 bits wide and could not name vertices beyond that.
    if (count > UINT32_MAX) {
        return Status::Error("mesh '" + name + "' has too many vertices");
    }
    if ((!normals.empty() && normals.size() != count) || (!uv.empty() && uv.size() != count) ||
        (!uv2.empty() && uv2.size() != count)) {
        return Status::Error("mesh '" + name + "' has attribute arrays of a different length than its vertices");
    }
    if (jointIndices.size() != jointWeights.size() || (!jointIndices.empty() && jointIndices.size() != count)) {
        return Status::Error("mesh '" + name + "' has joint arrays of a different length than its vertices");
    }
    for (std::size_t sub = 0; sub < subMeshes.size(); ++sub) {
        const auto& triangles = subMeshes[sub];
        if (triangles.size() % 3 != 0) {
            return Status::Error("mesh '" + name + "' sub-mesh " + std::to_string(sub) +
                                 " has an index count that is not a multiple of three");
        }
        // With 4 vertices index 3 passes and 4 fails; with none, every index fails.
        if (std::any_of(triangles.begin(), triangles.end(), [count](std::uint32_t i) { return i >= count; })) {
            return Status::Error("mesh '" + name + "' sub-mesh " + std::to_string(sub) +
                                 " has an index past its last vertex");
        }
    }
    return Status::Ok();
}

std::span<const std::uint32_t> MeshData::GetTriangles(int subMesh) const
{
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= subMeshes.size()) {
        return {};
    }
    // A view into the sub-mesh's own list, valid only until that list is changed or destroyed.
    return subMeshes[static_cast<std::size_t>(subMesh)];
}

} // namespace facility
