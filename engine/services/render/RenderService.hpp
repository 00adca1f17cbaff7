#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.hpp"
#include "engine/services/render/Image.hpp"
#include "engine/services/render/RenderScene.hpp"

namespace facility {

// Draws the scene that the engine keeps in a RenderScene. The engine's render phase calls Render() once a
// frame; cameras with a target texture may also be drawn by hand between phases.
class RenderService {
public:
    virtual ~RenderService() = default;

    [[nodiscard]] virtual std::string_view Name() const = 0;
    [[nodiscard]] virtual RenderScene& Scene() = 0;

    // Draws every enabled camera in depth order, then settles which renderers were visible.
    virtual void Render() = 0;
    // Draws one camera now, enabled or not (monitors refreshing their render texture).
    virtual void RenderCamera(CameraId camera) = 0;
    [[nodiscard]] virtual bool SupportsRenderTextures() const = 0;
    // Whether textures read from files need their pixels; a renderer that draws nothing needs their size only.
    [[nodiscard]] virtual bool DrawsTexturePixels() const { return true; }

    // Saves the next frame that Render() completes to a PNG file.
    virtual void RequestScreenshot(std::string path) = 0;
    // The picture of the last completed frame; an error where nothing is drawn.
    [[nodiscard]] virtual Result<Image> ReadFrame() = 0;
    [[nodiscard]] virtual int DrawCallsLastFrame() const = 0;
};

} // namespace facility
