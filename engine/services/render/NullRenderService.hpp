#pragma once

#include <string>
#include <vector>

#include "engine/services/render/RenderService.hpp"

namespace facility {

// The renderer of headless runs: it draws nothing but keeps every parameter, computes visibility like the
// real one and records what it was asked to do.
class NullRenderService : public RenderService {
public:
    // A device that cannot draw into textures is asked for with false.
    explicit NullRenderService(bool renderTextures = true) : renderTexturesSupported(renderTextures) {}

    [[nodiscard]] std::string_view Name() const override { return "null"; }
    [[nodiscard]] RenderScene& Scene() override { return scene; }

    void Render() override;
    void RenderCamera(CameraId camera) override;
    [[nodiscard]] bool SupportsRenderTextures() const override { return renderTexturesSupported; }
    [[nodiscard]] bool DrawsTexturePixels() const override { return false; }

    void RequestScreenshot(std::string path) override;
    [[nodiscard]] Result<Image> ReadFrame() override;
    [[nodiscard]] int DrawCallsLastFrame() const override { return 0; }

    [[nodiscard]] int FramesRendered() const { return frames; }
    // Cameras drawn in the last Render() in their draw order, and cameras drawn by hand since.
    [[nodiscard]] const std::vector<CameraId>& CamerasDrawn() const { return camerasDrawn; }
    [[nodiscard]] const std::vector<CameraId>& CamerasRenderedByHand() const { return byHand; }
    // Screenshot files asked for, in order, with the frame each one was taken at.
    struct ScreenshotRequest {
        std::string path{};
        int frame = 0;
    };
    [[nodiscard]] const std::vector<ScreenshotRequest>& Screenshots() const { return screenshots; }

private:
    bool renderTexturesSupported = true;
    RenderScene scene;
    int frames = 0;
    std::vector<CameraId> camerasDrawn;
    std::vector<CameraId> byHand;
    std::vector<std::string> pendingScreenshots;
    std::vector<ScreenshotRequest> screenshots;
};

} // namespace facility
