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
    struct CameraHistory {
        GlTarget scratch;
        GlTarget accumulated;
        bool hasHistory = false;
    };
    struct SpriteDraw {
        RendererId renderer;
        float depth = 0.0F;
    };

    void DrawCamera(CameraId id);
    // Frees the pictures a camera's full-screen passes kept.
    void ReleaseHistory(CameraId id);
    void Clear(const CameraState& camera);
    void DrawRenderers(const CameraPass& pass);
    void DrawMesh(const CameraPass& pass, const RendererState& renderer, const Bounds& bounds);
    void DrawSprite(const CameraPass& pass, const RendererState& renderer, const Bounds& bounds);
    // A skinned draw passes its joint matrices and gets the material's skinned program.
    [[nodiscard]] GlProgram* UseMaterial(const CameraPass& pass, const Material& material, const Matrix4& model,
                                         const Bounds& bounds, const Color& tint, std::span<const Matrix4> joints = {});
    void SetLights(GlProgram& program, const Vector3& near);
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
    // (weight, index into frameLights) of the lights considered for one draw.
    std::vector<std::pair<float, std::size_t>> nearestLights;
    std::vector<std::string> pendingScreenshots;
    int drawCalls = 0;
    bool started = false;
};

} // namespace facility
