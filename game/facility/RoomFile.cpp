/*
 * Turns the bytes of a room file into a RoomFile and derives object names from its records.
 * RoomFile::Read hands the bytes to a RoomReader, which goes through them once from front to back:
 * magic, version, meshes, then entities. The reading helpers return false on a fault and their
 * callers pass that up to RoomReader::Read, where Stop stores the reason together with the offset
 * last noted in failedAt. The naming functions work on finished records and need no reader.
 */
#include "game/facility/RoomFile.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Text.hpp"

namespace facility {

namespace {

// The fewest bytes a record can take, to check a record count against the bytes left.
constexpr std::size_t minMeshBytes = 1 + 5 * 4 + 1;
// Nine floats for position, rotation and scale, one length byte for each of two empty strings, and
// the parameter count: 42 bytes.
constexpr std::size_t minEntityBytes = 9 * 4 + 1 + 1 + 4;
// An empty string still takes its length byte, so a string count can never exceed the bytes left.
constexpr std::size_t minStringBytes = 1;

// Writes straight into the caller's RoomFile, which must outlive it. A record is appended only
// once it has been read whole, so a fault leaves the earlier records in place and no half-read
// one.
class RoomReader {
public:
    RoomReader(std::span<const std::uint8_t> bytes, RoomFile& into) : reader(bytes), file(into) {}

    void Read()
    {
        if (!reader.ReadString(file.magic)) {
            return Stop();
        }
        // A foreign magic ends the reading without an error; version stays unset and both record
        // lists stay empty.
        if (file.magic != RoomFile::Magic) {
            return;
        }
        std::uint32_t version = 0;
        if (!reader.ReadUInt32(version)) {
            return Stop();
        }
        file.version = version;
        std::uint32_t meshes = 0;
        if (!Count(meshes, minMeshBytes, "mesh")) {
            return Stop();
        }
        for (std::uint32_t i = 0; i < meshes; ++i) {
            RoomFile::Mesh mesh;
            if (!ReadMesh(mesh)) {
                return Stop();
            }
            file.meshes.push_back(std::move(mesh));
        }
        std::uint32_t entities = 0;
        if (!Count(entities, minEntityBytes, "entity")) {
            return Stop();
        }
        for (std::uint32_t i = 0; i < entities; ++i) {
            RoomFile::Entity entity;
            if (!ReadEntity(entity)) {
                return Stop();
            }
            file.entities.push_back(std::move(entity));
        }
    }

private:
    void Stop() { file.error = RoomFile::Error{reader.error(), failedAt}; }

    // A count, refused when that many elements of `size` bytes cannot fit in what is left.
    bool Count(std::uint32_t& count, std::size_t size, std::string_view what)
    {
        // Noted before the read, so a refused count is reported at its own first byte, not after
        // it.
        failedAt = reader.position();
        if (!reader.ReadUInt32(count)) {
            return false;
        }
        // The product is taken in 64 bits because it can pass the 32-bit range: 200,000,000 meshes
        // of 22 bytes are 4,400,000,000. remaining() no longer includes the count's own four
        // bytes.
        if (static_cast<std::uint64_t>(count) * size > reader.remaining()) {
            return reader.Fail(std::to_string(count) + " " + std::string(what) + " entries do not fit in the " +
                               std::to_string(reader.remaining()) + " bytes left");
        }
        return true;
    }

    bool Text(std::string& out)
    {
        failedAt = reader.position();
        return reader.ReadString(out);
    }

    bool Strings(std::vector<std::string>& out)
    {
        std::uint32_t count = 0;
        if (!Count(count, minStringBytes, "parameter")) {
            return false;
        }
        out.resize(count);
        for (std::string& text : out) {
            if (!Text(text)) {
                return false;
            }
        }
        return true;
    }

    // Notes the offset once for the whole group, so a fault in the third float of a point is
    // reported at the point's start.
    bool Floats(float* out, int count)
    {
        failedAt = reader.position();
        for (int i = 0; i < count; ++i) {
            if (!reader.ReadFloat(out[i])) {
                return false;
            }
        }
        return true;
    }

    // Fills x, y and z through a pointer to x, which relies on the three being consecutive floats.
    bool Point(Vector3& out) { return Floats(&out.x, 3); }

    template <typename T, int Floats>
    bool Array(std::uint32_t count, std::vector<T>& out)
    {
        // The count was checked against the bytes left when it was read.
        out.resize(count);
        for (T& value : out) {
            // The template parameter Floats hides the member function of the same name here, so
            // the call needs this->.
            if (!this->Floats(&value.x, Floats)) {
                return false;
            }
        }
        return true;
    }

