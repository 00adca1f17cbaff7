#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/services/render/RenderScene.hpp"

namespace facility {

// A framebuffer with a colour texture and, when asked, a depth buffer.
struct GlTarget {
    std::uint32_t framebuffer = 0;
    std::uint32_t color = 0;
    std::uint32_t depth = 0;
    int width = 0;
    int height = 0;

    // Makes the target this size (keeping it when it already is); false when GL refuses it.
    bool Ensure(int targetWidth, int targetHeight, bool withDepth);
    void Release();
};

struct GlMesh {
    struct Range {
        std::int32_t first = 0;
        std::int32_t count = 0;
    };
    std::uint32_t vertexArray = 0;
    std::uint32_t vertices = 0;
    std::uint32_t indices = 0;
    // Joint indices and weights of a skinned mesh (attributes 4 and 5); 0 for a mesh without.
    std::uint32_t skin = 0;
    std::uint64_t revision = 0;
    std::vector<Range> subMeshes;
};

// The GPU copies of the scene's meshes, textures and render textures, uploaded when first drawn and again
// when their revision changes, released once the scene has destroyed them.
class GlResources {
public:
    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    void Start();
    void Prune(const RenderScene& scene);
    [[nodiscard]] const GlMesh* Mesh(const RenderScene& scene, MeshId id);
    // The texture to sample for a slot: white for an empty or missing one.
    [[nodiscard]] std::uint32_t Texture(const RenderScene& scene, const TextureRef& ref);
    [[nodiscard]] std::uint32_t Texture(const RenderScene& scene, TextureId id);
    [[nodiscard]] GlTarget* Target(const RenderScene& scene, RenderTextureId id);
    [[nodiscard]] std::uint32_t WhiteTexture() const { return white; }

private:
    struct GlTexture {
        std::uint32_t texture = 0;
        std::uint64_t revision = 0;
    };

    void Upload(GlMesh& mesh, const MeshData& data);
    static void UploadSkin(GlMesh& mesh, const MeshData& data);
    static void Release(GlMesh& mesh);

    std::unordered_map<MeshId, GlMesh> meshes;
    std::unordered_map<TextureId, GlTexture> textures;
    std::unordered_map<RenderTextureId, GlTarget> targets;
    std::uint32_t white = 0;
};

} // namespace facility
