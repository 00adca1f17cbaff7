/*
 * Mirrors scene objects into GL on demand. A lookup asks the scene first, then finds or creates
 * the cached entry; meshes and textures are uploaded again when the revision differs, while render
 * targets are rebuilt when size or depth use changes. Start must run before lookups, since the
 * white texture stands in for missing ones, and Prune drops entries the scene no longer has. All
 * of it, destruction included, needs the GL context current.
 */
#include "engine/backends/gles3/GlResources.hpp"

#include <epoxy/gl.h>

namespace facility {

namespace {

// Position 3, normal 3, uv 2 and uv2 2; it must equal the sum of the attribute sizes in Upload.
constexpr int floatsPerVertex = 10;

// The image must hold width * height * 4 bytes, as GL reads that many. The texture stays bound to
// the active unit afterwards.
void UploadPixels(GLuint texture, const Image& image)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // Only level 0 was written, and the minifying filter reads the smaller levels, so they are
    // rebuilt after each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

} // namespace

bool GlTarget::Ensure(int targetWidth, int targetHeight, bool withDepth)
{
    // The depth handle doubles as the record of whether depth was asked for: a 256x256 target
    // without depth is rebuilt when the same size is wanted with it.
    if (framebuffer != 0 && width == targetWidth && height == targetHeight && (depth != 0) == withDepth) {
        return true;
    }
    // Must come before the new size is stored, because Release resets every field.
    Release();
    width = targetWidth;
    height = targetHeight;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // Storage only; the contents are undefined until something clears or draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Building leaves framebuffer 0 bound, while the early return leaves the binding alone, so a
    // caller must bind its framebuffer after this call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Zeroes the handles and size at the end, so a second call does nothing and the next Ensure builds
// afresh.
void GlTarget::Release()
{
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (color != 0) {
        glDeleteTextures(1, &color);
    }
    if (depth != 0) {
        glDeleteRenderbuffers(1, &depth);
    }
    *this = {};
}

// GlMesh and GlTarget have no destructors, so their GL objects are deleted by hand.
GlResources::~GlResources()
{
    for (auto& [id, mesh] : meshes) {
        Release(mesh);
    }
    for (auto& [id, texture] : textures) {
        glDeleteTextures(1, &texture.texture);
    }
    for (auto& [id, target] : targets) {
        target.Release();
    }
    if (white != 0) {
        glDeleteTextures(1, &white);
    }
}

// Call once. One opaque white texel leaves a colour unchanged when a shader multiplies by it.
void GlResources::Start()
{
    glGenTextures(1, &white);
    UploadPixels(white, {"white", 1, 1, {255, 255, 255, 255}});
}

// Pointers that Mesh or Target returned for a removed entry are invalid afterwards. Erasing alone
// would leave the GL objects alive, hence the release before each erase.
void GlResources::Prune(const RenderScene& scene)
{
    for (auto entry = meshes.begin(); entry != meshes.end();) {
        if (scene.FindMesh(entry->first) != nullptr) {
            ++entry;
            continue;
        }
        Release(entry->second);
        entry = meshes.erase(entry);
    }
    for (auto entry = textures.begin(); entry != textures.end();) {
        if (scene.FindTexture(entry->first) != nullptr) {
            ++entry;
            continue;
        }
        glDeleteTextures(1, &entry->second.texture);
        entry = textures.erase(entry);
    }
    for (auto entry = targets.begin(); entry != targets.end();) {
        if (scene.FindRenderTexture(entry->first) != nullptr) {
            ++entry;
            continue;
        }
        entry->second.Release();
        entry = targets.erase(entry);
    }
}

// Packs all vertices into one buffer and all submeshes into one index buffer. Normals, uv and uv2
// may each be empty, which gives zeros; otherwise each needs an entry for every vertex.
void GlResources::Upload(GlMesh& mesh, const MeshData& data)
{
    std::vector<float> interleaved;
    interleaved.reserve(data.vertices.size() * floatsPerVertex);
    for (std::size_t i = 0; i < data.vertices.size(); ++i) {
        const Vector3 normal = data.normals.empty() ? Vector3(0.0F) : data.normals[i];
        const Vector2 uv = data.uv.empty() ? Vector2(0.0F) : data.uv[i];
        const Vector2 uv2 = data.uv2.empty() ? Vector2(0.0F) : data.uv2[i];
        interleaved.insert(interleaved.end(), {data.vertices[i].x, data.vertices[i].y, data.vertices[i].z, normal.x,
                                               normal.y, normal.z, uv.x, uv.y, uv2.x, uv2.y});
    }
    std::vector<std::uint32_t> indices;
    mesh.subMeshes.clear();
    for (const auto& triangles : data.subMeshes) {
        // Ranges count indices, not bytes: submeshes of 6 and 3 indices become {0, 6} and {6, 3}.
        mesh.subMeshes.push_back(
            {static_cast<std::int32_t>(indices.size()), static_cast<std::int32_t>(triangles.size())});
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
    // A changed mesh keeps its GL names and only has its contents replaced.
    if (mesh.vertexArray == 0) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertices);
        glGenBuffers(1, &mesh.indices);
    }
    // Bound first, because the vertex array records the index buffer and attribute layout set
    // below.
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    const int sizes[] = {3, 3, 2, 2};
    // Counted in floats: attributes start at 0, 3, 6 and 8, so at bytes 0, 12, 24 and 32 of a
    // 40-byte vertex.
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    // Has to run while the vertex array is still bound, as it sets attributes 4 and 5 on it.
    UploadSkin(mesh, data);
    glBindVertexArray(0);
}

void GlResources::UploadSkin(GlMesh& mesh, const MeshData& data)
{
    constexpr GLuint jointsAttribute = 4;
    constexpr GLuint weightsAttribute = 5;
    if (!data.IsSkinned()) {
        // An earlier revision of the same mesh may have been skinned and left these enabled.
        glDisableVertexAttribArray(jointsAttribute);
        glDisableVertexAttribArray(weightsAttribute);
        return;
    }
    std::vector<float> skin;
    // Eight floats a vertex: four joint indices, then four weights at byte 16 of 32. The indices
    // are stored as floats and the vertex shader turns them back into integers. jointWeights must
    // be as long as jointIndices.
    skin.reserve(data.jointIndices.size() * 8);
    for (std::size_t i = 0; i < data.jointIndices.size(); ++i) {
        const auto& joints = data.jointIndices[i];
        const Vector4& weights = data.jointWeights[i];
        skin.insert(skin.end(),
                    {static_cast<float>(joints[0]), static_cast<float>(joints[1]), static_cast<float>(joints[2]),
                     static_cast<float>(joints[3]), weights.x, weights.y, weights.z, weights.w});
    }
    if (mesh.skin == 0) {
        glGenBuffers(1, &mesh.skin);
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.skin);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(float)), skin.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(jointsAttribute);
    glVertexAttribPointer(jointsAttribute, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(weightsAttribute);
    glVertexAttribPointer(weightsAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
}

// The handles are left as they were, so the mesh must be discarded after this.
void GlResources::Release(GlMesh& mesh)
{
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    if (mesh.skin != 0) {
        glDeleteBuffers(1, &mesh.skin);
    }
}

const GlMesh* GlResources::Mesh(const RenderScene& scene, MeshId id)
{
    const MeshData* data = scene.FindMesh(id);
    if (data == nullptr) {
        return nullptr;
    }
    // A new entry has revision 0, so its first upload depends on the scene giving a live mesh some
    // other revision. The pointer returned below survives later insertions into the map.
    GlMesh& mesh = meshes[id];
    if (mesh.revision != scene.Revision(id)) {
        Upload(mesh, *data);
        mesh.revision = scene.Revision(id);
    }
    return &mesh;
}

std::uint32_t GlResources::Texture(const RenderScene& scene, TextureId id)
{
    const Image* image = scene.FindTexture(id);
    if (image == nullptr) {
        return white;
    }
    GlTexture& texture = textures[id];
    if (texture.revision != scene.Revision(id)) {
        if (texture.texture == 0) {
            glGenTextures(1, &texture.texture);
        }
        UploadPixels(texture.texture, *image);
        texture.revision = scene.Revision(id);
    }
    return texture.texture;
}

// A render texture wins over an ordinary one. Resolving it may build the target, which changes the
// framebuffer binding.
std::uint32_t GlResources::Texture(const RenderScene& scene, const TextureRef& ref)
{
    if (!ref.renderTexture.IsEmpty()) {
        const GlTarget* target = Target(scene, ref.renderTexture);
        return target == nullptr ? white : target->color;
    }
    return Texture(scene, ref.texture);
}

GlTarget* GlResources::Target(const RenderScene& scene, RenderTextureId id)
{
    const RenderTextureDesc* desc = scene.FindRenderTexture(id);
    if (desc == nullptr) {
        return nullptr;
    }
    GlTarget& target = targets[id];
    // Any positive depthBits gets the same 24-bit depth buffer.
    if (!target.Ensure(desc->width, desc->height, desc->depthBits > 0)) {
        return nullptr;
    }
    return &target;
}

} // namespace facility