    // Reads in file order: kind, the object fields for "OBJ" only, five counts, the texture name,
    // then the arrays. The arrays come last, so all their sizes are known and checked together
    // before the first one is allocated.
    bool ReadMesh(RoomFile::Mesh& mesh)
    {
        if (!Text(mesh.kind)) {
            return false;
        }
        if (mesh.IsObject() && (!Text(mesh.id) || !Strings(mesh.parameters) || !Point(mesh.position))) {
            return false;
        }
        std::uint32_t* counts[] = {&mesh.vertexCount, &mesh.normalCount, &mesh.uvCount, &mesh.uv2Count,
                                   &mesh.indexCount};
        for (std::uint32_t* count : counts) {
            failedAt = reader.position();
            if (!reader.ReadUInt32(*count)) {
                return false;
            }
        }
        if (!Text(mesh.textureName)) {
            return false;
        }
        failedAt = reader.position();
        // The element sizes are 12 bytes for a Vector3, 8 for a Vector2 and 4 for an index. A quad
        // with 4 vertices, 4 normals, 4 uvs, no second uvs and 6 indices needs 48 + 48 + 32 + 0 +
        // 24 = 152 bytes.
        const std::uint64_t arrayBytes = std::uint64_t{mesh.vertexCount} * 12 + std::uint64_t{mesh.normalCount} * 12 +
                                         std::uint64_t{mesh.uvCount} * 8 + std::uint64_t{mesh.uv2Count} * 8 +
                                         std::uint64_t{mesh.indexCount} * 4;
        if (arrayBytes > reader.remaining()) {
            return reader.Fail("the arrays of mesh \"" + mesh.kind + "\" (" + std::to_string(arrayBytes) +
                               " bytes) do not fit in the " + std::to_string(reader.remaining()) + " bytes left");
        }
        if (mesh.indexCount % 3 != 0) {
            return reader.Fail("the index count " + std::to_string(mesh.indexCount) + " is not a multiple of 3");
        }
        if (!Array<Vector3, 3>(mesh.vertexCount, mesh.vertices) || !Array<Vector3, 3>(mesh.normalCount, mesh.normals) ||
            !Array<Vector2, 2>(mesh.uvCount, mesh.uvs) || !Array<Vector2, 2>(mesh.uv2Count, mesh.uvs2)) {
            return false;
        }
        mesh.indices.resize(mesh.indexCount);
        for (std::uint32_t& index : mesh.indices) {
            failedAt = reader.position();
            if (!reader.ReadUInt32(index)) {
                return false;
            }
            // With no vertices any index is refused, so such a mesh can only have an empty index
            // list.
            if (index >= mesh.vertexCount) {
                return reader.Fail("index " + std::to_string(index) + " is not below the vertex count " +
                                   std::to_string(mesh.vertexCount));
            }
        }
        // Dropping waits until the arrays and indices have been read, since the reader must get
        // past an array's bytes even when its content is not kept.
        Drop(mesh, mesh.normals, "normals");
        Drop(mesh, mesh.uvs, "uvs");
        Drop(mesh, mesh.uvs2, "second uvs");
        return true;
    }

    template <typename T>
    void Drop(const RoomFile::Mesh& mesh, std::vector<T>& array, std::string_view what)
    {
        if (array.empty() || array.size() == mesh.vertexCount) {
            return;
        }
        // The mesh is not yet in file.meshes, so the list's size is its own zero-based index. With
        // two meshes stored, 3 normals for 4 vertices give "mesh 2: 3 normals for 4 vertices are
        // left out". The mesh's count field keeps the file's value.
        file.notes.push_back("mesh " + std::to_string(file.meshes.size()) + ": " + std::to_string(array.size()) + " " +
                             std::string(what) + " for " + std::to_string(mesh.vertexCount) + " vertices are left out");
        array.clear();
    }

    bool ReadEntity(RoomFile::Entity& entity)
    {
        return Point(entity.position) && Point(entity.rotation) && Point(entity.scale) && Text(entity.type) &&
               Text(entity.id) && Strings(entity.parameters);
    }

    BinaryReader reader;
    RoomFile& file;
    std::size_t failedAt = 0;
};

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

} // namespace

RoomFile RoomFile::Read(std::span<const std::uint8_t> bytes)
{
    RoomFile file;
    if (bytes.size() > MaxFileBytes) {
        file.error = Error{"the file is larger than " + std::to_string(MaxFileBytes) + " bytes", 0};
        return file;
    }
    RoomReader(bytes, file).Read();
    return file;
}

std::string RoomFile::RoomName(std::string_view path)
{
    // A backslash separates segments only when the path has no slash. Without any separator rfind
    // gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    const char separator = path.find('/') != std::string_view::npos ? '/' : '\\';
    std::string name(path.substr(path.rfind(separator) + 1));
    // Searches from the start after each removal, so an ".rt" formed by the removal goes too:
    // "a.r.rtt" becomes "a.rt" and then "a".
    for (std::size_t found = name.find(".rt"); found != std::string::npos; found = name.find(".rt")) {
        name.erase(found, 3);
    }
    return name;
}

std::string RoomFile::MeshObjectName(const Mesh& mesh, std::size_t index)
{
    return mesh.IsObject() ? mesh.id : "ROOMMESH" + std::to_string(index);
}

// Must accept the same types as EntityObjectName names; RoomLoader takes a missing name for an
// accepted type as a missing parameter and fails the file.
bool RoomFile::IsBuiltType(std::string_view type)
{
    return EndsWith(type, "TOOL") || EndsWith(ToLowerAscii(type), "trigger") || type == "DOORGENERATOR";
}

// The first matching test decides. A type "SpawnTrigger" with first parameter "x" gives
// "Trigger(x)", and an empty parameter still counts, giving "Trigger()".
std::optional<std::string> RoomFile::EntityObjectName(const Entity& entity)
{
    const auto parameter = [&](std::size_t i) -> std::optional<std::string> {
        return i < entity.parameters.size() ? std::optional<std::string>(entity.parameters[i]) : std::nullopt;
    };
    std::optional<std::string> named;
    if (EndsWith(entity.type, "TOOL")) {
        named = parameter(0);
        return named ? std::optional<std::string>("Tool(" + *named + ")") : std::nullopt;
    }
    if (EndsWith(ToLowerAscii(entity.type), "trigger")) {
        named = parameter(0);
        return named ? std::optional<std::string>("Trigger(" + *named + ")") : std::nullopt;
    }
    if (entity.type == "DOORGENERATOR") {
        // Door generators are named by their second parameter, so they need at least two.
        named = parameter(1);
        return named ? std::optional<std::string>("DoorGenerator(" + *named + ")") : std::nullopt;
    }
    return std::nullopt;
}

} // namespace facility
