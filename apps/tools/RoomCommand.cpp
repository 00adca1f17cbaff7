/*
 * Prints a custom room file as one JSON object. Dump checks the arguments, reads the bytes and
 * lets RoomFile decode them, then MeshJson and EntityJson turn the parts into JSON with the help
 * of the small converters above them. A decoding error does not suppress the output: it is added
 * as a field and makes the exit status 1. Wrong usage gives 2.
 */
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/tools/ToolCommand.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Json.hpp"
#include "game/facility/RoomFile.hpp"

namespace facility::tool {

namespace {

Json Point(const Vector3& point)
{
    return Json::FromArray({Json::FromFloat(point.x), Json::FromFloat(point.y), Json::FromFloat(point.z)});
}

Json Texts(const std::vector<std::string>& texts)
{
    std::vector<Json> items;
    for (const std::string& text : texts) {
        items.push_back(Json::FromString(text));
    }
    return Json::FromArray(items);
}

// Writes each value as an array of its first Size components, so Size must not exceed what T can
// index. With Vector2 and 2, a single value (0.5, 1) becomes [[0.5, 1]].
template <typename T, int Size>
Json Vectors(const std::vector<T>& values)
{
    std::vector<Json> items;
    for (const T& value : values) {
        std::vector<Json> parts;
        for (int i = 0; i < Size; ++i) {
            parts.push_back(Json::FromFloat(value[i]));
        }
        items.push_back(Json::FromArray(parts));
    }
    return Json::FromArray(items);
}

// Finds the box around the vertices by keeping the smallest and largest value of each axis
// separately, so a corner need not be a vertex: (1, 5, -2) and (3, -4, 0) give min (1, -4, -2) and
// max (3, 5, 0).
Json Bounds(const std::vector<Vector3>& vertices)
{
    // Without vertices the loop would leave the starting extremes in place and print them as a
    // box, so an empty mesh gets a default Json instead.
    if (vertices.empty()) {
        return {};
    }
    Vector3 low(std::numeric_limits<float>::max());
    // This has to be lowest(), as min() is the smallest positive normal float and would end up as
    // the maximum of a mesh that lies wholly below zero.
    Vector3 high(std::numeric_limits<float>::lowest());
    for (const Vector3& vertex : vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    return Json::FromObject({{"min", Point(low)}, {"max", Point(high)}});
}

// The index is the mesh's place in room.meshes and is needed for the object name. The counts come
// from the mesh's own count fields, not from the sizes of the arrays, so the summary does not
// depend on `arrays`.
Json MeshJson(const RoomFile::Mesh& mesh, std::size_t index, bool arrays)
{
    std::vector<std::pair<std::string, Json>> fields = {{"kind", Json::FromString(mesh.kind)}};
    // The id, parameters and position are written for object meshes only, so a consumer must not
    // expect these keys on the others.
    if (mesh.IsObject()) {
        fields.emplace_back("id", Json::FromString(mesh.id));
        fields.emplace_back("parameters", Texts(mesh.parameters));
        fields.emplace_back("position", Point(mesh.position));
    }
    fields.emplace_back("vertexCount", Json::FromInt(mesh.vertexCount));
    fields.emplace_back("normalCount", Json::FromInt(mesh.normalCount));
    fields.emplace_back("uvCount", Json::FromInt(mesh.uvCount));
    fields.emplace_back("uv2Count", Json::FromInt(mesh.uv2Count));
    fields.emplace_back("indexCount", Json::FromInt(mesh.indexCount));
    fields.emplace_back("textureName", Json::FromString(mesh.textureName));
    fields.emplace_back("bounds", Bounds(mesh.vertices));
    fields.emplace_back("object", Json::FromString(RoomFile::MeshObjectName(mesh, index)));
    if (arrays) {
        fields.emplace_back("vertices", Vectors<Vector3, 3>(mesh.vertices));
        fields.emplace_back("normals", Vectors<Vector3, 3>(mesh.normals));
        fields.emplace_back("uvs", Vectors<Vector2, 2>(mesh.uvs));
        fields.emplace_back("uvs2", Vectors<Vector2, 2>(mesh.uvs2));
        std::vector<Json> indices;
        for (const std::uint32_t value : mesh.indices) {
            indices.push_back(Json::FromInt(value));
        }
        fields.emplace_back("indices", Json::FromArray(indices));
    }
    return Json::FromObject(fields);
}

Json EntityJson(const RoomFile::Entity& entity)
{
    // Not every entity maps to an object name; for one that does not, the "object" key stays, with
    // a default Json as its value.
    const std::optional<std::string> object = RoomFile::EntityObjectName(entity);
    return Json::FromObject({{"position", Point(entity.position)},
                             {"rotation", Point(entity.rotation)},
                             {"scale", Point(entity.scale)},
                             {"type", Json::FromString(entity.type)},
                             {"id", Json::FromString(entity.id)},
                             {"parameters", Texts(entity.parameters)},
                             {"object", object ? Json::FromString(*object) : Json()}});
}

int Dump(std::span<const std::string_view> args)
{
    // The size test comes first because the later tests index args, and args[2] is looked at only
    // when there are exactly three.
    if (args.size() < 2 || args[0] != "dump" || args.size() > 3 || (args.size() == 3 && args[2] != "--arrays")) {
        std::fputs("usage: facility-tool room dump FILE [--arrays]\n", stderr);
        return 2;
    }
    const std::string path(args[1]);
    Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, RoomFile::MaxFileBytes);
    if (!bytes) {
        std::fprintf(stderr, "facility-tool room: %s\n", bytes.error().c_str());
        return 1;
    }
    // Read returns a room even when it stops on an error, so the meshes and entities it holds at
    // that point are still printed below.
    const RoomFile room = RoomFile::Read(*bytes);
    // The usage check has already made sure that a third argument can only be --arrays.
    const bool arrays = args.size() == 3;
    std::vector<Json> meshes;
    for (std::size_t i = 0; i < room.meshes.size(); ++i) {
        meshes.push_back(MeshJson(room.meshes[i], i, arrays));
    }
    std::vector<Json> entities;
    for (const RoomFile::Entity& entity : room.entities) {
        entities.push_back(EntityJson(entity));
    }
    std::vector<std::pair<std::string, Json>> fields = {
        {"name", Json::FromString(RoomFile::RoomName(path))},
        {"magic", Json::FromString(room.magic)},
        {"version", room.version ? Json::FromInt(*room.version) : Json()},
        {"meshes", Json::FromArray(meshes)},
        {"entities", Json::FromArray(entities)},
    };
    // The keys "notes" and "error" appear only when there is something to tell, unlike "version",
    // which is always written.
    if (!room.notes.empty()) {
        fields.emplace_back("notes", Texts(room.notes));
    }
    if (room.error) {
        fields.emplace_back(
            "error", Json::FromObject({{"reason", Json::FromString(room.error->reason)},
                                       {"offset", Json::FromInt(static_cast<std::int64_t>(room.error->offset))}}));
    }
    std::printf("%s\n", Json::FromObject(fields).Dump().c_str());
    return room.error ? 1 : 0;
}

const ToolCommand command("room",
                          "room dump FILE [--arrays]\n"
                          "      prints what a custom room file holds as JSON (with --arrays its vertices, normals, "
                          "uvs and indices)",
                          Dump);

} // namespace

} // namespace facility::tool
