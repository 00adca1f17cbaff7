#pragma once

#include <optional>
#include <string_view>

#include "engine/services/render/MeshData.hpp"

namespace facility {

// The shapes templates build geometry from, by name, in the world's left-handed frame with every face wound
// clockwise as seen from outside:
//   "Cube"      1 unit on each side, centred
//   "Plane"     10 by 10 units in x and z, facing up
//   "Quad"      1 by 1 unit in x and y, facing -z (toward a camera looking along +z)
//   "Sphere"    diameter 1, centred
//   "Cylinder"  diameter 1 and height 2 along y, centred
// Each has normals, texture coordinates and one sub-mesh.
std::optional<MeshData> PrimitiveMesh(std::string_view name);

} // namespace facility
