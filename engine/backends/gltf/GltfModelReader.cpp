/*
 * Turns the bytes of a glTF file, text or binary, into a ModelData in the game's left-handed
 * space. The reader checks the size, lets tinygltf parse the bytes and hands the parsed model to a
 * Converter, which fills one ModelData in a fixed order: materials, nodes, meshes, skins, clips,
 * then a check that ties skinned meshes to their skins. The order matters, because primitives are
 * checked against the materials already read, and skins and channels against the nodes. Vertex,
 * index, matrix and key data goes through one accessor check of type and byte range before a byte
 * is read. A failure stops the work and travels up as a message that gains context on the way, so
 * a half-read model is not returned.
 */
#include "engine/backends/gltf/GltfModelReader.hpp"

#include <fstream>
#include <sstream>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace facility {

namespace {

// The largest byteStride that glTF allows a buffer view; Access refuses anything above it.
constexpr std::size_t maxStride = 252;

// Textures are not read, so an image is accepted as it is.
bool KeepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                        void*)
{
    // tinygltf takes false as a failed image and gives up on the whole file, so the answer has to
    // be true even though nothing was decoded.
    return true;
}

// Bytes in one component, or 0 for a type not listed. Access matches the accessor against its
// caller's list before asking, and those lists hold only types known here, so the 0 does not get
// into its size sums.
std::size_t ComponentBytes(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Components in one element, or 0 for a type not listed. Times ComponentBytes this gives the
// element size: a MAT4 of floats is 16 * 4 = 64 bytes.
std::size_t ComponentCount(int type)
{
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
        return 4;
    case TINYGLTF_TYPE_MAT4:
        return 16;
    default:
        return 0;
    }
}

