// Reads the input as a custom room file. Whatever is read must keep the reader's bounds: indices below the vertex
// count, whole triangles, and normal and uv arrays that fit the vertices.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/facility/RoomFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const facility::RoomFile room = facility::RoomFile::Read(std::span(data, size));
    for (const facility::RoomFile::Mesh& mesh : room.meshes) {
        if (mesh.indices.size() % 3 != 0 || mesh.vertices.size() != mesh.vertexCount) {
            __builtin_trap();
        }
        for (const std::uint32_t index : mesh.indices) {
            if (index >= mesh.vertices.size()) {
                __builtin_trap();
            }
        }
        for (const std::size_t count : {mesh.normals.size(), mesh.uvs.size(), mesh.uvs2.size()}) {
            if (count != 0 && count != mesh.vertices.size()) {
                __builtin_trap();
            }
        }
    }
    if (room.error && room.error->offset > size) {
        __builtin_trap();
    }
    return 0;
}
