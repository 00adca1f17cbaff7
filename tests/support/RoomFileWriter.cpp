/*
 * Serialises room records into the binary layout of a room file. The small helpers write strings,
 * points and string lists, and the main method calls them in the fixed order of the format:
 * header, meshes, entities. Mesh counts are written from the record's count fields while the data
 * comes from its arrays, which lets a test make the two disagree.
 */
#include "tests/support/RoomFileWriter.hpp"

#include "engine/core/BinaryWriter.hpp"

namespace facility::test {

namespace {

// Writes the length in bytes as groups of seven bits, lowest first, with the top bit set while
// more follow: 300 becomes 0xAC 0x02. The loop runs at least once, so an empty text still writes a
// single 0.
void Leb128String(BinaryWriter& out, const std::string& text)
{
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t group = length & 0x7FU;
        length >>= 7U;
        out.WriteByte(length != 0 ? static_cast<std::uint8_t>(group | 0x80U) : group);
    } while (length != 0);
    out.WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void Point(BinaryWriter& out, const Vector3& point)
{
    out.WriteFloat(point.x);
    out.WriteFloat(point.y);
    out.WriteFloat(point.z);
}

void Strings(BinaryWriter& out, const std::vector<std::string>& texts)
{
    out.WriteUInt32(static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts) {
        Leb128String(out, text);
    }
}

} // namespace

RoomFile::Mesh RoomFileWriter::Mesh(std::string kind, std::vector<Vector3> vertices, std::vector<std::uint32_t> indices,
                                    std::string textureName)
{
    RoomFile::Mesh mesh;
    mesh.kind = std::move(kind);
    // The counts have to be read before the moves below empty the arrays. Those for normals and
    // texture coordinates are not set here, so a test that adds such data sets them too.
    mesh.vertexCount = static_cast<std::uint32_t>(vertices.size());
    mesh.indexCount = static_cast<std::uint32_t>(indices.size());
    mesh.vertices = std::move(vertices);
    mesh.indices = std::move(indices);
    mesh.textureName = std::move(textureName);
    return mesh;
}

std::vector<std::uint8_t> RoomFileWriter::Bytes(std::size_t cut) const
{
    BinaryWriter out;
    Leb128String(out, magic);
    out.WriteUInt32(version);
    out.WriteUInt32(static_cast<std::uint32_t>(meshes.size()));
    for (const RoomFile::Mesh& mesh : meshes) {
        Leb128String(out, mesh.kind);
        // Only object meshes carry an id, parameters and a position, so the kind written just
        // before decides the layout that follows.
        if (mesh.IsObject()) {
            Leb128String(out, mesh.id);
            Strings(out, mesh.parameters);
            Point(out, mesh.position);
        }
        for (const std::uint32_t count :
             {mesh.vertexCount, mesh.normalCount, mesh.uvCount, mesh.uv2Count, mesh.indexCount}) {
            out.WriteUInt32(count);
        }
        Leb128String(out, mesh.textureName);
        for (const Vector3& vertex : mesh.vertices) {
            Point(out, vertex);
        }
        for (const Vector3& normal : mesh.normals) {
            Point(out, normal);
        }
        // The whole first set of texture coordinates comes before the second; they are not
        // interleaved.
        for (const auto* uvs : {&mesh.uvs, &mesh.uvs2}) {
            for (const Vector2& uv : *uvs) {
                out.WriteFloat(uv.x);
                out.WriteFloat(uv.y);
            }
        }
        for (const std::uint32_t index : mesh.indices) {
            out.WriteUInt32(index);
        }
    }
    out.WriteUInt32(static_cast<std::uint32_t>(entities.size()));
    for (const RoomFile::Entity& entity : entities) {
        Point(out, entity.position);
        Point(out, entity.rotation);
        Point(out, entity.scale);
        Leb128String(out, entity.type);
        Leb128String(out, entity.id);
        Strings(out, entity.parameters);
    }
    std::vector<std::uint8_t> bytes = out.data();
    // The smaller of the two keeps the subtraction from going below zero; a cut longer than the
    // file gives empty bytes.
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    return bytes;
}

} // namespace facility::test