// Mirrors x: the file's right-handed space becomes the game's left-handed one.
Vector3 Mirrored(const double* v)
{
    return {-static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
Vector3 Mirrored(const Vector3& v) { return {-v.x, v.y, v.z}; }
// A rotation (x, y, z, w) in the file's space, as the same turn of the mirrored space.
Quaternion MirroredRotation(float x, float y, float z, float w) { return Normalized(Quaternion(w, x, -y, -z)); }
// The flip is its own inverse, so the product takes a mirrored point back to the file's space,
// applies m and mirrors the result. A translation of (2, 3, 4) becomes (-2, 3, 4), while a plain
// scale stays as it was. Since two flips cancel, mirroring two matrices and multiplying them
// equals mirroring their product, which keeps node hierarchies and bind matrices consistent.
Matrix4 MirroredMatrix(const Matrix4& m)
{
    const Matrix4 flip = glm::scale(Matrix4(1.0F), Vector3(-1.0F, 1.0F, 1.0F));
    return flip * m * flip;
}

// False for a NaN or an infinity; an empty span passes.
bool Finite(std::span<const float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Reads one model; every look-up of an index or a byte range is checked before it is used.
class Converter {
public:
    // Keeps references to the parsed model and the limits, so both must outlive the Converter. The
    // name is only used to begin error messages.
    Converter(const tinygltf::Model& source, const ModelLimits& limits, std::string name)
        : gltf(source), limit(limits), file(std::move(name))
    {}

    // Moves the finished model out, so a Converter is good for one call. On failure the partly
    // filled model stays behind and only the message is returned.
    Result<ModelData> Convert()
    {
        if (Status read = Read(); !read) {
            return Result<ModelData>::Error(file + ": " + read.message());
        }
        return std::move(model);
    }

private:
    Status Read()
    {
        // Tested before anything is read, as ReadNodes sizes its array straight from the file's
        // count.
        if (gltf.nodes.size() > limit.maxNodes || gltf.meshes.size() > limit.maxMeshes ||
            gltf.animations.size() > limit.maxClips) {
            return Status::Error("more nodes, meshes or animations than a model may have");
        }
        // Runs the steps in the order listed and stops at the first that fails, putting its label
        // in front, as in "meshes: mesh 2: an index is past the last vertex". Keep materials
        // before meshes, and nodes before skins and animations: the later steps check their
        // indices against what the earlier ones stored.
        for (const auto& [check, what] : std::initializer_list<std::pair<Status (Converter::*)(), const char*>>{
                 {&Converter::ReadMaterials, "materials"},
                 {&Converter::ReadNodes, "nodes"},
                 {&Converter::ReadMeshes, "meshes"},
                 {&Converter::ReadSkins, "skins"},
                 {&Converter::ReadClips, "animations"}}) {
            if (Status done = (this->*check)(); !done) {
                return Status::Error(std::string(what) + ": " + done.message());
            }
        }
        return CheckSkinnedMeshes();
    }

    // Writes the name to use into out. The length limit counts bytes, not characters. The
    // fallback, such as "node3", replaces an empty name and is not checked itself.
    Status Name(const std::string& given, const std::string& fallback, std::string& out) const
    {
        if (given.size() > limit.maxNameBytes) {
            return Status::Error("a name is longer than " + std::to_string(limit.maxNameBytes) + " bytes");
        }
        if (given.find('/') != std::string::npos) {
            return Status::Error("the name '" + given + "' holds a '/'");
        }
        out = given.empty() ? fallback : given;
        return Status::Ok();
    }

    // Adds one entry for each material of the file, in file order, so a primitive's material index
    // can be kept unchanged.
    Status ReadMaterials()
    {
        for (std::size_t i = 0; i < gltf.materials.size(); ++i) {
            const tinygltf::Material& material = gltf.materials[i];
            ModelMaterial& made = model.materials.emplace_back();
            if (Status named = Name(material.name, "material" + std::to_string(i), made.name); !named) {
                return named;
            }
            const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
            // A factor of any other length leaves the colour that ModelMaterial starts with.
            if (factor.size() == 4) {
                made.baseColor = Color(static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                                       static_cast<float>(factor[2]), static_cast<float>(factor[3]));
            }
        }
        return Status::Ok();
    }

    // The array gets its full size first because a node may list a child that comes later, and the
    // parent link is written into the child's slot. Node i of the file stays node i of the model,
    // which lets skins and channels keep the file's indices.
    Status ReadNodes()
    {
        const std::size_t count = gltf.nodes.size();
        model.nodes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const tinygltf::Node& node = gltf.nodes[i];
            ModelNode& made = model.nodes[i];
            if (Status named = Name(node.name, "node" + std::to_string(i), made.name); !named) {
                return named;
            }
            if (Status placed = Place(node, made); !placed) {
                return placed;
            }
            // Compared with the file's own arrays, since the model's meshes and skins are not read
            // yet. The indices hold later because ReadMeshes and ReadSkins add one entry for each
            // source entry or fail. The comparison is signed so that -1, tinygltf's mark for
            // "none", passes; the max below turns any other negative into -1 too.
            if (node.mesh >= static_cast<int>(gltf.meshes.size()) || node.skin >= static_cast<int>(gltf.skins.size())) {
                return Status::Error("node " + std::to_string(i) + " names a mesh or skin past the end");
            }
            made.mesh = std::max(node.mesh, -1);
            made.skin = std::max(node.skin, -1);
            for (const int child : node.children) {
                if (child < 0 || static_cast<std::size_t>(child) >= count) {
                    return Status::Error("node " + std::to_string(i) + " has a child past the end");
                }
                // A parent that is already set means a second claim on the child, by another node
                // or by the same one listing it twice. This relies on parent being negative until
                // it is assigned. A node that lists itself is refused here as well.
                if (model.nodes[static_cast<std::size_t>(child)].parent >= 0 || static_cast<std::size_t>(child) == i) {
                    return Status::Error("node " + std::to_string(child) + " has more than one parent");
                }
                model.nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(i);
            }
        }
        // Has to wait until every parent link is written, as a loop can be closed by the last
        // node.
        return CheckAcyclic();
    }

    // Fills position, rotation and scale from a node that gives either a 4x4 matrix or separate
    // parts. A matrix of 16 numbers wins, and the separate parts are then not looked at.
    static Status Place(const tinygltf::Node& node, ModelNode& made)
    {
        if (node.matrix.size() == 16) {
            Matrix4 m;
            // glTF lists a matrix column by column, and m[c] is a column in glm, so the indices
            // line up: number 12 lands in m[3][0], the x of the translation.
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    m[c][r] = static_cast<float>(node.matrix[static_cast<std::size_t>(c * 4 + r)]);
                }
            }
            m = MirroredMatrix(m);
            // The length of each of the first three columns is the scale along that axis. A column
            // of (0, 0, 2) gives a scale of 2 and leaves (0, 0, 1) for the rotation.
            const Vector3 scale{glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
            // Must come before the division by scale below, as a column of zeros would divide by
            // zero. A NaN scale slips past the <= tests, but then the matrix holds a NaN and
            // Finite refuses it.
            if (!Finite({&m[0][0], 16}) || scale.x <= 0.0F || scale.y <= 0.0F || scale.z <= 0.0F) {
                return Status::Error("a node matrix is not a placement");
            }
            made.position = Vector3(m[3]);
            made.scale = scale;
            made.rotation = Normalized(
                glm::quat_cast(glm::mat3(Vector3(m[0]) / scale.x, Vector3(m[1]) / scale.y, Vector3(m[2]) / scale.z)));
            return Status::Ok();
        }
        // A part the file leaves out is an empty list here, and the value that ModelNode starts
        // with is kept.
        if (node.translation.size() == 3) {
            made.position = Mirrored(node.translation.data());
        }
        if (node.rotation.size() == 4) {
            made.rotation =
                MirroredRotation(static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                                 static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]));
        }
        // Not mirrored: flipping x twice around a scale along the axes gives the same scale.
        if (node.scale.size() == 3) {
            made.scale = Vector3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                 static_cast<float>(node.scale[2]));
        }
        const float values[] = {made.position.x, made.position.y, made.position.z, made.rotation.x, made.rotation.y,
                                made.rotation.z, made.rotation.w, made.scale.x,    made.scale.y,    made.scale.z};
        return Finite(values) ? Status::Ok() : Status::Error("a node has a placement that is not a number");
    }

    // Climbs from each node to its root. The single-parent rule alone does not exclude a ring, in
    // which each node has exactly one parent. Without a ring a climb through n nodes ends before n
    // steps, so reaching n proves a repeat: with two nodes that are each other's parent, steps 0
    // and 1 go round and step 2 is refused.
    Status CheckAcyclic() const
    {
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            int at = model.nodes[i].parent;
            for (std::size_t steps = 0; at >= 0; ++steps) {
                if (steps >= model.nodes.size()) {
                    return Status::Error("node " + std::to_string(i) + " is its own ancestor");
                }
                at = model.nodes[static_cast<std::size_t>(at)].parent;
            }
        }
        return Status::Ok();
    }

    // The accessor's elements as raw bytes, after checking its index, type and the byte range it covers.
    struct View {
        // Points into the parsed model's buffer and owns nothing, so a View must not outlive that
        // model.
        const unsigned char* first = nullptr;
        // Bytes from the start of one element to the start of the next. It is larger than the
        // element when attributes are interleaved: float positions and normals side by side give a
        // stride of 24 for elements of 12.
        std::size_t stride = 0;
        std::size_t count = 0;
        int componentType = 0;
        bool normalized = false;
    };

    // Follows accessor, buffer view and buffer, checking each index before using it, and writes
    // view only on success. The two lists name the element and component types the caller can
    // take. A missing attribute arrives as -1 and is refused by the first test, which is how a
    // primitive without POSITION fails.
    Status Access(int index, std::initializer_list<int> types, std::initializer_list<int> componentTypes,
                  View& view) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size()) {
            return Status::Error("an accessor index is past the end");
        }
        const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor keeps replacement values elsewhere, so reading its plain bytes alone
        // would give wrong data without any sign of it.
        if (accessor.sparse.isSparse) {
            return Status::Error("sparse accessors are not read");
        }
        if (std::find(types.begin(), types.end(), accessor.type) == types.end() ||
            std::find(componentTypes.begin(), componentTypes.end(), accessor.componentType) == componentTypes.end()) {
            return Status::Error("accessor " + std::to_string(index) + " has the wrong element type");
        }
        // glTF lets an accessor leave out its buffer view, which tinygltf shows as -1; such an
        // accessor is refused too.
        if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= gltf.bufferViews.size()) {
            return Status::Error("accessor " + std::to_string(index) + " names a buffer view past the end");
        }
        const tinygltf::BufferView& bufferView = gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        if (bufferView.buffer < 0 || static_cast<std::size_t>(bufferView.buffer) >= gltf.buffers.size()) {
            return Status::Error("a buffer view names a buffer past the end");
        }
        const std::vector<unsigned char>& buffer = gltf.buffers[static_cast<std::size_t>(bufferView.buffer)].data;
        const std::size_t element = ComponentBytes(accessor.componentType) * ComponentCount(accessor.type);
        // A byteStride of 0 means that the elements are packed tightly, so the step is the element
        // size.
        const std::size_t stride = bufferView.byteStride == 0 ? element : bufferView.byteStride;
        // The count limit is named for indices but holds for every accessor read here, and so
        // bounds the arrays that are sized from a count.
        if (stride < element || stride > maxStride || accessor.count > limit.maxIndicesPerMesh) {
            return Status::Error("accessor " + std::to_string(index) + " has a bad stride or too many elements");
        }
        // Written as a subtraction because offset plus length could wrap round and pass; the first
        // test keeps the subtraction from going below zero. With a buffer of 100 bytes and an
        // offset of 90, a length of 20 is refused since only 10 remain.
        if (bufferView.byteOffset > buffer.size() || bufferView.byteLength > buffer.size() - bufferView.byteOffset) {
            return Status::Error("a buffer view reaches past the end of its buffer");
        }
        // The last element needs its own bytes but not a whole stride: 3 elements of 12 bytes at
        // stride 24 cover 24 * 2 + 12 = 60 bytes, not 72. A count of 0 is handled apart because
        // count - 1 would wrap.
        const std::size_t span = accessor.count == 0 ? 0 : stride * (accessor.count - 1) + element;
        if (accessor.byteOffset > bufferView.byteLength || span > bufferView.byteLength - accessor.byteOffset) {
            return Status::Error("accessor " + std::to_string(index) + " reaches past the end of its buffer view");
        }
        view = {buffer.data() + bufferView.byteOffset + accessor.byteOffset, stride, accessor.count,
                accessor.componentType, accessor.normalized};
        return Status::Ok();
    }

    // Component `c` of element `i` as a number; normalised integers in [0, 1].
    static float Component(const View& view, std::size_t i, std::size_t c)
    {
        // Neither i nor c is checked here, so callers must stay within view.count and the
        // element's component count. Multi-byte values are copied out with memcpy because the
        // address need not be aligned for their type.
        const unsigned char* at = view.first + view.stride * i + ComponentBytes(view.componentType) * c;
        switch (view.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float value = 0.0F;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            // A normalised byte of 51 reads as 51 / 255 = 0.2, while a plain joint index of 51
            // stays 51.
            return view.normalized ? static_cast<float>(*at) / 255.0F : static_cast<float>(*at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t value = 0;
            std::memcpy(&value, at, sizeof value);
            return view.normalized ? static_cast<float>(value) / 65535.0F : static_cast<float>(value);
        }
        // Not reached by the callers here, which ask Access for floats, unsigned bytes or unsigned
        // shorts only.
        default:
            return 0.0F;
        }
    }

    // Reads whole numbers apart from Component because a float is exact only up to 16777216, and a
    // 32-bit index may be larger. As in Component, i must be below view.count.
    static std::uint32_t Index(const View& view, std::size_t i)
    {
        const unsigned char* at = view.first + view.stride * i;
        switch (view.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *at;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t value = 0;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        // Unsigned int, the one other type that AddTriangles lets through.
        default: {
            std::uint32_t value = 0;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        }
    }

    // Copies a float accessor into out without the gaps a stride may leave: component c of element
    // i lands at i * components + c, so the y of the second VEC3 is number 4. An expected of 0
    // takes any count. Old contents of out are overwritten, which lets callers reuse one vector.
    Status ReadFloats(int index, int type, std::size_t expected, std::vector<float>& out) const
    {
        View view;
        if (Status found = Access(index, {type}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, view); !found) {
            return found;
        }
        if (expected != 0 && view.count != expected) {
            return Status::Error("accessor " + std::to_string(index) + " has " + std::to_string(view.count) +
                                 " elements where " + std::to_string(expected) + " are needed");
        }
        const std::size_t components = ComponentCount(type);
        out.resize(view.count * components);
        for (std::size_t i = 0; i < view.count; ++i) {
            for (std::size_t c = 0; c < components; ++c) {
                out[i * components + c] = Component(view, i, c);
            }
        }
        return Finite(out) ? Status::Ok() : Status::Error("accessor " + std::to_string(index) + " holds a non-number");
    }

    // Joins all primitives of a mesh into one MeshData, with one submesh and one material entry
    // for each primitive, and validates the joined result. Meshes keep the file's order, since
    // nodes refer to them by index.
    Status ReadMeshes()
    {
        for (std::size_t m = 0; m < gltf.meshes.size(); ++m) {
            ModelMesh& made = model.meshes.emplace_back();
            if (Status named = Name(gltf.meshes[m].name, "mesh" + std::to_string(m), made.data.name); !named) {
                return named;
            }
            for (const tinygltf::Primitive& primitive : gltf.meshes[m].primitives) {
                if (Status added = AddPrimitive(primitive, made); !added) {
                    return Status::Error("mesh " + std::to_string(m) + ": " + added.message());
                }
            }
            if (Status valid = made.data.Validate(); !valid) {
                return valid;
            }
        }
        return Status::Ok();
    }

    // Appends one primitive to the mesh. The vertices already there, counted in first, are where
    // its own begin, and each helper needs that number to line its data up with them. Positions go
    // first because their count is what the other attributes are checked against.
    Status AddPrimitive(const tinygltf::Primitive& primitive, ModelMesh& mesh)
    {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES || !primitive.targets.empty()) {
            return Status::Error("only triangles without morph targets are read");
        }
        // A primitive without a material has -1 here, passes the signed comparison and is stored
        // as -1.
        if (primitive.material >= static_cast<int>(model.materials.size())) {
            return Status::Error("a primitive names a material past the end");
        }
        // Gives -1 for an attribute the primitive lacks, which the helpers take as absent and
        // Access refuses.
        const auto attribute = [&](const char* key) {
            const auto found = primitive.attributes.find(key);
            return found == primitive.attributes.end() ? -1 : found->second;
        };
        MeshData& data = mesh.data;
        const std::size_t first = data.vertices.size();
        std::vector<float> positions;
        if (Status read = ReadFloats(attribute("POSITION"), TINYGLTF_TYPE_VEC3, 0, positions); !read) {
            return read;
        }
        const std::size_t count = positions.size() / 3;
        // The limit covers the whole mesh so far, not this primitive alone.
        if (first + count > limit.maxVerticesPerMesh) {
            return Status::Error("more than " + std::to_string(limit.maxVerticesPerMesh) + " vertices");
        }
        for (std::size_t i = 0; i < count; ++i) {
            data.vertices.push_back(Mirrored(Vector3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2])));
        }
        if (Status read = AddNormalsAndUv(attribute("NORMAL"), attribute("TEXCOORD_0"), first, count, data); !read) {
            return read;
        }
        if (Status read = AddJoints(attribute("JOINTS_0"), attribute("WEIGHTS_0"), first, count, data); !read) {
            return read;
        }
        // Entry n belongs to submesh n, which AddTriangles opens just below; both lists must grow
        // by one for each primitive.
        mesh.materials.push_back(std::max(primitive.material, -1));
        return AddTriangles(primitive.indices, first, count, data);
    }

    // Attributes a primitive may leave out are filled in for the vertices of the primitives before and after it.
    Status AddNormalsAndUv(int normals, int uv, std::size_t first, std::size_t count, MeshData& data) const
    {
        std::vector<float> values;
        // The array stays empty until some primitive brings normals. From then on the first resize
        // pads the primitives before this one and the last resize pads this one. With primitives
        // of 4 and 3 vertices and normals only in the second, 4 zeros are added, then 3 normals,
        // and the last resize changes nothing; with normals only in the first, the last resize
        // adds 3 zeros. Texture coordinates below work the same way.
        if (normals >= 0 || !data.normals.empty()) {
            data.normals.resize(first, Vector3(0.0F));
            if (normals >= 0) {
                if (Status read = ReadFloats(normals, TINYGLTF_TYPE_VEC3, count, values); !read) {
                    return read;
                }
                for (std::size_t i = 0; i < count; ++i) {
                    data.normals.push_back(
                        Normalized(Mirrored(Vector3(values[i * 3], values[i * 3 + 1], values[i * 3 + 2]))));
                }
            }
            data.normals.resize(first + count, Vector3(0.0F));
        }
        if (uv >= 0 || !data.uv.empty()) {
            data.uv.resize(first, Vector2(0.0F));
            if (uv >= 0) {
                if (Status read = ReadFloats(uv, TINYGLTF_TYPE_VEC2, count, values); !read) {
                    return read;
                }
                // The file's texture rows run top down, the renderer's bottom up.
                for (std::size_t i = 0; i < count; ++i) {
                    data.uv.emplace_back(values[i * 2], 1.0F - values[i * 2 + 1]);
                }
            }
            data.uv.resize(first + count, Vector2(0.0F));
        }
        return Status::Ok();
    }

    // Appends four joint indices and weights for each vertex, padding other primitives as the
    // normals are padded. The filler is joint 0 with weight 1, so that padded weights also add up
    // to 1. The indices are positions in a skin's joint list, not node numbers, and are checked
    // against the skin later, in CheckSkinnedMeshes.
    Status AddJoints(int joints, int weights, std::size_t first, std::size_t count, MeshData& data) const
    {
        if ((joints >= 0) != (weights >= 0)) {
            return Status::Error("joints without weights or weights without joints");
        }
        if (joints < 0) {
            if (!data.jointIndices.empty()) {
                data.jointIndices.resize(first + count, {0, 0, 0, 0});
                data.jointWeights.resize(first + count, Vector4(1.0F, 0.0F, 0.0F, 0.0F));
            }
            return Status::Ok();
        }
        View jointView;
        View weightView;
        if (Status read =
                Access(joints, {TINYGLTF_TYPE_VEC4},
                       {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT}, jointView);
            !read) {
            return read;
        }
        if (Status read = Access(weights, {TINYGLTF_TYPE_VEC4},
                                 {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                                 weightView);
            !read) {
            return read;
        }
        // Access knows nothing of the vertex count, so both counts are compared here before the
        // loop relies on them. Integer weights must be marked as normalised, as glTF requires.
        if (jointView.count != count || weightView.count != count ||
            (weightView.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !weightView.normalized)) {
            return Status::Error("joints or weights do not match the vertices");
        }
        data.jointIndices.resize(first, {0, 0, 0, 0});
        data.jointWeights.resize(first, Vector4(1.0F, 0.0F, 0.0F, 0.0F));
        for (std::size_t i = 0; i < count; ++i) {
            std::array<std::uint16_t, 4> index{};
            Vector4 weight{0.0F};
            for (std::size_t c = 0; c < 4; ++c) {
                // Going through a float loses nothing, as a 16-bit number is exact in one.
                index[c] = static_cast<std::uint16_t>(Component(jointView, i, c));
                // A negative weight becomes 0. So does a NaN, because 0 < NaN is false and max
                // then keeps its first argument. An infinite weight stays and is caught by the
                // total.
                weight[static_cast<int>(c)] = std::max(0.0F, Component(weightView, i, c));
            }
            // Dividing by the total makes the weights add up to 1: 0.6 and 0.2 become 0.75 and
            // 0.25. A total of 0 has to be refused first, as the division would have no result.
            const float total = weight.x + weight.y + weight.z + weight.w;
            if (!std::isfinite(total) || total <= 0.0F) {
                return Status::Error("a vertex has no joint weight");
            }
            data.jointIndices.push_back(index);
            data.jointWeights.push_back(weight / total);
        }
        return Status::Ok();
    }

    // Opens the primitive's submesh and fills it with vertex numbers that count from the start of
    // the joined mesh. Without an index accessor the vertices are taken in order, three to a
    // triangle.
    Status AddTriangles(int indices, std::size_t first, std::size_t count, MeshData& data) const
    {
        std::vector<std::uint32_t>& triangles = data.subMeshes.emplace_back();
        if (indices < 0) {
            for (std::size_t i = 0; i < count; ++i) {
                triangles.push_back(static_cast<std::uint32_t>(first + i));
            }
        } else {
            View view;
            if (Status read = Access(indices, {TINYGLTF_TYPE_SCALAR},
                                     {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                                     view);
                !read) {
                return read;
            }
            for (std::size_t i = 0; i < view.count; ++i) {
                const std::uint32_t index = Index(view, i);
                // Tested before first is added, so that a primitive cannot reach into the vertices
                // of another. With first = 4 and 3 vertices, index 2 becomes 6 and index 3 is
                // refused.
                if (index >= count) {
                    return Status::Error("an index is past the last vertex");
                }
                triangles.push_back(static_cast<std::uint32_t>(first + index));
            }
        }
        // Covers both ways of filling the list, so the corner swap below works on whole triangles.
        if (triangles.size() % 3 != 0) {
            return Status::Error("an index count that is not a multiple of three");
        }
        // Mirroring turned every triangle over; swapping two corners turns it back.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            std::swap(triangles[i + 1], triangles[i + 2]);
        }
        return Status::Ok();
    }

    // Keeps each skin's joints in file order, because vertices name a joint by its position in
    // this list and the inverse bind matrices run parallel to it.
    Status ReadSkins()
    {
        for (const tinygltf::Skin& skin : gltf.skins) {
            ModelSkin& made = model.skins.emplace_back();
            if (skin.joints.empty() || skin.joints.size() > limit.maxJoints) {
                return Status::Error("a skin has no joints or more than " + std::to_string(limit.maxJoints));
            }
            for (const int joint : skin.joints) {
                if (joint < 0 || static_cast<std::size_t>(joint) >= model.nodes.size()) {
                    return Status::Error("a skin names a joint node that does not exist");
                }
                made.joints.push_back(joint);
            }
            // In glTF a skin without these matrices means identity for each joint.
            if (skin.inverseBindMatrices < 0) {
                made.inverseBindMatrices.assign(skin.joints.size(), Matrix4(1.0F));
                continue;
            }
            std::vector<float> values;
            // The joint list is known not to be empty here, so the expected count is not 0 and
            // exactly one matrix per joint is enforced.
            if (Status read = ReadFloats(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, skin.joints.size(), values);
                !read) {
                return read;
            }
            for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                Matrix4 m;
                // Both sides store columns one after another, so the 16 floats can be copied as
                // they lie. The mirroring has to match that of the nodes, or a joint and its
                // inverse bind matrix would no longer cancel out in the bind pose.
                std::memcpy(&m[0][0], values.data() + j * 16, 16 * sizeof(float));
                made.inverseBindMatrices.push_back(MirroredMatrix(m));
            }
        }
        return Status::Ok();
    }

    // The joint indices sit in the mesh but the node picks the skin, so each pairing of the two is
    // checked; one mesh may be used with several skins. All four indices of a vertex must fit,
    // even those of weight 0. The filler index 0 passes, as ReadSkins refuses a skin without
    // joints.
    Status CheckSkinnedMeshes() const
    {
        for (const ModelNode& node : model.nodes) {
            if (node.mesh < 0 || node.skin < 0) {
                continue;
            }
            const MeshData& mesh = model.meshes[static_cast<std::size_t>(node.mesh)].data;
            const std::size_t joints = model.skins[static_cast<std::size_t>(node.skin)].joints.size();
            for (const auto& index : mesh.jointIndices) {
                if (std::any_of(index.begin(), index.end(), [&](std::uint16_t j) { return j >= joints; })) {
                    return Status::Error("mesh '" + mesh.name + "' names a joint its skin does not have");
                }
            }
        }
        return Status::Ok();
    }

    // Names the clip before reading the rest, so that later errors can quote it.
    Status ReadClips()
    {
        for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
            const tinygltf::Animation& animation = gltf.animations[a];
            ModelClip& clip = model.clips.emplace_back();
            if (Status named = Name(animation.name, "clip" + std::to_string(a), clip.name); !named) {
                return named;
            }
            if (Status wrapped = ReadWrapMode(animation.extras, clip); !wrapped) {
                return Status::Error("'" + clip.name + "': " + wrapped.message());
            }
            for (const tinygltf::AnimationChannel& channel : animation.channels) {
                if (Status read = AddChannel(animation, channel, clip); !read) {
                    return Status::Error("'" + clip.name + "': " + read.message());
                }
            }
        }
        return Status::Ok();
    }

    // The wrap mode comes from the animation's extras, the place glTF leaves for an application's
    // own data. Without a "wrapMode" entry the clip keeps its starting mode; an entry that is not
    // a string, or not a known name, is an error.
    static Status ReadWrapMode(const tinygltf::Value& extras, ModelClip& clip)
    {
        if (!extras.IsObject() || !extras.Has("wrapMode")) {
            return Status::Ok();
        }
        const tinygltf::Value& note = extras.Get("wrapMode");
        const std::optional<WrapMode> mode = note.IsString() ? WrapModeFromName(note.Get<std::string>()) : std::nullopt;
        if (!mode) {
            return Status::Error("an unknown wrap mode");
        }
        clip.wrapMode = *mode;
        return Status::Ok();
    }

    // Builds the channel apart and moves it into the clip as the last step, so a skipped or failed
    // channel leaves nothing behind.
    Status AddChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& channel, ModelClip& clip)
    {
        // Weights drive morph targets, and AddPrimitive refuses meshes that have them, so the
        // channel is skipped rather than treated as an error.
        if (channel.target_path == "weights") {
            return Status::Ok();
        }
        ModelChannel made;
        if (channel.target_path == "translation") {
            made.target = ModelChannelTarget::Translation;
        } else if (channel.target_path == "rotation") {
            made.target = ModelChannelTarget::Rotation;
        } else if (channel.target_path == "scale") {
            made.target = ModelChannelTarget::Scale;
        } else {
            return Status::Error("a channel moves '" + channel.target_path + "'");
        }
        if (channel.target_node < 0 || static_cast<std::size_t>(channel.target_node) >= model.nodes.size() ||
            channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size()) {
            return Status::Error("a channel names a node or sampler that does not exist");
        }
        made.node = channel.target_node;
        const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
        if (Status read = ReadFloats(sampler.input, TINYGLTF_TYPE_SCALAR, 0, made.times); !read) {
            return read;
        }
        // The empty test must come first, as front() needs a key. ReadFloats has already refused
        // NaN, so the order test can be relied on, and with sorted times only the first can show a
        // negative. Two keys at the same time are allowed.
        if (made.times.empty() || made.times.size() > limit.maxKeysPerChannel ||
            !std::is_sorted(made.times.begin(), made.times.end()) || made.times.front() < 0.0F) {
            return Status::Error("key times are missing, too many, negative or out of order");
        }
        // Cubic keys carry an in- and an out-tangent around each value; the value alone is kept.
        const bool cubic = sampler.interpolation == "CUBICSPLINE";
        const std::size_t perKey = cubic ? 3 : 1;
        const bool rotation = made.target == ModelChannelTarget::Rotation;
        std::vector<float> values;
        // The output must hold one element for each key, or three when cubic: 10 cubic keys need
        // 30.
        if (Status read = ReadFloats(sampler.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
                                     made.times.size() * perKey, values);
            !read) {
            return read;
        }
        const std::size_t width = rotation ? 4 : 3;
        for (std::size_t k = 0; k < made.times.size(); ++k) {
            // Steps over the in-tangent of a cubic key to its value. For key 2 of a cubic
            // translation that is (2 * 3 + 1) * 3 = float 21, and for a linear one 2 * 3 = float
            // 6.
            const float* v = values.data() + (k * perKey + (cubic ? 1 : 0)) * width;
            // Rotations and vectors go into separate lists, where entry k belongs to times[k].
            // Translations and rotations are mirrored like those of the nodes; a scale needs no
            // mirroring.
            if (rotation) {
                made.rotations.push_back(MirroredRotation(v[0], v[1], v[2], v[3]));
            } else if (made.target == ModelChannelTarget::Translation) {
                made.vectors.push_back(Mirrored(Vector3(v[0], v[1], v[2])));
            } else {
                made.vectors.emplace_back(v[0], v[1], v[2]);
            }
        }
        // Times are sorted, so back() is this channel's latest key, and the clip lasts as long as
        // its longest channel.
        clip.length = std::max(clip.length, made.times.back());
        clip.channels.push_back(std::move(made));
        return Status::Ok();
    }

    const tinygltf::Model& gltf;
    const ModelLimits& limit;
    std::string file;
    ModelData model;
};

