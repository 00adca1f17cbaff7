#pragma once

#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backends/gles3/GlProgram.hpp"
#include "engine/backends/gles3/GlResources.hpp"
#include "engine/services/render/RenderService.hpp"

namespace facility {

// A forward renderer over OpenGL ES 3.0 (no desktop-only calls, so phones run the same code). It draws into
// whatever context is current when Start() is called; the platform shows the frame afterwards.
//
// Triangles wound clockwise as the camera sees them face it, as the left-handed world has them.
class Gles3RenderService : public RenderService {
public:
    Gles3RenderService() = default;
    ~Gles3RenderService() override;
    Gles3RenderService(const Gles3RenderService&) = delete;
    Gles3RenderService& operator=(const Gles3RenderService&) = delete;

    // Needs a current OpenGL ES 3 context; builds the shaders.
    Status Start();

    [[nodiscard]] std::string_view Name() const override { return "gles3"; }
    [[nodiscard]] RenderScene& Scene() override { return scene; }
    void Render() override;
    void RenderCamera(CameraId camera) override;
    [[nodiscard]] bool SupportsRenderTextures() const override { return true; }
    void RequestScreenshot(std::string path) override;
    // Reads the screen's back buffer: call it after Render() and before the platform presents.
    [[nodiscard]] Result<Image> ReadFrame() override;
    [[nodiscard]] int DrawCallsLastFrame() const override { return drawCalls; }

private:
    struct CameraPass {
        Matrix4 view{1.0F};
        Matrix4 projection{1.0F};
        FrustumPlanes frustum{};
        Vector3 position{0.0F};
    };
    // Where the cameras that draw to the screen draw: the screen's size times the render scale, multisampled when
    // anti-aliasing asks, resolved and stretched onto the screen before the interface.
    struct SceneTarget {
        std::uint32_t framebuffer = 0;
        std::uint32_t colorBuffer = 0;
        std::uint32_t depthBuffer = 0;
        std::uint32_t resolveFramebuffer = 0;
        std::uint32_t resolveBuffer = 0;
        int width = 0;
        int height = 0;
        int samples = 0;

        bool Ensure(int targetWidth, int targetHeight, int targetSamples);
        void Release();
    };
    struct CameraHistory {
        GlTarget scratch;
        GlTarget accumulated;
        bool hasHistory = false;
    };
    struct SpriteDraw {
        RendererId renderer;
        float depth = 0.0F;
    };
    // A light's square of the shadow map: world to atlas texture space, and the square's corners there.
    struct ShadowSlot {
        Matrix4 atlasMatrix{1.0F};
        Vector4 rect{0.0F};
    };

    void DrawCamera(CameraId id);
    // The scene target for this frame, or null to draw on the screen itself (full scale, no anti-aliasing).
    [[nodiscard]] SceneTarget* PrepareSceneTarget();
    void PresentSceneTarget();
    [[nodiscard]] float SceneScale() const;
    void DrawSky(const CameraPass& pass);
    void DrawParticles(const CameraPass& pass);
    // Frees the pictures a camera's full-screen passes kept.
    void ReleaseHistory(CameraId id);
    void Clear(const CameraState& camera);
    void CollectLights();
    // Draws the depth of what the shadow-casting lights see into the shadow map, as the quality level allows.
    void RenderShadows(const CameraPass& pass, const CameraState& camera);
    void RenderShadowSlot(std::size_t light, const Matrix4& lightViewProjection);
    bool EnsureShadowAtlas(int size);
    void DrawRenderers(const CameraPass& pass);
    void DrawMesh(const CameraPass& pass, const RendererState& renderer, const Bounds& bounds);
    void DrawSprite(const CameraPass& pass, const RendererState& renderer, const Bounds& bounds);
    // A skinned draw passes its joint matrices and gets the material's skinned program.
    [[nodiscard]] GlProgram* UseMaterial(const CameraPass& pass, const Material& material, const Matrix4& model,
                                         const Bounds& bounds, const Color& tint, std::span<const Matrix4> joints = {});
    void SetLights(GlProgram& program, const Bounds& bounds);
    void BindSurfaceMaps(GlProgram& program, const Material& material);
    void DrawFlares(const CameraPass& pass, const CameraState& camera);
    void ApplyPostEffects(const CameraState& camera, CameraHistory& history, std::uint32_t finalFramebuffer,
                          const Rect& rect);
    void DrawScreenQuad(std::uint32_t sourceTexture, float intensity);
    void DrawOverlay();
    void FlushOverlay(std::vector<float>& vertices, std::uint32_t texture, const OverlayQuad& first);
    void TakeScreenshots();

    RenderScene scene;
    GlResources resources;
    std::map<std::string, GlProgram, std::less<>> programs;
    std::map<std::string, GlProgram, std::less<>> skinnedPrograms;
    GlProgram copyProgram;
    GlProgram flareProgram;
    GlProgram overlayProgram;
    GlProgram shadowProgram;
    GlProgram skyProgram;
    GlProgram particleProgram;
    std::uint32_t particleArray = 0;
    std::uint32_t particleCorners = 0;
    std::uint32_t particleInstances = 0;
    SceneTarget sceneTarget;
    // The scene target of the frame being drawn, or null while cameras draw to the screen.
    SceneTarget* frameTarget = nullptr;
    std::vector<float> particleData;
    std::uint32_t shadowFramebuffer = 0;
    std::uint32_t shadowTexture = 0;
    int shadowAtlasSize = 0;
    std::vector<ShadowSlot> shadowSlots;
    // The shadow slot of each of frameLights, or -1.
    std::vector<int> frameShadowSlots;
    std::uint32_t overlayArray = 0;
    std::uint32_t overlayBuffer = 0;
    std::uint32_t screenQuadArray = 0;
    std::uint32_t screenQuadBuffer = 0;
    std::uint32_t spriteArray = 0;
    std::uint32_t spriteBuffer = 0;
    // Sprites sample their rectangle without wrapping round to the far edge.
    std::uint32_t clampSampler = 0;
    std::unordered_map<CameraId, CameraHistory> histories;
    std::vector<SpriteDraw> sprites;
    std::vector<LightState> frameLights;
    // (influence, index into frameLights) of the lights considered for one draw, and the ones it gets.
    std::vector<std::pair<float, std::size_t>> lightScratch;
    std::vector<std::size_t> pickedLights;
    std::vector<std::string> pendingScreenshots;
    int drawCalls = 0;
    bool started = false;
};

} // namespace facility
