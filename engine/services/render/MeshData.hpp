#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// A mesh as arrays, kept readable on the CPU after upload. Each sub-mesh is a list of triangles (three
// indices each) drawn with the renderer's material of the same index.
struct MeshData {
    std::string name{};
    std::vector<Vector3> vertices{};
    std::vector<Vector3> normals{};
    std::vector<Vector2> uv{};
    std::vector<Vector2> uv2{};
    std::vector<std::vector<std::uint32_t>> subMeshes{};
    // A skinned mesh's four joints a vertex (indices into its skin's joints) and their weights; empty otherwise.
    std::vector<std::array<std::uint16_t, 4>> jointIndices{};
    std::vector<Vector4> jointWeights{};
    Bounds bounds{};

    void RecalculateBounds();
    // Attribute arrays are empty or one per vertex (joint indices and weights both or neither), triangles are
    // whole and every index names a vertex.
    [[nodiscard]] Status Validate() const;
    // The triangle indices of a sub-mesh; empty for an index out of range.
    [[nodiscard]] std::span<const std::uint32_t> GetTriangles(int subMesh) const;
    [[nodiscard]] bool IsSkinned() const { return !jointIndices.empty(); }
};

} // namespace facility