// A binary glTF file starts with the four letters "glTF", which JSON text cannot. The size test
// keeps memcmp from reading past a shorter input.
bool IsBinary(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

} // namespace

// Tests the size before parsing, so an oversized file costs no parsing work. Each error starts
// with the given name.
Result<ModelData> GltfModelReader::Read(std::span<const std::uint8_t> bytes, const std::string& name) const
{
    if (bytes.size() > bounds.maxFileBytes) {
        return Result<ModelData>::Error(name + ": larger than " + std::to_string(bounds.maxFileBytes) + " bytes");
    }
    if (bytes.empty()) {
        return Result<ModelData>::Error(name + ": empty");
    }
    tinygltf::TinyGLTF loader;
    // With TINYGLTF_NO_STB_IMAGE the library has no image loader of its own, and a file with
    // images would fail without this one.
    loader.SetImageLoader(KeepImageUndecoded, nullptr);
    tinygltf::Model source;
    std::string error;
    std::string warning;
    bool loaded = false;
    // If the parser throws, loaded stays false and the exception's text becomes the reason given
    // below.
    try {
        if (IsBinary(bytes)) {
            loaded = loader.LoadBinaryFromMemory(&source, &error, &warning, bytes.data(),
                                                 static_cast<unsigned int>(bytes.size()));
        } else {
            // TINYGLTF_NO_FS leaves the loader without file access, so a text file has to carry
            // its buffers inside itself.
            loaded = loader.LoadASCIIFromString(&source, &error, &warning, reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<unsigned int>(bytes.size()), "");
        }
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    if (!loaded) {
        return Result<ModelData>::Error(name + ": not a readable glTF model (" + error + ")");
    }
    // A successful parse does not show that indices and byte ranges hold, so the Converter checks
    // those itself. It refers to source and bounds only during this call.
    return Converter(source, bounds, name).Convert();
}

} // namespace facility
