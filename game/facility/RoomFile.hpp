#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace facility {

// A custom room file (".rt", in the data folder's "rooms" folder) as read: its meshes with their texture names and
// its scripted entities. Little-endian; counts are 32-bit, strings have a LEB128 byte length and hold UTF-8.
//
// Room files come from players, so the reader is bounded and strict: a file larger than MaxFileBytes is refused,
// every count is checked against the bytes left before anything is allocated, an index must lie below the vertex
// count and the index count must be a multiple of 3. Reading stops at the first fault with its reason and byte
// offset; the records read before it are kept. A normal or second-uv array whose count is neither 0 nor the vertex
// count is read past and dropped, with a note. A file whose magic is not "RT" holds nothing more.
struct RoomFile {
    static constexpr std::size_t MaxFileBytes = 64U * 1024U * 1024U;
    static constexpr std::string_view Magic = "RT";

    struct Mesh {
        std::string kind;
        // Only for kind "OBJ": the scripted object's id, parameters and world position.
        std::string id;
        std::vector<std::string> parameters;
        Vector3 position{0.0F};
        // The counts as the file gives them.
        std::uint32_t vertexCount = 0;
        std::uint32_t normalCount = 0;
        std::uint32_t uvCount = 0;
        std::uint32_t uv2Count = 0;
        std::uint32_t indexCount = 0;
        std::string textureName;
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<Vector2> uvs;
        std::vector<Vector2> uvs2;
        std::vector<std::uint32_t> indices;

        [[nodiscard]] bool IsObject() const { return kind == "OBJ"; }
    };

    struct Entity {
        Vector3 position{0.0F};
        // World Euler angles in degrees.
        Vector3 rotation{0.0F};
        Vector3 scale{1.0F};
        std::string type;
        std::string id;
        std::vector<std::string> parameters;
    };

    struct Error {
        std::string reason;
        std::size_t offset = 0;
    };

    std::string magic;
    std::optional<std::uint32_t> version;
    std::vector<Mesh> meshes;
    std::vector<Entity> entities;
    // Arrays left out of the meshes, one line each.
    std::vector<std::string> notes;
    std::optional<Error> error;

    [[nodiscard]] static RoomFile Read(std::span<const std::uint8_t> bytes);

    // The room's name from its file name: the last path segment with every ".rt" removed.
    [[nodiscard]] static std::string RoomName(std::string_view path);
    // The object a record is built as: an "OBJ" mesh is named by its id, any other by "ROOMMESH" and its position
    // among all meshes; an entity by its kind and a parameter. None for an entity of a type the game does not build
    // or without the parameter its name needs.
    [[nodiscard]] static std::string MeshObjectName(const Mesh& mesh, std::size_t index);
    // The entity types the game builds: a tool (ending with "TOOL"), a trigger (ending with "trigger" in any letter
    // case) or "DOORGENERATOR".
    [[nodiscard]] static bool IsBuiltType(std::string_view type);
    [[nodiscard]] static std::optional<std::string> EntityObjectName(const Entity& entity);
};

} // namespace facility
