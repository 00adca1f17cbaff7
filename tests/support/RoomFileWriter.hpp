#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/facility/RoomFile.hpp"

namespace facility::test {

// Writes custom room files for tests and fixtures: the room's records as they are, counts taken from the arrays
// unless a mesh's counts are set to lie (`counts`), and `cut` bytes left off the end.
struct RoomFileWriter {
    std::string magic = "RT";
    std::uint32_t version = 1;
    std::vector<RoomFile::Mesh> meshes;
    std::vector<RoomFile::Entity> entities;

    // A mesh with the arrays' own counts.
    static RoomFile::Mesh Mesh(std::string kind, std::vector<Vector3> vertices, std::vector<std::uint32_t> indices,
                               std::string textureName = "floor_concrete.jpg");

    [[nodiscard]] std::vector<std::uint8_t> Bytes(std::size_t cut = 0) const;
};

} // namespace facility::test
