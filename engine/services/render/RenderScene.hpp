#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/render/Frustum.hpp"
#include "engine/services/render/Image.hpp"
#include "engine/services/render/Material.hpp"
#include "engine/services/render/MeshData.hpp"
#include "engine/services/render/RenderIds.hpp"
#include "engine/services/render/RenderState.hpp"
#include "engine/services/render/SlotMap.hpp"

namespace facility {

// Everything the scene has told the renderer, kept the same way by every back-end: resources, cameras,
// renderers, lights and settings, addressed by ids. It also decides which renderers were visible: a
// renderer is visible when its world bounds meet the view frustum of a camera that drew in the last render
// phase, or was drawn by hand since the phase before (no occlusion test).
//
// Pointers returned by the Find calls are for immediate use; keep the id, never the pointer.
class RenderScene {
public:
    static constexpr int maxRenderTextureSize = 8192;

    void SetScreenSize(int width, int height);
    [[nodiscard]] int ScreenWidth() const { return screenWidth; }
    [[nodiscard]] int ScreenHeight() const { return screenHeight; }

    [[nodiscard]] Result<MeshId> CreateMesh(MeshData data);
    Status UpdateMesh(MeshId id, MeshData data);
    [[nodiscard]] const MeshData* FindMesh(MeshId id) const;
    void DestroyMesh(MeshId id);

    // Each change to a mesh or texture gets a new revision, so a back-end knows when to upload again.
    [[nodiscard]] std::uint64_t Revision(MeshId id) const;
    [[nodiscard]] std::uint64_t Revision(TextureId id) const;

    [[nodiscard]] Result<TextureId> CreateTexture(Image image);
    Status UpdateTexture(TextureId id, Image image);
    [[nodiscard]] const Image* FindTexture(TextureId id) const;
    void DestroyTexture(TextureId id);

    [[nodiscard]] Result<RenderTextureId> CreateRenderTexture(RenderTextureDesc desc);
    [[nodiscard]] const RenderTextureDesc* FindRenderTexture(RenderTextureId id) const;
    void DestroyRenderTexture(RenderTextureId id);

    SpriteId CreateSprite(SpriteData sprite);
    [[nodiscard]] const SpriteData* FindSprite(SpriteId id) const;
    void DestroySprite(SpriteId id);

    // Materials name a shader the renderer provides.
    [[nodiscard]] Result<MaterialId> CreateMaterial(std::string_view shader);
    // A copy that the caller may change without touching other users of the source (a per-instance material).
    [[nodiscard]] MaterialId CopyMaterial(MaterialId source);
    [[nodiscard]] Material* FindMaterial(MaterialId id);
    [[nodiscard]] const Material* FindMaterial(MaterialId id) const;
    void DestroyMaterial(MaterialId id);

    CameraId CreateCamera(const CameraState& state = {});
    [[nodiscard]] CameraState* FindCamera(CameraId id);
    [[nodiscard]] const CameraState* FindCamera(CameraId id) const;
    void DestroyCamera(CameraId id);

    RendererId CreateRenderer(RendererState state = {});
    [[nodiscard]] RendererState* FindRenderer(RendererId id);
    [[nodiscard]] const RendererState* FindRenderer(RendererId id) const;
    void DestroyRenderer(RendererId id);

    LightId CreateLight(const LightState& state = {});
    [[nodiscard]] LightState* FindLight(LightId id);
    void DestroyLight(LightId id);

    ParticleSystemId CreateParticleSystem(ParticleSystemState state = {});
    [[nodiscard]] ParticleSystemState* FindParticleSystem(ParticleSystemId id);
    void DestroyParticleSystem(ParticleSystemId id);

    LensFlareId CreateLensFlare(const LensFlareState& state = {});
    [[nodiscard]] LensFlareState* FindLensFlare(LensFlareId id);
    void DestroyLensFlare(LensFlareId id);

    [[nodiscard]] SceneSettings& Settings() { return settings; }
    [[nodiscard]] const SceneSettings& Settings() const { return settings; }
    [[nodiscard]] QualitySettings& Quality() { return quality; }
    // The user interface, drawn in order after all cameras; replaced whole every frame.
    [[nodiscard]] std::vector<OverlayQuad>& Overlay() { return overlay; }
    [[nodiscard]] const std::vector<OverlayQuad>& Overlay() const { return overlay; }

    // The camera's pixel rectangle on its target: its render texture, else the screen.
    [[nodiscard]] Rect CameraPixelRect(CameraId id) const;
    [[nodiscard]] Matrix4 CameraWorldToClip(CameraId id) const;
    [[nodiscard]] FrustumPlanes CameraFrustum(CameraId id) const;
    // Enabled cameras that draw, lowest depth first; equal depths keep creation order.
    [[nodiscard]] std::vector<CameraId> CamerasInDrawOrder() const;

    // World bounds of a renderer: its own local bounds, else its mesh's or sprite's, through its world matrix.
    [[nodiscard]] Bounds WorldBounds(RendererId id) const;
    // Records a camera drawn outside the render phase, so that what it saw counts at the next phase.
    void NoteCameraRendered(CameraId id);
    // Ends a render phase in which the given cameras drew: recomputes every renderer's visibility.
    void CompleteRenderPhase(std::span<const CameraId> drawnCameras);
    [[nodiscard]] bool IsVisible(RendererId id) const;

    template <typename Visit>
    void ForEachRenderer(Visit&& visit) const
    {
        renderers.ForEach([&](RendererId id, const RendererEntry& entry) { visit(id, entry.state); });
    }
    template <typename Visit>
    void ForEachLight(Visit&& visit) const
    {
        lights.ForEach(visit);
    }
    template <typename Visit>
    void ForEachParticleSystem(Visit&& visit) const
    {
        particleSystems.ForEach(visit);
    }
    template <typename Visit>
    void ForEachLensFlare(Visit&& visit) const
    {
        lensFlares.ForEach(visit);
    }

private:
    struct MeshEntry {
        MeshData data;
        std::uint64_t revision = 0;
    };
    struct TextureEntry {
        Image image;
        std::uint64_t revision = 0;
    };
    struct CameraEntry {
        CameraState state;
        std::uint64_t sequence = 0;
    };
    struct RendererEntry {
        RendererState state;
        bool visible = false;
        // The world bounds of the last visibility test and what they came from: a renderer whose matrix and local
        // bounds stay as they were is not transformed again.
        Bounds worldBounds;
        Bounds boundsFrom;
        Matrix4 matrixFrom{0.0F};
    };

    [[nodiscard]] Bounds LocalBounds(const RendererState& state) const;

    int screenWidth = 1280;
    int screenHeight = 720;
    std::uint64_t nextRevision = 1;
    SlotMap<MeshId, MeshEntry> meshes;
    SlotMap<TextureId, TextureEntry> textures;
    SlotMap<RenderTextureId, RenderTextureDesc> renderTextures;
    SlotMap<SpriteId, SpriteData> sprites;
    SlotMap<MaterialId, Material> materials;
    SlotMap<CameraId, CameraEntry> cameras;
    SlotMap<RendererId, RendererEntry> renderers;
    SlotMap<LightId, LightState> lights;
    SlotMap<LensFlareId, LensFlareState> lensFlares;
    SlotMap<ParticleSystemId, ParticleSystemState> particleSystems;
    std::vector<CameraId> manuallyRendered;
    SceneSettings settings;
    QualitySettings quality;
    std::vector<OverlayQuad> overlay;
};

} // namespace facility
