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
// Pointers returned by the Find calls are for immediate use; keep the id, never the pointer. A renderer handed out
// for writing is looked at again at the next render phase.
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
    // A texture known by its name and size alone, for a renderer that draws no pixels.
    [[nodiscard]] Result<TextureId> CreateTextureOfSize(Image image);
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
    // Ends a render phase in which the given cameras drew: brings every renderer's visibility up to date. Only the
    // renderers handed out for writing since the last phase are looked at again, all enabled ones when a frustum
    // differs from the last phase's.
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
    static constexpr std::uint32_t NotTested = ~std::uint32_t{0};
    struct RendererEntry {
        RendererState state;
        // What isVisible answers while the renderer is not among the tested ones.
        bool visible = false;
        // Handed out for writing since the last render phase, and queued in changedRenderers.
        bool changed = false;
        // The renderer's place among the tested ones while it is enabled and has no override.
        std::uint32_t testedSlot = NotTested;
        // What the world bounds of the last visibility test came from: a renderer whose matrix and local bounds
        // stay as they were is not transformed again.
        Bounds boundsFrom;
        Matrix4 matrixFrom{0.0F};
    };
    // A renderer whose visibility the frustums decide, kept packed so that a view that moved visits only these.
    struct TestedRenderer {
        Bounds worldBounds;
        RendererId id;
        bool visible = false;
    };

    [[nodiscard]] Bounds LocalBounds(const RendererState& state) const;
    void NoteRendererChanged(RendererId id, RendererEntry& entry);
    // Brings a changed renderer's place among the tested ones and its world bounds up to date; tests it too when
    // `frustums` is given.
    void RefreshRenderer(RendererId id, RendererEntry& entry, const std::vector<FrustumPlanes>* frustums);
    void StopTesting(RendererEntry& entry);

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
    std::vector<TestedRenderer> tested;
    std::vector<RendererId> changedRenderers;
    // A mesh's bounds changed or a mesh or sprite went: every renderer's local bounds are looked at again.
    bool boundsSourcesChanged = false;
    // The frustums of the last render phase: while they stay, only changed renderers are tested again.
    std::vector<FrustumPlanes> lastFrustums;
    SlotMap<LightId, LightState> lights;
    SlotMap<LensFlareId, LensFlareState> lensFlares;
    SlotMap<ParticleSystemId, ParticleSystemState> particleSystems;
    std::vector<CameraId> manuallyRendered;
    SceneSettings settings;
    QualitySettings quality;
    std::vector<OverlayQuad> overlay;
};

} // namespace facility
